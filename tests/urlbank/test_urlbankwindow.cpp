// The address bank window on its real widgets: opening, link buttons, the
// define, category and search dialogs, drag and drop, files, imports, the
// go box and the main window's pop-up menu.
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/Dialogs.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "urlbank/History.h"
#include "urlbank/UrlBank.h"
#include "urlbank/gui/BankDialogs.h"
#include "urlbank/gui/LinkButton.h"
#include "urlbank/gui/UrlBankWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <optional>

using namespace ajanda;
using namespace ajanda::urlbank;
namespace ug = ajanda::urlbank::gui;
using ug::UrlBankWindow;
using core::Answer;

// Links read in failure messages.
namespace ajanda::urlbank {
// QtTest finds this overload by argument-dependent lookup when a QCOMPARE on Link values fails, so
// it stays in Link's namespace.
char* toString(const Link& l)
{
    return QTest::toString(QStringLiteral("Link{%1, %2, %3, %4, %5, %6}")
                               .arg(l.tab)
                               .arg(l.sirano)
                               .arg(l.baslik, l.url, l.aciklama)
                               .arg(l.simge));
}
} // namespace ajanda::urlbank

namespace {

// Receives what the program hands to the desktop.
class Desktop : public QObject {
    Q_OBJECT
public:
    // Filled by open(). init registers this object as the URL handler for http, https, mailto,
    // file and javascript, so QDesktopServices::openUrl for those schemes lands here instead of on
    // the desktop.
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }
};

// The expected text of the error shown for any command given while the window has no page.
const QString kNoPage = QStringLiteral("Tanımlanmış kategori bulunmadığı için işleme devam edilemiyor.");
// The expected text shown when the window refuses to hand an address to the desktop. The click,
// go-box and search tests all expect it for file, script and program addresses.
const QString kBrowserError = QStringLiteral(
    "Hata oluştu...Bu komutun çalışabilmesi için bir internet browserinin yüklü olması ve internet bağlantınızın "
    "olması gerekir...");

// A messenger that, while a message is up, takes the activation away from
// whichever window has it, as a message box does.
class StealingMessenger : public core::RecordingMessenger {
public:
    // Each visible dialog gets a WindowDeactivate before the message is recorded. A dialog that
    // closes on losing activation is thereby tested against its own messages.
    void say(const QString& animation, const QString& text, int style, const QString& title) override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) && w->isVisible()) {
                QEvent e(QEvent::WindowDeactivate);
                QApplication::sendEvent(w, &e);
            }
        RecordingMessenger::say(animation, text, style, title);
    }
};

// processEvents lets any close that the deactivation queues run before the caller checks.
void deactivate(QWidget* w)
{
    QEvent e(QEvent::WindowDeactivate);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

} // namespace

// Each test builds a fixture with a recording messenger, queued file dialogs and a fake desktop. A
// test then creates the standard bank or leaves it missing, and opens the window on it.
class TestUrlBankWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> m_fx;
    // Points into the fixture's messenger. It is cleared in cleanup before the fixture that owns
    // it is reset.
    core::RecordingMessenger* m_rec = nullptr;
    // Answers queued here are returned in turn by the program's file and folder dialogs, and each
    // call's kind, title and start folder is recorded. The previous Dialogs object is kept in
    // m_oldDialogs and put back in cleanup.
    ajanda::gui::QueuedDialogs* m_dialogs = nullptr;
    std::unique_ptr<ajanda::gui::Dialogs> m_oldDialogs;
    Desktop m_desktop;
    // The window is owned here. open() turns off WA_DeleteOnClose so that closing it does not
    // delete an object this pointer still holds.
    std::unique_ptr<UrlBankWindow> m_w;

    // The window's standard file. The status panel shows it as urlvt.iab.
    QString bankPath() const { return UrlBankWindow::standardBankPath(); }

    // The standard bank with pages "Genel" and "İkinci" and a few links.
    void makeBank()
    {
        UrlBank::createEmpty(bankPath());
        UrlBank b = UrlBank::open(bankPath());
        // Page 1, Genel, gets links at positions 1, 3 and 16. Page 2, İkinci, gets a link at 2.
        // Button indexes are zero-based, so these links are on buttons 0, 2, 15 and 1. The bank is
        // closed before the window opens the same file.
        QVERIFY(b.renamePage(1, QStringLiteral("Genel")));
        QCOMPARE(b.addPage(QStringLiteral("İkinci")), 2);
        QVERIFY(b.saveLink(Link{1, 1, QStringLiteral("İstanbul rehberi"), QStringLiteral("https://ist.example/"),
                                QStringLiteral("Şehir rehberi"), 3}));
        QVERIFY(b.saveLink(Link{1, 3, QStringLiteral("Posta"), QStringLiteral("mailto:a@b.example"), {}, 4}));
        QVERIFY(b.saveLink(Link{1, 16, QStringLiteral("%100"), QStringLiteral("https://yuzde.example/"), {}, 5}));
        QVERIFY(b.saveLink(Link{2, 2, QStringLiteral("Yeni İstanbul"), QStringLiteral("https://yeni.example/"), {}, 6}));
        b.close();
    }

    UrlBankWindow* open()
    {
        m_w = std::make_unique<UrlBankWindow>();
        m_w->setAttribute(Qt::WA_DeleteOnClose, false);
        m_w->show();
        return m_w.get();
    }

    // The rows of the bank as the window's file holds them.
    QList<Link> rows(int tab)
    {
        // A separate handle reads the window's current file. Tests therefore check what was
        // stored, not just what the buttons show.
        UrlBank b = UrlBank::open(m_w->currentFile());
        QList<Link> l = b.links(tab);
        b.close();
        return l;
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto& e : m_rec->messages())
            out << e.text;
        return out;
    }

private Q_SLOTS:
    // strictRegistry and a StealingMessenger are set for every test.
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.strictRegistry = true;
        o.messenger = std::make_unique<StealingMessenger>();
        m_fx.emplace(std::move(o));
        m_rec = &m_fx->messages();
        auto d = std::make_unique<ajanda::gui::QueuedDialogs>();
        m_dialogs = d.get();
        m_oldDialogs = ajanda::gui::setDialogs(std::move(d));
        // Each scheme the window might open is sent to m_desktop.
        for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_desktop, "open");
        m_desktop.opened.clear();
        // Removing the standard file means tests that skip makeBank open a window with no bank.
        QFile::remove(bankPath());
    }

    void cleanup()
    {
        // The window goes first, while the handlers, dialogs and fixture it may use still exist.
        m_w.reset();
        for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        ajanda::gui::setDialogs(std::move(m_oldDialogs));
        m_dialogs = nullptr;
        m_rec = nullptr;
        m_fx.reset();
    }

    // ------------------------------------------------------------ opening

    void opensTheStandardBank()
    {
        makeBank();
        UrlBankWindow* w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("İnternet adres Bankası"));
        QCOMPARE(core::WindowRegistry::instance().window(QStringLiteral("urlbank")), w);
        QCOMPARE(w->tabBar()->count(), 2);
        QCOMPARE(w->tabBar()->tabText(1), QStringLiteral("İkinci"));
        QCOMPARE(w->currentPage(), 1);
        // A caption is the title behind six spaces. The tooltip is "address | description", or
        // just the address when there is no description.
        QCOMPARE(w->linkButton(0)->caption(), QStringLiteral("      İstanbul rehberi"));
        QCOMPARE(w->linkButton(0)->toolTip(), QStringLiteral("https://ist.example/ | Şehir rehberi"));
        QCOMPARE(w->linkButton(0)->iconNumber(), 3);
        QCOMPARE(w->linkButton(2)->toolTip(), QStringLiteral("mailto:a@b.example"));
        // An empty button has no link, no tooltip and icon number 0.
        QVERIFY(!w->linkButton(1)->hasLink());
        QCOMPARE(w->linkButton(1)->toolTip(), QString());
        QCOMPARE(w->linkButton(1)->iconNumber(), 0);
        // Button 15 is the top of the second column.
        QCOMPARE(w->linkButton(15)->caption(), QStringLiteral("      %100"));
        // Button 15 sits right of button 14 and level with button 0, so buttons 0 to 14 fill the
        // first column.
        QVERIFY(w->linkButton(15)->x() > w->linkButton(14)->x());
        QCOMPARE(w->linkButton(15)->y(), w->linkButton(0)->y());
        QCOMPARE(w->statusPanel(1)->text(), QStringLiteral("urlvt.iab"));
        QCOMPARE(w->homePagePanel()->text(), core::supportInfo().web);
        QVERIFY(m_rec->messages().isEmpty());

        // Tab index 1 is page 2. Switching it reloads the buttons with page 2's links, where only
        // button 1 has a link.
        w->tabBar()->setCurrentIndex(1);
        QCOMPARE(w->currentPage(), 2);
        QVERIFY(!w->linkButton(0)->hasLink());
        QCOMPARE(w->linkButton(1)->caption(), QStringLiteral("      Yeni İstanbul"));

        // Closing takes the window out of the registry under its name urlbank.
        QVERIFY(w->close());
        QVERIFY(!core::WindowRegistry::instance().isOpen(QStringLiteral("urlbank")));
    }

    void toolbarKeysAndTips()
    {
        makeBank();
        UrlBankWindow* w = open();
        const QStringList tips{"Yeni internet adres bankası dosyası", "İnternet adres bankası aç", "Bul",
                               "İnternet Explorer kısayollarını al", "Kategori adını değiştir", "Yeni kategori ekle",
                               "Seçili kategoriyi sil", "Bu web adresine git", "Programı kapat"};
        for (int i = 1; i <= 9; ++i) {
            // Tool buttons are numbered 1 to 9 and named buton1 to buton9, and each has its
            // tooltip.
            QCOMPARE(w->toolButton(i)->objectName(), QStringLiteral("buton%1").arg(i));
            QCOMPARE(w->toolButton(i)->toolTip(), tips[i - 1]);
        }
        QCOMPARE(w->menuItem(QStringLiteral("ieal1"))->text(), QStringLiteral("Seçeceğimi al"));
        QCOMPARE(w->menuItem(QStringLiteral("ieal2"))->text(), QStringLiteral("Tümünü al"));
        QCOMPARE(w->menuItem(QStringLiteral("iegit1"))->text(), QStringLiteral("Bu web adresine git"));
        QCOMPARE(w->menuItem(QStringLiteral("iegit2"))->text(), QStringLiteral("Geçmiş listesini sil"));
        QCOMPARE(w->goBox()->objectName(), QStringLiteral("webgit"));
        QCOMPARE(w->goBox()->toolTip(), QStringLiteral("Gitmek istediğiniz site"));
    }

    void missingBankIsToldAndEveryCommandRefused_data()
    {
        QTest::addColumn<int>("command");
        // Commands 0 to 9 each try one action that needs a page. The switch below lists them.
        for (int i = 0; i <= 9; ++i)
            QTest::addRow("command %d", i) << i;
    }
    void missingBankIsToldAndEveryCommandRefused()
    {
        QFETCH(int, command);
        UrlBankWindow* w = open();
        // Opening with no file shows one message naming urlvt.iab and leaves the tab bar empty.
        // The message list is then cleared, so only the command's own message is checked.
        QCOMPARE(m_rec->messages().size(), 1);
        QVERIFY(m_rec->lastText().startsWith(QStringLiteral("Zeltrano internet bankası standart veritabanı dosyası "
                                                            "(urlvt.iab) bulunamadı..")));
        QCOMPARE(w->tabBar()->count(), 0);
        m_rec->clear();
        switch (command) {
        case 0: QTest::mouseClick(w->linkButton(0), Qt::LeftButton); break;
        case 1: QTest::mouseClick(w->linkButton(4), Qt::RightButton); break;
        case 2: QVERIFY(!w->beginDrag(0)); break;
        case 3: w->TBtabekle(); break;
        case 4: w->TBtabdegistir(); break;
        case 5: w->TBtabsil(); break;
        case 6: w->bul(); break;
        case 7: w->botonlariduzenle(); break;
        case 8: w->IeFavoritesAl(false); break;
        default: QVERIFY(!w->AlIeUrl(QStringLiteral("a.url"), QStringLiteral("/nowhere/a.url"))); break;
        }
        // Every command gives the same error: titled Hata, style 16, and nothing else. No dialog
        // opens, no file dialog is called and the standard file is not created.
        QCOMPARE(messageTexts(), QStringList{kNoPage});
        QCOMPARE(m_rec->messages().first().title, QStringLiteral("Hata"));
        QCOMPARE(m_rec->messages().first().style, 16);
        QVERIFY(!w->linkDialog() && !w->categoryDialog() && !w->searchDialog());
        QVERIFY(m_dialogs->calls.isEmpty());
        QVERIFY(!QFile::exists(bankPath()));
    }

    // ------------------------------------------------------------ link buttons

    void clickingOpensOnlyWebAndMailAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://a.example/x" << true;
        QTest::newRow("mailto") << "mailto:a@b.example" << true;
        QTest::newRow("a local file") << "file:///etc/passwd" << false;
        QTest::newRow("a script") << "javascript:alert(1)" << false;
        QTest::newRow("a program") << "/usr/bin/xterm" << false;
    }
    void clickingOpensOnlyWebAndMailAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        makeBank();
        {
            UrlBank b = UrlBank::open(bankPath());
            // The block scope closes this handle before the window opens the file.
            QVERIFY(b.saveLink(Link{1, 10, QStringLiteral("Dene"), url, {}, 1}));
        }
        UrlBankWindow* w = open();
        QTest::mouseClick(w->linkButton(9), Qt::LeftButton);
        // The address and the button are remembered even when the address is refused.
        QCOMPARE(w->rememberedAddress(), url);
        QCOMPARE(w->currentButton(), 9);
        QCOMPARE(m_desktop.opened, opened ? QStringList{url} : QStringList{});
        // A refused address shows kBrowserError. Nothing reaches the desktop.
        QCOMPARE(messageTexts(), opened ? QStringList{} : QStringList{kBrowserError});
        // Enter on the focused button does the same.
        m_desktop.opened.clear();
        w->linkButton(9)->setFocus();
        QTest::keyClick(w->linkButton(9), Qt::Key_Return);
        QCOMPARE(m_desktop.opened.size(), opened ? 1 : 0);
    }

    void definingANewLink_data()
    {
        QTest::addColumn<QString>("title");
        // 0 means no icon is clicked in the dialog, and the link is then stored with icon 32.
        QTest::addColumn<int>("icon"); // 0: none chosen
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("stored");
        QTest::newRow("title and icon") << "Haber" << 7 << "      Haber" << 7;
        QTest::newRow("blank title: the address") << "" << 7 << "      https://haber.example/" << 7;
        QTest::newRow("no icon: 32") << "Haber" << 0 << "      Haber" << 32;
    }
    void definingANewLink()
    {
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, caption);
        QFETCH(int, stored);
        makeBank();
        UrlBankWindow* w = open();
        QTest::mouseClick(w->linkButton(4), Qt::LeftButton);
        ug::LinkDialog* d = w->linkDialog();
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->windowTitle(), QStringLiteral("Url tanımla / değiştir"));
        QCOMPARE(d->categoryBox()->text(), QStringLiteral("Genel"));
        QCOMPARE(d->addressBox()->text(), QStringLiteral("http://"));
        QVERIFY(m_desktop.opened.isEmpty());
        QTest::keyClicks(d->titleBox(), title);
        d->addressBox()->setText(QStringLiteral("https://haber.example/"));
        d->descriptionBox()->setPlainText(QStringLiteral("Günün haberleri"));
        // List rows are zero-based and icon numbers one-based, so icon n is row n−1.
        if (icon)
            QTest::mouseClick(d->iconList()->viewport(), Qt::LeftButton, {},
                              d->iconList()->visualItemRect(d->iconList()->item(icon - 1)).center());
        QCOMPARE(d->sampleIcon(), icon);
        // With no title typed, the sample's caption is empty. The saved link instead takes the
        // address as its title.
        QCOMPARE(d->sample()->caption(), title.isEmpty() ? QString() : QStringLiteral("      ") + title);
        QCOMPARE(d->sampleToolTip(), QStringLiteral("https://haber.example/ | Günün haberleri"));
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!w->linkDialog());
        // Button 4 is position 5, which sorts between 3 and 16, so it is the third stored row.
        QCOMPARE(rows(1).at(2), (Link{1, 5, title.isEmpty() ? QStringLiteral("https://haber.example/") : title,
                                      QStringLiteral("https://haber.example/"), QStringLiteral("Günün haberleri"),
                                      stored}));
        QCOMPARE(w->linkButton(4)->caption(), caption);
        QCOMPARE(w->linkButton(4)->toolTip(), QStringLiteral("https://haber.example/ | Günün haberleri"));
        QCOMPARE(w->linkButton(4)->iconNumber(), stored);
    }

    void changingALinkKeepsItsPlace()
    {
        makeBank();
        UrlBankWindow* w = open();
        // A right click on a button with a link opens the dialog filled with that link instead of
        // opening the address.
        QTest::mouseClick(w->linkButton(0), Qt::RightButton);
        ug::LinkDialog* d = w->linkDialog();
        QVERIFY(d && d->isVisible());
        QVERIFY(m_desktop.opened.isEmpty());
        QCOMPARE(d->titleBox()->text(), QStringLiteral("İstanbul rehberi"));
        QCOMPARE(d->addressBox()->text(), QStringLiteral("https://ist.example/"));
        QCOMPARE(d->description(), QStringLiteral("Şehir rehberi"));
        QCOMPARE(d->selectedIcon(), 3);
        QCOMPARE(d->sampleIcon(), 3);
        d->titleBox()->setText(QStringLiteral("Rehber"));
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        // Saving overwrites position 1 in place, and the page still has three links.
        QCOMPARE(rows(1).first(), (Link{1, 1, QStringLiteral("Rehber"), QStringLiteral("https://ist.example/"),
                                        QStringLiteral("Şehir rehberi"), 3}));
        QCOMPARE(rows(1).size(), 3);
        QCOMPARE(w->linkButton(0)->caption(), QStringLiteral("      Rehber"));
    }

    // The address check's message keeps the dialog open; losing the
    // activation otherwise closes it.
    void blankAddressIsRefusedAndTheDialogStays_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("prefix only") << "http://";
        QTest::newRow("empty") << "";
    }
    void blankAddressIsRefusedAndTheDialogStays()
    {
        QFETCH(QString, address);
        makeBank();
        UrlBankWindow* w = open();
        // Button 6 is empty. The dialog opens on it with a title but a blank address.
        QTest::mouseClick(w->linkButton(6), Qt::LeftButton);
        ug::LinkDialog* d = w->linkDialog();
        QVERIFY(d);
        d->titleBox()->setText(QStringLiteral("Başlık"));
        d->addressBox()->setText(address);
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        QApplication::processEvents();
        // The message is shown with title Eksik bilgi. The StealingMessenger deactivates the
        // dialog while it is up, yet the dialog stays open and nothing is stored.
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("Lütfen web sitesinin adresini girin...")});
        QCOMPARE(m_rec->messages().first().title, QStringLiteral("Eksik bilgi"));
        QVERIFY(w->linkDialog() && d->isVisible());
        QCOMPARE(rows(1).size(), 3);
        // A later loss of activation does close it. QTRY_VERIFY waits for the close to run.
        deactivate(d);
        QTRY_VERIFY(!w->linkDialog());
    }

    void copyAndPaste()
    {
        makeBank();
        UrlBankWindow* w = open();
        // Nothing copied yet (the memory lasts for the whole run; this runs first with it).
        QTest::mouseClick(w->linkButton(0), Qt::RightButton);
        ug::LinkDialog* d = w->linkDialog();
        // Copy from the dialog of button 0 shows no message and leaves that dialog open.
        QTest::mouseClick(d->copyButton(), Qt::LeftButton);
        QVERIFY(m_rec->messages().isEmpty());
        QVERIFY(d->isVisible());
        d->close();
        QApplication::processEvents();
        QTest::mouseClick(w->linkButton(9), Qt::LeftButton);
        d = w->linkDialog();
        // Paste on empty button 9's dialog saves the copied link at position 10 and closes the
        // dialog. Stored positions are then 1, 3, 10 and 16, so it is the third row.
        QTest::mouseClick(d->pasteButton(), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(rows(1).at(2), (Link{1, 10, QStringLiteral("İstanbul rehberi"), QStringLiteral("https://ist.example/"),
                                      QStringLiteral("Şehir rehberi"), 3}));
        QCOMPARE(w->linkButton(9)->caption(), QStringLiteral("      İstanbul rehberi"));
        QVERIFY(!w->linkDialog());
    }

    void deletingALink_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("Delete key, yes") << int(Answer::Yes) << false;
        QTest::newRow("Delete key, no") << int(Answer::No) << false;
        QTest::newRow("dialog, yes") << int(Answer::Yes) << true;
        QTest::newRow("dialog, no") << int(Answer::No) << true;
    }
    void deletingALink()
    {
        QFETCH(int, answer);
        QFETCH(bool, fromDialog);
        makeBank();
        UrlBankWindow* w = open();
        // The answer is queued before the confirmation is asked, since the messenger returns
        // queued answers.
        m_rec->answers << Answer(answer);
        if (fromDialog) {
            QTest::mouseClick(w->linkButton(2), Qt::RightButton);
            QTest::mouseClick(w->linkDialog()->deleteButton(), Qt::LeftButton);
            QApplication::processEvents();
        } else {
            w->linkButton(2)->setFocus();
            // Delete on the focused button asks the same question as the dialog's delete button.
            QTest::keyClick(w->linkButton(2), Qt::Key_Delete);
        }
        const bool yes = Answer(answer) == Answer::Yes;
        QCOMPARE(m_rec->messages().size(), 1);
        QCOMPARE(m_rec->messages().first().text, QStringLiteral("Bu internet linkini silmek istediğinize emin misiniz ?..."));
        QCOMPARE(m_rec->messages().first().title, QStringLiteral("Onayla"));
        // The question defaults to No. Only Yes removes position 3, which leaves two rows. The
        // dialog closes only when the link is deleted.
        QCOMPARE(m_rec->messages().first().defaultAnswer, Answer::No);
        QCOMPARE(rows(1).size(), yes ? 2 : 3);
        QCOMPARE(w->linkButton(2)->hasLink(), !yes);
        if (fromDialog)
            QCOMPARE(bool(w->linkDialog()), !yes);
    }

    // ------------------------------------------------------------ drag and drop

    void movingAndSwapping()
    {
        makeBank();
        UrlBankWindow* w = open();
        // A drag cannot start from an empty button.
        QVERIFY(!w->beginDrag(1)); // empty
        QVERIFY(w->beginDrag(0));
        // A drop on empty button 40 moves the link from position 1 to 41. Button 0 is cleared,
        // icon included.
        w->dropOnButton(40);
        QCOMPARE(rows(1).last(), (Link{1, 41, QStringLiteral("İstanbul rehberi"), QStringLiteral("https://ist.example/"),
                                       QStringLiteral("Şehir rehberi"), 3}));
        QVERIFY(!w->linkButton(0)->hasLink());
        QCOMPARE(w->linkButton(0)->iconNumber(), 0);
        QCOMPARE(w->linkButton(40)->caption(), QStringLiteral("      İstanbul rehberi"));
        QCOMPARE(w->linkButton(40)->iconNumber(), 3);

        // A drop on a button with a link swaps the two.
        QVERIFY(w->beginDrag(2));
        Q_EMIT w->linkButton(40)->linkDropped(40);
        QCOMPARE(rows(1).size(), 3);
        QCOMPARE(rows(1).at(0), (Link{1, 3, QStringLiteral("İstanbul rehberi"), QStringLiteral("https://ist.example/"),
                                      QStringLiteral("Şehir rehberi"), 3}));
        QCOMPARE(rows(1).at(2), (Link{1, 41, QStringLiteral("Posta"), QStringLiteral("mailto:a@b.example"), {}, 4}));
        QCOMPARE(w->linkButton(2)->caption(), QStringLiteral("      İstanbul rehberi"));
        QCOMPARE(w->linkButton(2)->iconNumber(), 3);
        QCOMPARE(w->linkButton(40)->caption(), QStringLiteral("      Posta"));
        QCOMPARE(w->linkButton(40)->toolTip(), QStringLiteral("mailto:a@b.example"));
        QCOMPARE(w->linkButton(40)->iconNumber(), 4);

        // The same button: nothing; the go box: the address.
        QVERIFY(w->beginDrag(15));
        // A drop on the button the drag started from changes nothing. Position 16 is still the
        // second row.
        w->dropOnButton(15);
        QCOMPARE(rows(1).at(1).sirano, 16);
        // A drop on the go box only fills in the address. Nothing is opened and no message is
        // shown.
        w->dropOnGoBox();
        QCOMPARE(w->goBox()->currentText(), QStringLiteral("https://yuzde.example/"));
        QVERIFY(m_desktop.opened.isEmpty());
        QVERIFY(m_rec->messages().isEmpty());
        // Only a button that holds a link gets the icon box tooltip.
        QCOMPARE(w->linkButton(15)->iconBox()->toolTip(), QStringLiteral("Tıklayın taşıyın"));
        QCOMPARE(w->linkButton(0)->iconBox()->toolTip(), QString());
    }

    // ------------------------------------------------------------ pages

    void addingAndRenamingPages()
    {
        makeBank();
        UrlBankWindow* w = open();
        w->TBtabekle();
        ug::CategoryDialog* d = w->categoryDialog();
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->windowTitle(), QStringLiteral("Kategori ekle"));
        QCOMPARE(d->okButton()->text(), QStringLiteral("&Ekle"));
        // A blank name is refused and the dialog stays.
        d->nameBox()->setText(QStringLiteral("   "));
        // Return in the name box acts as the OK button. An all-blank name is refused with a
        // message, the box is emptied and the dialog stays open.
        QTest::keyClick(d->nameBox(), Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("Lütfen kategori başlığını girin")});
        QVERIFY(w->categoryDialog() && d->nameBox()->text().isEmpty());
        QTest::keyClicks(d->nameBox(), QStringLiteral("Haberler & Spor"));
        QTest::keyClick(d->nameBox(), Qt::Key_Return);
        QApplication::processEvents();
        // The new page becomes page 3 and the current page, with every button empty.
        QVERIFY(!w->categoryDialog());
        QCOMPARE(w->tabBar()->count(), 3);
        QCOMPARE(w->currentPage(), 3);
        QVERIFY(!w->linkButton(0)->hasLink());
        // This handle stays open beside the window's. It reads the later rename as well, which
        // shows the window writes each change to the file at once.
        UrlBank b = UrlBank::open(bankPath());
        QCOMPARE(b.page(3)->tabadi, QStringLiteral("Haberler & Spor"));

        w->tabBar()->setCurrentIndex(0);
        w->TBtabdegistir();
        d = w->categoryDialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("Kategori adı değiştir"));
        QCOMPARE(d->nameBox()->text(), QStringLiteral("Genel"));
        QCOMPARE(d->okButton()->text(), QStringLiteral("&Değiştir"));
        d->nameBox()->setText(QStringLiteral("Genel siteler"));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(b.page(1)->tabadi, QStringLiteral("Genel siteler"));
        QCOMPARE(w->tabBar()->tabText(0), QStringLiteral("Genel siteler"));
        QCOMPARE(w->linkButton(0)->caption(), QStringLiteral("      İstanbul rehberi"));
        b.close();
    }

    void the251stPageIsRefused()
    {
        makeBank();
        {
            UrlBank b = UrlBank::open(bankPath());
            for (int i = 3; i <= kMaxPages; ++i)
                QCOMPARE(b.addPage(QStringLiteral("S%1").arg(i)), i);
        }
        UrlBankWindow* w = open();
        QCOMPARE(w->tabBar()->count(), 250);
        w->TBtabekle();
        // At 250 pages the add command shows the limit message and opens no dialog.
        QVERIFY(!w->categoryDialog());
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("Bir internet adres dosyasına en fazla 250 kategori "
                                                           "ekleyebilirsiniz. Bu limit şu an dolu...")});
    }

    void deletingPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("answer");
        // tabs lists the page names left afterwards, both on the tab bar and in the file. current
        // is the page then shown.
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<int>("current");
        QTest::newRow("first, yes") << 1 << int(Answer::Yes) << QStringList{"İkinci"} << 1;
        QTest::newRow("second, yes") << 2 << int(Answer::Yes) << QStringList{"Genel"} << 1;
        QTest::newRow("no") << 1 << int(Answer::No) << QStringList{"Genel", "İkinci"} << 1;
    }
    void deletingPages()
    {
        QFETCH(int, page);
        QFETCH(int, answer);
        QFETCH(QStringList, tabs);
        QFETCH(int, current);
        makeBank();
        UrlBankWindow* w = open();
        w->tabBar()->setCurrentIndex(page - 1);
        m_rec->answers << Answer(answer);
        w->TBtabsil();
        // The question names the page being deleted and defaults to No.
        QCOMPARE(m_rec->messages().first().text,
                 (page == 1 ? QStringLiteral("Genel") : QStringLiteral("İkinci")) +
                     QStringLiteral(" adlı kategoriyi ve bu kategori altında yer alan tüm linkleri silmek "
                                    "istediğinize emin misiniz ???"));
        QCOMPARE(m_rec->messages().first().title, QStringLiteral("Kategori silmeyi onayla"));
        QCOMPARE(m_rec->messages().first().defaultAnswer, Answer::No);
        QStringList shown;
        for (int i = 0; i < w->tabBar()->count(); ++i)
            shown << w->tabBar()->tabText(i);
        QCOMPARE(shown, tabs);
        QCOMPARE(w->currentPage(), current);
        UrlBank b = UrlBank::open(bankPath());
        QStringList stored;
        for (const Page& p : b.pages())
            stored << p.tabadi;
        QCOMPARE(stored, tabs);
        // The buttons show the current page's links.
        QCOMPARE(w->linkButton(1)->caption(), tabs.first() == QStringLiteral("İkinci") ? QStringLiteral("      Yeni İstanbul")
                                                                                        : QString());
        b.close();
        // Deleting the last page leaves "Yeni".
        if (tabs.size() == 1) {
            m_rec->answers << Answer::Yes;
            // Deleting the only remaining page leaves one page named Yeni with no links.
            w->TBtabsil();
            QCOMPARE(w->tabBar()->count(), 1);
            QCOMPARE(w->tabBar()->tabText(0), QStringLiteral("Yeni"));
            QVERIFY(!w->linkButton(1)->hasLink());
        }
    }

    // "Botonları düzenle" and the other entries of the main window's pop-up
    // reach the open window by name.
    void popupMenuEntries()
    {
        makeBank();
        UrlBankWindow* w = open();
        auto& menus = ajanda::gui::ContextMenus::instance();
        // Entry 6 closes up the current page. Positions 1, 3 and 16 become 1, 2 and 3, and the
        // buttons follow, which leaves button 15 empty.
        QVERIFY(menus.dispatch(QStringLiteral("mduzen"), 6));
        QCOMPARE(rows(1).at(1).sirano, 2);
        QCOMPARE(rows(1).at(2).sirano, 3);
        QCOMPARE(w->linkButton(1)->caption(), QStringLiteral("      Posta"));
        QCOMPARE(w->linkButton(2)->caption(), QStringLiteral("      %100"));
        QVERIFY(!w->linkButton(15)->hasLink());

        // Entries 0 and 1 both open the category dialog. Entry 4 opens search and entry 2 asks to
        // delete the page, answered No here. Entry 8 on an empty history reports that there is
        // nothing to delete.
        QVERIFY(menus.dispatch(QStringLiteral("mduzen"), 1));
        QVERIFY(w->categoryDialog());
        w->categoryDialog()->close();
        QVERIFY(menus.dispatch(QStringLiteral("mduzen"), 0));
        QVERIFY(w->categoryDialog());
        w->categoryDialog()->close();
        QVERIFY(menus.dispatch(QStringLiteral("mduzen"), 4));
        QVERIFY(w->searchDialog());
        m_rec->answers << Answer::No;
        QVERIFY(menus.dispatch(QStringLiteral("mduzen"), 2));
        QCOMPARE(m_rec->messages().last().title, QStringLiteral("Kategori silmeyi onayla"));
        QVERIFY(menus.dispatch(QStringLiteral("mduzen"), 8));
        QCOMPARE(m_rec->lastText(), QStringLiteral("Listede silinecek kayıt yok..."));
    }

    // ------------------------------------------------------------ search

    void searching()
    {
        makeBank();
        UrlBankWindow* w = open();
        w->bul();
        ug::SearchDialog* d = w->searchDialog();
        QVERIFY(d && d->isVisible());
        // The dialog starts out searching titles. Find with no text shows a message and leaves the
        // dialog open.
        QCOMPARE(d->where(), ug::SearchDialog::Title);
        QTest::mouseClick(d->findButton(), Qt::LeftButton);
        QCOMPARE(m_rec->lastText(), QStringLiteral("Lütfen aranacak kriteri girin"));
        QVERIFY(w->searchDialog());

        d->textBox()->setText(QStringLiteral("İSTANBUL"));
        QTest::keyClick(d->textBox(), Qt::Key_Return);
        // The search matches Turkish case, as in the bank tests. Columns 0 to 5 hold title,
        // address, description, page name, page number and position.
        QCOMPARE(d->results()->topLevelItemCount(), 2);
        QTreeWidgetItem* first = d->results()->topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("İstanbul rehberi"));
        QCOMPARE(first->text(1), QStringLiteral("https://ist.example/"));
        QCOMPARE(first->text(2), QStringLiteral("Şehir rehberi"));
        QCOMPARE(first->text(3), QStringLiteral("Genel"));
        QCOMPARE(first->text(4), QStringLiteral("1"));
        QCOMPARE(first->text(5), QStringLiteral("1"));
        QCOMPARE(d->results()->topLevelItem(1)->text(3), QStringLiteral("İkinci"));
        QCOMPARE(d->results()->headerItem()->text(0), QStringLiteral("Başlık"));

        // Nothing found: the message, and the earlier results stay.
        m_rec->clear();
        d->textBox()->setText(QStringLiteral("İst%"));
        QTest::keyClick(d->textBox(), Qt::Key_Return);
        QVERIFY(m_rec->lastText().startsWith(QStringLiteral("Aradığınız kriter bulunamadı.")));
        QCOMPARE(m_rec->messages().last().title, QStringLiteral("Bilgi yok"));
        // A search that finds nothing keeps the previous results and shows a message titled Bilgi
        // yok.
        QCOMPARE(d->results()->topLevelItemCount(), 2);
        QVERIFY(w->searchDialog());

        d->textBox()->setText(QStringLiteral("%"));
        QTest::keyClick(d->textBox(), Qt::Key_Return);
        QCOMPARE(d->results()->topLevelItemCount(), 1);
        // "%" matches only the title "%100" literally, whose position is 16.
        QCOMPARE(d->results()->topLevelItem(0)->text(5), QStringLiteral("16"));

        // The open button hands the single result's address to the desktop.
        QTest::mouseClick(d->openButton(), Qt::LeftButton);
        QCOMPARE(m_desktop.opened, QStringList{QStringLiteral("https://yuzde.example/")});

        // Going to a page.
        d->setWhere(ug::SearchDialog::Category);
        // Category mode hides the text box and shows the page list. Find with no page chosen shows
        // a message.
        QVERIFY(!d->textBox()->isVisibleTo(d) && d->pageBox()->isVisibleTo(d));
        m_rec->clear();
        QTest::mouseClick(d->findButton(), Qt::LeftButton);
        QCOMPARE(m_rec->lastText(), QStringLiteral("Lütfen gidilecek kategoriyi seçin"));
        d->pageBox()->setCurrentIndex(1);
        // Choosing index 1 switches the window to page 2 and closes the dialog.
        QTest::mouseClick(d->findButton(), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!w->searchDialog());
        QCOMPARE(w->currentPage(), 2);
        QCOMPARE(w->linkButton(1)->caption(), QStringLiteral("      Yeni İstanbul"));
    }

    // ------------------------------------------------------------ go box

    void goBoxAndHistory()
    {
        makeBank();
        UrlBankWindow* w = open();
        QLineEdit* edit = w->goBox()->lineEdit();
        edit->setText(QStringLiteral("https://a.example/"));
        // Return in the go box opens the address but adds nothing to the history or to the box's
        // list.
        QTest::keyClick(w->goBox(), Qt::Key_Return); // the combo box has the focus and hands keys to its line
        QCOMPARE(m_desktop.opened, QStringList{QStringLiteral("https://a.example/")});
        QVERIFY(history::entries().isEmpty());
        QCOMPARE(w->goBox()->count(), 0);

        // The go tool button and the iegit1 menu item each open the address again and record it.
        // That makes three opens and two identical history entries, which the box lists.
        w->toolButton(8)->click();
        w->menuItem(QStringLiteral("iegit1"))->trigger();
        QCOMPARE(m_desktop.opened.size(), 3);
        QCOMPARE(history::entries(), (QStringList{"https://a.example/", "https://a.example/"}));
        QCOMPARE(w->goBox()->count(), 2);
        QCOMPARE(w->goBox()->currentText(), QStringLiteral("https://a.example/"));

        // A refused address stays out of the history.
        edit->setText(QStringLiteral("file:///etc/passwd"));
        // A refused address shows kBrowserError and is neither opened nor recorded.
        w->git();
        QCOMPARE(m_rec->lastText(), kBrowserError);
        QCOMPARE(w->goBox()->count(), 2);
        QCOMPARE(m_desktop.opened.size(), 3);

        // Blank: nothing.
        edit->clear();
        m_rec->clear();
        // A blank go box does nothing and shows no message.
        w->git();
        QVERIFY(m_rec->messages().isEmpty());

        m_rec->answers << Answer::No;
        // The clear item asks first, defaulting to No, and No keeps the list.
        w->menuItem(QStringLiteral("iegit2"))->trigger();
        QCOMPARE(w->goBox()->count(), 2);
        QCOMPARE(m_rec->messages().last().defaultAnswer, Answer::No);
        m_rec->answers << Answer::Yes;
        // Yes empties the box and removes the redial section. A further clear on an empty history
        // warns under the title Uyarı.
        w->gecmissil();
        QCOMPARE(w->goBox()->count(), 0);
        QVERIFY(!core::Settings(QStringLiteral("urlbank")).containsSection(QStringLiteral("redial")));
        m_rec->clear();
        w->gecmissil();
        QCOMPARE(m_rec->lastText(), QStringLiteral("Listede silinecek kayıt yok..."));
        QCOMPARE(m_rec->messages().last().title, QStringLiteral("Uyarı"));
    }

    void homePagePanelOpensTheMakersAddress()
    {
        makeBank();
        UrlBankWindow* w = open();
        // A click on the home page panel opens supportInfo().web.
        w->homePagePanel()->click();
        QCOMPARE(m_desktop.opened, QStringList{core::supportInfo().web});
    }

    // ------------------------------------------------------------ files

    void openingAnotherBank_data()
    {
        QTest::addColumn<QString>("name");
        // "bank" builds a real bank with one page, Başka, and a link at position 2. "agenda"
        // builds an agenda. Other non-empty text is written raw. Empty means the dialog answers
        // with the open standard file.
        QTest::addColumn<QByteArray>("contents"); // "bank": a real bank
        QTest::addColumn<QString>("message");     // empty: switched
        QTest::newRow("another bank") << "diger.iab" << QByteArray("bank") << "";
        // The .iab extension is matched regardless of case.
        QTest::newRow("upper-case extension") << "DIGER.IAB" << QByteArray("bank") << "";
        QTest::newRow("not .iab") << "diger.txt" << QByteArray("bank")
                                  << "Lütfen sadece İnternet adres bankası (.iab) dosyalarından birini seçin.";
        QTest::newRow("the open one") << "urlvt.iab" << QByteArray() << "Bu dosya zaten açık...";
        QTest::newRow("damaged") << "bozuk.iab" << QByteArray("no database at all")
                                 << "Seçtiğiniz dosya bir İnternet adres bankası dosyası değil ya da dosya bozuk.";
        QTest::newRow("an agenda") << "ajanda.iab" << QByteArray("agenda")
                                   << "Seçtiğiniz dosya bir İnternet adres bankası dosyası değil ya da dosya bozuk.";
    }
    void openingAnotherBank()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        makeBank();
        const QString path = m_fx->home().path(QStringLiteral("elsewhere/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (contents == "bank") {
            UrlBank::createEmpty(path);
            UrlBank b = UrlBank::open(path);
            QVERIFY(b.renamePage(1, QStringLiteral("Başka")));
            QVERIFY(b.saveLink(Link{1, 2, QStringLiteral("Öteki"), QStringLiteral("https://o.example/"), {}, 9}));
        } else if (contents == "agenda") {
            schema::createAgenda(path);
        } else if (!contents.isEmpty()) {
            QVERIFY(testkit::writeFile(path, contents));
        }
        UrlBankWindow* w = open();
        const QByteArray before = testkit::readFile(path);
        // The answer is queued before the click that opens the file dialog.
        m_dialogs->answers << (contents.isEmpty() ? bankPath() : path);
        w->toolButton(2)->click();
        QCOMPARE(m_dialogs->calls.first().kind, QStringLiteral("open"));
        QCOMPARE(m_dialogs->calls.first().title, QStringLiteral("İnternet adres bankası dosyası seçin"));
        if (message.isEmpty()) {
            QVERIFY(m_rec->messages().isEmpty());
            // After a switch, the status panel shows the new file's name and the buttons show
            // Başka's links.
            QCOMPARE(w->statusPanel(1)->text(), name);
            QCOMPARE(w->tabBar()->count(), 1);
            QCOMPARE(w->tabBar()->tabText(0), QStringLiteral("Başka"));
            QVERIFY(!w->linkButton(0)->hasLink());
            QCOMPARE(w->linkButton(1)->caption(), QStringLiteral("      Öteki"));
        } else {
            QCOMPARE(m_rec->messages().size(), 1);
            QVERIFY2(m_rec->lastText().startsWith(message), qPrintable(m_rec->lastText()));
            // A refused file leaves the window on the standard bank, still open and shown as
            // before. The chosen file's bytes are unchanged.
            QCOMPARE(w->currentFile(), bankPath());
            QCOMPARE(w->statusPanel(1)->text(), QStringLiteral("urlvt.iab"));
            QCOMPARE(w->tabBar()->count(), 2);
            QCOMPARE(w->linkButton(0)->caption(), QStringLiteral("      İstanbul rehberi"));
            QVERIFY(w->bank().isOpen());
            if (!contents.isEmpty())
                QCOMPARE(testkit::readFile(path), before);
        }
    }

    void newBank_data()
    {
        QTest::addColumn<QString>("answer");
        // created is the name expected in the application folder. The folder chosen in the dialog
        // is not used, and a missing .iab is added.
        QTest::addColumn<QString>("created"); // in the data folder; empty: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("a name") << "yeni.iab" << "yeni.iab" << "";
        QTest::newRow("no extension") << "yeni" << "yeni.iab" << "";
        QTest::newRow("another folder") << "elsewhere/yeni.iab" << "yeni.iab" << "";
        // An existing name or another extension is refused with its message. The window keeps the
        // standard bank.
        QTest::newRow("an existing name") << "urlvt.iab" << "" << "Bu adla kaydedilmiş bir dosya zaten var.";
        QTest::newRow("not .iab") << "yeni.txt" << ""
                                  << "Lütfen sadece İnternet adres bankası (.iab) dosyalarından birini seçin.";
    }
    void newBank()
    {
        QFETCH(QString, answer);
        QFETCH(QString, created);
        QFETCH(QString, message);
        makeBank();
        UrlBankWindow* w = open();
        const QByteArray before = testkit::readFile(bankPath());
        m_dialogs->answers << m_fx->home().path(answer);
        w->toolButton(1)->click();
        QCOMPARE(m_dialogs->calls.first().kind, QStringLiteral("save"));
        QCOMPARE(m_dialogs->calls.first().title, QStringLiteral("Yeni İnternet adres bankası dosyası"));
        // The bank that was open is never touched.
        QCOMPARE(testkit::readFile(bankPath()), before);
        if (created.isEmpty()) {
            QCOMPARE(messageTexts(), QStringList{message});
            QCOMPARE(w->currentFile(), bankPath());
            QCOMPARE(w->tabBar()->count(), 2);
            return;
        }
        QVERIFY(m_rec->messages().isEmpty());
        // The new file is made in the application folder under the chosen name, and the window
        // switches to it. It has one page, Yeni, and all kButtonCount buttons empty.
        const QString path = m_fx->home().appDir() + created;
        QCOMPARE(w->currentFile(), path);
        QCOMPARE(w->statusPanel(1)->text(), created);
        QCOMPARE(w->tabBar()->count(), 1);
        QCOMPARE(w->tabBar()->tabText(0), QStringLiteral("Yeni"));
        for (int i = 0; i < kButtonCount; ++i)
            QVERIFY(!w->linkButton(i)->hasLink());
        UrlBank b = UrlBank::open(path);
        QCOMPARE(b.pages(), (QList<Page>{Page{1, QStringLiteral("Yeni")}}));
        QVERIFY(b.links(1).isEmpty());
    }

    // ------------------------------------------------------------ imports

    void importingAFolder()
    {
        makeBank();
        {
            UrlBank b = UrlBank::open(bankPath());
            for (int s = 1; s <= kButtonCount; ++s)
                if (s != 2 && s != 9 && s != 60)
                    QVERIFY(b.saveLink(Link{1, s, QStringLiteral("T%1").arg(s), QStringLiteral("https://t.example/"), {}, 1}));
        }
        const QString fav = m_fx->home().path(QStringLiteral("Favorites/"));
        for (int i = 0; i < 10; ++i)
            QVERIFY(testkit::writeFile(fav + QStringLiteral("Site%1.url").arg(i),
                                       QStringLiteral("[InternetShortcut]\r\nURL=https://s%1.example/\r\n").arg(i).toUtf8()));
        // A shortcut to a local file is skipped during the folder import without any message.
        QVERIFY(testkit::writeFile(fav + QStringLiteral("Kötü.url"), "URL=file:///etc/passwd\n"));
        UrlBankWindow* w = open();
        m_dialogs->answers << fav;
        w->menuItem(QStringLiteral("ieal2"))->trigger();
        QCOMPARE(m_dialogs->calls.first().kind, QStringLiteral("folder"));
        QCOMPARE(m_dialogs->calls.first().title, QStringLiteral("Lütfen sık kullanılanlar klasörünü seçin"));
        // The first folder dialog starts in the home folder.
        QCOMPARE(m_dialogs->calls.first().start, core::Paths::homeDir());
        QVERIFY(m_rec->messages().isEmpty());
        // Site0, Site1 and Site2 fill buttons 1, 8 and 59, each with kImportIcon. The page then
        // holds 75 links.
        QCOMPARE(w->linkButton(1)->caption(), QStringLiteral("      Site0"));
        QCOMPARE(w->linkButton(8)->caption(), QStringLiteral("      Site1"));
        QCOMPARE(w->linkButton(59)->caption(), QStringLiteral("      Site2"));
        QCOMPARE(w->linkButton(59)->toolTip(), QStringLiteral("https://s2.example/ | Site2"));
        QCOMPARE(w->linkButton(59)->iconNumber(), kImportIcon);
        QCOMPARE(rows(1).size(), 75);

        // No free button left: the message, and the dialog starts where the
        // last import came from.
        w->toolButton(4)->click();
        // Single-file import on a page with no free button shows a message before any file dialog.
        // The dialog call count stays at 1.
        QCOMPARE(m_rec->lastText(), QStringLiteral("Açık olan kategoride boş buton yok. Lütfen başka bir kategori "
                                                   "seçin veya yeni bir kategori yaratın..."));
        QCOMPARE(m_dialogs->calls.size(), 1);
        w->tabBar()->setCurrentIndex(1);
        // An empty answer cancels the folder dialog. It still records its start folder, which is
        // the folder used by the last import.
        m_dialogs->answers << QString();
        w->IeFavoritesAl(true);
        QCOMPARE(m_dialogs->calls.last().start, QFileInfo(fav).absoluteFilePath());
    }

    void importingOneFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        // Page 1 has links on buttons 0, 2 and 15. The first free buttons are therefore 1, 3 and
        // 4, matching the free array below.
        QTest::addColumn<QStringList>("captions"); // of buttons 0, 2, 3 ...: the free ones of page 1
        QTest::newRow("shortcut") << "Haberler.url" << QByteArray("[InternetShortcut]\nURL=https://h.example/\n")
                                  << QStringList{"      Haberler"};
        // A bookmarks export is accepted through the same command. Its script link is dropped and
        // the other two fill the free buttons in order.
        QTest::newRow("bookmarks")
            << "yer imleri.html"
            << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"https://a.example/\">Birinci</A>\n"
                          "<DT><A HREF=\"javascript:x()\">Betik</A>\n<DT><A HREF=\"http://b.example/\">İkinci site</A>\n")
            << QStringList{"      Birinci", "      İkinci site"};
        QTest::newRow("URL on line 3") << "Geç.url" << QByteArray("[InternetShortcut]\n\nURL=https://h.example/\n")
                                       << QStringList{};
        QTest::newRow("empty") << "Boş.url" << QByteArray() << QStringList{};
        QTest::newRow("binary") << "İkili.url" << QByteArray("URL=https://h.example/\0\0", 24) << QStringList{};
        QTest::newRow("bookmarks without links") << "bos.html" << QByteArray("<html><body>Yok</body></html>")
                                                 << QStringList{};
    }
    void importingOneFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, captions);
        makeBank();
        const QString path = m_fx->home().path(QStringLiteral("fav/") + name);
        QVERIFY(testkit::writeFile(path, contents));
        UrlBankWindow* w = open();
        m_dialogs->answers << path;
        w->toolButton(4)->click();
        QCOMPARE(m_dialogs->calls.first().title, QStringLiteral("İnternet Explorer Sık Kullanılanlar"));
        const int free[] = {1, 3, 4};
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(w->linkButton(free[i])->caption(), captions[i]);
        // Each imported address adds one row to the three already stored. When none is found, a
        // single message says so.
        QCOMPARE(rows(1).size(), 3 + captions.size());
        QCOMPARE(messageTexts(), captions.isEmpty() ? QStringList{QStringLiteral(
                                                          "Seçtiğiniz dosyada alınabilecek bir internet adresi bulunamadı.")}
                                                    : QStringList{});
    }

    void aMissingFavouritesFolderIsTold()
    {
        makeBank();
        UrlBankWindow* w = open();
        m_dialogs->answers << m_fx->home().path(QStringLiteral("gone"));
        // A folder that does not exist gives the message and adds no link.
        w->IeFavoritesAl(false);
        QVERIFY(m_rec->lastText().startsWith(QStringLiteral("Sık kullanılanlar klasörü bulunamadı")));
        QCOMPARE(rows(1).size(), 3);
    }

    // ------------------------------------------------------------ keyboard

    void tabFollowsTheColumns()
    {
        makeBank();
        UrlBankWindow* w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        w->tabBar()->setFocus();
        // Tab must move from the tab bar down the first column from button 0 to 14, on to the
        // second column's top at 15, through to the last button 74, and then to the home page
        // panel. 90 caps the presses tabWalk may use.
        const QList<QWidget*> order{w->tabBar(), w->linkButton(0), w->linkButton(1), w->linkButton(14),
                                    w->linkButton(15), w->linkButton(74), w->homePagePanel()};
        QCOMPARE(testkit::tabWalk(w, order, 90), testkit::objectNames(order));
    }
};

QTEST_MAIN(TestUrlBankWindow)
#include "test_urlbankwindow.moc"
