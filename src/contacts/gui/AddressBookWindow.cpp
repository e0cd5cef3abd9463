/*
 * Builds and runs the address book window, where a form for one address record sits beside a list
 * of records that can be shown as a flat grid (standard or company view) or as a lazily filled
 * tree. Each form box is registered under its field name in m_boxes and m_fieldOf, so formValues
 * and showValues can move a whole record between the boxes and the AddressValues map that m_book
 * loads, checks, inserts and updates. Key presses and clicks reach the window through eventFilter,
 * which turns F2 to F4, Enter, letters and caption clicks into searches, saves or jumps. Every
 * reload of the model is wrapped in m_rebuilding, so selection signals fired during a reset do not
 * load a record into the form.
 */
#include "contacts/gui/AddressBookWindow.h"

#include "contacts/gui/AddressListModel.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/SharedRoutines.h"
#include "core/gui/Effects.h"
#include "core/gui/Sounds.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/LabelTitleDialog.h"
#include "core/gui/widgets/RecordListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ajanda::contacts {

using core::PelkYardimci;

namespace {

// Used both as the window's object name and as the key under which m_registration opens and
// releases the window.
const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::AddressBook);
const QString kCr = QStringLiteral("\n");
const QString kInputError = QStringLiteral("Bilgi giris hatası");
const QString kConfirm = QStringLiteral("Onayla");
const QString kError = QStringLiteral("Hata");
const QString kHelpLine = QStringLiteral(
    "F2 : Bilgi ara/aramaya devam et (tam eşleşme)  F3=Listele(tam eşleşme) F4 = Kriter listele (Herhangi bir "
    "kayıt) F7=Arama");
const QString kSwitchTip = QStringLiteral(
    "( Daha hızlı kayıt gerçekleştirmek için ) bu bölümü kullanmayacaksanız burayı işaretleyin");
// The special days' names are kept under adrstart/ozelgun1 .. ozelgun6.
const QString kDayNameSection = QStringLiteral("adrstart");
// Used as the prefix for the special-day name settings keys in save and emptyForm; the matching
// form boxes are named by dayNameField instead.
const QString kDayNamePrefix = QStringLiteral("ozelgun");
// An empty date picker sits on this date and shows a blank.
const QDate kNoDate(1800, 1, 1);

// Grid background for the standard view; gorunum swaps it for kCompanyBack while the company view
// tab is selected.
const QColor kStandardBack(0xFF, 0xFF, 0xC0);
const QColor kCompanyBack(0xC0, 0xFF, 0xC0);

// Maps a section switch number to its settings key; n is 2 to 6 in every call shown, and any other
// number falls through to the key used for 6.
const core::SettingKey* switchKey(int n)
{
    switch (n) {
    case 2: return &core::keys::AddressNoSave2;
    case 3: return &core::keys::AddressNoSave3;
    case 4: return &core::keys::AddressNoSave4;
    case 5: return &core::keys::AddressNoSave5;
    default: return &core::keys::AddressNoSave6;
    }
}

// Pairs each switch number with the form section it turns off, so switchedOff can OR the checked
// ones into one Sections value; as in switchKey, any number outside 2 to 5 gives PersonalSection.
Section switchSection(int n)
{
    switch (n) {
    case 2: return NotesSection;
    case 3: return PictureSection;
    case 4: return UserNotesSection;
    case 5: return DatesSection;
    default: return PersonalSection;
    }
}

// The first special day has no digit: day 1 gives "ozelgun", day 3 gives "ozelgun3".
QString dayNameField(int day) // 1 .. 6
{
    return day == 1 ? QStringLiteral("ozelgun") : QStringLiteral("ozelgun") + QString::number(day);
}

// Both the main keyboard Return and the keypad Enter count as Enter everywhere in this window.
bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// The F-keys each box offers: 4 = F2, F3 and F4; 3 = F2 and F3; 1 = F3
// only (dates); 0 = none.
int fieldKeys(const QString& f)
{
    // Boxes in this set offer F2 and F3 but not F4, so alanAra drops F4 for them; for example
    // "hitap" gives 3 and "tarih3" gives 1 (F3 only), while "ozelgun2" gives 0 and ignores all
    // three keys.
    static const QSet<QString> twoThree{QStringLiteral("hitap"),    QStringLiteral("burc"), QStringLiteral("ogrenim"),
                                        QStringLiteral("cinsiyet"), QStringLiteral("kangrubu"), QStringLiteral("cilt"),
                                        QStringLiteral("aile"),     QStringLiteral("sayfa")};
    // These fields take no F-key search at all, and the check runs before the date test, so a
    // special-day name box never reaches the later branches.
    if (f == QLatin1String("icq1") || f == QLatin1String("takim") || f == QLatin1String("resim") ||
        f.startsWith(QLatin1String("ozelgun")))
        return 0;
    if (isDateField(f))
        return 1;
    if (twoThree.contains(f))
        return 3;
    return 4;
}

} // namespace

// ---------------------------------------------------------------- building

AddressBookWindow::AddressBookWindow(QWidget* parent) : QWidget(parent), m_book(core::app().jetDatabase)
{
    // The object name must be set before m_registration.open, which is given the same name.
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Adres Telefon ve kişisel bilgiler"));
    // The window deletes itself when closed, which is why closeEvent releases the registration and
    // drops its event connections first.
    setAttribute(Qt::WA_DeleteOnClose);
    // The model is created before buildUi because buildListArea hands it to the grid and reads its
    // selection model.
    m_model = new AddressListModel(m_book, this);
    buildUi();
    m_registration.open(kRegistryName, this);
    // Custom note titles changed elsewhere are re-read into the title buttons and the matching
    // note boxes' accessible names.
    connect(&core::events(), &core::AgendaEvents::labelTitlesChanged, this, &AddressBookWindow::etikettazele);
    // A caller saved by the telephone window: the lists gain its names and
    // the form starts anew.
    connect(&core::events(), &core::AgendaEvents::callerSaved, this, [this] {
        // Both steps run inside gui::runAction, as every other event-driven action here does.
        gui::runAction([this] {
            kututazele();
            sil();
        });
    });
    // A new "adrstart"/"autolist" choice of the settings window refills the
    // lists and empties the form.
    connect(&core::events(), &core::AgendaEvents::settingsChanged, this,
            [this, autoList = core::Settings().isOn(core::keys::AddressAutoList)]() mutable {
                const bool now = core::Settings().isOn(core::keys::AddressAutoList);
                if (now == autoList)
                    return;
                autoList = now;
                gui::runAction([this] {
                    kututazele();
                    sil();
                });
            });

    // The stored switch states are applied with signals blocked, so setting a box checked here
    // does not reach askSwitch and ask the user again.
    const core::Settings settings;
    for (int n = 2; n <= 6; ++n) {
        QSignalBlocker block(m_switches.value(n));
        m_switches.value(n)->setChecked(settings.isOn(*switchKey(n)));
    }
    // The first fill runs inside run, and the model reset is wrapped in m_rebuilding so the grid's
    // currentRowChanged handler does not load a record while the list is being built.
    run([this] {
        refillLists();
        etikettazele();
        m_rebuilding = true;
        m_model->setQuery(ListQuery::all(View::Standard));
        m_rebuilding = false;
        updateCounters();
    });
    // The form is emptied once here and again on first show in showEvent.
    emptyForm();
}

AddressBookWindow::~AddressBookWindow() = default;

// Editable combos get the filter on their inner line edit too, because key presses are delivered
// to that line edit rather than to the combo.
void AddressBookWindow::watch(QWidget* w)
{
    w->installEventFilter(this);
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
        c->lineEdit()->installEventFilter(this);
}

// A maxLength of zero or less means the field's own width from cutLength; the box is registered in
// m_boxes and m_fieldOf so it takes part in formValues, showValues and eventFilter.
QLineEdit* AddressBookWindow::line(const char* field, int maxLength)
{
    auto* e = new QLineEdit(this);
    const QString f = QString::fromLatin1(field);
    gui::setUpField(e, {.name = field, .maxLength = maxLength > 0 ? maxLength : cutLength(f)});
    m_boxes.insert(f, e);
    m_fieldOf.insert(e, f);
    watch(e);
    return e;
}

// Editable combos use NoInsert so typed text is never added to the drop-down, and start with no
// item selected so the edit text is empty.
QComboBox* AddressBookWindow::combo(const char* field, const QStringList& items, bool editable, int maxLength)
{
    auto* c = new QComboBox(this);
    c->setEditable(editable);
    c->addItems(items);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCurrentIndex(-1);
    }
    const QString f = QString::fromLatin1(field);
    gui::setUpField(c, {.name = field, .maxLength = maxLength > 0 ? maxLength : cutLength(f)});
    m_boxes.insert(f, c);
    m_fieldOf.insert(c, f);
    // The inner line edit is mapped to the same field name, so a key event filtered from it still
    // resolves to this field in eventFilter.
    if (c->lineEdit())
        m_fieldOf.insert(c->lineEdit(), f);
    watch(c);
    return c;
}

QDateEdit* AddressBookWindow::date(const char* field)
{
    // kNoDate is both the minimum and the starting date, and the special value text " " is what Qt
    // shows at the minimum, so an unset box looks blank; boxDate reads kNoDate back as an invalid
    // QDate.
    QDateEdit* d = gui::dateBox(field, {}, this);
    d->setMinimumDate(kNoDate);
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(kNoDate);
    const QString f = QString::fromLatin1(field);
    m_boxes.insert(f, d);
    m_fieldOf.insert(d, f);
    watch(d);
    return d;
}

// Creates one "do not use this section" switch for section n and records it in m_switches;
// switchedOff and the constructor read these boxes by the same number.
QCheckBox* AddressBookWindow::sectionSwitchBox(int n)
{
    auto* c = new QCheckBox(QStringLiteral("Bu bölümü kullanmayacağım"), this);
    c->setObjectName(QStringLiteral("nosave%1").arg(n));
    c->setToolTip(kSwitchTip);
    c->setAccessibleName(QStringLiteral("Bu bölümü kullanmayacağım"));
    // Each toggle goes through askSwitch, which asks for confirmation only when turning the switch
    // on.
    connect(c, &QCheckBox::toggled, this, [this, n](bool on) { askSwitch(n, on); });
    m_switches.insert(n, c);
    return c;
}

namespace {

// Caption and box on one row of a grid, the caption as the box's buddy.
void put(QGridLayout* g, int row, int col, const QString& caption, QWidget* box, const QString& tip = {},
         int span = 1)
{
    // The accessible name is the caption without '&' or ':', so "Nu&mara :" gives "Numara".
    QLabel* l = gui::labelledField(caption, box, {.accessibleName = QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed(), .toolTip = tip});
    g->addWidget(l, row, col);
    g->addWidget(box, row, col + 1, 1, span);
}

QWidget* page(QWidget* parent)
{
    auto* w = new QWidget(parent);
    return w;
}

} // namespace

// Lays out the main page: identity boxes on a four-column grid, then a tab widget of phone pages
// and a tab widget of address pages, the last of which holds the personal page.
QWidget* AddressBookWindow::buildInfoPage()
{
    QWidget* p = page(this);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(4, 4, 4, 4);
    put(g, 0, 0, QStringLiteral("Nu&mara :"), line("numara"), QStringLiteral("Müşteri no, kayıt no v.s."));
    put(g, 0, 2, QStringLiteral("Tari&h :"), date("tarih"), QStringLiteral("İrtibat tarihi v.s."));
    put(g, 1, 0, QStringLiteral("Hi&tap :"),
        combo("hitap",
              {QStringLiteral("Sayın "), QStringLiteral("Bay "), QStringLiteral("Bayan "), QStringLiteral("Mr. "),
               QStringLiteral("Mrs. "), QStringLiteral("Miss "), QStringLiteral("Dr. "), QStringLiteral("Prof."),
               QStringLiteral("Prof.Dr. "), QStringLiteral("Doç.Dr. ")},
              true));
    put(g, 1, 2, QStringLiteral("Ad&ı :"), combo("adi", {}, true));
    put(g, 2, 0, QStringLiteral("So&yadı :"), combo("soyadi", {}, true));
    put(g, 2, 2, QStringLiteral("Firma ad&ı :"), combo("firma", {}, true));
    put(g, 3, 0, QStringLiteral("Vergi dairesi :"), line("vd"));
    put(g, 3, 2, QStringLiteral("Vergi no :"), line("vn"));

    m_phoneTabs = new QTabWidget(p);
    m_phoneTabs->setObjectName(QStringLiteral("telefonlar"));
    // Builds one phone page of four boxes in two rows of two; each caption and box pair takes
    // columns col and col+1, with the dial button at col+2, so i=2 lands on row 0 at column 3 with
    // its button at column 5, and i=3 on row 1 at column 0.
    const auto phonePage = [this](const QString& caption, const QString& base, const QString& first, bool dial = true) {
        QWidget* pp = page(m_phoneTabs);
        auto* pg = new QGridLayout(pp);
        pg->setContentsMargins(4, 4, 4, 4);
        for (int i = 1; i <= 4; ++i) {
            // Only the first box may have a different name from base: "tel" pages give tel1..tel4,
            // while "cep" passes the same string twice and gives cep, cep2, cep3, cep4.
            const QString f = i == 1 ? first : base + QString::number(i);
            const QByteArray name = f.toLatin1();
            QLineEdit* e = line(name.constData());
            // line() parents the box to the window; it is moved onto the tab page here so it shows
            // inside that page.
            e->setParent(pp);
            const int col = ((i - 1) % 2) * 3;
            put(pg, (i - 1) / 2, col, caption + QStringLiteral(" %1 :").arg(i), e);
            if (dial)
                pg->addWidget(dialButton(f, pp), (i - 1) / 2, col + 2);
        }
        return pp;
    };
    m_phoneTabs->addTab(phonePage(QStringLiteral("İş tel"), QStringLiteral("tel"), QStringLiteral("tel1")),
                        QStringLiteral("İş &Tel"));
    m_phoneTabs->addTab(phonePage(QStringLiteral("Ev tel"), QStringLiteral("evtel"), QStringLiteral("evtel1")),
                        QStringLiteral("Ev &Tel"));
    m_phoneTabs->addTab(phonePage(QStringLiteral("Cep"), QStringLiteral("cep"), QStringLiteral("cep")),
                        QStringLiteral("Mobil &Tel"));
    // The fax page is built with dial set to false, so it gets no dial buttons.
    m_phoneTabs->addTab(phonePage(QStringLiteral("Fax"), QStringLiteral("fax"), QStringLiteral("fax"), false),
                        QStringLiteral("Fax &Tel"));
    {
        QWidget* pp = page(m_phoneTabs);
        auto* pg = new QGridLayout(pp);
        pg->setContentsMargins(4, 4, 4, 4);
        put(pg, 0, 0, QStringLiteral("ICQ :"), line("icq1"));
        QToolButton* icq = smallAction(QStringLiteral("icq"), QStringLiteral("ICQ"),
                                       QStringLiteral("ICQ kişisel web sayfasını aç"), pp);
        connect(icq, &QToolButton::clicked, this, &AddressBookWindow::icqAc);
        pg->addWidget(icq, 0, 4);
        put(pg, 0, 2, QStringLiteral("Meslek :"), combo("meslek", {}, true));
        put(pg, 1, 0, QStringLiteral("Burç :"),
            combo("burc",
                  QString::fromUtf8(" |Koç|Boğa|İkizler|Yengeç|Aslan|Başak|Terazi|Akrep|Yay|Oğlak|Kova|Balık")
                      .split(QLatin1Char('|')),
                  false));
        put(pg, 1, 2, QStringLiteral("Takım :"),
            combo("takim",
                  {QStringLiteral("Galatasaray"), QStringLiteral("Fenerbahçe"), QStringLiteral("Beşiktaş"),
                   QStringLiteral("Trabzonspor")},
                  true));
        m_phoneTabs->addTab(pp, QStringLiteral("Diğer"));
    }
    g->addWidget(m_phoneTabs, 4, 0, 1, 4);

    m_addressTabs = new QTabWidget(p);
    m_addressTabs->setObjectName(QStringLiteral("adresler"));
    // An empty suffix builds the first address page and "2" the second, so field names such as
    // "adres" and "adres2" differ only by that suffix.
    const auto addressPage = [this](const QString& suffix) {
        QWidget* pp = page(m_addressTabs);
        auto* pg = new QGridLayout(pp);
        pg->setContentsMargins(4, 4, 4, 4);
        const QString f = QStringLiteral("adres") + suffix;
        auto* a = new QPlainTextEdit(pp);
        a->setObjectName(f);
        a->setTabChangesFocus(true);
        a->setFixedHeight(48);
        m_boxes.insert(f, a);
        m_fieldOf.insert(a, f);
        watch(a);
        // The plain text box has no maxLength of its own, so its field width from cutLength is
        // enforced in the textChanged handler below.
        const int width = cutLength(f);
        connect(a, &QPlainTextEdit::textChanged, a, [a, width] {
            // The box stops at the field's width.
            if (a->toPlainText().size() > width) {
                // The truncating setPlainText would fire textChanged again; the blocker stops that
                // re-entry, and the cursor is moved to the end because setPlainText resets it.
                QSignalBlocker block(a);
                a->setPlainText(a->toPlainText().left(width));
                a->moveCursor(QTextCursor::End);
            }
        });
        put(pg, 0, 0, QStringLiteral("Adres :"), a, {}, 3);
        const QByteArray pk = (QStringLiteral("postakodu") + suffix).toLatin1();
        const QByteArray sh = (QStringLiteral("sehir") + suffix).toLatin1();
        const QByteArray wb = (QStringLiteral("web") + suffix).toLatin1();
        const QByteArray em = (QStringLiteral("email") + suffix).toLatin1();
        QLineEdit* postcode = line(pk.constData());
        QComboBox* city = combo(sh.constData(), {}, true);
        QLineEdit* web = line(wb.constData());
        QLineEdit* mail = line(em.constData());
        // The four boxes are created parented to the window by line and combo, then moved onto
        // this page.
        for (QWidget* w : {static_cast<QWidget*>(postcode), static_cast<QWidget*>(city), static_cast<QWidget*>(web),
                           static_cast<QWidget*>(mail)})
            w->setParent(pp);
        put(pg, 1, 0, QStringLiteral("Posta kodu :"), postcode);
        put(pg, 1, 2, QStringLiteral("Şehir / Ülke :"), city);
        put(pg, 2, 0, QStringLiteral("Web :"), web);
        put(pg, 2, 2, QStringLiteral("E-mail :"), mail, QStringLiteral("Birden fazla adresi virgül ile ayırın"));
        // which is 0 for the first address page and 1 for the second; webAc and emailGonder
        // receive it to pick the matching fields.
        const int which = suffix.isEmpty() ? 0 : 1;
        QToolButton* openWeb = smallAction(QStringLiteral("web") + suffix, QStringLiteral("www"),
                                           QStringLiteral("İnternet adresini açmak için burayı tıklayın"), pp);
        QToolButton* sendMail = smallAction(QStringLiteral("email") + suffix, QStringLiteral("@"),
                                            QStringLiteral("E-mail göndermek için burayı tıklayın"), pp);
        openWeb->setAccessibleName(openWeb->toolTip() + (which ? QStringLiteral(" (ev)") : QStringLiteral(" (iş)")));
        sendMail->setAccessibleName(sendMail->toolTip() + (which ? QStringLiteral(" (ev)") : QStringLiteral(" (iş)")));
        connect(openWeb, &QToolButton::clicked, this, [this, which] { webAc(which); });
        connect(sendMail, &QToolButton::clicked, this, [this, which] { emailGonder(which); });
        pg->addWidget(openWeb, 2, 4);
        pg->addWidget(sendMail, 2, 5);
        return pp;
    };
    m_addressTabs->addTab(addressPage({}), QStringLiteral("İş ad&resi"));
    m_addressTabs->addTab(addressPage(QStringLiteral("2")), QStringLiteral("Ev ad&resi"));
    m_addressTabs->addTab(buildPersonalPage(), QStringLiteral("Kişisel bilgile&r"));
    g->addWidget(m_addressTabs, 5, 0, 1, 4);
    return p;
}

// Lays out the personal fields on a six-column grid, three caption-and-box pairs per row, with
// section switch 6 on the last row.
QWidget* AddressBookWindow::buildPersonalPage()
{
    QWidget* p = page(this);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(1);
    // The identity box is limited to 11 characters here instead of its field width.
    put(g, 0, 0, QStringLiteral("Kimlik no :"), line("kimlikno", 11), QStringLiteral("T.C. kimlik numarası (11 rakam)"));
    put(g, 0, 2, QStringLiteral("Cinsiyet :"),
        combo("cinsiyet", {QStringLiteral(" "), QStringLiteral("Bayan"), QStringLiteral("Erkek")}, false));
    put(g, 0, 4, QStringLiteral("Kan grubu :"),
        combo("kangrubu",
              {QStringLiteral(" "), QStringLiteral("0 Rh -"), QStringLiteral("0 Rh +"), QStringLiteral("A Rh -"),
               QStringLiteral("A Rh +"), QStringLiteral("B Rh -"), QStringLiteral("B Rh +"), QStringLiteral("AB Rh-"),
               QStringLiteral("AB Rh+")},
              false));
    put(g, 1, 0, QStringLiteral("Baba adı :"), line("babaadi"));
    put(g, 1, 2, QStringLiteral("Ana adı :"), line("anaadi"));
    put(g, 1, 4, QStringLiteral("Uyruk :"), line("uyruk"));
    put(g, 2, 0, QStringLiteral("Doğum yeri :"), line("dogumyeri"));
    QDateEdit* birth = date("dogumtarihi");
    put(g, 2, 2, QStringLiteral("Doğum tarihi :"), birth);
    put(g, 2, 4, QStringLiteral("Öğrenim :"),
        combo("ogrenim",
              {QStringLiteral("İlk"), QStringLiteral("Orta"), QStringLiteral("Lise"), QStringLiteral("Yüksekokul"),
               QStringLiteral("Üniversite")},
              true));
    put(g, 3, 0, QStringLiteral("Nüf. il :"), line("nil"));
    put(g, 3, 2, QStringLiteral("İlçe :"), line("nilce"));
    put(g, 3, 4, QStringLiteral("Mah./Köy :"), line("nmahkoy"));
    put(g, 4, 0, QStringLiteral("Cilt no :"), line("cilt"));
    put(g, 4, 2, QStringLiteral("Aile sıra no :"), line("aile"));
    put(g, 4, 4, QStringLiteral("Sıra no :"), line("sayfa"));
    put(g, 5, 0, QStringLiteral("Medeni hali :"),
        combo("medeni", {QStringLiteral("Bekar"), QStringLiteral("Evli"), QStringLiteral("Boşanmış")}, true));
    g->addWidget(sectionSwitchBox(6), 5, 2, 1, 4);
    // The personal birth date is the birthday too.
    connect(birth, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != kNoDate)
            setBoxDate(QStringLiteral("tarih1"), d);
    });
    return p;
}

// Builds eight date rows: rows 1 and 2 have fixed captions, and rows 3 to 8 pair a name box for
// special day 1 to 6 with its date, so tarih3 goes with "ozelgun" and tarih8 with "ozelgun6".
QWidget* AddressBookWindow::buildDatesPage()
{
    QWidget* p = page(this);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(2);
    for (int i = 1; i <= 8; ++i) {
        const QByteArray f = QStringLiteral("tarih%1").arg(i).toLatin1();
        QDateEdit* d = date(f.constData());
        const QString remindCaption = i == 1   ? QStringLiteral("Doğum gününü hatırlat")
                                      : i == 2 ? QStringLiteral("Evlenme yıldönümünü hatırlat")
                                               : QStringLiteral("Bu özel günü hatırlat");
        auto* remind = new QCheckBox(remindCaption, p);
        remind->setObjectName(QStringLiteral("hat%1").arg(i));
        remind->setAccessibleName(i <= 2 ? remindCaption : remindCaption + QStringLiteral(" %1").arg(i - 2));
        remind->setToolTip(QStringLiteral("Her yıl bu gün için hatırlatma kaydı oluşturur"));
        // Each reminder box stays hidden until its date is set; the dateChanged handler below and
        // showValues keep its visibility tied to the date.
        remind->setVisible(false);
        m_remind.insert(i, remind);
        connect(d, &QDateEdit::dateChanged, this, [this, i](const QDate& v) {
            QCheckBox* r = m_remind.value(i);
            // Clearing the date also unchecks the reminder, so a hidden reminder is never left
            // checked.
            if (v == kNoDate)
                r->setChecked(false);
            r->setVisible(v != kNoDate);
        });
        QWidget* caption = nullptr;
        if (i == 1) {
            put(g, 0, 0, QStringLiteral("Doğum günü :"), d);
        } else if (i == 2) {
            put(g, 1, 0, QStringLiteral("Evlenme yıldönümü :"), d);
        } else {
            // i - 2 turns date rows 3..8 into special days 1..6 for dayNameField.
            const QByteArray nf = dayNameField(i - 2).toLatin1();
            QLineEdit* name = line(nf.constData());
            name->setPlaceholderText(QStringLiteral("Özel gün"));
            name->setAccessibleName(QStringLiteral("Özel gün %1").arg(i - 2));
            g->addWidget(name, i - 1, 0);
            d->setAccessibleName(QStringLiteral("Özel gün %1 tarihi").arg(i - 2));
            g->addWidget(d, i - 1, 1);
            caption = name;
        }
        Q_UNUSED(caption);
        g->addWidget(remind, i - 1, 2);
    }
    g->addWidget(sectionSwitchBox(5), 8, 0, 1, 3);
    g->setRowStretch(9, 1);
    return p;
}

// Builds six rows, each a flat title button beside a note box ozelnot0 to ozelnot5; etikettazele
// fills the button texts and clicking a title opens openTitleDialog for that slot.
QWidget* AddressBookWindow::buildUserNotesPage()
{
    QWidget* p = page(this);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(2);
    for (int i = 0; i < 6; ++i) {
        auto* title = new QPushButton(p);
        title->setObjectName(QStringLiteral("ozeletiket%1").arg(i));
        title->setFlat(true);
        title->setToolTip(QStringLiteral("Başlığı değiştirmek için tıklayın"));
        title->setAutoDefault(false);
        connect(title, &QPushButton::clicked, this, [this, i] { openTitleDialog(i); });
        m_titles.insert(i, title);
        const QByteArray f = QStringLiteral("ozelnot%1").arg(i).toLatin1();
        QLineEdit* e = line(f.constData());
        g->addWidget(title, i, 0);
        g->addWidget(e, i, 1);
    }
    g->addWidget(sectionSwitchBox(4), 6, 0, 1, 2);
    g->setRowStretch(7, 1);
    return p;
}

// Builds the right-hand side: the view tab bar, a stacked widget holding the record grid (index 0)
// and the tree panel (index 1), and the counter row below them.
QWidget* AddressBookWindow::buildListArea()
{
    auto* area = new QWidget(this);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    m_viewTabs = new QTabBar(area);
    m_viewTabs->setObjectName(QStringLiteral("gorunum"));
    m_viewTabs->setAccessibleName(QStringLiteral("Liste görünümü"));
    m_viewTabs->addTab(QStringLiteral("Sta&ndart"));
    m_viewTabs->addTab(QStringLiteral("&Firma"));
    m_viewTabs->addTab(QStringLiteral("Dizi&n"));
    m_viewTabs->setTabToolTip(0, QStringLiteral("Adı, Soyadı ve Firma adı ile standart görünüm"));
    m_viewTabs->setTabToolTip(1, QStringLiteral("Firma adı görünümü"));
    m_viewTabs->setTabToolTip(2, QStringLiteral("Farklı kayıt listeleme seçenekleri"));
    // Tab 0 is the standard view, 1 the company view and 2 the tree; gorunum maps index 2 to stack
    // page 1 and the other two to page 0.
    connect(m_viewTabs, &QTabBar::currentChanged, this, [this](int i) { run([this, i] { gorunum(i); }); });
    v->addWidget(m_viewTabs);

    m_listStack = new QStackedWidget(area);
    m_grid = new gui::RecordListView(QStringLiteral("liste"), QStringLiteral("Adres kayıtları listesi"), area);
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumWidth(260);
    // Both the grid and its viewport are filtered; keys reach the grid itself and are handled in
    // eventFilter for type-ahead jumps.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    {
        QPalette pal = m_grid->palette();
        pal.setColor(QPalette::Base, kStandardBack);
        m_grid->setPalette(pal);
    }
    connect(m_grid, &gui::RecordListView::deleteRequested, this, &AddressBookWindow::kayitsil);
    // While m_rebuilding is set, row changes caused by resetting the model or selecting a record
    // in code do not load anything into the form.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (!m_rebuilding)
            run([this, cur] { loadSelected(cur.row()); });
    });
    m_listStack->addWidget(m_grid);

    m_treePanel = new QWidget(area);
    auto* tv = new QVBoxLayout(m_treePanel);
    tv->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(m_treePanel);
    bar->setObjectName(QStringLiteral("agacaraclari"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // group(g) returns a slot that runs gruplama(g) through run, so each toolbar and menu action
    // below only needs the grouping it stands for.
    const auto group = [this](Grouping g) { return [this, g] { run([this, g] { gruplama(g); }); }; };
    bar->addAction(QStringLiteral("Harf"), this, group(Grouping::Letter));
    bar->addAction(QStringLiteral("Firma"), this, group(Grouping::Company));
    auto* cityMenu = new QMenu(bar);
    cityMenu->addAction(QStringLiteral("İş adresleri"), this, group(Grouping::WorkCity));
    cityMenu->addAction(QStringLiteral("Ev adresleri"), this, group(Grouping::HomeCity));
    cityMenu->addAction(QStringLiteral("İptal"));
    QAction* city = bar->addAction(QStringLiteral("Şehir"));
    city->setMenu(cityMenu);
    auto* catMenu = new QMenu(bar);
    for (int i = 0; i < 5; ++i)
        catMenu->addAction(QStringLiteral("Kategori %1").arg(i + 1), this, group(Grouping(int(Grouping::Category1) + i)));
    catMenu->addAction(QStringLiteral("İptal"));
    QAction* cat = bar->addAction(QStringLiteral("Kategori"));
    cat->setMenu(catMenu);
    // The two menu actions open their menus on a plain click instead of needing the arrow part of
    // the button.
    for (QAction* a : {city, cat})
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            b->setPopupMode(QToolButton::InstantPopup);
    bar->addAction(QStringLiteral("Meslek"), this, group(Grouping::Profession));
    tv->addWidget(bar);
    m_tree = new QTreeWidget(m_treePanel);
    m_tree->setObjectName(QStringLiteral("agac"));
    m_tree->setAccessibleName(QStringLiteral("Adres kayıtları dizini"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Only an item whose single child is the placeholder (UserRole + 1 true) is filled; once
        // filled it has real children, so later expansions return here.
        if (item->childCount() != 1 || !item->child(0)->data(0, Qt::UserRole + 1).toBool())
            return;
        run([this, item] {
            // The placeholder is removed before the members are added, and the group value stored
            // under UserRole + 2 by rebuildTree selects which records m_book.members returns under
            // the current m_treeFilter.
            delete item->takeChild(0);
            const QString value = item->data(0, Qt::UserRole + 2).toString();
            const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
            for (const ListRow& r : m_book.members(m_grouping, value, m_treeFilter)) {
                auto* leaf = new QTreeWidgetItem(item, {r.key});
                leaf->setIcon(0, icon);
                // Leaves carry their rowid under UserRole; the currentItemChanged handler below
                // uses it to load the record.
                leaf->setData(0, Qt::UserRole, r.rowid);
            }
        });
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_rebuilding || !item)
            return;
        // Group items and placeholders store no UserRole value, so their id reads as 0 and the
        // form is emptied instead of loading a record.
        const qint64 id = item->data(0, Qt::UserRole).toLongLong();
        run([this, id] {
            if (id > 0)
                kayitYukle(id);
            else
                emptyForm();
        });
    });
    tv->addWidget(m_tree);
    m_listStack->addWidget(m_treePanel);
    v->addWidget(m_listStack, 1);

    auto* counters = new QHBoxLayout;
    m_counter = new QLabel(area);
    m_counter->setObjectName(QStringLiteral("kayitsayisi"));
    m_counter->setToolTip(QStringLiteral("Listedeki kayıt sayısı"));
    m_totalCounter = new QLabel(area);
    m_totalCounter->setObjectName(QStringLiteral("toplamkayit"));
    m_totalCounter->setToolTip(QStringLiteral("Toplam kayıt sayısı"));
    auto* marker = new QLabel(QStringLiteral(" Kategori "), area);
    marker->setObjectName(QStringLiteral("kategorisuzgeci"));
    marker->setToolTip(QStringLiteral("Liste seçili kategoriye göre süzülüyor"));
    // The marker is shown by kategoriGoster after a successful category list and hidden again by
    // every full-list reload.
    marker->setStyleSheet(QStringLiteral("background-color: #FF8080; border: 1px solid #800000;"));
    marker->setVisible(false);
    m_marker = marker;
    counters->addWidget(m_counter);
    counters->addWidget(m_marker);
    counters->addStretch(1);
    counters->addWidget(m_totalCounter);
    v->addLayout(counters);
    return area;
}

// Builds the whole window: the record tabs, category slots, command buttons, letter buttons and
// criterion box on the left, the list area on the right, and a status bar below; it then sets the
// highlight property, the tab order and the caption click handlers, all of which need every box to
// exist first.
void AddressBookWindow::buildUi()
{
    // Record pages.
    m_recordTabs = new QTabWidget(this);
    m_recordTabs->setObjectName(QStringLiteral("kayitsayfalari"));
    m_recordTabs->addTab(buildInfoPage(), QStringLiteral("&Bilgiler"));
    {
        QWidget* p = page(this);
        auto* v = new QVBoxLayout(p);
        v->setContentsMargins(4, 4, 4, 4);
        auto* notes = new QPlainTextEdit(p);
        notes->setObjectName(QStringLiteral("notlar2"));
        notes->setAccessibleName(QStringLiteral("Notlar"));
        notes->setToolTip(QStringLiteral("F5 = Tarih, F6 = Tarih ve saat"));
        notes->setTabChangesFocus(true);
        // The notes box is registered by hand because it is a plain text edit not made by line,
        // combo or date.
        m_boxes.insert(QStringLiteral("notlar2"), notes);
        m_fieldOf.insert(notes, QStringLiteral("notlar2"));
        watch(notes);
        v->addWidget(notes, 1);
        v->addLayout(buildNotesAids(notes));
        v->addWidget(sectionSwitchBox(2));
        m_recordTabs->addTab(p, QStringLiteral("Notl&ar"));
    }
    m_recordTabs->addTab(buildPicturePage(), QStringLiteral("Resi&m"));
    m_recordTabs->addTab(buildUserNotesPage(), QStringLiteral("Ö&zel"));
    m_recordTabs->addTab(buildDatesPage(), QStringLiteral("Tari&hler"));
    for (QTabWidget* t : {m_recordTabs, m_phoneTabs, m_addressTabs})
        connect(t, &QTabWidget::currentChanged, this, [] { gui::playSound(QStringLiteral("checked")); });
    // Index 0 has no entry, so the main page keeps whatever focus it had; pages 1 to 4 focus
    // notlar2, resim, ozelnot0 and tarih1, and m_boxes.value gives nullptr if a field is absent,
    // which the inner if skips.
    connect(m_recordTabs, &QTabWidget::currentChanged, this, [this](int i) {
        // A page's first box takes the focus.
        const char* first[] = {nullptr, "notlar2", "resim", "ozelnot0", "tarih1"};
        if (i > 0 && i < 5)
            if (QWidget* w = m_boxes.value(QString::fromLatin1(first[i])))
                w->setFocus();
    });

    // Category slots.
    m_categoryTabs = new QTabWidget(this);
    m_categoryTabs->setObjectName(QStringLiteral("kategoriler"));
    for (int i = 0; i < 5; ++i) {
        // Slot 0 is "kategori" and slots 1 to 4 are "kategori1" to "kategori4", matching the names
        // refillLists fills.
        const QByteArray f = (i == 0 ? QStringLiteral("kategori") : QStringLiteral("kategori%1").arg(i)).toLatin1();
        // Category combos are limited to 15 characters rather than the field width.
        QComboBox* c = combo(f.constData(), {}, true, 15);
        c->setAccessibleName(QStringLiteral("Kategori %1").arg(i + 1));
        c->setToolTip(QStringLiteral("Bu kaydın dahil edileceği kategori (Örneğin:Banka,Arkadaşlarım gibi)"));
        m_categories << c;
        m_categoryTabs->addTab(c, QStringLiteral("&%1").arg(i + 1));
    }
    connect(m_categoryTabs, &QTabWidget::currentChanged, this, [] { gui::playSound(QStringLiteral("checked")); });
    // The tab widget is fixed to its size hint so the single-combo pages do not grow with the
    // layout.
    m_categoryTabs->setFixedHeight(m_categoryTabs->sizeHint().height());
    m_allCategories = new QCheckBox(QStringLiteral("Tümü"), this);
    m_allCategories->setObjectName(QStringLiteral("tumkategoriler"));
    m_allCategories->setAccessibleName(QStringLiteral("Tüm kategoriler"));
    m_allCategories->setToolTip(QStringLiteral("Seçeceğiniz kategorilerin tümünü sorgulamak için burayı işaretleyin"));
    QPushButton* showCategory = gui::commandButton(QStringLiteral("Kate&gori"), "kategorigoster", this,
                                                   QStringLiteral("Seçili kategoriye ait kayıtları göster"));
    connect(showCategory, &QPushButton::clicked, this, [this] { run([this] { kategoriGoster(); }); });
    m_kart = new QCheckBox(QStringLiteral("&Etikete ekle"), this);
    m_kart->setObjectName(QStringLiteral("kart"));
    m_kart->setAccessibleName(QStringLiteral("Etikete ekle"));
    m_kart->setToolTip(QStringLiteral("Sağ tuş: etikete eklenen (eklenmeyen) kayıtları listeler"));
    // The filter catches a right click on this box, which lists records by their label state in
    // eventFilter instead of toggling the box.
    m_kart->installEventFilter(this);
    connect(m_kart, &QCheckBox::clicked, this, [] { gui::playSound(QStringLiteral("checked")); });

    // Commands.
    m_kaydetButton = gui::commandButton(QStringLiteral("&Kaydet"), "kaydet", this);
    QPushButton* fix = gui::commandButton(QStringLiteral("&Düzelt"), "duzelt", this);
    QPushButton* del = gui::commandButton(QStringLiteral("&Sil"), "sil", this);
    QPushButton* fresh = gui::commandButton(QStringLiteral("&Yeni"), "yeni", this);
    QPushButton* closeButton = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this);
    QPushButton* all = gui::commandButton(QStringLiteral("&Tümü"), "tumu", this, QStringLiteral("Tüm kayıtları göster"));
    connect(m_kaydetButton, &QPushButton::clicked, this, &AddressBookWindow::kaydet);
    connect(fix, &QPushButton::clicked, this, &AddressBookWindow::duzelt);
    connect(del, &QPushButton::clicked, this, &AddressBookWindow::kayitsil);
    connect(fresh, &QPushButton::clicked, this, &AddressBookWindow::yeni);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(all, &QPushButton::clicked, this, &AddressBookWindow::tumu);

    // Letters and the criterion.
    auto* letters = new QGridLayout;
    letters->setSpacing(1);
    // The "*" button is appended after the letters returned by treeLetters; harf treats it as
    // "show all".
    QStringList names = treeLetters();
    names << QStringLiteral("*");
    for (int i = 0; i < names.size(); ++i) {
        const QString l = names.at(i);
        auto* b = new QToolButton(this);
        b->setText(l);
        b->setObjectName(QStringLiteral("harf%1").arg(i));
        const QString tip = l == QLatin1String("*") ? QStringLiteral("Tüm kayıtları göster")
                                                    : l + QStringLiteral(" harfi ile başlayan kayıtları göster");
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFixedSize(22, 20);
        connect(b, &QToolButton::clicked, this, [this, l] { run([this, l] { harf(l); }); });
        m_letters.insert(l, b);
        // Buttons wrap every 16, so index 17 goes to row 1, column 1.
        letters->addWidget(b, i / 16, i % 16);
    }
    m_kriter = new QLineEdit(this);
    QLabel* kriterLabel = gui::labelledField(
        QStringLiteral("Kriter :"), m_kriter,
        {.name = "kriter",
         .accessibleName = QStringLiteral("Kriter"),
         .toolTip = QStringLiteral("Kriter arama. (Adı,Soyadı ve Firma adı içerisinde). Aramayı başlatmak için = Enter"),
         .maxLength = 80});
    m_kriter->installEventFilter(this);

    // Left: the form and its commands.
    auto* left = new QVBoxLayout;
    left->addWidget(m_recordTabs, 1);
    auto* catRow = new QHBoxLayout;
    catRow->addWidget(m_categoryTabs, 1);
    auto* catSide = new QVBoxLayout;
    catSide->addWidget(showCategory);
    catSide->addWidget(m_allCategories);
    catSide->addWidget(m_kart);
    catRow->addLayout(catSide);
    left->addLayout(catRow);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {m_kaydetButton, fix, del, fresh, all, closeButton})
        commands->addWidget(b);
    left->addLayout(commands);
    left->addLayout(buildActionRow());
    left->addLayout(letters);
    auto* kriterRow = new QHBoxLayout;
    kriterRow->addWidget(kriterLabel);
    kriterRow->addWidget(m_kriter, 1);
    left->addLayout(kriterRow);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addWidget(buildListArea(), 2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    outer->addLayout(top, 1);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("durum"));
    m_status->setSizeGripEnabled(false);
    outer->addWidget(m_status);

    // Every box turns yellow while it has the focus.
    for (QWidget* w : m_boxes)
        w->setProperty("ajandaHighlight", true);
    m_kriter->setProperty("ajandaHighlight", true);

    // Tab follows the visual order: form boxes, categories, commands, letters, criterion, list.
    QList<QWidget*> order;
    const char* formOrder[] = {"numara", "tarih", "hitap", "adi", "soyadi", "firma", "vd", "vn"};
    for (const char* f : formOrder)
        order << m_boxes.value(QString::fromLatin1(f));
    order << m_phoneTabs;
    for (const char* f : {"tel1", "tel2", "tel3", "tel4", "evtel1", "evtel2", "evtel3", "evtel4", "cep", "cep2", "cep3",
                          "cep4", "fax", "fax2", "fax3", "fax4", "icq1", "meslek", "burc", "takim"})
        order << m_boxes.value(QString::fromLatin1(f));
    order << m_addressTabs;
    for (const char* f : {"adres", "postakodu", "sehir", "web", "email", "adres2", "postakodu2", "sehir2", "web2",
                          "email2", "kimlikno", "cinsiyet", "kangrubu", "babaadi", "anaadi", "uyruk", "dogumyeri",
                          "dogumtarihi", "ogrenim", "nil", "nilce", "nmahkoy", "cilt", "aile", "sayfa", "medeni"})
        order << m_boxes.value(QString::fromLatin1(f));
    order << m_switches.value(6) << m_categoryTabs;
    for (QComboBox* c : m_categories)
        order << c;
    order << showCategory << m_allCategories << m_kart << m_kaydetButton << fix << del << fresh << all << closeButton;
    for (const QString& l : names)
        order << m_letters.value(l);
    order << m_kriter << m_viewTabs << m_grid;
    // Pairs with a missing widget are skipped, because m_boxes.value returns nullptr for a name
    // with no box.
    for (int i = 0; i + 1 < order.size(); ++i)
        if (order[i] && order[i + 1])
            setTabOrder(order[i], order[i + 1]);

    // A click on a box's caption lists on its field.
    for (QLabel* l : findChildren<QLabel*>()) {
        // Only captions whose buddy is a registered box are filtered; a left or right click on one
        // then lists on that field through listByCaption.
        const QString field = m_fieldOf.value(l->buddy());
        if (field.isEmpty())
            continue;
        m_labelField.insert(l, field);
        l->installEventFilter(this);
    }
}

void AddressBookWindow::listByCaption(const QString& field, bool rightButton)
{
    // Tax office and number, ICQ, number and postcodes always list exactly;
    // dates list by date; the right button lists what contains the text.
    static const QSet<QString> exact{QStringLiteral("vd"),   QStringLiteral("vn"),        QStringLiteral("icq1"),
                                     QStringLiteral("numara"), QStringLiteral("postakodu"), QStringLiteral("postakodu2")};
    // For example a right click on the "adi" caption lists with F4 (contains), a right click on
    // "vd" or a date caption falls back to F3, and any left click uses F3.
    const bool contains = rightButton && !exact.contains(field) && !isDateField(field);
    searchField(field, contains ? Qt::Key_F4 : Qt::Key_F3);
}

// ---------------------------------------------------------------- form

QString AddressBookWindow::boxText(const QString& field) const
{
    QWidget* w = m_boxes.value(field);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    return {};
}

// Writes text into a box by widget type; a non-editable combo looks up empty text as " " and falls
// back to item 0 when the text is not in its list, so an unknown value shows the first item.
void AddressBookWindow::setBoxText(const QString& field, const QString& text)
{
    QWidget* w = m_boxes.value(field);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            // Clearing the index first stops a matching item from staying selected when the edit
            // text is replaced.
            c->setCurrentIndex(-1);
            c->setEditText(text);
        } else {
            const int i = c->findText(text.isEmpty() ? QStringLiteral(" ") : text);
            c->setCurrentIndex(i < 0 ? 0 : i);
        }
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        t->setPlainText(text);
    }
}

void AddressBookWindow::setBoxDate(const QString& field, const QDate& d)
{
    // An invalid date is stored as kNoDate, which the box shows as blank.
    if (auto* e = qobject_cast<QDateEdit*>(m_boxes.value(field)))
        e->setDate(d.isValid() ? d : kNoDate);
}

QDate AddressBookWindow::boxDate(const QString& field) const
{
    if (auto* e = qobject_cast<QDateEdit*>(m_boxes.value(field)))
        return e->date() == kNoDate ? QDate() : e->date();
    return {};
}

// Collects every registered box into one AddressValues map keyed by field name, date fields as
// QDate and the rest as text, then adds "kart" as 1 or 0 and "hat1" to "hat8".
AddressValues AddressBookWindow::formValues() const
{
    AddressValues v;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        if (isDateField(it.key()))
            v.insert(it.key(), boxDate(it.key()));
        else
            v.insert(it.key(), boxText(it.key()));
    }
    v.insert(QStringLiteral("kart"), m_kart->isChecked() ? 1 : 0);
    // A reminder counts as "1" only when its box is checked and its date is valid, so a checked
    // reminder for a cleared date is saved as "0".
    for (int i = 1; i <= 8; ++i)
        v.insert(QStringLiteral("hat%1").arg(i),
                 m_remind.value(i)->isChecked() && boxDate(QStringLiteral("tarih%1").arg(i)).isValid()
                     ? QStringLiteral("1")
                     : QStringLiteral("0"));
    return v;
}

// Fills every registered box from v; a field missing from v gives an empty text or an invalid
// date, so showValues({}) empties the whole form.
void AddressBookWindow::showValues(const AddressValues& v)
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const QVariant value = v.value(it.key());
        if (isDateField(it.key()))
            setBoxDate(it.key(), value.toDate());
        else
            setBoxText(it.key(), value.toString());
    }
    m_kart->setChecked(v.value(QStringLiteral("kart")).toInt() == 1);
    for (int i = 1; i <= 8; ++i) {
        QCheckBox* r = m_remind.value(i);
        // Reminder boxes are shown only for set dates and checked only when the stored "hat" value
        // is "1".
        const bool dated = boxDate(QStringLiteral("tarih%1").arg(i)).isValid();
        r->setVisible(dated);
        r->setChecked(dated && v.value(QStringLiteral("hat%1").arg(i)).toString() == QLatin1String("1"));
    }
    showStoredPicture(v.value(QStringLiteral("resim")).toString());
}

// Resets the form while keeping the current "hitap" choice; unless section switch 5 is checked,
// the six special-day names are refilled from the settings saved by save.
void AddressBookWindow::emptyForm()
{
    const QString hitap = boxText(QStringLiteral("hitap"));
    showValues({});
    setBoxText(QStringLiteral("hitap"), hitap);
    if (!m_switches.value(5)->isChecked()) {
        // numbered returns up to six names in order, and names.value(i - 1) gives an empty string
        // for any missing one.
        const QStringList names = core::Settings().numbered(kDayNameSection, kDayNamePrefix, 6);
        for (int i = 1; i <= 6; ++i)
            setBoxText(dayNameField(i), names.value(i - 1));
    }
    m_allCategories->setChecked(false);
    // m_current of 0 means no record is loaded; correct and erase refuse to act on it.
    m_current = 0;
    if (core::Settings().isOn(core::keys::AddressAutoNumber))
        numaraOner();
}

void AddressBookWindow::sil()
{
    emptyForm();
}

// Example: with switches 2 and 5 checked the result is NotesSection | DatesSection.
Sections AddressBookWindow::switchedOff() const
{
    Sections off = NoSection;
    for (int n = 2; n <= 6; ++n)
        if (m_switches.value(n)->isChecked())
            off |= switchSection(n);
    return off;
}

// The tree tab (2) counts as the standard view here, as does tab 0.
View AddressBookWindow::view() const
{
    return m_viewTabs->currentIndex() == 1 ? View::Company : View::Standard;
}

bool AddressBookWindow::treeShown() const
{
    return m_viewTabs->currentIndex() == 2;
}

const ListQuery& AddressBookWindow::currentList() const
{
    return m_model->query();
}

void AddressBookWindow::focusFirst()
{
    // The AddressStartAtNumber setting picks whether input starts at "numara" or at "adi"; the
    // main page is selected first so the box is visible.
    const bool atNumber = core::Settings().isOn(core::keys::AddressStartAtNumber);
    m_recordTabs->setCurrentIndex(0);
    m_boxes.value(atNumber ? QStringLiteral("numara") : QStringLiteral("adi"))->setFocus();
}

void AddressBookWindow::message(const QString& animation, const QString& text, const QString& title)
{
    PelkYardimci(animation, text, QStringLiteral("48"), title);
}

bool AddressBookWindow::run(const std::function<void()>& action)
{
    return gui::runAction(action);
}

// ---------------------------------------------------------------- named procedures

void AddressBookWindow::kututazele()
{
    run([this] { refillLists(); });
}

// Only the listed combos are refilled; name, city and profession combos get stored values only
// while AddressAutoList is on, but the five category combos are always filled. The typed text is
// put back with signals blocked so clearing the list does not wipe or re-trigger the user's entry.
void AddressBookWindow::refillLists()
{
    const bool autolist = core::Settings().isOn(core::keys::AddressAutoList);
    for (const char* f : {"adi", "soyadi", "firma", "sehir", "sehir2", "meslek", "kategori", "kategori1", "kategori2",
                          "kategori3", "kategori4"}) {
        const QString field = QString::fromLatin1(f);
        auto* c = qobject_cast<QComboBox*>(m_boxes.value(field));
        const bool category = field.startsWith(QLatin1String("kategori"));
        const QStringList values = autolist || category ? m_book.distinctValues(field) : QStringList();
        const QString text = c->currentText();
        QSignalBlocker block(c);
        c->clear();
        c->addItems(values);
        c->setCurrentIndex(-1);
        c->setEditText(text);
    }
}

void AddressBookWindow::etikettazele()
{
    run([this] {
        for (int i = 0; i < 6; ++i) {
            // An empty stored title falls back to a numbered default, so slot 0 shows "Özel not
            // 1".
            QString title = gui::LabelTitleDialog::readTitle(m_book.database(), i);
            if (title.isEmpty())
                title = QStringLiteral("Özel not %1").arg(i + 1);
            m_titles.value(i)->setText(title);
            m_titles.value(i)->setAccessibleName(title);
            if (auto* e = m_boxes.value(QStringLiteral("ozelnot%1").arg(i)))
                e->setAccessibleName(title);
        }
    });
}

void AddressBookWindow::openTitleDialog(int i)
{
    // The dialog deletes itself on close, and its stored signal re-reads all six titles.
    auto* d = new gui::LabelTitleDialog(m_book.database(), i, gui::LabelTitleDialog::Mode::AddressBook, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &gui::LabelTitleDialog::stored, this, [this] { etikettazele(); });
    d->open();
}


// ---------------------------------------------------------------- lists

void AddressBookWindow::updateCounters()
{
    // The first counter shows rows matching the model's current query, the second the count of all
    // records.
    m_counter->setText(QStringLiteral("Kayıt : %1").arg(m_book.count(m_model->query())));
    m_totalCounter->setText(QStringLiteral("Toplam : %1").arg(m_book.total()));
}

// Shows records matching q and returns false, leaving the list as it was, when m_book.first finds
// none. In tree mode with treeToo set the query becomes the tree's filter with the view forced to
// standard; otherwise the grid model is reset to q.
bool AddressBookWindow::showList(const ListQuery& q, bool treeToo)
{
    if (treeShown() && treeToo) {
        ListQuery filter = q;
        filter.view = View::Standard;
        if (!m_book.first(filter))
            return false;
        setTreeFilter(filter);
        return true;
    }
    if (!m_book.first(q))
        return false;
    m_rebuilding = true;
    m_model->setQuery(q);
    m_rebuilding = false;
    updateCounters();
    return true;
}

void AddressBookWindow::showFullList()
{
    m_rebuilding = true;
    m_model->setQuery(ListQuery::all(view()));
    m_rebuilding = false;
    m_marker->setVisible(false);
    // The tree is rebuilt only when a filter was in effect, so an unfiltered tree keeps its
    // expanded groups.
    if (treeShown() && m_treeFilter.filtered())
        setTreeFilter(ListQuery::all());
    updateCounters();
}

void AddressBookWindow::setTreeFilter(const ListQuery& filter)
{
    m_treeFilter = filter;
    rebuildTree();
}

// Rebuilds the top level from m_book.groups, giving each group one placeholder child so it shows
// an expand arrow; members are fetched only when the group is expanded.
void AddressBookWindow::rebuildTree()
{
    m_rebuilding = true;
    m_tree->clear();
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QStringList groups = m_book.groups(m_grouping, m_treeFilter);
    for (int i = 0; i < groups.size(); ++i) {
        auto* root = new QTreeWidgetItem(m_tree, {groups.at(i)});
        root->setIcon(0, folder);
        root->setData(0, Qt::UserRole + 2, groups.at(i));
        // UserRole + 3 holds the group text under letter grouping and "kk" plus the 1-based
        // position otherwise, so the third group becomes "kk3".
        root->setData(0, Qt::UserRole + 3,
                      m_grouping == Grouping::Letter ? groups.at(i) : QStringLiteral("kk%1").arg(i + 1));
        // Filled when opened.
        auto* placeholder = new QTreeWidgetItem(root, {QString()});
        placeholder->setData(0, Qt::UserRole + 1, true);
    }
    // m_treeBuilt lets gorunum and gruplama skip a rebuild when the tree is already current.
    m_treeBuilt = true;
    m_rebuilding = false;
}

// Switching views plays a sound, swaps the stacked page and grid colour, empties the form and
// shows the F-key help line; the tree is built only the first time it is shown, while the grid
// views are reset to all records of the new view.
void AddressBookWindow::gorunum(int index)
{
    gui::playSound(QStringLiteral("checked"));
    m_listStack->setCurrentIndex(index == 2 ? 1 : 0);
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::Base, index == 1 ? kCompanyBack : kStandardBack);
    m_grid->setPalette(pal);
    emptyForm();
    m_status->showMessage(kHelpLine);
    if (index == 2) {
        if (!m_treeBuilt)
            rebuildTree();
    } else {
        m_rebuilding = true;
        m_model->setQuery(ListQuery::all(view()));
        m_rebuilding = false;
        m_marker->setVisible(false);
        updateCounters();
    }
}

void AddressBookWindow::gruplama(Grouping g)
{
    // Choosing the grouping already in use does nothing once the tree exists.
    if (g == m_grouping && m_treeBuilt)
        return;
    m_grouping = g;
    rebuildTree();
    emptyForm();
}

bool AddressBookWindow::listIsEmpty()
{
    // In tree mode the list counts as non-empty when it has groups or any record exists at all; in
    // grid mode only the model's rows count. An empty list shows the no-record message and returns
    // true.
    if (treeShown() ? m_tree->topLevelItemCount() > 0 || m_book.total() > 0 : m_model->rowCount() > 0)
        return false;
    noRecord();
    return true;
}

void AddressBookWindow::noRecord()
{
    core::showNoRecordMessage();
}

// "*" shows all records; any other letter lists records starting with it and loads the first one
// in grid mode. When none match, an error is shown and the full list restored.
void AddressBookWindow::harf(const QString& letter)
{
    if (listIsEmpty())
        return;
    gui::playSound(QStringLiteral("checked"));
    if (letter == QLatin1String("*")) {
        tumu();
        return;
    }
    // Searches in tree mode always use the standard view, as the tree has no company view.
    if (!showList(ListQuery::letter(treeShown() ? View::Standard : view(), letter))) {
        PelkYardimci(QStringLiteral("Decline"), letter + QStringLiteral(" harfi ile başlayan kayıt yok.."),
                     QStringLiteral("48"), kError);
        showFullList();
        return;
    }
    emptyForm();
    if (!treeShown() && m_grid->selectRecord(0))
        loadSelected(0);
}

// An empty criterion does nothing; a criterion with no match restores the full list and puts the
// focus back in the criterion box.
void AddressBookWindow::kriterAra()
{
    const QString text = m_kriter->text();
    if (text.isEmpty() || listIsEmpty())
        return;
    if (!showList(ListQuery::criterion(treeShown() ? View::Standard : view(), text))) {
        showFullList();
        m_kriter->setFocus();
        return;
    }
    if (!treeShown() && m_grid->selectRecord(0))
        loadSelected(0);
}

void AddressBookWindow::etiketListele()
{
    if (listIsEmpty())
        return;
    // Lists records whose label state matches the current check of m_kart; it is reached by
    // right-clicking that box.
    if (!showList(ListQuery::labelState(treeShown() ? View::Standard : view(), m_kart->isChecked()))) {
        QApplication::beep();
        showFullList();
    }
}

// Lists records in the selected category slot, or with "all" checked, records matching every
// slot's current text at once. The visible marker then shows the list is filtered.
void AddressBookWindow::kategoriGoster()
{
    if (listIsEmpty())
        return;
    const int slot = m_categoryTabs->currentIndex();
    QComboBox* box = m_categories.value(slot);
    // A slot with no stored values has nothing to list, so the user is told to fill a category
    // first.
    if (box->count() == 0) {
        PelkYardimci(QStringLiteral("Decline"),
                     QStringLiteral("Seçtiğiniz kategoriye başlık eklenmemiş.") + kCr + kCr +
                         QStringLiteral("Adres telefon kayıtlarını belirleyeceğiniz bir kategoriye dahil etmek için "
                                        "dilediğiniz 5 kategori bölümünden herhangi birine bir kriter girmeniz ve "
                                        "Kaydet/Düzelt komutlarını kullanmanız yeterlidir..."),
                     QStringLiteral("48"), kError);
        return;
    }
    const View v = treeShown() ? View::Standard : view();
    const bool all = m_allCategories->isChecked();
    const QString value = box->currentText().trimmed();
    // Without "all", an empty slot text is treated as no match.
    if (!all && value.isEmpty()) {
        noRecord();
        showFullList();
        return;
    }
    QStringList values;
    for (QComboBox* c : m_categories)
        values << c->currentText().trimmed();
    // values holds the text of all five slots, empty ones included, in slot order.
    const ListQuery q = all ? ListQuery::allCategories(v, values) : ListQuery::category(v, slot, value);
    if (showList(q)) {
        m_marker->setVisible(true);
        emptyForm();
        return;
    }
    if (all)
        PelkYardimci(QStringLiteral("Decline"), QStringLiteral("Seçtiğiniz kategorilere dahil edilmiş kayıt bulunamadı..."),
                     QStringLiteral("48"), QStringLiteral("Kayıt yok"));
    else
        PelkYardimci(QStringLiteral("Decline"), value + QStringLiteral(" kategorisine dahil edilmiş kayıt bulunamadı..."),
                     QStringLiteral("48"), QStringLiteral("Kayıt yok"));
    showFullList();
    if (treeShown())
        setTreeFilter(ListQuery::all());
}

// Resets the grid to all records of the current view and, in tree mode, clears the tree filter
// too, then empties the form.
void AddressBookWindow::tumu()
{
    run([this] {
        m_rebuilding = true;
        m_model->setQuery(ListQuery::all(view()));
        m_rebuilding = false;
        m_marker->setVisible(false);
        if (treeShown())
            setTreeFilter(ListQuery::all());
        updateCounters();
        emptyForm();
    });
}

// Drops keys the field does not offer: a date field (1) takes only F3, a field of the 3 group
// ignores F4, and a field with 0 takes none.
void AddressBookWindow::alanAra(const QString& field, int key)
{
    const int offered = fieldKeys(field);
    if (offered == 0 || (offered == 1 && key != Qt::Key_F3) || (offered == 3 && key == Qt::Key_F4))
        return;
    searchField(field, key);
}

// Searches on the value in one box: F4 lists records containing the text, F3 lists exact matches,
// and in grid mode F2 moves to the next exact match after the loaded record. An empty box or unset
// date does nothing.
void AddressBookWindow::searchField(const QString& field, int key)
{
    QVariant value;
    if (isDateField(field)) {
        const QDate d = boxDate(field);
        if (!d.isValid())
            return;
        value = d;
    } else {
        const QString text = boxText(field);
        if (text.trimmed().isEmpty())
            return;
        value = text.trimmed();
    }
    run([&] {
        if (listIsEmpty())
            return;
        const View v = treeShown() ? View::Standard : view();
        const ListQuery q = key == Qt::Key_F4 ? ListQuery::contains(v, field, value.toString())
                                              : ListQuery::equals(v, field, value);
        // F2 in tree mode falls through and lists like F3.
        if (key == Qt::Key_F2 && !treeShown()) {
            QString after;
            // With no record loaded, after stays empty and nextMatch starts from the beginning of
            // the matches.
            if (m_current != 0)
                after = recordKey(m_book.load(m_current));
            const std::optional<ListRow> r = m_book.nextMatch(q, after);
            if (!r) {
                noRecord();
                emptyForm();
                showFullList();
                return;
            }
            selectRecord(r->rowid);
            kayitYukle(r->rowid);
            return;
        }
        if (!showList(q)) {
            noRecord();
            emptyForm();
            showFullList();
        }
    });
}

// Selects rowid in the grid, loading its row into the model if needed; if the row is not in a
// filtered list, the list is reset to all records and tried again. m_rebuilding keeps the
// selection from loading the record, since callers load it themselves.
void AddressBookWindow::selectRecord(qint64 rowid)
{
    m_rebuilding = true;
    int row = m_model->ensureLoaded(rowid);
    if (row < 0 && m_model->query().filtered()) {
        m_model->setQuery(ListQuery::all(view()));
        row = m_model->ensureLoaded(rowid);
    }
    if (row >= 0)
        m_grid->selectRecord(row);
    m_rebuilding = false;
}

void AddressBookWindow::loadSelected(int row)
{
    // A row outside the model gives nullptr and nothing is loaded.
    const ListRow* r = m_model->rowAt(row);
    if (!r)
        return;
    kayitYukle(r->rowid);
}

// Loads rowid into the form and remembers it as m_current; a rowid that loads nothing leaves the
// form and m_current as they were. The status bar shows the company name in the company grid view
// and the "birlestir" value otherwise.
void AddressBookWindow::kayitYukle(qint64 rowid)
{
    const AddressValues v = m_book.load(rowid);
    if (v.isEmpty())
        return;
    showValues(v);
    m_current = rowid;
    const QString firma = v.value(QStringLiteral("firma")).toString();
    if (view() == View::Company && !treeShown())
        m_status->showMessage(firma);
    else
        m_status->showMessage(v.value(QStringLiteral("birlestir")).toString());
}

// Type-ahead in the grid: a typed character jumps to the first record of the current list starting
// with it; no match leaves the selection unchanged.
void AddressBookWindow::jumpTo(const QString& prefix)
{
    const std::optional<ListRow> r = m_book.firstStartingWith(m_model->query(), prefix);
    if (!r)
        return;
    selectRecord(r->rowid);
    kayitYukle(r->rowid);
}

// ---------------------------------------------------------------- save, correct, delete

void AddressBookWindow::kaydet()
{
    run([this] { save(); });
}

// Checks run in order: no name, duplicate key, a reused "numara" that the user does not confirm,
// then validate; any of them stops the insert. After inserting, the list is reset to all records
// with the new one selected, the lists and tree are refreshed, and the form is emptied for the
// next entry.
void AddressBookWindow::save()
{
    const Sections off = switchedOff();
    const AddressValues v = normalised(formValues());
    const Problem p = m_book.check(v, off);
    if (p.refusal == Refusal::NoName) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Adı, soyadı ve firma adı kutucuklarını boş bıraktınız...") + kCr +
                         QStringLiteral("Kaydın geçerli olabilmesi için bu kutucukların en az birini bilgi ile "
                                        "doldurmanız gerekir."),
                     QStringLiteral("48"), kInputError);
        focusFirst();
        return;
    }
    if (p.refusal == Refusal::DuplicateKey) {
        PelkYardimci(QStringLiteral("Decline"),
                     QStringLiteral("BU KAYIT ZATEN VAR !...") + kCr +
                         QStringLiteral("Adı, soyadı ve firma adı kutucuklarına girdiğiniz bilgilerin aynısını daha "
                                        "önce kaydetmişsiniz. Eğer kayıtta değişiklik yapmak istiyorsanız lütfen ' "
                                        "Düzelt ' butonunu kullanın...") +
                         kCr + kCr + QStringLiteral("KAYIT GERÇEKLEŞMEDİ.."),
                     QStringLiteral("48"), kError);
        focusFirst();
        return;
    }
    const QString number = v.value(QStringLiteral("numara")).toString();
    if (m_book.numberUsed(number) &&
        core::askQuestion(QStringLiteral("Bu numara daha önce kullanıldı !... Bu kayıt için de kullanmak "
                                         "istediğinize emin misiniz ???"),
                          kConfirm) != core::Answer::Yes) {
        m_recordTabs->setCurrentIndex(0);
        m_boxes.value(QStringLiteral("numara"))->setFocus();
        return;
    }
    if (!validate(v, p))
        return;
    const qint64 id = m_book.insert(v, off);
    // Passing empty "before" values means every reminder on the new record is treated as new.
    remindSpecialDays(v, {}, off);
    if (!(off & DatesSection)) {
        // A named special day's name is proposed for the next record.
        core::Settings settings;
        QList<QPair<QString, QString>> names;
        for (int i = 1; i <= 6; ++i)
            if (v.value(QStringLiteral("tarih%1").arg(i + 2)).toDate().isValid())
                names << qMakePair(kDayNamePrefix + QString::number(i), v.value(dayNameField(i)).toString());
        if (!names.isEmpty())
            settings.setValues(kDayNameSection, names);
    }
    m_rebuilding = true;
    m_model->setQuery(ListQuery::all(view()));
    m_rebuilding = false;
    m_marker->setVisible(false);
    selectRecord(id);
    updateCounters();
    if (treeShown())
        rebuildTree();
    refillLists();
    emptyForm();
    focusFirst();
    QApplication::beep();
}

// Returns false when the user declines the long-address question or when p reports a special-day
// name or identity problem; in those cases the page holding the bad box is opened and the box
// focused.
bool AddressBookWindow::validate(const AddressValues& v, const Problem& p)
{
    // The question is asked only when the label box is checked and the first address exceeds 70
    // characters.
    if (m_kart->isChecked() && v.value(QStringLiteral("adres")).toString().size() > 70 &&
        core::askQuestion(QStringLiteral("Bu kayıt için kart gönderme seçeneğini seçtiniz ve adres kutucuğuna 70 "
                                         "karakterden fazla bilgi girdiniz. İşlemi onaylarsanız, adres etiketi "
                                         "basılırken bu kayıt etiket üzerinde eksik çıkacaktır.") +
                              kCr + kCr + QStringLiteral("İşleme devam etmek istediğinize emin misiniz ?..."),
                          kConfirm) != core::Answer::Yes)
        return false;
    switch (p.refusal) {
    case Refusal::SpecialDayName:
        m_recordTabs->setCurrentIndex(4);
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen özel günü girin veya tarih seçeneğini iptal edin."),
                     QStringLiteral("48"), kInputError);
        // p.specialDay is the 1-based day number, so dayNameField picks that day's name box.
        m_boxes.value(dayNameField(p.specialDay))->setFocus();
        return false;
    case Refusal::BadIdentity:
    case Refusal::IdentityTooWide:
        m_recordTabs->setCurrentIndex(0);
        // Address tab 2 is the personal page that holds "kimlikno".
        m_addressTabs->setCurrentIndex(2);
        if (p.refusal == Refusal::BadIdentity)
            PelkYardimci(QStringLiteral("Surprised"),
                         QStringLiteral("Girdiğiniz T.C. kimlik numarası geçerli değil...") + kCr +
                             QStringLiteral("Kimlik numarası 11 rakamdan oluşur, 0 ile başlamaz ve son iki rakamı "
                                            "kontrol rakamıdır."),
                         QStringLiteral("48"), kInputError);
        else
            PelkYardimci(QStringLiteral("Surprised"),
                         QStringLiteral("Bu ajanda dosyası eski bir sürümde hazırlandığı için 11 rakamlı kimlik "
                                        "numarasını saklayamıyor...") +
                             kCr +
                             QStringLiteral("Ajanda dosyasını güncelleme programı ile güncelledikten sonra kimlik "
                                            "numarasını yeniden girin. Kayıt gerçekleşmedi."),
                         QStringLiteral("48"), kInputError);
        m_boxes.value(QStringLiteral("kimlikno"))->setFocus();
        return false;
    default:
        return true;
    }
}

void AddressBookWindow::duzelt()
{
    run([this] { correct(); });
}

// Corrects the loaded record in place; it needs edit permission, a non-empty list and a loaded
// m_current. Checks mirror save, but a duplicate key or a failed update closes the whole window
// after the message.
void AddressBookWindow::correct()
{
    if (!core::authorizeEdit())
        return;
    if (listIsEmpty())
        return;
    const AddressValues stored = m_current ? m_book.load(m_current) : AddressValues();
    if (stored.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen önce düzeltmek istediğiniz kaydı seçin."),
                     QStringLiteral("48"), kError);
        return;
    }
    const qint64 id = m_current;
    const Sections off = switchedOff();
    const AddressValues v = normalised(formValues());
    // The id and stored values are passed so the check can tell the record's own key from another
    // record's.
    const Problem p = m_book.check(v, off, id, stored);
    if (p.refusal == Refusal::NoName) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Adı, soyadı ve firma adı kutucuklarını boş bıraktınız...") + kCr +
                         QStringLiteral("Kaydın geçerli olabilmesi için bu kutucukların en az birini bilgi ile "
                                        "doldurmanız gerekir."),
                     QStringLiteral("48"), kInputError);
        focusFirst();
        return;
    }
    const auto collision = [this] {
        PelkYardimci(QStringLiteral("Decline"),
                     QStringLiteral("Düzeltmeye çalıştığınız kayıt, daha önce kaydettiğiniz bir kayıt ile aynı olduğu "
                                    "için düzeltme işlemi iptal edildi..."),
                     QStringLiteral("48"), kError);
        close();
    };
    if (p.refusal == Refusal::DuplicateKey) {
        collision();
        return;
    }
    if (!validate(v, p))
        return;
    // before is loaded again just before the update so remindSpecialDays can compare old and new
    // dates.
    const AddressValues before = m_book.load(id);
    if (!m_book.update(id, v, off)) {
        collision();
        return;
    }
    remindSpecialDays(v, before, off);
    refillLists();
    m_rebuilding = true;
    // Reapplying the same query refreshes rows with the new values; if the edited record no longer
    // fits a filtered list that then becomes empty, the full list is shown instead.
    m_model->setQuery(m_model->query());
    m_rebuilding = false;
    if (m_model->rowCount() == 0) {
        showFullList();
        emptyForm();
    } else {
        selectRecord(id);
        kayitYukle(id);
    }
    updateCounters();
    if (treeShown())
        if (QTreeWidgetItem* item = m_tree->currentItem(); item && item->data(0, Qt::UserRole).toLongLong() == id)
            item->setText(0, recordKey(v));
    QApplication::beep();
}

void AddressBookWindow::kayitsil()
{
    run([this] { erase(); });
}

// Deletes the loaded record after delete permission and a confirmation that names it; it refuses
// when the name boxes are all empty or nothing is loaded. The list is then reset and positioned on
// the first record starting with the same first character as the deleted record's shown text.
void AddressBookWindow::erase()
{
    if (!core::authorizeDelete())
        return;
    if (listIsEmpty())
        return;
    const bool named = !boxText(QStringLiteral("adi")).trimmed().isEmpty() ||
                       !boxText(QStringLiteral("soyadi")).trimmed().isEmpty() ||
                       !boxText(QStringLiteral("firma")).trimmed().isEmpty();
    const AddressValues stored = named && m_current ? m_book.load(m_current) : AddressValues();
    if (stored.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen önce silinecek kaydı listeden seçin.."),
                     QStringLiteral("48"), kError);
        return;
    }
    const bool company = view() == View::Company && !treeShown();
    const QString shown = stored.value(company ? QStringLiteral("firma") : QStringLiteral("birlestir")).toString();
    if (core::askToDestroy(shown + kCr + kCr + QStringLiteral("Bu kaydı TAMAMEN silmek istediğinize emin misiniz ?.."),
                           kConfirm) != core::Answer::Yes)
        return;
    const qint64 id = m_current;
    m_book.remove(id);
    m_rebuilding = true;
    m_model->setQuery(ListQuery::all(view()));
    m_rebuilding = false;
    m_marker->setVisible(false);
    // shown.left(1) is the first character, so deleting a record shown as "K..." selects the first
    // remaining record starting with "K".
    if (const std::optional<ListRow> r = m_book.firstStartingWith(m_model->query(), shown.left(1)))
        selectRecord(r->rowid);
    // The "hitap" box is cleared before emptyForm, which keeps whatever "hitap" holds.
    setBoxText(QStringLiteral("hitap"), {});
    refillLists();
    emptyForm();
    updateCounters();
    if (treeShown()) {
        if (QTreeWidgetItem* item = m_tree->currentItem(); item && item->data(0, Qt::UserRole).toLongLong() == id) {
            // m_rebuilding is set because deleting the current item changes the tree's current
            // item, and that handler would otherwise load another record.
            m_rebuilding = true;
            delete item;
            m_rebuilding = false;
        }
    } else {
        m_grid->setFocus();
    }
    QApplication::beep();
}

void AddressBookWindow::yeni()
{
    // Starts a fresh entry: clears the form including "hitap", returns every tab widget to its
    // first page, checks the label box and resets the list to all records.
    run([this] {
        emptyForm();
        setBoxText(QStringLiteral("hitap"), {});
        for (QTabWidget* t : {m_recordTabs, m_phoneTabs, m_addressTabs, m_categoryTabs})
            t->setCurrentIndex(0);
        m_kart->setChecked(true);
        if (treeShown()) {
            setTreeFilter(ListQuery::all());
        } else {
            m_rebuilding = true;
            m_model->setQuery(ListQuery::all(view()));
            m_rebuilding = false;
            m_marker->setVisible(false);
            updateCounters();
        }
        focusFirst();
    });
}

// ---------------------------------------------------------------- switches and keys

void AddressBookWindow::askSwitch(int n, bool on)
{
    // Turning a switch on asks for confirmation; a refusal unchecks it with signals blocked so
    // this method is not re-entered. m_asking stops a second question while one is open. Turning a
    // switch off is stored without asking.
    QCheckBox* box = m_switches.value(n);
    if (on && !m_asking) {
        m_asking = true;
        const core::Answer a = core::askQuestion(
            QStringLiteral("Bu bölümde yer alan özellik(ler) işinize yaramayacaksa bu seçeneği işaretlemeniz kayıt "
                           "girişlerinizi hızlandıracak,buraya gireceğiniz bilgiler kaydedilmeyecektir.") +
                kCr + kCr + QStringLiteral("Önceden girmiş olduğunuz olası bilgiler gösterilecektir.") + kCr + kCr +
                QStringLiteral("Bu seçenekteki işareti dilediğiniz zaman kaldırıp bu bölüme gireceğiniz bilgilerin "
                               "kayıtlara geçmesini sağlayabilirsiniz.") +
                kCr + kCr + QStringLiteral("Bu bölümü kullanmamak istediğinize emin misiniz ?"),
            kConfirm);
        m_asking = false;
        if (a != core::Answer::Yes) {
            QSignalBlocker block(box);
            box->setChecked(false);
            return;
        }
    }
    try {
        // Exceptions from storing the setting are caught here and the switch keeps its new state.
        core::Settings().set(*switchKey(n), on);
    } catch (const std::exception&) {
    }
}

void AddressBookWindow::enterInAddress()
{
    PelkYardimci({},
                 QStringLiteral("Bu bölümde Enter a basarak bir alt satıra geçmenize izin verilmiyor. Program adres "
                                "bilgilerini otomatik olarak düzenleyecek ve zarf ve/veya adres etiketlerine "
                                "uygulayacaktır."),
                 QStringLiteral("48"), QStringLiteral("Uyarı"));
}

// F5 in the notes box inserts today's date in the program's date format, F6 the date followed by
// the time as HH:mm, at the cursor.
void AddressBookWindow::insertDate(QPlainTextEdit* e, bool withTime)
{
    const QDateTime now = core::Clock::now();
    QString text = core::formatDate(now.date());
    if (withTime)
        text += QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm"));
    e->insertPlainText(text);
}

// Runs once, on the first show: inside an MDI frame the frame is moved to the top-left corner, the
// form emptied and the first box focused.
void AddressBookWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_firstActivation) {
        m_firstActivation = false;
        if (auto* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
            frame->move(0, 0);
        emptyForm();
        focusFirst();
    }
}

void AddressBookWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape calls core::YardimciStop before closing the window.
    if (e->key() == Qt::Key_Escape) {
        core::YardimciStop();
        close();
        return;
    }
    if (e->key() == Qt::Key_F7) {
        m_kriter->setFocus();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Handles, in this order: focus highlighting, a double click on the picture, a right click on the
// label box, caption clicks, then key presses for empty date boxes, F7, the criterion box, the
// grid and finally the registered form boxes.
bool AddressBookWindow::eventFilter(QObject* o, QEvent* e)
{
    // On focus in, the widget turns yellow and its text is selected through a queued call, so the
    // selection is made after the current event finishes instead of being undone by the click that
    // gave the focus.
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && o->property("ajandaHighlight").toBool()) {
        auto* w = static_cast<QWidget*>(o);
        const bool in = e->type() == QEvent::FocusIn;
        w->setStyleSheet(in ? QStringLiteral("background-color: yellow;") : QString());
        if (in) {
            if (auto* l = qobject_cast<QLineEdit*>(w))
                QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
            else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
                QMetaObject::invokeMethod(c->lineEdit(), &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    }
    if (o == m_pictureLabel && e->type() == QEvent::MouseButtonDblClick) {
        // The picture opens in the viewer; "Resim yok..." chooses one.
        if (m_picture.isNull())
            resimSec();
        else
            resimGoster();
        return true;
    }
    if (o == m_kart && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        run([this] { etiketListele(); });
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && m_labelField.contains(o)) {
        const auto button = static_cast<QMouseEvent*>(e)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton)
            listByCaption(m_labelField.value(o), button == Qt::RightButton);
        // Returning false lets the click still reach the label after the list is run.
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(k->modifiers() & Qt::ControlModifier))
        if (auto* d = qobject_cast<QDateEdit*>(o); d && d->date() == kNoDate) {
            // An empty date box has no sections to walk: Tab leaves it.
            focusNextPrevChild(key == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    if (key == Qt::Key_F7) {
        m_kriter->setFocus();
        return true;
    }
    if (o == m_kriter) {
        // Enter in the criterion box runs the criterion search and Delete clears it.
        if (isEnter(k)) {
            run([this] { kriterAra(); });
            return true;
        }
        if (key == Qt::Key_Delete) {
            m_kriter->clear();
            return true;
        }
        return false;
    }
    if (o == m_grid) {
        const QString t = k->text();
        // Printable keys without Ctrl or Alt jump in the list; arrows and other navigation keys go
        // to the grid.
        if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            run([this, t] { jumpTo(t); });
            return true;
        }
        return false;
    }
    // Objects that are not registered boxes get the default handling.
    const QString field = m_fieldOf.value(static_cast<QWidget*>(o));
    if (field.isEmpty())
        return QWidget::eventFilter(o, e);
    if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4) {
        alanAra(field, key);
        return true;
    }
    // F5 and F6 in the "numara" box call numaraOner and sayiOner.
    if (field == QLatin1String("numara") && (key == Qt::Key_F5 || key == Qt::Key_F6)) {
        if (key == Qt::Key_F5)
            numaraOner();
        else
            sayiOner();
        return true;
    }
    if (field == QLatin1String("notlar2") && (key == Qt::Key_F5 || key == Qt::Key_F6)) {
        insertDate(static_cast<QPlainTextEdit*>(m_boxes.value(field)), key == Qt::Key_F6);
        return true;
    }
    // From here on only Enter is handled; all other keys reach the box unchanged.
    if (!isEnter(k))
        return false;
    if (field == QLatin1String("adres") || field == QLatin1String("adres2")) {
        enterInAddress();
        return true;
    }
    // Enter inside notlar2 passes through so the notes box gets a new line, while in "takim" it is
    // swallowed without saving.
    if (field == QLatin1String("notlar2") || field == QLatin1String("takim"))
        return field == QLatin1String("takim");
    // Enter in any category box lists that category instead of saving.
    if (field.startsWith(QLatin1String("kategori"))) {
        run([this] { kategoriGoster(); });
        return true;
    }
    // Enter in the "tarih" box sets it to today.
    if (field == QLatin1String("tarih")) {
        setBoxDate(field, core::Clock::today());
        return true;
    }
    // Enter in any other date box is swallowed, so it never triggers a save.
    if (field == QLatin1String("dogumtarihi") || (isDateField(field) && field != QLatin1String("tarih")))
        return true;
    // Enter in every remaining box saves the record, as the Kaydet button does.
    kaydet();
    return true;
}

void AddressBookWindow::closeEvent(QCloseEvent* e)
{
    // When closeWithEffect returns false the close is ignored and the window stays open.
    if (!gui::closeWithEffect(this, 40)) {
        e->ignore();
        return;
    }
    m_registration.release();
    // All connections from the shared events object to this window are removed, so its lambdas do
    // not run after the window is deleted on close.
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

} // namespace ajanda::contacts
