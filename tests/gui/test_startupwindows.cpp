// The start-up and shutdown windows driven through their real widgets: the
// two password dialogs, the guarded opener, the closing effect, closing every
// window, sounds, help, the folder browser, the about window and the frame.
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Messenger.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/AboutWindow.h"
#include "core/gui/AuthorityDialog.h"
#include "core/gui/Dialogs.h"
#include "core/gui/Effects.h"
#include "core/gui/GuiStartup.h"
#include "core/gui/HelpWindow.h"
#include "core/gui/MainFrame.h"
#include "core/gui/MaskedLineEdit.h"
#include "core/gui/OpeningPasswordDialog.h"
#include "core/gui/Sounds.h"
#include "core/gui/SplashWindow.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "support/AgendaFixture.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <optional>

using namespace ajanda;
using namespace ajanda::core;
using namespace ajanda::gui;

namespace {

// Filled by FakeWindow::closeEvent in close order and cleared in init, so closeAllWindowsInOrder
// can compare the exact sequence.
QStringList g_closed; // close order of FakeWindow

// A bare widget that registers itself in WindowRegistry under its name and is deleted when closed,
// letting tests open and close named windows without the real ones.
class FakeWindow : public QWidget {
    Q_OBJECT
public:
    explicit FakeWindow(QString name) : m_name(std::move(name))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        // The registry entry exists from construction, before the widget is shown.
        WindowRegistry::instance().opened(m_name, this);
    }
    ~FakeWindow() override
    {
        // Unregisters only if the registry still maps the name to this object, so a newer window
        // under the same name is not removed.
        if (WindowRegistry::instance().window(m_name) == this)
            WindowRegistry::instance().closed(m_name);
    }
    QString number;
    // Q_INVOKABLE so it can be called by name; it keeps the number it was given for the test to
    // read.
    Q_INVOKABLE void numarayaz(const QString& n) { number = n; }

protected:
    // Records the close, unregisters and accepts; WA_DeleteOnClose then deletes the widget.
    void closeEvent(QCloseEvent* e) override
    {
        g_closed << m_name;
        WindowRegistry::instance().closed(m_name);
        e->accept();
    }

private:
    QString m_name;
};

// Returns the first visible top-level widget named "SplashWindow", or nullptr when none is up.
QWidget* findSplash()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SplashWindow") && w->isVisible())
            return w;
    return nullptr;
}

// QDesktopServices::setUrlHandler calls a slot by name, so the slot must be named "open" to match
// the string given there; each URL is kept in arrival order.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

// Types into the box and presses the button, as a user would.
void enter(MaskedLineEdit* box, const QString& text, QPushButton* button = nullptr)
{
    // The box is cleared before typing so it holds only the given text; with no button, Return is
    // pressed in the box.
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

// Each private slot is one test; init builds the fixture and hooks before it, cleanup removes them
// after.
class TestStartupWindows : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    testkit::TestHome* home = nullptr;
    RecordingMessenger* rec = nullptr;
    // Each entry pairs the played file name with the wait flag the sink received.
    QList<QPair<QString, bool>> played;

private Q_SLOTS:
    void init()
    {
        // The fixture is built with its agenda option off.
        fx.emplace(testkit::AgendaFixture::Options{.agenda = false});
        home = &fx->home();
        rec = &fx->messages();
        played.clear();
        setSoundSink([this](const QString& path, bool wait) { played << qMakePair(QFileInfo(path).fileName(), wait); });
        g_closed.clear();
        // Installed for every test; per cleanup's comment, the fixture reset removes it again.
        AuthorityDialog::install();
    }
    void cleanup()
    {
        setSoundSink({});
        // browseFolder installs a dialog queue, so it is removed here for the next test.
        setDialogs(nullptr);
        rec = nullptr;
        home = nullptr;
        fx.reset(); // also takes the authority dialog out
    }

    void openingPasswordDialog()
    {
        // Only the hash is stored; the dialog compares what is typed against it.
        app().openingPassword = hashPassword(QStringLiteral("gizli"));
        OpeningPasswordDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Zeltrano - Ajanda"));
        QStringList labels;
        for (QLabel* l : d.findChildren<QLabel*>())
            labels << l->text();
        // The labels are compared in the order findChildren returns them.
        QCOMPARE(labels, (QStringList{"HOŞGELDİNİZ...", "Lütfen program şifrenizi girin..."}));
        QCOMPARE(d.okButton()->text(), QStringLiteral("&Tamam"));
        QCOMPARE(d.cancelButton()->text(), QStringLiteral("İ&ptal"));
        MaskedLineEdit* box = d.passwordBox();
        QCOMPARE(box->toolTip(), QStringLiteral("Buraya program şifresini girin"));
        QCOMPARE(box->maxLength(), 10);

        // The box shows "?" for every character, and takes ten at most.
        box->setFocus();
        // Thirteen letters are typed but only ten are kept, and the masked text shows ten '?'.
        QTest::keyClicks(box, QStringLiteral("abcdefghijklm"));
        QCOMPARE(box->text(), QStringLiteral("abcdefghij"));
        QCOMPARE(box->maskedText(), QString(10, QLatin1Char('?')));

        // Wrong entries: a warning each time, the box cleared, the dialog stays.
        for (const QString& wrong : {QStringLiteral("GIZLI"), QString(), QStringLiteral("gizl")}) {
            enter(box, wrong, d.okButton());
            QVERIFY(d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QVERIFY(box->text().isEmpty());
        }
        QCOMPARE(rec->messages().size(), 3);
        QCOMPARE(rec->lastText(), QStringLiteral("Girdiğiniz şifre yanlış."));
        QCOMPARE(rec->messages().last().title, QStringLiteral("Yanlış şifre !!!"));
        QCOMPARE(rec->messages().last().style, 48);

        // Enter in the box acts as "&Tamam".
        enter(box, QStringLiteral("gizli"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QCOMPARE(rec->messages().size(), 3);
    }

    void openingPasswordCancel()
    {
        // The cancel button rejects and hides whatever the stored password is.
        app().openingPassword = QStringLiteral("abc");
        OpeningPasswordDialog d;
        d.show();
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
    }

    void authorityDialog()
    {
        app().authorityPassword = hashPassword(QStringLiteral("patron"));
        QWidget owner;
        owner.show();
        // WA_DeleteOnClose makes the dialog delete itself after a right entry, which the QPointer
        // guard detects below.
        auto* d = new AuthorityDialog(&owner);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(d->windowTitle(), QStringLiteral("Yetki şifresi ???"));
        // While the dialog is open its owner is disabled and the dialog is registered under the
        // Authority name.
        QVERIFY(!owner.isEnabled());
        QVERIFY(d->isEnabled());
        QVERIFY(WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::Authority)));
        QStringList labels;
        for (QLabel* l : d->findChildren<QLabel*>())
            labels << l->text();
        QCOMPARE(labels.value(0), QStringLiteral("Lütfen yetki şifresini girin..."));
        QCOMPARE(labels.value(1), QStringLiteral("(Bu bölümü, dosyayı veya komutu sadece işletme sahibi veya "
                                                 "yöneticisi kullanabilir... Yetki sınırlamasını ve şifresini Ayarlar "
                                                 "dosyasında yer alan Yetkiler bölümünden değiştirebilirsiniz...)"));
        QCOMPARE(d->okButton()->text(), QStringLiteral("Tamam"));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("İptal"));
        MaskedLineEdit* box = d->passwordBox();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("pat"));
        // This box masks with '*', unlike the opening dialog's '?'.
        QCOMPARE(box->maskedText(), QStringLiteral("***"));

        // A wrong-case entry keeps the dialog open, clears the box and records no message.
        enter(box, QStringLiteral("Patron"));
        QVERIFY(d->isVisible());
        QVERIFY(!app().authorityGranted);
        QVERIFY(box->text().isEmpty());
        QVERIFY(rec->messages().isEmpty()); // a beep, no message
        QPointer<AuthorityDialog> guard(d);
        enter(box, QStringLiteral("patron"), d->okButton());
        QVERIFY(app().authorityGranted);
        // Deletion happens later through the event loop, so QTRY waits for the guard to become
        // null.
        QTRY_VERIFY(!guard);
        QVERIFY(owner.isEnabled());
        QVERIFY(!WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::Authority)));
    }

    // The guarded action waits in the dialog's own modal loop and goes on
    // with its answer.
    void guardedActionWaitsForTheDialog_data()
    {
        QTest::addColumn<QStringList>("typed"); // "<cancel>" presses İptal
        QTest::addColumn<bool>("granted");
        QTest::newRow("right at once") << QStringList{"patron"} << true;
        QTest::newRow("wrong twice, then right") << QStringList{"x", "PATRON", "patron"} << true;
        QTest::newRow("wrong, then İptal") << QStringList{"x", "<cancel>"} << false;
    }
    // requireAuthority blocks in the dialog's modal loop; the zero-delay timer fires inside that
    // loop, finds the dialog and types each entry in turn.
    void guardedActionWaitsForTheDialog()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, granted);
        // A plain, unhashed stored value is still accepted by the check.
        app().authorityPassword = QStringLiteral("patron"); // an older plain value
        MainFrame frame;
        frame.show();
        int tries = 0;
        bool ownerDisabled = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<AuthorityDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Read inside the loop, because the frame is enabled again once requireAuthority
            // returns.
            ownerDisabled = !frame.isEnabled();
            for (const QString& t : typed) {
                ++tries;
                if (t == QLatin1String("<cancel>"))
                    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
                else
                    enter(d->passwordBox(), t);
            }
        });
        QCOMPARE(requireAuthority(), granted);
        QCOMPARE(tries, typed.size());
        QVERIFY(ownerDisabled);
        QVERIFY(frame.isEnabled());
        QCOMPARE(app().authorityGranted, granted);
    }

    void openerChecksItsFlag()
    {
        int made = 0;
        // The factory counts how often the opener builds the window, showing whether the authority
        // check came before creation.
        registerWindowFactory(QString::fromLatin1(WindowRegistry::Reminders), [&made]() -> QWidget* {
            ++made;
            return new FakeWindow(QString::fromLatin1(WindowRegistry::Reminders));
        });
        // Setting openfile5 to "1" makes the reminders opener ask for the authority password.
        Settings().setValue(QStringLiteral("authority"), QStringLiteral("openfile5"), QStringLiteral("1"));
        app().authorityPassword = QStringLiteral("patron");
        MainFrame frame;
        frame.show();
        QList<int> pressed;
        setBarButtonHook([&pressed](int b) { pressed << b; });

        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<AuthorityDialog*>(QApplication::activeModalWidget()))
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        });
        // Cancelling returns nullptr and the factory is never called.
        QVERIFY(!openReminders());
        QCOMPARE(made, 0);

        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<AuthorityDialog*>(QApplication::activeModalWidget()))
                enter(d->passwordBox(), QStringLiteral("patron"));
        });
        // With the right password the window is built once and placed in an MDI sub-window of the
        // frame.
        QWidget* w = openReminders();
        QVERIFY(w);
        QCOMPARE(made, 1);
        QVERIFY(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
        // Already open: no question, the same window comes forward.
        QCOMPARE(openReminders(), w);
        QCOMPARE(made, 1);
        // Across the three calls the bar-button hook receives 2 twice.
        QCOMPARE(pressed, (QList<int>{2, 2}));
        setBarButtonHook({});
    }

    void dialerTakesTheNumber()
    {
        registerWindowFactory(QString::fromLatin1(WindowRegistry::Dialer),
                              []() -> QWidget* { return new FakeWindow(QString::fromLatin1(WindowRegistry::Dialer)); });
        // The number given to openDialer reaches the window's numarayaz.
        auto* w = qobject_cast<FakeWindow*>(openDialer(QStringLiteral("0 212 555 01 23")));
        QVERIFY(w);
        QCOMPARE(w->number, QStringLiteral("0 212 555 01 23"));
        w->close();
    }

    void closeAllWindowsInOrder()
    {
        // Twenty windows opened in this order; closeAllWindows is expected to close them in
        // exactly the reverse order and leave the registry empty.
        const QStringList names = {"urlbank", "telefon", "yetki", "uyari", "hakkinda", "ayarlar", "raporlar", "adres",
                                   "dunyasaatleri", "analizgider", "bugun", "hesaplar", "hesapmakinesi", "kasa",
                                   "takvim", "hatirlat", "gizli", "alankodlari", "kurlar", "stoklar"};
        for (const QString& n : names)
            (new FakeWindow(n))->show();
        closeAllWindows();
        QCOMPARE(g_closed, (QStringList{"stoklar", "kurlar", "alankodlari", "gizli", "hatirlat", "takvim", "kasa",
                                        "hesapmakinesi", "hesaplar", "bugun", "analizgider", "dunyasaatleri", "adres",
                                        "raporlar", "ayarlar", "hakkinda", "uyari", "yetki", "telefon", "urlbank"}));
        QVERIFY(WindowRegistry::instance().openNames().isEmpty());
    }

    void shrinking_data()
    {
        QTest::addColumn<QRect>("start");
        QTest::addColumn<int>("step");
        QTest::addColumn<QRect>("end");
        // 15 twips to a pixel: 405 twips are 27 pixels, 1680 are 112.
        QTest::newRow("already small") << QRect(10, 10, 100, 20) << 20 << QRect(10, 10, 100, 20);
        // 1305 twips high: five steps of 200 to 305, the top down 5 × 100.
        QTest::newRow("height only") << QRect(0, 0, 100, 87) << 20 << QRect(0, 33, 100, 20);
        // 705 × 3180 twips: two height steps, then eight width steps to 1580.
        QTest::newRow("both") << QRect(0, 0, 212, 47) << 20 << QRect(53, 13, 105, 20);
        // 107 px are 1605 twips; steps of 400 give 1205, 805, then 405, where it stops, and the
        // top moves down 3 × 200 twips, 40 px.
        QTest::newRow("step 40") << QRect(0, 0, 100, 107) << 40 << QRect(0, 40, 100, 27);
        // 40 px are 600 twips; one step of 400 leaves 200, about 13 px, already below the 405-twip
        // stop, and the top moves down 200 twips.
        QTest::newRow("overshoot stops below") << QRect(0, 0, 100, 40) << 40 << QRect(0, 13, 100, 13);
    }
    void shrinking()
    {
        QFETCH(QRect, start);
        QFETCH(int, step);
        QFETCH(QRect, end);
        // shrunkGeometry is a pure function, so each row is checked without showing any window.
        QCOMPARE(shrunkGeometry(start, step), end);
    }

    void closeWithEffect_data()
    {
        QTest::addColumn<QString>("efect");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("animates");
        QTest::newRow("effect on") << "1" << false << true;
        QTest::newRow("effect off") << "0" << false << false;
        QTest::newRow("minimised") << "1" << true << false;
    }
    void closeWithEffect()
    {
        QFETCH(QString, efect);
        QFETCH(bool, minimised);
        QFETCH(bool, animates);
        // Column and key are both spelt "efect", as the setting is named.
        Settings().setValue(QStringLiteral("efect"), QStringLiteral("efect"), efect);

        // Its closeEvent asks closeWithEffect; false means the shrinking has started, so the event
        // is ignored and the window stays until the effect closes it again.
        class Shrinking : public QWidget {
        public:
            int unloads = 0;
            int smallestHeight = 100000;
        protected:
            void closeEvent(QCloseEvent* e) override
            {
                if (!gui::closeWithEffect(this, 20)) {
                    e->ignore();
                    return;
                }
                ++unloads;
                e->accept();
            }
            // Keeps the smallest height seen while shrinking; 27 px is the 405-twip stop.
            void resizeEvent(QResizeEvent*) override { smallestHeight = qMin(smallestHeight, height()); }
        } w;
        w.resize(400, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A minimised window closes at once, without the animation.
        if (minimised)
            w.showMinimized();
        w.close();
        if (animates) {
            QVERIFY(w.isVisible()); // still shrinking
            QCOMPARE(w.unloads, 0);
            QTRY_COMPARE(w.unloads, 1);
            QVERIFY(w.smallestHeight <= 27);
        } else {
            QCOMPARE(w.unloads, 1);
        }
        QVERIFY(!w.isVisible());
        // Once more: the effect runs again for a window shown again.
        if (animates) {
            w.resize(400, 300);
            w.show();
            w.close();
            QCOMPARE(w.unloads, 1);
            QTRY_COMPARE(w.unloads, 2);
        }
    }

    // With sounds on every call plays and only the close sound waits (flag 1); with sounds off
    // only the reminder sound still plays.
    void sounds_data()
    {
        QTest::addColumn<QString>("ses");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sounds on") << "1"
                                   << QStringList{"start.wav:0", "stop.wav:1", "reminder.wav:0", "checked.wav:0"};
        QTest::newRow("sounds off") << "0" << QStringList{"reminder.wav:0"};
    }
    void sounds()
    {
        QFETCH(QString, ses);
        QFETCH(QStringList, expected);
        Settings().setValue(QStringLiteral("ses"), QStringLiteral("ses"), ses);
        playStartSound();
        playCloseSound();
        playReminderSound();
        playSound(QStringLiteral("checked"));
        // A name with no sound file plays nothing in either row.
        playSound(QStringLiteral("yok-boyle-ses"));
        QStringList got;
        for (const auto& s : std::as_const(played))
            got << s.first + QLatin1Char(':') + QString::number(s.second);
        QCOMPARE(got, expected);
    }

    // The test has no assertion; it passes as long as both calls return.
    void closingSoundNeverHangs()
    {
        // The real device path: without audio this returns at once, with it
        // after the sound; either way it comes back.
        setSoundSink({});
        Settings().setValue(QStringLiteral("ses"), QStringLiteral("ses"), QStringLiteral("1"));
        playCloseSound();
        playSoundFile(home->path(QStringLiteral("yok.wav")), true);
    }

    void audioModuleIsFound()
    {
        // The program does not link the audio libraries; it loads them from
        // the module the build puts where an installed program finds it.
        QVERIFY(soundModuleLoaded());
    }

    void help_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::newRow("backup") << 7 << "yedekleme.html";
        QTest::newRow("getting started") << 9 << "baslarken.html";
        QTest::newRow("searching") << 12 << "arama.html";
        QTest::newRow("removing") << 34 << "kaldirma.html";
        QTest::newRow("unknown") << 999 << "index.html";
    }
    // An unknown context falls back to index.html; the page must load some text.
    void help()
    {
        QFETCH(int, context);
        QFETCH(QString, page);
        QCOMPARE(helpPageFor(context), page);
        showHelpTopic(context);
        // One shared help window; it is closed after each row so the next row opens it again.
        HelpWindow* w = HelpWindow::instance();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Zeltrano Yardım"));
        QCOMPARE(w->currentPage(), page);
        QVERIFY(!w->browser()->toPlainText().trimmed().isEmpty());
        w->close();
    }

    void browseFolder()
    {
        auto queued = std::make_unique<QueuedDialogs>();
        QueuedDialogs* q = queued.get();
        setDialogs(std::move(queued));
        // Three answers in turn: an existing folder gives its absolute path, an empty answer gives
        // an empty result, and a missing folder gives an empty result.
        q->answers = {home->root(), QString(), home->path(QStringLiteral("yok"))};
        QCOMPARE(gui::browseFolder(nullptr, QStringLiteral("Yedekleme klasörü"), home->appDir()),
                 QFileInfo(home->root()).absoluteFilePath());
        QCOMPARE(gui::browseFolder(nullptr, QStringLiteral("Yedekleme klasörü"), home->appDir()), QString());
        QCOMPARE(gui::browseFolder(nullptr, QStringLiteral("Yedekleme klasörü"), home->appDir()), QString());
        // Every call reaches the dialog, recorded as a folder dialog with the given title and
        // starting folder.
        QCOMPARE(q->calls.size(), 3);
        QCOMPARE(q->calls.at(0).kind, QStringLiteral("folder"));
        QCOMPARE(q->calls.at(0).title, QStringLiteral("Yedekleme klasörü"));
        QCOMPARE(q->calls.at(0).start, home->appDir());
    }

    void aboutWindow()
    {
        Settings s;
        s.setValue(QStringLiteral("zeltrano"), QStringLiteral("tel"), QStringLiteral("0 212 555 01 23"));
        s.setValue(QStringLiteral("zeltrano"), QStringLiteral("mail"), QStringLiteral("destek@example.com"));
        s.setValue(QStringLiteral("zeltrano"), QStringLiteral("web"), QStringLiteral("https://www.example.com"));
        registerWindowFactory(QString::fromLatin1(WindowRegistry::Dialer),
                              []() -> QWidget* { return new FakeWindow(QString::fromLatin1(WindowRegistry::Dialer)); });
        UrlCatcher catcher;
        // The https and mailto links are routed to the catcher, so clicking opens nothing on the
        // desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");

        AboutWindow* w = AboutWindow::open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::About)));
        QVERIFY(w->versionLine().startsWith(QStringLiteral("Sürüm :6.0.0  -   ")));
        // Opening the window plays the start sound without waiting.
        QVERIFY(played.contains(qMakePair(QStringLiteral("start.wav"), false)));

        QTest::mouseClick(w->mailLabel(), Qt::LeftButton);
        QTest::mouseClick(w->webLabel(), Qt::LeftButton);
        QTest::mouseClick(w->phoneLabel(), Qt::LeftButton);
        // The handlers are removed before the checks, so a failing check does not leave them
        // installed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls.at(0).path(), QStringLiteral("destek@example.com"));
        // The mail link carries a subject query; the phone click opens no URL but passes the
        // number to the dialer window.
        QCOMPARE(catcher.urls.at(0).query(QUrl::FullyDecoded), QStringLiteral("subject=Zeltrano Ajanda hakkında..."));
        QCOMPARE(catcher.urls.at(1).toString(), QStringLiteral("https://www.example.com"));
        auto* dialer = WindowRegistry::instance().find<FakeWindow>(QString::fromLatin1(WindowRegistry::Dialer));
        QVERIFY(dialer);
        QCOMPARE(dialer->number, QStringLiteral("0 212 555 01 23"));
        dialer->close();

        QPointer<AboutWindow> guard(w);
        w->close();
        // The window deletes itself later after close, hence QTRY on the guard.
        QTRY_VERIFY(!guard);
        QVERIFY(!WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::About)));
    }

    void programLocaleIsTurkish()
    {
        const QLocale before;
        // applyProgramLocale changes the default locale, so only widgets made after it pick it up;
        // the old default is restored before the checks so a failure cannot leave it changed for
        // later tests.
        applyProgramLocale();
        QCalendarWidget calendar;
        QDateEdit date(QDate(2026, 1, 5));
        date.setCalendarPopup(true);
        const QLocale after;
        QLocale::setDefault(before);
        QCOMPARE(after.language(), QLocale::Turkish);
        QCOMPARE(after.territory(), QLocale::Turkey);
        QCOMPARE(calendar.locale().language(), QLocale::Turkish);
        QCOMPARE(calendar.locale().monthName(1), QStringLiteral("Ocak"));
        QCOMPARE(calendar.firstDayOfWeek(), Qt::Monday);
        QCOMPARE(date.locale().language(), QLocale::Turkish);
        QCOMPARE(date.calendarWidget()->locale().language(), QLocale::Turkish);
    }

    void mainWindowAppearsAtScreenSize()
    {
        // A frame that remembers its size when it first shows: where the
        // window manager maximises late, that is what the user sees.
        class Frame : public QMainWindow {
        public:
            QSize atShow;
            // Records the size at the first show only, before any later resize by the window
            // manager.
            void showEvent(QShowEvent* e) override
            {
                if (!atShow.isValid())
                    atShow = size();
                QMainWindow::showEvent(e);
            }
        };
        Frame* frame = nullptr;
        {
            GuiStartupUi ui;
            ui.setFrameFactory([&frame] {
                frame = new Frame;
                frame->setCentralWidget(new QLabel(QStringLiteral("x")));
                return frame;
            });
            ui.showMainWindow();
            QVERIFY(frame);
            const QRect free = frame->screen()->availableGeometry();
            // The frame must already be the size of its screen's free area when it first shows.
            QCOMPARE(frame->atShow, free.size());
            QVERIFY(frame->isVisible());
        }
    }

    // The splash goes up only while the start-up is still busy after its
    // delay, then as a frameless picture centred on the screen; once closed,
    // later steps do not bring it back.
    void splashOnlyWhenStartupIsSlow()
    {
        GuiStartupUi ui;
        // With a 60-second delay still running, betweenSteps shows nothing.
        ui.setSplashDelay(60000);
        ui.showSplash();
        ui.betweenSteps();
        QVERIFY(!ui.splashVisible());
        QVERIFY(!findSplash());

        // A zero delay counts as passed, so the next betweenSteps puts the splash up.
        ui.setSplashDelay(0); // the delay has passed
        ui.betweenSteps();
        QVERIFY(ui.splashVisible());
        QWidget* splash = findSplash();
        QVERIFY(splash);
        QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(splash->windowType(), Qt::SplashScreen);
        QCOMPARE(splash->frameGeometry().center(), splash->screen()->availableGeometry().center());
        QVERIFY(!splash->testAttribute(Qt::WA_TranslucentBackground));
        // Both sides are converted to RGB32 so the comparison is by pixels, not by image format.
        QCOMPARE(splash->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 SplashWindow::picture(QStringLiteral("Yükleniyor...")).toImage().convertToFormat(QImage::Format_RGB32));

        ui.closeSplash();
        QVERIFY(!ui.splashVisible());
        // Once closed, betweenSteps does not bring the splash back.
        ui.betweenSteps();
        QVERIFY(!ui.splashVisible());
        QVERIFY(!findSplash());
    }

    void trayStartHasOneIcon()
    {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no notification area on this display");
        // With this setting on, loadMainWindowInTray builds the main window hidden with a single
        // visible tray icon.
        Settings().setValue(QStringLiteral("systemtray"), QStringLiteral("systemtray"), QStringLiteral("1"));
        GuiStartupUi ui;
        MainWindow* w = nullptr;
        ui.setFrameFactory([&w] { return w = new MainWindow; });
        ui.loadMainWindowInTray();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QVERIFY(w->inTrayMode());
        QCOMPARE(w->findChildren<QSystemTrayIcon*>().size(), 1);
        QVERIFY(w->findChildren<QSystemTrayIcon*>().constFirst()->isVisible());
        // "Ana menüyü göster" brings the frame back, and it stays.
        auto* show = w->findChild<QAction*>(QStringLiteral("anamenu"));
        QVERIFY(show && show->isVisible());
        show->trigger();
        // Two passes of the event loop let work the action leaves queued run before the checks.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(w->isVisible());
        QVERIFY(!w->inTrayMode());
        QVERIFY(!w->findChildren<QSystemTrayIcon*>().constFirst()->isVisible());
    }

    void mainFrameShutdown_data()
    {
        QTest::addColumn<QString>("clq");
        // A zero answer queues nothing, so any question asked would count in unexpectedQuestions.
        QTest::addColumn<int>("answer"); // 0: no question
        QTest::addColumn<bool>("closes");
        QTest::newRow("no confirmation") << "1" << 0 << true;
        QTest::newRow("confirmed") << "0" << int(Answer::Yes) << true;
        QTest::newRow("stays") << "0" << int(Answer::No) << false;
    }
    void mainFrameShutdown()
    {
        QFETCH(QString, clq);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        Settings().setValue(QStringLiteral("clq"), QStringLiteral("clq"), clq);
        if (answer)
            rec->answers = {Answer(answer)};
        MainFrame frame;
        QCOMPARE(frame.windowTitle(), QStringLiteral("Zeltrano - Ajanda 6.0"));
        frame.show();
        auto* child = new FakeWindow(QStringLiteral("kasa"));
        frame.addChild(child);
        AboutWindow::open();
        // Cleared so that only sounds played during shutdown are counted.
        played.clear();
        int hooked = 0;
        frame.setShutdownHook([&hooked] { ++hooked; });

        // close returns whether the frame closed; the hook runs and the stop sound plays with
        // waiting only then.
        QCOMPARE(frame.close(), closes);
        QCOMPARE(rec->unexpectedQuestions, 0);
        QCOMPARE(hooked, closes ? 1 : 0);
        // The about window is closed in every row, while the child window stays registered only
        // when the frame stays open.
        QVERIFY(!WindowRegistry::instance().isOpen(QStringLiteral("hakkinda")));
        QCOMPARE(WindowRegistry::instance().isOpen(QStringLiteral("kasa")), !closes);
        QCOMPARE(played.contains(qMakePair(QStringLiteral("stop.wav"), true)), closes);
        if (!closes)
            QVERIFY(frame.isVisible());
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(TestStartupWindows)
#include "test_startupwindows.moc"
