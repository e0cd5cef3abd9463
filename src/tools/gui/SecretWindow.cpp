/*
 * Shows the user's secret records behind their own password, on two stacked pages: a password page
 * and a records page. The constructor builds both pages, fills the title list and the seven
 * captions, and switches the password page to entry wording if a password already exists. ilkDugme
 * and sifreDegistir work through the SecretInfo store, and gir opens page 1 only once the store
 * reports unlocked. On page 1, title edits call baslikAra to fill the lines and note, while
 * kaydet, sil, yeni and rapor act on the typed title. SecretTitleModel feeds the editable title
 * box a page of titles at a time, and store calls run inside act so that database and seal errors
 * become messages.
 */
#include "tools/gui/SecretWindow.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/gui/Effects.h"
#include "core/gui/MaskedLineEdit.h"
#include "core/gui/WaitCursor.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/LabelTitleDialog.h"
#include "reports/ReportEngine.h"
#include "reports/gui/PrintSetup.h"
#include "reports/gui/ReportPreview.h"
#include "reports/gui/ReportRunner.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ajanda::tools {

namespace {

// Used both as the window's object name and as the key under which m_registration registers the
// window.
const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::Secret);
// readPage treats any page shorter than this as the end of the list.
constexpr int kTitlePage = 200; // titles read at a time

// Default captions for the seven lines, by index. etikettazele falls back to entry i when no title
// is stored for label number 7 + i.
const char* const kDefaultCaptions[kSecretLineCount] = {"Hesap adı :", "Hesap numarası :", "Kullanıcı adı :",
                                                        "Kullanıcı şifresi :", "Özel #1:", "Özel #2:", "Özel #3:"};

// The wait cursor while a password is checked (Argon2id takes a moment).
using ajanda::gui::WaitCursor;

// Shows a message through PelkYardimci with a fixed third argument; the title defaults to "Hata"
// unless a caller passes another.
void sayError(const QString& animation, const QString& text, const QString& title = QStringLiteral("Hata"))
{
    core::PelkYardimci(animation, text, QStringLiteral("48"), title);
}

// Shown when one record's content cannot be opened: by act for any SecretError other than
// KeyDamaged, by baslikAra, and by rapor.
const QString kDamagedText =
    QStringLiteral("Bu gizli bilginin içeriği çözülemedi; kayıt bozulmuş veya değiştirilmiş olabilir...");
// Shown by act for SecretError::KeyDamaged and by ilkDugme when unlock reports KeyDamaged, so both
// paths give the same text.
const QString kKeyDamagedText = QStringLiteral(
    "Şifreniz doğru, ancak gizli bilgilerinizin anahtarı okunamadı; dosya bozulmuş veya değiştirilmiş olabilir. "
    "Kayıtlarınız silinmedi, ancak açılamıyor...");

// A failure of a command: a database error with its numbered message, a
// seal that does not open, or anything else as a plain failure.
bool act(const std::function<void()>& action)
{
    // Only SecretError is caught inside the lambda, so a seal failure is reported here and never
    // reaches runAction; every other exception is left to runAction, whose result act returns.
    return gui::runAction([&action] {
        try {
            action();
        } catch (const SecretError& e) {
            // A damaged key stops every record from opening, so it gets its own message; any other
            // kind concerns the content at hand.
            if (e.kind() == SecretError::KeyDamaged)
                core::PelkYardimci(QStringLiteral("Decline"), kKeyDamagedText, QStringLiteral("16"), QStringLiteral("Hata"));
            else
                sayError(QStringLiteral("Surprised"), kDamagedText);
        }
    }, QStringLiteral("Hata"));
}

} // namespace

// The title list: `gizli` in the list's order, read page by page along the
// primary key as the list is scrolled, so a long list opens at once. It
// opens no record.
class SecretTitleModel : public QAbstractListModel {
public:
    // Keeps a reference to the window's store, not its own copy, and reads only titles through it.
    SecretTitleModel(const SecretInfo& store, QObject* parent) : QAbstractListModel(parent), m_store(store) {}

    // A flat list: only the invisible root has rows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_titles.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A row past the loaded titles gives an empty value rather than an out-of-range read.
        if (!index.isValid() || index.row() >= m_titles.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
            return m_titles[index.row()];
        return {};
    }
    // The view keeps asking for more as it scrolls until a short or empty page sets m_atEnd.
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && !m_atEnd; }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid() || m_atEnd)
            return;
        QStringList more;
        // If the read fails inside runAction, more stays empty and the list is marked at its end,
        // so the view stops asking.
        gui::runAction([&] { more = readPage(); });
        if (more.isEmpty()) {
            m_atEnd = true;
            return;
        }
        // Appends after the loaded rows, e.g. 200 titles already loaded and 200 read make rows 200
        // to 399.
        beginInsertRows({}, int(m_titles.size()), int(m_titles.size() + more.size() - 1));
        m_titles += more;
        endInsertRows();
    }
    // Starts again from the first title.
    void reload()
    {
        // The reset makes the view drop every row, and m_atEnd is cleared so the first page can be
        // read. If that read fails, the list stays empty.
        beginResetModel();
        m_titles.clear();
        m_atEnd = false;
        gui::runAction([&] { m_titles = readPage(); });
        endResetModel();
    }

private:
    QStringList readPage()
    {
        // The last loaded title is the key to continue after; an empty key asks for the first
        // page. At most kTitlePage titles come back.
        const QStringList page = m_store.titles(m_titles.isEmpty() ? QString() : m_titles.last(), kTitlePage);
        // A full last page costs one more read, which comes back empty and then sets m_atEnd in
        // fetchMore.
        if (page.size() < kTitlePage)
            m_atEnd = true;
        return page;
    }

    const SecretInfo& m_store;
    QStringList m_titles;
    bool m_atEnd = false;
};

// The store is built on the application's jetDatabase.
SecretWindow::SecretWindow(QWidget* parent) : QWidget(parent), m_store(core::app().jetDatabase)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Gizli bilgilerim"));
    // Closing destroys the window, so closeEvent is where the key and the shown records are
    // dropped.
    setAttribute(Qt::WA_DeleteOnClose);

    // Page order matters: index 0 is the password page and index 1 the records page, which
    // recordsShown and gir rely on.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildPasswordPage());
    m_pages->addWidget(buildRecordsPage());
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(m_pages);

    // The title list and captions are filled before any unlock; neither reads a record's content.
    gizlitazele();
    etikettazele();
    // The pages are built in first-time wording; when a password already exists they switch to
    // entry wording. Errors from mode() are reported through act.
    act([this] {
        if (m_store.mode() == SecretInfo::Mode::Entry) {
            m_explanation->hide();
            m_prompt->setText(QStringLiteral("Lütfen şifrenizi &girin :"));
            m_first->setText(QStringLiteral("&Tamam"));
            m_first->setAccessibleName(QStringLiteral("Tamam"));
        }
    });
    // WidgetWithChildrenShortcut makes Esc close the window while focus is in any of its child
    // widgets.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    // Released in closeEvent.
    m_registration.open(kRegistryName, this);
    // Refreshes the captions when label titles change elsewhere; disconnected again in closeEvent.
    connect(&core::events(), &core::AgendaEvents::labelTitlesChanged, this, &SecretWindow::etikettazele);
}

SecretWindow::~SecretWindow()
{
    // The boxes still signal while QWidget tears them down (a focus-out
    // "activates" the title box): nothing of this class may run then.
    for (QObject* o : std::initializer_list<QObject*>{m_title, m_note, m_password})
        o->blockSignals(true);
    // Locks the store here as well, so the key is dropped even if the window is destroyed without
    // a close event.
    m_store.lock();
}

// ---------------------------------------------------------------- layout

QWidget* SecretWindow::buildPasswordPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sifresayfasi"));
    auto* heading = new QLabel(QStringLiteral("Gizli Bilgilerim..."), page);
    heading->setObjectName(QStringLiteral("baslik"));
    QFont f = heading->font();
    // The heading is 1.6 times the default point size, in bold.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    heading->setFont(f);

    // Shown only when the password is set for the first time; hidden in entry mode and once
    // accepted.
    m_explanation = new QLabel(
        QStringLiteral("Bu dosyayı kullanabilmek için bir şifre belirlemelisiniz... Belirleyeceğiniz şifre bu dosyayı "
                       "her açtığınızda sizden istenecek ve tüm gizli bilgileriniz için sadece 1 şifreyi aklınızda "
                       "tutmanız yeterli olacaktır."),
        page);
    m_explanation->setObjectName(QStringLiteral("aciklama"));
    m_explanation->setWordWrap(true);

    m_password = new gui::MaskedLineEdit(QLatin1Char('*'), page);
    // The returned label becomes m_prompt, whose text later switches from "belirleyin" to "girin"
    // wording. Typing is capped at kSecretPasswordMax.
    m_prompt = gui::labelledField(QStringLiteral("Lütfen şifrenizi &belirleyin :"), m_password,
                                  {.name = "sifre",
                                   .accessibleName = QStringLiteral("Şifre"),
                                   .toolTip = QStringLiteral("Bu dosyayı kullanabilmenizi sağlayacak şifre"),
                                   .maxLength = kSecretPasswordMax});
    m_password->setFixedWidth(140);
    // The filter takes Space and Enter in this box.
    m_password->installEventFilter(this);
    // A space never becomes part of the password, typed or pasted.
    connect(m_password, &QLineEdit::textChanged, this, [this](const QString& text) {
        // \s removes any whitespace, including tabs and line breaks from a paste. The blocker
        // keeps the rewrite from re-entering this handler.
        QString cleaned = text;
        cleaned.remove(QRegularExpression(QStringLiteral("\\s")));
        if (cleaned != text) {
            const QSignalBlocker b(m_password);
            m_password->setText(cleaned);
        }
    });

    // Both roles of this button call ilkDugme, which branches on the store's mode: set the first
    // password, or check the typed one.
    m_first = gui::commandButton(QStringLiteral("Şifremi &kaydet"), "ilkdugme", page);
    m_change = gui::commandButton(QStringLiteral("Şifremi &değiştir"), "degistir", page);
    m_enter = gui::commandButton(QStringLiteral("&>>>"), "gir", page, QStringLiteral("Gizli bilgilere gir"));
    m_enter->setAccessibleName(QStringLiteral("Gizli bilgilere gir"));
    // Both stay hidden until showAccepted.
    m_change->hide();
    m_enter->hide();
    connect(m_first, &QPushButton::clicked, this, &SecretWindow::ilkDugme);
    connect(m_change, &QPushButton::clicked, this, &SecretWindow::sifreDegistir);
    connect(m_enter, &QPushButton::clicked, this, &SecretWindow::gir);

    m_accepted = new QLabel(
        QStringLiteral("Şifre tamam... Bilgi girmek veya bilgi almak için lütfen >>> butonunu tıklayın."), page);
    m_accepted->setObjectName(QStringLiteral("sifretamam"));
    m_accepted->setWordWrap(true);
    m_accepted->hide();

    auto* entry = new QHBoxLayout;
    entry->addWidget(m_prompt);
    entry->addWidget(m_password);
    entry->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_first);
    buttons->addWidget(m_change);
    buttons->addWidget(m_enter);
    buttons->addStretch(1);

    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading);
    lay->addWidget(m_explanation);
    lay->addSpacing(8);
    lay->addLayout(entry);
    lay->addLayout(buttons);
    lay->addWidget(m_accepted);
    lay->addStretch(1);
    return page;
}

QWidget* SecretWindow::buildRecordsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("kayitsayfasi"));

    m_title = new QComboBox(page);
    // NoInsert keeps typed text from being added to the model as a new item. With the completer
    // off, typing is never filled out to another title.
    m_title->setEditable(true);
    m_title->setInsertPolicy(QComboBox::NoInsert);
    m_title->setCompleter(nullptr);
    m_title->setMaxVisibleItems(15);
    // The model is parented to the combo box and deleted with it.
    m_titles = new SecretTitleModel(m_store, m_title);
    m_title->setModel(m_titles);
    auto* titleLabel =
        gui::labelledField(QStringLiteral("Gizli bilginiz (Örneğin:Superonline abone bilgilerim) :"), m_title,
                           {.name = "gizli",
                            .accessibleName = QStringLiteral("Gizli bilgi başlığı"),
                            .toolTip = QStringLiteral("Buraya gizli bilgilerinizi tanımlayacak bir başlık girin"),
                            .maxLength = kSecretTitleMax});
    // The label text is set again to place the & mnemonic on "bilginiz".
    titleLabel->setText(QStringLiteral("Gizli &bilginiz (Örneğin:Superonline abone bilgilerim) :"));
    // Both the box and its line edit get the red palette, because the edit part draws with its own
    // palette.
    QPalette red = m_title->palette();
    red.setColor(QPalette::Base, QColor(Qt::red));
    red.setColor(QPalette::Button, QColor(Qt::red));
    red.setColor(QPalette::Text, QColor(Qt::white));
    red.setColor(QPalette::ButtonText, QColor(Qt::white));
    m_title->setPalette(red);
    m_title->lineEdit()->setPalette(red);
    // Every keystroke and every pick from the list looks the title up again.
    connect(m_title, &QComboBox::editTextChanged, this, &SecretWindow::baslikAra);
    connect(m_title, &QComboBox::activated, this, &SecretWindow::baslikAra);

    auto* grid = new QGridLayout;
    grid->addWidget(titleLabel, 0, 0, 1, 2);
    grid->addWidget(m_title, 1, 0, 1, 2);
    for (int i = 0; i < kSecretLineCount; ++i) {
        auto* caption = new QPushButton(QString::fromUtf8(kDefaultCaptions[i]), page);
        // Object names run etiket7 to etiket13, matching the label numbers 7 + i used by
        // etikettazele and openCaptionDialog, e.g. i = 0 gives etiket7.
        caption->setObjectName(QStringLiteral("etiket%1").arg(7 + i));
        caption->setFlat(true);
        // NoFocus keeps the caption buttons out of the tab chain; they are reached by mouse or by
        // F3 in their line.
        caption->setFocusPolicy(Qt::NoFocus);
        caption->setCursor(Qt::PointingHandCursor);
        caption->setToolTip(QStringLiteral("Tıklayın başlığı siz belirleyin"));
        caption->setStyleSheet(QStringLiteral("text-align: left; padding: 0 2px;"));
        connect(caption, &QPushButton::clicked, this, [this, i] { openCaptionDialog(i); });
        m_captions[size_t(i)] = caption;

        auto* box = new gui::MaskedLineEdit(QLatin1Char('*'), page);
        // The accessible name starts as the default caption; etikettazele replaces it with the
        // stored title.
        gui::setUpField(box, {.name = nullptr, .accessibleName = caption->text(), .maxLength = kSecretLineMax});
        // The object name comes from SecretInfo::fieldName(i), the same name rapor uses for the
        // report's columns.
        box->setObjectName(SecretInfo::fieldName(i));
        box->setToolTip(QStringLiteral("F3: bu satırın başlığını değiştirin"));
        // The filter turns F3 in this line into its caption dialog.
        box->installEventFilter(this);
        m_lines[size_t(i)] = box;
        grid->addWidget(caption, 2 + i, 0);
        grid->addWidget(box, 2 + i, 1);
    }
    m_note = new QPlainTextEdit(page);
    auto* noteLabel = gui::labelledField(QStringLiteral("Gizli &notlar :"), m_note,
                                         {.name = "gizlinot7", .accessibleName = QStringLiteral("Gizli notlar")});
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_note->setTabChangesFocus(true);
    m_note->setMinimumHeight(90);
    // Text past kSecretNoteMax, typed or pasted, is cut and the cursor put back at the end. The
    // blocker keeps the rewrite from re-entering this handler.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_note->toPlainText();
        if (text.size() > kSecretNoteMax) {
            const QSignalBlocker b(m_note);
            m_note->setPlainText(text.left(kSecretNoteMax));
            m_note->moveCursor(QTextCursor::End);
        }
    });
    grid->addWidget(noteLabel, 2 + kSecretLineCount, 0, Qt::AlignTop);
    grid->addWidget(m_note, 2 + kSecretLineCount, 1);
    grid->setColumnStretch(1, 1);

    auto* toggle = gui::commandButton(QStringLiteral("Gizle / &göster"), "gizlegoster", page,
                                    QStringLiteral("Satırları gizle veya göster"));
    toggle->setIcon(QIcon::fromTheme(QStringLiteral("view-visible")));
    auto* save = gui::commandButton(QStringLiteral("&Kaydet / Düzelt"), "kaydet", page,
                                    QStringLiteral("Bilgileri kaydet, değiştir"));
    auto* del = gui::commandButton(QStringLiteral("&Sil"), "sil", page, QStringLiteral("Seçili gizli bilgiyi sil"));
    auto* fresh = gui::commandButton(QStringLiteral("&Yeni"), "yeni", page, QStringLiteral("Yeni gizli bilgi kaydı"));
    auto* report = gui::commandButton(QStringLiteral("&Rapor"), "rapor", page, QStringLiteral("Gizli bilgilerin raporu"));
    report->setIcon(QIcon::fromTheme(QStringLiteral("document-print-preview")));
    auto* close = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", page);
    connect(toggle, &QPushButton::clicked, this, &SecretWindow::gizleGoster);
    connect(save, &QPushButton::clicked, this, &SecretWindow::kaydet);
    connect(del, &QPushButton::clicked, this, &SecretWindow::sil);
    connect(fresh, &QPushButton::clicked, this, &SecretWindow::yeni);
    connect(report, &QPushButton::clicked, this, &SecretWindow::rapor);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {toggle, save, del, fresh, report, close})
        buttons->addWidget(b);

    auto* lay = new QVBoxLayout(page);
    lay->addLayout(grid);
    lay->addLayout(buttons);

    // An explicit chain: title, the seven lines in order, the note, then the buttons left to
    // right.
    setTabOrder(m_title, m_lines[0]);
    for (int i = 1; i < kSecretLineCount; ++i)
        setTabOrder(m_lines[size_t(i - 1)], m_lines[size_t(i)]);
    setTabOrder(m_lines[kSecretLineCount - 1], m_note);
    setTabOrder(m_note, toggle);
    setTabOrder(toggle, save);
    setTabOrder(save, del);
    setTabOrder(del, fresh);
    setTabOrder(fresh, report);
    setTabOrder(report, close);
    return page;
}

// Looks a button up by object name, such as "kaydet"; returns null when none matches.
QPushButton* SecretWindow::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// True when the records page (index 1) is current.
bool SecretWindow::recordsShown() const { return m_pages->currentIndex() == 1; }

// Trimmed, so " x " and "x" name the same record.
QString SecretWindow::typedTitle() const { return m_title->currentText().trimmed(); }

// ---------------------------------------------------------------- named procedures

void SecretWindow::etikettazele()
{
    act([this] {
        for (int i = 0; i < kSecretLineCount; ++i) {
            // Line i's caption is label number 7 + i; an empty stored title falls back to the
            // default caption.
            QString title = gui::LabelTitleDialog::readTitle(m_store.database(), 7 + i);
            if (title.isEmpty())
                title = QString::fromUtf8(kDefaultCaptions[i]);
            // The caption button and its line share the title as their accessible name.
            m_captions[size_t(i)]->setText(title);
            m_captions[size_t(i)]->setAccessibleName(title);
            m_lines[size_t(i)]->setAccessibleName(title);
        }
    });
}

void SecretWindow::gizlitazele()
{
    // The typed text is kept across the reload. Signals are blocked so that neither the reload nor
    // setEditText runs baslikAra.
    const QString text = m_title->currentText();
    const QSignalBlocker block(m_title);
    m_titles->reload();
    // Index -1 leaves no item selected, so only the restored text shows.
    m_title->setCurrentIndex(-1);
    m_title->setEditText(text);
}

// ---------------------------------------------------------------- password page

void SecretWindow::showAccepted()
{
    // Uses the same wording as entry mode and reveals the change and ">>>" buttons with the
    // accepted line.
    m_first->setText(QStringLiteral("&Tamam"));
    m_first->setAccessibleName(QStringLiteral("Tamam"));
    m_explanation->hide();
    m_prompt->setText(QStringLiteral("Lütfen şifrenizi &girin :"));
    m_change->show();
    m_enter->show();
    m_accepted->show();
}

void SecretWindow::ilkDugme()
{
    // The password is read before act, so the lambda works on a fixed value.
    const QString typed = m_password->text();
    act([&] {
        if (m_store.mode() == SecretInfo::Mode::FirstTime) {
            // In the first-time case an empty password and an unacceptable one get the same
            // message, and focus returns to the box.
            if (typed.isEmpty()) {
                sayError(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir şifre girin."));
                m_password->setFocus();
                return;
            }
            if (!SecretInfo::acceptablePassword(typed)) {
                sayError(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir şifre girin."));
                m_password->setFocus();
                return;
            }
            const core::Answer a = core::askQuestion(
                QStringLiteral("Bu dosya için ilk kez şifre belirliyorsunuz. Belirlediğiniz şifreyi unutursanız bu "
                               "dosyayı açamazsınız.\r\rŞifreyi doğru girdiğinize ve işleme devam etmek istediğinize "
                               "emin misiniz ?"),
                QStringLiteral("Onayla"));
            // Anything but Yes leaves the password unset and the page unchanged.
            if (a != core::Answer::Yes)
                return;
            {
                // The wait cursor is scoped to the slow step only, so it is gone before the beep
                // and the page change.
                const WaitCursor wait;
                m_store.setFirstPassword(typed);
            }
            QApplication::beep();
            showAccepted();
            m_enter->setFocus();
            return;
        }
        // Unlocking is the same call for entry after a first-time password too; each of its three
        // results is handled below.
        SecretInfo::Unlock result = SecretInfo::Unlock::WrongPassword;
        {
            const WaitCursor wait;
            result = m_store.unlock(typed);
        }
        if (result == SecretInfo::Unlock::WrongPassword) {
            sayError(QStringLiteral("Surprised"), QStringLiteral("Şifre yanlış... Lütfen doğru şifreyi girin."));
            m_password->setFocus();
            return;
        }
        // The password was right but the key could not be read; the records stay locked and the
        // page stays as it is.
        if (result == SecretInfo::Unlock::KeyDamaged) {
            core::PelkYardimci(QStringLiteral("Decline"), kKeyDamagedText, QStringLiteral("16"), QStringLiteral("Hata"));
            m_password->setFocus();
            return;
        }
        // After a successful unlock, the application's optRecord is requeried if it is open.
        if (core::app().optRecord.isOpen())
            core::app().optRecord.requery();
        showAccepted();
        m_enter->setFocus();
    });
}

void SecretWindow::sifreDegistir()
{
    // Changing requires an unlocked store; the new password is whatever is in the password box.
    if (!m_store.isUnlocked())
        return;
    const QString typed = m_password->text();
    act([&] {
        // The new password has to pass the same acceptance check as a first-time password.
        if (typed.isEmpty() || !SecretInfo::acceptablePassword(typed)) {
            sayError(QStringLiteral("Surprised"), QStringLiteral("Lütfen değiştirmek istediğiniz şifreyi girin."));
            m_password->setFocus();
            return;
        }
        const core::Answer a = core::askQuestion(
            QStringLiteral("Şifrenizi değiştiriyorsunuz... Belirlediğiniz yeni şifrenizi unutursanız bu dosyayı "
                           "kullanamazsınız.\r\rİşleme devam etmek istediğinize emin misiniz ?"),
            QStringLiteral("Onayla"));
        if (a != core::Answer::Yes)
            return;
        // The wait cursor lives until the lambda ends, covering both the change and the requery.
        const WaitCursor wait;
        m_store.changePassword(typed);
        if (core::app().optRecord.isOpen())
            core::app().optRecord.requery();
    });
}

void SecretWindow::gir()
{
    // Without a successful unlock the records page is never shown.
    if (!m_store.isUnlocked())
        return;
    // The password is cleared from the box before the page switch, so it does not stay in the
    // widget.
    m_password->clear();
    m_pages->setCurrentIndex(1);
    m_title->setFocus();
}

// ---------------------------------------------------------------- records page

void SecretWindow::clearBoxes()
{
    for (auto* l : m_lines)
        l->clear();
    m_note->clear();
}

void SecretWindow::baslikAra()
{
    // Locked, no lookup is made and the boxes keep whatever they hold.
    if (!m_store.isUnlocked())
        return;
    const QString title = typedTitle();
    act([&] {
        bool damaged = false;
        // An empty title skips the lookup and clears the boxes. find also reports, through
        // damaged, a record whose content did not fully open.
        const std::optional<SecretRecord> r = title.isEmpty() ? std::nullopt : m_store.find(title, &damaged);
        if (!r) {
            clearBoxes();
            m_damagedShown.clear();
            return;
        }
        // fields holds the seven lines in order, followed by the note at index kSecretLineCount.
        for (int i = 0; i < kSecretLineCount; ++i)
            m_lines[size_t(i)]->setText(r->fields[size_t(i)]);
        m_note->setPlainText(r->fields[kSecretLineCount]);
        // Damage is reported once per title, since each keystroke looks the title up again. Typing
        // "abc" for a damaged record warns once, and further lookups of "abc" stay silent.
        // Reaching a sound or missing record clears the memory, so coming back warns again.
        if (damaged && m_damagedShown != r->title) {
            m_damagedShown = r->title;
            sayError(QStringLiteral("Surprised"), kDamagedText);
        } else if (!damaged) {
            m_damagedShown.clear();
        }
    });
}

void SecretWindow::gizleGoster()
{
    // The first line's state decides for all seven; the note is never masked.
    const bool masked = m_lines[0]->echoMode() == QLineEdit::Password;
    for (auto* l : m_lines)
        l->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
}

void SecretWindow::kaydet()
{
    const QString title = typedTitle();
    // An empty title stops before any store call.
    if (title.isEmpty()) {
        sayError(QStringLiteral("Surprised"), QStringLiteral("Lütfen gizli bilgi başlığını girin..."), QStringLiteral("hata"));
        m_title->setFocus();
        return;
    }
    act([&] {
        // An existing title is overwritten only after the user confirms.
        if (m_store.exists(title)) {
            const core::Answer a = core::askToDestroy(
                title + QStringLiteral("\r\rKayıtlarınızda bu başlık zaten var. Yeni bilgiler ile kaydetmek istediğinize "
                                       "emin misiniz ?"),
                QStringLiteral("Onayla"));
            if (a != core::Answer::Yes)
                return;
        }
        // The record is built in the same layout baslikAra reads: seven lines, then the note at
        // index kSecretLineCount.
        SecretRecord r;
        r.title = title;
        for (int i = 0; i < kSecretLineCount; ++i)
            r.fields[size_t(i)] = m_lines[size_t(i)]->text();
        r.fields[kSecretLineCount] = m_note->toPlainText();
        m_store.save(r);
        gizlitazele();
        {
            // Signals are blocked so setting the title does not run baslikAra and reload the
            // record just saved.
            const QSignalBlocker block(m_title);
            m_title->setEditText(title);
        }
        // The freshly saved record is sound, so a later damage warning for this title may show
        // again.
        m_damagedShown.clear();
        core::PelkYardimci(QStringLiteral("Congratulate"), QStringLiteral("Gizli bilgileriniz kaydedildi (veya değiştirildi.)"),
                           QStringLiteral("64"), QStringLiteral("İşlem tamam"));
    });
}

void SecretWindow::sil()
{
    const QString title = typedTitle();
    act([&] {
        // Checks run inside act so that an error from exists is reported too.
        if (title.isEmpty()) {
            sayError(QStringLiteral("Surprised"), QStringLiteral("Lütfen silinecek gizli bilgi başlığını seçin..."),
                     QStringLiteral("hata"));
            return;
        }
        if (!m_store.exists(title)) {
            sayError(QStringLiteral("Decline"), QStringLiteral("Bu başlıklı bir kaydınız yok..."));
            return;
        }
        const core::Answer a = core::askToDestroy(
            title + QStringLiteral("\r\rBu başlığa ait gizli bilgilerinizi silmek istediğinize emin misiniz ?"),
            QStringLiteral("Onayla"));
        if (a != core::Answer::Yes)
            return;
        m_store.remove(title);
        {
            // The title is cleared with signals blocked; clearBoxes empties the lines directly
            // instead of through a lookup.
            const QSignalBlocker block(m_title);
            m_title->setEditText(QString());
        }
        clearBoxes();
        gizlitazele();
    });
    // Focus returns to the title whatever the outcome.
    m_title->setFocus();
}

void SecretWindow::yeni()
{
    {
        // Resets to a blank record without touching the store; nothing is saved until kaydet.
        const QSignalBlocker block(m_title);
        m_title->setCurrentIndex(-1);
        m_title->setEditText(QString());
    }
    clearBoxes();
    m_damagedShown.clear();
    m_title->setFocus();
}

void SecretWindow::rapor()
{
    if (!m_store.isUnlocked())
        return;
    act([this] {
        // With no records, the printer choice is still offered when the ChoosePrinter setting is
        // on. Cancelling it ends silently; otherwise the user is told there is nothing to report.
        if (m_store.count() == 0) {
            if (core::Settings().isOn(core::keys::ChoosePrinter)) {
                QPrinter printer;
                if (!reports::printSetup().choosePrinter(this, printer))
                    return;
            }
            core::PelkYardimci(QStringLiteral("Decline"), QStringLiteral("Raporlanacak gizli bilginiz yok..."),
                               QStringLiteral("16"), QStringLiteral("Uyarı"));
            return;
        }
        // The records are opened into memory only and handed over from there;
        // nothing in clear is written to a file.
        int damaged = 0;
        const QList<SecretRecord> records = m_store.allRecords(&damaged);
        reports::MemoryRows rows;
        // The columns are the title followed by every field name, each prefixed with "gizlinot.".
        rows.fields << QStringLiteral("gizlinot.gizli");
        for (int i = 0; i < kSecretFieldCount; ++i)
            rows.fields << QStringLiteral("gizlinot.") + SecretInfo::fieldName(i);
        for (const SecretRecord& r : records) {
            QVariantList row{r.title};
            for (const QString& f : r.fields)
                row << (f.isEmpty() ? QVariant() : QVariant(f));
            rows.rows.push_back(std::move(row));
        }
        reports::ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("secret.rpt");
        e.windowTitle = QStringLiteral("Gizli bilgiler...");
        for (int i = 0; i < kSecretLineCount; ++i) {
            QString caption = m_captions[size_t(i)]->text();
            // Quotes are doubled for the formula's string literal, e.g. caption Ad "x" gives c0 =
            // "Ad ""x""".
            caption.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            e.formulas[size_t(i)] = QStringLiteral("c%1 = \"%2\"").arg(QString::number(i), caption);
        }
        e.destination = reports::Destination::Preview;
        e.setMemoryRows(std::move(rows));
        // The damage count comes from allRecords; a single warning covers all damaged records
        // before the preview opens.
        if (damaged > 0)
            sayError(QStringLiteral("Surprised"), kDamagedText);
        // The preview is kept so that closeEvent can close it together with the window.
        if (QWidget* preview = reports::runReport(e, this))
            m_previews.push_back(preview);
    });
}

void SecretWindow::openCaptionDialog(int i)
{
    // Line i's caption is label number 7 + i. The dialog deletes itself when closed and is opened
    // with open(), which returns at once.
    auto* d = new gui::LabelTitleDialog(m_store.database(), 7 + i, gui::LabelTitleDialog::Mode::SecretInfo, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // After a store, this window's captions are refreshed at once, and the change is announced
    // after the database commit so other windows refresh too.
    connect(d, &gui::LabelTitleDialog::stored, this, [this] {
        etikettazele();
        core::events().notifyAfterCommit(m_store.database(), &core::AgendaEvents::labelTitlesChanged);
    });
    d->open();
}

// ---------------------------------------------------------------- events

void SecretWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show positions the window and sets focus; later shows just pass through.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The window opens in the top left corner of the working area.
    if (QWidget* frame = parentWidget())
        frame->move(0, 0);
    // Focus is set on the next event-loop turn, after the show completes, and only if the password
    // page is still current.
    QTimer::singleShot(0, this, [this] {
        if (!recordsShown())
            m_password->setFocus();
    });
}

void SecretWindow::closeEvent(QCloseEvent* e)
{
    // If closeWithEffect refuses, the close is ignored and nothing is locked or cleared.
    if (!gui::closeWithEffect(this, 40)) {
        e->ignore();
        return;
    }
    m_store.lock(); // wipes the data key
    clearBoxes();
    // The previews of the report hold the records in clear: they go too.
    for (const QPointer<QWidget>& p : std::as_const(m_previews))
        if (p)
            p->close();
    m_previews.clear();
    m_registration.release();
    // Drops the labelTitlesChanged connection made in the constructor.
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

bool SecretWindow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == m_password) {
            // Swallowing Space here is the typed-key half of the rule; the textChanged handler
            // covers pasted whitespace.
            if (k->key() == Qt::Key_Space)
                return true; // a space is never part of the password
            // Enter or Return with no modifier acts like the first button.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
                ilkDugme();
                return true;
            }
        }
        // F3 in any of the seven lines opens that line's caption dialog, as a click on its caption
        // does.
        if (k->key() == Qt::Key_F3)
            for (int i = 0; i < kSecretLineCount; ++i)
                if (o == m_lines[size_t(i)]) {
                    openCaptionDialog(i);
                    return true;
                }
    }
    // Every other event goes on to QWidget's own handling.
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::tools
