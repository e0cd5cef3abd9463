// The settings window driven through its real widgets: pages, applying,
// the password boxes, the immediate effects, the number boxes, label
// templates, the font sample and the main window following the choices.
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Passwords.h"
#include "core/Preferences.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/Dialogs.h"
#include "core/gui/MaskedLineEdit.h"
#include "core/gui/Sounds.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "core/gui/settings/SettingsWindow.h"
#include "support/AgendaFixture.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <optional>

using namespace ajanda;
using core::Answer;
using core::Settings;
namespace keys = core::keys;
using gui::SettingsWindow;

// Each private slot is one test; Qt Test runs init before and cleanup after every slot, so each
// test starts with a fresh fixture, a fresh dialog queue and an empty sound list.
class TestSettingsWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's messenger, so it is valid only between init and cleanup; fx.reset
    // destroys what it points at.
    core::RecordingMessenger* rec = nullptr;
    // gui::setDialogs takes ownership of the queue, so this raw pointer is taken before the move;
    // tests use it to queue answers and read the recorded calls.
    gui::QueuedDialogs* dialogs = nullptr;
    // File names, without folders, handed to the sound sink in play order, so tests can check
    // which sound played without any audio output.
    QStringList played;

    // Turns WA_DeleteOnClose off so that closing only hides the window; with it on, Qt would
    // delete the widget on close and the unique_ptr would be left holding a deleted object.
    std::unique_ptr<SettingsWindow> open()
    {
        auto w = std::make_unique<SettingsWindow>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Looks controls up by object name through SettingsWindow::control; the helpers take plain
    // Latin-1 literals to keep the calls short.
    QPushButton* button(SettingsWindow& w, const char* name) { return w.control<QPushButton>(QString::fromLatin1(name)); }
    QCheckBox* box(SettingsWindow& w, const char* name) { return w.control<QCheckBox>(QString::fromLatin1(name)); }

private Q_SLOTS:
    // The fixture gets a fixed current time and turns on its optRecord, strictRegistry and
    // authorityPrompt options for every test in this class.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(QDate(2001, 3, 15), QTime(10, 0)),
                                                   .optRecord = true,
                                                   .strictRegistry = true,
                                                   .authorityPrompt = true});
        rec = &fx->messages();
        // The queue is created here and handed over, so every file, folder, font or colour dialog
        // in a test returns the next queued answer.
        auto d = std::make_unique<gui::QueuedDialogs>();
        dialogs = d.get();
        gui::setDialogs(std::move(d));
        played.clear();
        // The tick sound, found in the data folder first.
        QVERIFY(testkit::writeFile(fx->home().appDir() + QStringLiteral("checked.wav"), "RIFF"));
        // The sink replaces real playback for every sound; its second argument is ignored here.
        gui::setSoundSink([this](const QString& path, bool) { played << QFileInfo(path).fileName(); });
    }
    // Global hooks are removed before the fixture goes, and the raw pointers are nulled, so
    // nothing from one test survives into the next test's init.
    void cleanup()
    {
        gui::setSoundSink({});
        gui::setDialogs(nullptr);
        dialogs = nullptr;
        rec = nullptr;
        fx.reset();
    }

    // Each row pairs a page key with the no-argument procedure that selects the same page ("A"
    // followed by the key) and the caption that page must show.
    void pagesByKeyAndProcedure_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("procedure");
        QTest::addColumn<QString>("caption");
        QTest::newRow("guvenlik") << "guvenlik" << QByteArray("Aguvenlik") << "Program şifresi";
        QTest::newRow("yetkiler") << "yetkiler" << QByteArray("Ayetkiler") << "Yetkiler";
        QTest::newRow("ozel") << "ozel" << QByteArray("Aozel") << "Özel";
        QTest::newRow("asistan") << "asistan" << QByteArray("Aasistan") << "Zeltrano Asistanı";
        QTest::newRow("telefon") << "telefon" << QByteArray("Atelefon") << "Telefon";
        QTest::newRow("zarf") << "zarf" << QByteArray("Azarf") << "Zarf";
        QTest::newRow("etiket") << "etiket" << QByteArray("Aetiket") << "Etiket";
        QTest::newRow("hatirlat") << "hatirlat" << QByteArray("Ahatirlat") << "Hatırlat";
        QTest::newRow("yedek") << "yedek" << QByteArray("Ayedek") << "Yedek";
    }
    // The page is selected twice, once by "sayfasec" with the key and once by the row's own
    // procedure; calling Aguvenlik in between moves away first, so the last compare shows the
    // procedure itself switched the page. In the guvenlik row both calls pick the same page.
    void pagesByKeyAndProcedure()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, procedure);
        QFETCH(QString, caption);
        auto w = open();
        // A freshly opened settings window is expected at the top-left corner.
        QCOMPARE(w->pos(), QPoint(0, 0));
        auto& registry = core::WindowRegistry::instance();
        // The window registers under "ayarlar" while shown, and the registry calls below reach it
        // through that name.
        QVERIFY(registry.isOpen(QStringLiteral("ayarlar")));
        registry.call(QStringLiteral("ayarlar"), "sayfasec", {key});
        QCOMPARE(w->currentPage(), key);
        QCOMPARE(w->control<QLabel>(QStringLiteral("pageCaption"))->text(), caption);
        registry.call(QStringLiteral("ayarlar"), "Aguvenlik");
        registry.call(QStringLiteral("ayarlar"), procedure.constData());
        QCOMPARE(w->currentPage(), key);
        // The list bar shows the same page.
        auto* bar = w->control<QTreeWidget>(QStringLiteral("listbar"));
        QVERIFY(bar->currentItem());
        // The list bar is expected to hold three top-level items whatever page is chosen.
        QCOMPARE(bar->topLevelItemCount(), 3);
    }

    // Every page, not only the first: inputs named, buttons with a key of their own.
    void everyPageIsUsableByKeyboardAndScreenReader()
    {
        auto w = open();
        // Only widgets visible on the chosen page are checked, because widgets of the other pages
        // are hidden while that page is shown.
        for (const QString& page : core::prefs::pageKeys()) {
            w->sayfasec(page);
            QStringList unnamed, missing;
            QHash<QChar, QString> keysSeen;
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(w.get()))
                    continue;
                // Inputs are line edits, combo boxes, spin boxes and buttons. A child of a combo
                // box or spin box, such as its inner line edit, is skipped because it belongs to
                // its owner widget.
                const bool input = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                                   qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QAbstractButton*>(c);
                if (!input || qobject_cast<QComboBox*>(c->parentWidget()) ||
                    qobject_cast<QAbstractSpinBox*>(c->parentWidget()))
                    continue;
                // A missing interface or a blank accessible name records the object name, so one
                // failure lists every unnamed input on the page at once.
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c);
                if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed << c->objectName();
                if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                    // The mnemonic is the character after the first '&'; a button with no '&', or
                    // with '&' as its last character, goes to the missing list and is left out of
                    // the clash check.
                    const int amp = b->text().indexOf(QLatin1Char('&'));
                    if (amp < 0 || amp + 1 >= b->text().size()) {
                        missing << b->text();
                        continue;
                    }
                    // Lowercased, so "&Tamam" and "&tarih" would both claim 't' and fail with both
                    // texts in the message.
                    const QChar k = b->text().at(amp + 1).toLower();
                    QVERIFY2(!keysSeen.contains(k), qPrintable(page + QStringLiteral(": ") + keysSeen.value(k) +
                                                                 QStringLiteral(" / ") + b->text()));
                    keysSeen.insert(k, b->text());
                }
            }
            QVERIFY2(unnamed.isEmpty(), qPrintable(page + QStringLiteral(": ") + unnamed.join(QStringLiteral(", "))));
            QVERIFY2(missing.isEmpty(), qPrintable(page + QStringLiteral(": ") + missing.join(QStringLiteral(", "))));
        }
    }

    // Clicking boxes stores nothing by itself; only "uygula" writes the settings and sends
    // settingsChanged, and it does so exactly once.
    void applyStoresAndSaysSo()
    {
        auto w = open();
        QSignalSpy changed(&core::events(), &core::AgendaEvents::settingsChanged);
        box(*w, "clq")->click();
        box(*w, "remindermon")->click();
        // A checkbox click plays the tick sound that init placed in the data folder.
        QVERIFY(played.contains(QStringLiteral("checked.wav")));
        button(*w, "uygula")->click();
        QCOMPARE(Settings().text(keys::CloseWithoutAsking), QStringLiteral("1"));
        QCOMPARE(Settings().text(keys::RemindMonday), QStringLiteral("1"));
        QCOMPARE(changed.count(), 1);
        const auto m = rec->messages().last();
        QCOMPARE(m.text, QStringLiteral("Yaptığınız değişiklikler kaydedildi ve programa uygulandı."));
        QCOMPARE(m.title, QStringLiteral("Bilgi"));
        QCOMPARE(m.style, 64);
        QCOMPARE(m.animation, QStringLiteral("Congratulate_2"));
        // Applying keeps the window open, unlike "tamam" below.
        QVERIFY(w->isVisible());

        // "&Tamam" applies and closes; a refusal keeps the window open.
        w->sayfasec(QStringLiteral("yedek"));
        // Autosave is ticked with the backup folder set to the agenda's own folder, which "tamam"
        // must refuse.
        box(*w, "autosave")->click();
        QLabel* folder = w->control<QLabel>(QStringLiteral("klasor"));
        folder->setText(QFileInfo(fx->agendaPath()).absolutePath()); // the agenda's own folder
        w->sayfasec(QStringLiteral("ozel"));
        button(*w, "tamam")->click();
        // The refusal keeps the window shown and switches back to the backup page even though
        // "ozel" was selected, and AutoSave is still not stored.
        QVERIFY(w->isVisible());
        QCOMPARE(w->currentPage(), QStringLiteral("yedek"));
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Programın çalışan veritabanının")));
        QCOMPARE(Settings().text(keys::AutoSave), QStringLiteral("0"));
        // The temporary folder is the queued answer for the folder dialog; the label gets the path
        // with a trailing '/' and its tooltip repeats the full text.
        QTemporaryDir other;
        dialogs->answers = {other.path()};
        button(*w, "klasorsec")->click();
        QCOMPARE(folder->text(), other.path() + QLatin1Char('/'));
        QCOMPARE(folder->toolTip(), folder->text());
        button(*w, "tamam")->click();
        // The window is only hidden, since open() turned off deletion on close, but the registry
        // entry is removed.
        QVERIFY(!w->isVisible());
        QCOMPARE(Settings().text(keys::AutoSave), QStringLiteral("1"));
        QVERIFY(!core::WindowRegistry::instance().isOpen(QStringLiteral("ayarlar")));
    }

    void cancelStoresNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("İptal") << false;
        QTest::newRow("Esc") << true;
    }
    // Both cancel paths must hide the window and leave CloseWithoutAsking at "0" even though its
    // box was ticked.
    void cancelStoresNothing()
    {
        QFETCH(bool, escape);
        auto w = open();
        box(*w, "clq")->click();
        if (escape) {
            // The key press reaches the window's own handling only when the window is active and
            // the focus is inside it, so both are set before the key is sent to the checkbox.
            QApplication::setActiveWindow(w.get());
            box(*w, "clq")->setFocus();
            QTest::keyClick(box(*w, "clq"), Qt::Key_Escape);
        } else {
            button(*w, "iptal")->click();
        }
        QVERIFY(!w->isVisible());
        QCOMPARE(Settings().text(keys::CloseWithoutAsking), QStringLiteral("0"));
    }

    void passwordBoxes()
    {
        // The same hash goes into the program state and into OPT.OP1, so the test can read the
        // database to see whether applying changed the stored password.
        const QString old = core::hashPassword(QStringLiteral("eski"));
        core::app().openingPassword = old;
        core::app().jetDatabase.execute(QStringLiteral("UPDATE OPT SET OP1 = ?"), {old});
        auto w = open();
        auto* first = w->control<gui::MaskedLineEdit>(QStringLiteral("sifre"));
        auto* repeat = w->control<gui::MaskedLineEdit>(QStringLiteral("sifreyinele"));
        // The password box takes at most five characters.
        QCOMPARE(first->maxLength(), 5);
        QVERIFY(!first->text().isEmpty()); // the placeholder, never the password
        QVERIFY(first->text() != QStringLiteral("eski"));

        // Only the first box retyped: the repeat still holds the placeholder.
        first->selectAll();
        QTest::keyClicks(first, QStringLiteral("yeni"));
        button(*w, "uygula")->click();
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Şifre ve şifre yineleme")));
        QCOMPARE(core::app().jetDatabase.scalar(QStringLiteral("SELECT OP1 FROM OPT")).toString(), old);

        repeat->selectAll();
        QTest::keyClicks(repeat, QStringLiteral("yeni"));
        // The first question gets Yes and the second No; after the No the window is closed and OP1
        // still holds the old hash.
        rec->answers = {Answer::Yes, Answer::No};
        button(*w, "uygula")->click();
        QVERIFY(!w->isVisible()); // No to a password question closes the window
        QCOMPARE(core::app().jetDatabase.scalar(QStringLiteral("SELECT OP1 FROM OPT")).toString(), old);

        // Reassigning the unique_ptr destroys the hidden window from the first half once the new
        // one exists.
        w = open();
        first = w->control<gui::MaskedLineEdit>(QStringLiteral("sifre"));
        repeat = w->control<gui::MaskedLineEdit>(QStringLiteral("sifreyinele"));
        // Typing a character and deleting it counts as an edit; with both boxes empty, applying
        // records only the success message and OP1 becomes NULL.
        first->clear();
        QTest::keyClicks(first, QStringLiteral("x")); // an edit, then emptied
        QTest::keyClick(first, Qt::Key_Backspace);
        repeat->selectAll();
        QTest::keyClick(repeat, Qt::Key_Delete);
        // The message count before applying shows that no question was asked along the way.
        const int asked = rec->messages().size();
        button(*w, "uygula")->click();
        QCOMPARE(rec->messages().size(), asked + 1); // only the success message
        QVERIFY(core::app().jetDatabase.scalar(QStringLiteral("SELECT OP1 FROM OPT")).isNull());
    }

    void immediateEffects()
    {
        auto w = open();
        // A guarded-window entry is stored as it is ticked.
        box(*w, "openfile")->click();
        auto* list = w->control<QListWidget>(QStringLiteral("openfiles"));
        QVERIFY(list->isEnabled());
        list->item(4)->setCheckState(Qt::Checked);
        QCOMPARE(Settings().text(keys::AuthorityOpenFile4), QStringLiteral("1"));
        QCOMPARE(Settings().text(keys::AuthorityOpenFile), QStringLiteral("0")); // that one waits for applying

        // Sound files: only existing ".wav" files.
        w->sayfasec(QStringLiteral("ozel"));
        // Both files are written in the fixture home; the ".mp3" one is refused with a message and
        // CloseSound stays unset, while the ".wav" one is stored by its full path.
        const QString wav = fx->home().path(QStringLiteral("zil.wav"));
        const QString mp3 = fx->home().path(QStringLiteral("zil.mp3"));
        QVERIFY(testkit::writeFile(wav, "RIFF"));
        QVERIFY(testkit::writeFile(mp3, "ID3"));
        dialogs->answers = {mp3};
        button(*w, "sound2")->click();
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen sadece Zeltrano Ajanda ses dosyalarından (.wav) birini seçin."));
        QVERIFY(!Settings().contains(keys::CloseSound));
        dialogs->answers = {wav};
        button(*w, "sound2")->click();
        QCOMPARE(Settings().text(keys::CloseSound), wav);
        QCOMPARE(dialogs->calls.last().title, QStringLiteral("Ajanda kapanış sesini seçin."));
        // "standartses" puts the close sound back to the value settingDefault gives for that key.
        button(*w, "standartses")->click();
        QCOMPARE(Settings().text(keys::CloseSound), core::settingDefault(keys::CloseSound));
        // Unticking the sounds hides their buttons at once.
        box(*w, "ses")->click();
        QVERIFY(!button(*w, "sound1")->isVisibleTo(w.get()));

        // The bars follow their boxes through the main window.
        gui::MainWindow main;
        main.show();
        QVERIFY(!main.statusBar()->isHidden());
        box(*w, "statusbarvisible")->click();
        QCOMPARE(Settings().text(keys::StatusBarHidden), QStringLiteral("1"));
        QVERIFY(main.statusBar()->isHidden());
        box(*w, "toolbarvisible")->click();
        QVERIFY(main.sidePanelHidden());
    }

    // The main window's assistant button changes the three keys; the open
    // window's boxes follow, while its other unapplied boxes stay.
    void assistantBoxesFollowTheMainWindow()
    {
        auto w = open();
        // setChecked, unlike click, changes the box without playing the tick sound; the change is
        // not applied.
        box(*w, "clq")->setChecked(true);
        QVERIFY(box(*w, "asistan")->isChecked());
        // The three keys are written directly and settingsChanged is sent by hand, as happens when
        // the main window changes them.
        Settings().set({{keys::Assistant, QStringLiteral("0")},
                        {keys::AssistantGreets, QStringLiteral("0")},
                        {keys::AssistantAnimation, QStringLiteral("0")}});
        Q_EMIT core::events().settingsChanged();
        QVERIFY(!box(*w, "asistan")->isChecked());
        QVERIFY(!box(*w, "animation")->isChecked());
        // With the assistant off, its "start" box is hidden.
        QVERIFY(!box(*w, "start")->isVisibleTo(w.get()));
        // The unapplied "clq" tick survives the reload, so only the assistant boxes are refreshed.
        QVERIFY(box(*w, "clq")->isChecked());
    }

    void mainWindowMenuHighlight()
    {
        gui::MainWindow main;
        // The first menu found under the main window is enough, since the highlight style is set
        // on the menus' style sheets.
        QMenu* menu = main.findChildren<QMenu*>().value(0);
        QVERIFY(menu);
        QVERIFY(menu->styleSheet().contains(QStringLiteral("outset")));
        // The style sheet changes only when settingsChanged is sent; writing the setting alone
        // does nothing.
        Settings().set(keys::MenuHighlightStyle, QStringLiteral("0"));
        Q_EMIT core::events().settingsChanged();
        QVERIFY(menu->styleSheet().isEmpty());
        Settings().set(keys::MenuHighlightStyle, QStringLiteral("7")); // unknown: raised
        Q_EMIT core::events().settingsChanged();
        QVERIFY(menu->styleSheet().contains(QStringLiteral("outset")));
    }

    void numberBoxes()
    {
        auto w = open();
        w->sayfasec(QStringLiteral("etiket"));
        auto* width = w->control<QLineEdit>(QStringLiteral("genislik"));
        auto* across = w->control<QLineEdit>(QStringLiteral("yataysayi"));
        width->setFocus();
        // A '.' into an empty box becomes "0,": the separator is shown as a comma with a leading
        // zero.
        QTest::keyClick(width, Qt::Key_Period);
        QCOMPARE(width->text(), QStringLiteral("0,"));
        QTest::keyClicks(width, QStringLiteral("5"));
        QTest::keyClick(width, Qt::Key_Comma); // no second separator
        QCOMPARE(width->text(), QStringLiteral("0,5"));
        // A letter does not just get refused; the whole text is cleared.
        QTest::keyClicks(width, QStringLiteral("a"));
        QCOMPARE(width->text(), QString()); // not a number: cleared
        // The across count takes whole numbers only, so "3,." keeps just "3".
        QTest::keyClicks(across, QStringLiteral("3,."));
        QCOMPARE(across->text(), QStringLiteral("3"));
    }

    void labelTemplates()
    {
        auto w = open();
        w->sayfasec(QStringLiteral("etiket"));
        // The signal can arrive later than the click, hence the QTRY_COMPARE waits below.
        QSignalSpy changed(&core::events(), &core::AgendaEvents::labelTemplatesChanged);
        auto* name = w->control<QComboBox>(QStringLiteral("etiketadi"));
        const int before = name->count();
        QVERIFY(before > 0);
        button(*w, "yeni")->click();
        QCOMPARE(name->currentText(), QString());
        name->setEditText(QStringLiteral("Benim etiketim"));
        // The eight boxes and their values line up by index, giving widths and gaps with commas as
        // separators.
        const char* boxes[8] = {"yataysayi", "dikeysayi", "genislik", "yukseklik",
                                "solbosluk", "ustbosluk", "yatayaralik", "dikeyaralik"};
        const char* values[8] = {"2", "5", "10,5", "5,7", "0,5", "1", "0", "0,25"};
        for (int i = 0; i < 8; ++i)
            w->control<QLineEdit>(QString::fromLatin1(boxes[i]))->setText(QString::fromLatin1(values[i]));
        button(*w, "kaydet")->click();
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(name->count(), before + 1);
        // After saving, the width shows two decimals: "10,5" becomes "10,50".
        QCOMPARE(w->control<QLineEdit>(QStringLiteral("genislik"))->text(), QStringLiteral("10,50"));

        // Choosing it from the list shows its values; "Bunu kullan :" stores it.
        button(*w, "yeni")->click();
        // Setting the index alone loads nothing; activated is sent by hand as a user's pick would
        // send it, and only then do the boxes fill ("5,7" shows as "5,70").
        name->setCurrentIndex(name->count() - 1);
        Q_EMIT name->activated(name->count() - 1);
        QCOMPARE(w->control<QLineEdit>(QStringLiteral("yukseklik"))->text(), QStringLiteral("5,70"));
        box(*w, "check")->click();
        button(*w, "uygula")->click();
        QCOMPARE(Settings().text(keys::LabelTemplate), QStringLiteral("Benim etiketim"));

        // A second window is opened while the first is still open; it starts on the stored
        // template and shows the whole number "5" without decimals.
        auto again = open();
        QCOMPARE(again->control<QComboBox>(QStringLiteral("etiketadi"))->currentText(), QStringLiteral("Benim etiketim"));
        QCOMPARE(again->control<QLineEdit>(QStringLiteral("dikeysayi"))->text(), QStringLiteral("5"));

        // Yes answers the deletion question; both windows' name lists drop back to their first
        // count, the second one through labelTemplatesChanged.
        rec->answers = {Answer::Yes};
        button(*w, "sil")->click();
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(name->count(), before);
        QCOMPARE(again->control<QComboBox>(QStringLiteral("etiketadi"))->count(), before); // followed the signal
    }

    void labelFontWarnsAboveEightPoints()
    {
        auto w = open();
        w->sayfasec(QStringLiteral("etiket"));
        QFont big(QStringLiteral("DejaVu Sans"), 12);
        big.setItalic(true);
        // The font dialog and then the colour dialog take these answers in this order.
        dialogs->answers = {big, QColor(0x12, 0x34, 0x56)};
        button(*w, "etiketfont")->click();
        QCOMPARE(Settings().text(keys::LabelFontSize), QStringLiteral("12"));
        QCOMPARE(Settings().text(keys::LabelFontItalic), QStringLiteral("1"));
        // The colour is stored with red in the low byte: 0x12 | 0x34 << 8 | 0x56 << 16 = 0x563412.
        QCOMPARE(Settings().integer(keys::LabelColor), 0x563412);
        QVERIFY(rec->lastText().startsWith(QStringLiteral("8 puntodan büyük bir yazıtipi seçtiniz.")));
    }

    void fontSampleToPdf()
    {
        const QString pdf = fx->home().path(QStringLiteral("ornek.pdf"));
        // The hook sends the sample to a PDF file instead of a printer; setPrinterSetup returns
        // the previous hook so it can be restored.
        const auto old = SettingsWindow::setPrinterSetup([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        auto w = open();
        w->sayfasec(QStringLiteral("etiket"));
        // Answering No to the question prints nothing, so no file appears.
        rec->answers = {Answer::No};
        button(*w, "yazitipiornek")->click();
        QVERIFY(!QFileInfo::exists(pdf));
        rec->answers = {Answer::Yes};
        button(*w, "yazitipiornek")->click();
        // The hook is restored before the checks, because a failing QVERIFY returns early and
        // would skip a later restore.
        SettingsWindow::setPrinterSetup(old);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QProcess text;
        // "-" makes pdftotext write the text to standard output; the test is skipped when the tool
        // is missing, fails, or takes over 20 seconds.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (!text.waitForFinished(20000) || text.exitCode() != 0)
            QSKIP("pdftotext is not available");
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ")), qPrintable(out.left(300)));
        QVERIFY(out.contains(QStringLiteral("0123456789(.,;:!?*)")));
        QVERIFY(out.contains(QStringLiteral(" :"))); // "name : ", its last blank dropped at the line end
    }

    void telephoneDevices()
    {
        auto w = open();
        w->sayfasec(QStringLiteral("telefon"));
        auto* port = w->control<QComboBox>(QStringLiteral("commport"));
        auto* device = w->control<QLineEdit>(QStringLiteral("device"));
        // The device name is the port number minus one: port "2" shows /dev/ttyS1, and index 4,
        // which is port "5", shows /dev/ttyS4.
        QCOMPARE(port->currentText(), QStringLiteral("2"));
        QCOMPARE(device->text(), QStringLiteral("/dev/ttyS1"));
        port->setCurrentIndex(4);
        QCOMPARE(device->text(), QStringLiteral("/dev/ttyS4"));
        device->setText(QStringLiteral("/dev/ttyACM0"));
        button(*w, "uygula")->click();
        QCOMPARE(Settings().text(keys::CommPort), QStringLiteral("5"));
        // The edited device is stored under the key of the chosen port, here port 5.
        QCOMPARE(Settings().text(keys::CommDevice5), QStringLiteral("/dev/ttyACM0"));

        QStringList started;
        // The starter is replaced so no real program runs; the previous one is restored right
        // after the click.
        const auto old = SettingsWindow::setToolStarter([&started](const QString& program, const QStringList&) {
            started << program;
            return true;
        });
        button(*w, "modemayar")->click(); // starts the desktop's tool when one exists; nothing otherwise
        SettingsWindow::setToolStarter(old);
        QVERIFY(started.size() <= 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSettingsWindow)
#include "test_settingswindow.moc"
