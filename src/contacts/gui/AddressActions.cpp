// The address book's record actions: special-day reminders after a save,
// number proposals, the picture page and its viewer, the e-mail, web, ICQ
// and dial buttons, envelopes and address labels.

#include "contacts/ContactActions.h"
#include "contacts/Envelopes.h"
#include "contacts/SpecialDays.h"
#include "contacts/gui/AddressBookWindow.h"
#include "contacts/gui/AddressListModel.h"
#include "contacts/gui/AddressPrinting.h"
#include "contacts/gui/PictureViewer.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/WaitCursor.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/gui/widgets/Fields.h"
#include "core/schema/AgendaSchema.h"
#include "engine/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ajanda::contacts {

namespace {

// A newline for joining message parts; two in a row give a blank line in the message.
const QString kCr = QStringLiteral("\n");
const QString kHata = QStringLiteral("Hata");
const QString kNoPicture = QStringLiteral("Resim yok...");
// The number of path characters the record keeps for a picture. resimYukle checks the
// native-separator form of the path against it.
constexpr int kPicturePathLength = 150;

// Every warning in this file goes through PelkYardimci with the same "48" argument. The title is
// "Hata" unless a caller passes another.
void warn(const QString& animation, const QString& text, const QString& title = kHata)
{
    core::PelkYardimci(animation, text, QStringLiteral("48"), title);
}

using ajanda::gui::WaitCursor;

// True only for Answer::Yes; any other answer counts as no.
bool yes(const QString& text, const QString& title)
{
    return core::askQuestion(text, title) == core::Answer::Yes;
}

// Shown only when printEnvelopes reports PaperRefused. The message points the user to the envelope
// settings.
void paperRefused()
{
    warn(QStringLiteral("Surprised"),
         QStringLiteral("Seçtiğiniz zarf tipini yazıcınız kabul etmiyor.") + kCr + kCr +
             QStringLiteral("Lütfen Araçlar menüsü - Ayarlar - Zarf bölümünden geçerli bir zarf belirleyin veya aynı "
                            "bölümden kullanacağınız zarf ölçülerini tanımlayın."));
}

} // namespace

// ---------------------------------------------------------------- building

QPushButton* AddressBookWindow::actionButtonFor(const QString& name, const QString& caption, const QString& tip,
                                                QWidget* parent)
{
    // The button is registered in m_actions under its name. Turning off autoDefault keeps it from
    // becoming the default button when it gets focus.
    QPushButton* b = gui::commandButton(caption, name, parent, tip);
    b->setAutoDefault(false);
    m_actions.insert(name, b);
    return b;
}

QToolButton* AddressBookWindow::smallAction(const QString& name, const QString& text, const QString& tip, QWidget* parent)
{
    // The tool button takes focus only by Tab, and its accessible name is the tip text.
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setFocusPolicy(Qt::TabFocus);
    m_actions.insert(name, b);
    return b;
}

QToolButton* AddressBookWindow::dialButton(const QString& field, QWidget* parent)
{
    // The object name is "cevir" followed by the field name. Each field therefore gets its own
    // entry in m_actions and its own accessible name.
    QToolButton* b = smallAction(QStringLiteral("cevir") + field, QStringLiteral("☎"),
                                 QStringLiteral("Bu telefon numarasını çevir"), parent);
    b->setAccessibleName(QStringLiteral("Bu telefon numarasını çevir (%1)").arg(field));
    // The telephone window dials; until it exists the buttons wait for it.
    b->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Dialer)));
    // The field is captured by value, so each button dials its own field's box.
    connect(b, &QToolButton::clicked, this, [this, field] { cevir(field); });
    return b;
}

QBoxLayout* AddressBookWindow::buildActionRow()
{
    auto* row = new QHBoxLayout;
    struct Item {
        const char* name;
        QString caption, tip, menu;
    };
    // Each entry has an object name, a caption with an & shortcut, a tooltip, and the name of the
    // context menu the button opens.
    const Item items[] = {
        {"zarf", QStringLiteral("Tek zar&f"), QStringLiteral("Seçili kayıt için tek zarf hazırlama seçenekleri"),
         QStringLiteral("padr")},
        {"listezarf", QStringLiteral("Toplu &zarf"), QStringLiteral("Seçili kategoriye ait tüm kayıtlar için tek zarf hazırlar"),
         QStringLiteral("listadr")},
        {"etiket", QStringLiteral("Et&iketler"), QStringLiteral("Adres etiketi hazırlama seçenekleri"),
         QStringLiteral("etklist")},
        {"vcard", QStringLiteral("&vCard"), QStringLiteral("Adres kartlarını vCard dosyası olarak dışa veya içe aktar"),
         QStringLiteral("vcard")},
    };
    for (const Item& it : items) {
        QPushButton* b = actionButtonFor(QString::fromLatin1(it.name), it.caption, it.tip, this);
        const QString menu = it.menu;
        // The menu opens at the button's lower-left corner, i.e. just below it.
        connect(b, &QPushButton::clicked, this, [this, b, menu] {
            gui::ContextMenus::instance().popup(menu, b->mapToGlobal(QPoint(0, b->height())), this);
        });
        row->addWidget(b);
    }
    // Bulk e-mail has no menu; it calls listeEmail directly.
    QPushButton* mail = actionButtonFor(QStringLiteral("listemail"), QStringLiteral("Top&lu e-mail"),
                                        QStringLiteral("Seçili kategoriye dahil tüm kişilere E-mail göndermek için "
                                                       "burayı tıklayın"),
                                        this);
    connect(mail, &QPushButton::clicked, this, &AddressBookWindow::listeEmail);
    row->addWidget(mail);
    row->addStretch(1);
    // Entries 0 and 5 of the label menu open other windows; 2 and 3 print here.
    gui::ContextMenus::instance().setHandler(QStringLiteral("etklist"), [](int index) {
        if (index == 0) {
            // PelkYardimci is called with the "Write" animation and empty text before the reports
            // page opens.
            core::PelkYardimci(QStringLiteral("Write"), {}, {}, {});
            gui::openReportsPage(0);
        } else if (index == 5) {
            gui::openSettingsPage(QStringLiteral("etiket"));
        } else if (index == 2 || index == 3) {
            // The index is shifted down by one, so entry 2 becomes 1 (Place::Work) and entry 3
            // becomes 2 (Place::Home), matching etkmenu. The call goes through WindowRegistry by
            // name because the handler captures no window.
            core::WindowRegistry::instance().call(QString::fromLatin1(core::WindowRegistry::AddressBook), "etkmenu",
                                                  {index - 1});
        }
    });
    return row;
}

QBoxLayout* AddressBookWindow::buildNotesAids(QPlainTextEdit* notes)
{
    auto* row = new QHBoxLayout;
    // The three buttons are parented to the notes editor's parent widget, so they sit beside it.
    QPushButton* date = actionButtonFor(QStringLiteral("tarihekle"), QStringLiteral("Tarih e&kle"),
                                        QStringLiteral("İmlecin bulunduğu yere bugünün tarihini ekler"), notes->parentWidget());
    QPushButton* time = actionButtonFor(QStringLiteral("saatekle"), QStringLiteral("Saat ek&le"),
                                        QStringLiteral("İmlecin bulunduğu yere şimdiki saati ekler"), notes->parentWidget());
    QPushButton* both = actionButtonFor(QStringLiteral("tarihsaatekle"), QStringLiteral("Tarih ve saat &ekle"),
                                        QStringLiteral("İmlecin bulunduğu yere bugünün tarihini ve şimdiki saati ekler"),
                                        notes->parentWidget());
    date->setAccessibleName(QStringLiteral("Tarih ekle"));
    time->setAccessibleName(QStringLiteral("Saat ekle"));
    both->setAccessibleName(QStringLiteral("Tarih ve saat ekle"));
    // Focus goes back to the editor after inserting, so typing goes on at the inserted text.
    // insertDate's second argument is true only for the date-and-time button.
    connect(date, &QPushButton::clicked, this, [this, notes] { insertDate(notes, false); notes->setFocus(); });
    connect(time, &QPushButton::clicked, this, [this, notes] { insertTime(notes); notes->setFocus(); });
    connect(both, &QPushButton::clicked, this, [this, notes] { insertDate(notes, true); notes->setFocus(); });
    for (QPushButton* b : {date, time, both})
        row->addWidget(b);
    row->addStretch(1);
    return row;
}

QWidget* AddressBookWindow::buildPicturePage()
{
    auto* p = new QWidget(this);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(4, 4, 4, 4);
    // The path box is the record's "resim" field. It is made read-only so that only the picture
    // buttons change it.
    QLineEdit* path = line("resim");
    path->setParent(p);
    path->setReadOnly(true);
    path->setToolTip(QStringLiteral("Resmin kayıtlı olduğu dizin"));
    QLabel* caption = gui::labelledField(QStringLiteral("Resim dosyası :"), path, {});
    g->addWidget(caption, 0, 0);
    g->addWidget(path, 0, 1, 1, 4);

    m_pictureArea = new QScrollArea(p);
    m_pictureArea->setObjectName(QStringLiteral("resimcerceve"));
    m_pictureArea->setAccessibleName(QStringLiteral("Resim"));
    m_pictureArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label shows the "no picture" text until a picture is loaded, and clearPicture puts that
    // text back.
    m_pictureLabel = new QLabel(kNoPicture, m_pictureArea);
    m_pictureLabel->setObjectName(QStringLiteral("resimgoruntu"));
    m_pictureLabel->setAccessibleName(QStringLiteral("Resim"));
    // The label's events go to this window's eventFilter.
    m_pictureLabel->installEventFilter(this);
    m_pictureArea->setWidget(m_pictureLabel);
    g->addWidget(m_pictureArea, 1, 0, 1, 5);
    g->setRowStretch(1, 1);

    QPushButton* choose = actionButtonFor(QStringLiteral("resimsec"), QStringLiteral("Resim &aç"),
                                          QStringLiteral("Gireceğiniz kayıt için resim belirle/resim değiştir."), p);
    QPushButton* drop = actionButtonFor(QStringLiteral("resimsil"), QStringLiteral("Resmi kal&dır"),
                                        QStringLiteral("seçilen kayıda ait resmi sil"), p);
    QPushButton* view = actionButtonFor(QStringLiteral("resimgoster"), QStringLiteral("Büyük &göster"),
                                        QStringLiteral("Resmi ölçeklendirilebilir bir pencerede görmek için tıklayın"), p);
    QPushButton* print = actionButtonFor(QStringLiteral("resimyaz"), QStringLiteral("Resmi ya&zdır"),
                                         QStringLiteral("Aktif olan resmi yazdırır"), p);
    connect(choose, &QPushButton::clicked, this, &AddressBookWindow::resimSec);
    connect(drop, &QPushButton::clicked, this, &AddressBookWindow::resimSil);
    connect(view, &QPushButton::clicked, this, &AddressBookWindow::resimGoster);
    // Printing with no loaded picture only warns. Otherwise the "resimyaz" menu opens below the
    // button.
    connect(print, &QPushButton::clicked, this, [this, print] {
        if (m_picture.isNull()) {
            warn(QStringLiteral("Decline"), QStringLiteral("Yazdırılacak resim yok..."));
            return;
        }
        gui::ContextMenus::instance().popup(QStringLiteral("resimyaz"), print->mapToGlobal(QPoint(0, print->height())), this);
    });
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {choose, drop, view, print})
        row->addWidget(b);
    row->addStretch(1);
    g->addLayout(row, 2, 0, 1, 5);
    // The section switch box for page 3 goes below the buttons.
    g->addWidget(sectionSwitchBox(3), 3, 0, 1, 5);
    return p;
}

// ---------------------------------------------------------------- special days and numbers

void AddressBookWindow::remindSpecialDays(const AddressValues& v, const AddressValues& stored, Sections off)
{
    // The reminders come from the new values compared with the stored ones, leaving out the
    // sections in off, dated from today and timed by specialDayTime().
    const QList<reminders::NewReminder> rows = specialDayReminders(v, stored, off, core::Clock::today(), specialDayTime());
    if (rows.isEmpty())
        return;
    // The reminders window and today's tasks follow through remindersChanged.
    if (!run([&] { writeSpecialDays(m_book.database(), rows); }))
        return;
    // The today list opens only when the ReminderForm setting is on.
    if (core::Settings().isOn(core::keys::ReminderForm))
        gui::openTodayList();
}

void AddressBookWindow::numaraOner()
{
    QString number;
    {
        // The wait cursor lives only inside the block, so it is gone before the box changes or the
        // early return.
        WaitCursor busy;
        try {
            number = proposeNumber(m_book.database());
        } catch (const db::DbError&) {
            // A database error leaves the number box as it was.
            return; // the box stays as it was
        }
    }
    setBoxText(QStringLiteral("numara"), number);
}

void AddressBookWindow::sayiOner()
{
    try {
        // Any database error is swallowed here, leaving the box unchanged.
        setBoxText(QStringLiteral("numara"), countNumber(m_book.database()));
    } catch (const db::DbError&) {
    }
}

// ---------------------------------------------------------------- picture

void AddressBookWindow::clearPicture()
{
    m_picture = QImage();
    // The label may not exist yet, so only the image is reset in that case. adjustSize() shrinks
    // the label back to the text.
    if (m_pictureLabel) {
        m_pictureLabel->setPixmap({});
        m_pictureLabel->setText(kNoPicture);
        m_pictureLabel->adjustSize();
    }
}

void AddressBookWindow::showStoredPicture(const QString& path)
{
    // The old picture is cleared first, so an empty path or an unreadable file leaves the "no
    // picture" text. Unlike resimYukle, this shows no warning and leaves the path box alone.
    clearPicture();
    if (path.trimmed().isEmpty())
        return;
    QImageReader reader(path);
    const QImage img = reader.read();
    if (img.isNull())
        return;
    m_picture = img;
    m_pictureLabel->setPixmap(QPixmap::fromImage(img));
    m_pictureLabel->adjustSize();
}

void AddressBookWindow::resimSec()
{
    // A cancelled dialog gives an empty path. Only bmp, gif, jpg, jpeg and png files are offered.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Resim aç"), QString(),
                                                      QStringLiteral("Resim dosyaları (*.bmp *.gif *.jpg *.jpeg *.png)"));
    if (path.isEmpty())
        return; // cancelled: nothing changes
    resimYukle(path);
}

void AddressBookWindow::resimYukle(const QString& path)
{
    // The length check comes first and changes nothing: a 151-character path keeps both the shown
    // picture and the box. A missing or unreadable file, in contrast, clears both.
    const QString native = QDir::toNativeSeparators(path);
    if (native.size() > kPicturePathLength) {
        // The record keeps 150 characters of path: a longer one would lose the picture.
        warn(QStringLiteral("Surprised"),
             QStringLiteral("Seçtiğiniz resmin dizin ve dosya adı %1 karakterden uzun olduğu için kaydedilemez...")
                     .arg(kPicturePathLength) +
                 kCr + kCr + QStringLiteral("Lütfen resmi daha kısa adlı bir dizine kopyalayıp tekrar seçin. "
                                            "Kayıtlı resim değiştirilmedi."));
        return;
    }
    if (!QFileInfo::exists(path)) {
        clearPicture();
        setBoxText(QStringLiteral("resim"), {});
        warn(QStringLiteral("Decline"), native + QStringLiteral(" adlı resim bulunamadı..."));
        return;
    }
    QImageReader reader(path);
    const QImage img = reader.read();
    if (img.isNull()) {
        clearPicture();
        setBoxText(QStringLiteral("resim"), {});
        warn(QStringLiteral("Surprised"), QStringLiteral("Seçtiğiniz resim geçerli değil... "));
        return;
    }
    // The box gets the native-separator form, the same string that passed the length check.
    setBoxText(QStringLiteral("resim"), native);
    m_picture = img;
    m_pictureLabel->setPixmap(QPixmap::fromImage(img));
    m_pictureLabel->adjustSize();
}

void AddressBookWindow::resimSil()
{
    clearPicture();
    // Both the image and the record's path box are emptied.
    setBoxText(QStringLiteral("resim"), {});
}

void AddressBookWindow::resimGoster()
{
    if (m_picture.isNull()) {
        warn(QStringLiteral("Decline"), QStringLiteral("Gösterilecek resim yok..."));
        return;
    }
    // The viewer gets the loaded image and the path text from the box.
    PictureViewer::open(m_picture, boxText(QStringLiteral("resim")));
}

void AddressBookWindow::adrmenu3(int index)
{
    // Only menu entries 0 and 1 print, and only when a picture is loaded. Entry 0 passes true to
    // printPicture.
    if ((index != 0 && index != 1) || m_picture.isNull())
        return;
    if (!yes(QStringLiteral("Resmi yazdırmak istediğinize emin misiniz ?"), QStringLiteral("Onayla")))
        return;
    std::unique_ptr<QPrinter> printer = makeAddressPrinter();
    // Any outcome other than Printed shows the printer error.
    if (printPicture(*printer, m_picture, index == 0) != PrintOutcome::Printed)
        core::showPrinterError();
}

// ---------------------------------------------------------------- contact actions

void AddressBookWindow::emailGonder(int which)
{
    // An index of 0 takes the first e-mail box; any other value takes email2.
    const QString text = boxText(which == 0 ? QStringLiteral("email") : QStringLiteral("email2"));
    if (text.trimmed().isEmpty()) {
        warn(QStringLiteral("Decline"), QStringLiteral("E-mail kutusu boş... Lütfen önce bir e-mail adresi girin."));
        return;
    }
    // The text can hold several comma-separated addresses. No mailto address at all means it was
    // invalid.
    const std::optional<QString> to = mailtoAddress(splitAddresses({text}));
    if (!to) {
        warn(QStringLiteral("Surprised"),
             QStringLiteral("Girdiğiniz e-mail adresi geçerli değil...") + kCr +
                 QStringLiteral("Birden fazla adresi virgül ile ayırın (örneğin: ali@ornek.com, veli@ornek.com)."));
        return;
    }
    core::shellOpen(*to);
}

void AddressBookWindow::listeEmail()
{
    if (listIsEmpty())
        return;
    QStringList all;
    // Gathers the e-mail addresses of every record in the current list query.
    if (!run([&] { all = listEmails(m_book, m_model->query()); }))
        return;
    if (all.isEmpty()) {
        warn(QStringLiteral("Decline"), QStringLiteral("Seçilen kayıtlarda e-mail gönderilebilecek adres bulunamadı.."));
        return;
    }
    QStringList valid;
    // Addresses that plausibleAddress rejects are dropped. The same "none found" warning follows
    // whether no address was found or none could form a mailto address.
    for (const QString& a : all)
        if (plausibleAddress(a))
            valid << a;
    const std::optional<QString> to = mailtoAddress(valid);
    if (!to) {
        warn(QStringLiteral("Decline"), QStringLiteral("Seçilen kayıtlarda e-mail gönderilebilecek adres bulunamadı.."));
        return;
    }
    core::shellOpen(*to);
}

void AddressBookWindow::webAc(int which)
{
    // An index of 0 takes the first web box; any other value takes web2.
    const QString text = boxText(which == 0 ? QStringLiteral("web") : QStringLiteral("web2"));
    if (text.trimmed().isEmpty()) {
        warn(QStringLiteral("Decline"), QStringLiteral("Web kutusu boş... Lütfen önce bir internet adresi girin."));
        return;
    }
    const std::optional<QString> url = webAddress(text);
    if (!url) {
        warn(QStringLiteral("Surprised"),
             QStringLiteral("Girdiğiniz internet adresi geçerli değil...") + kCr +
                 QStringLiteral("Yalnızca http:// veya https:// ile başlayan web adresleri açılabilir."));
        return;
    }
    core::shellOpen(*url);
}

void AddressBookWindow::icqAc()
{
    const QString number = boxText(QStringLiteral("icq1"));
    if (number.trimmed().isEmpty()) {
        warn(QStringLiteral("Decline"), QStringLiteral("ICQ kutusu boş... Lütfen önce bir ICQ numarası girin."));
        return;
    }
    // The page address joins the prefix read from the application folder with the number. A
    // non-digit number or a bad prefix gives nullopt.
    const std::optional<QString> url = icqAddress(icqPrefix(core::Paths::appDir()), number);
    if (!url) {
        warn(QStringLiteral("Surprised"),
             QStringLiteral("ICQ sayfası açılamadı...") + kCr +
                 QStringLiteral("ICQ numarası yalnızca rakamlardan oluşmalı, icqpath.icq dosyasındaki adres de http:// "
                                "veya https:// ile başlamalıdır."));
        return;
    }
    core::shellOpen(*url);
}

void AddressBookWindow::cevir(const QString& field)
{
    // The trimmed box text goes to the dialer without an emptiness check.
    gui::openDialer(boxText(field).trimmed());
}

void AddressBookWindow::insertTime(QPlainTextEdit* e)
{
    // The time is 24-hour hours and minutes, e.g. 14:05.
    e->insertPlainText(core::Clock::now().time().toString(QStringLiteral("HH:mm")));
}

// ---------------------------------------------------------------- envelopes

void AddressBookWindow::adrmenu1(int index)
{
    // Entry 0 prints a work envelope, 1 a home envelope, and 3 opens the envelope settings; other
    // entries do nothing.
    if (index == 0 || index == 1)
        printSingleEnvelope(index == 0 ? Place::Work : Place::Home);
    else if (index == 3)
        gui::openSettingsPage(QStringLiteral("zarf"));
}

void AddressBookWindow::adrmenu2(int index)
{
    // Entries 0 to 2 are passed on as the envelope choice, and 4 opens the envelope settings.
    if (index >= 0 && index <= 2)
        printListEnvelopes(index);
    else if (index == 4)
        gui::openSettingsPage(QStringLiteral("zarf"));
}

namespace {

// Prints the envelopes; false after a message.
bool sendEnvelopes(const QList<PostalRecord>& records)
{
    // The envelope settings are read again at each print, so a change takes effect without
    // reopening the window.
    const EnvelopeSettings s = EnvelopeSettings::fromSettings();
    std::unique_ptr<QPrinter> printer = makeAddressPrinter();
    switch (printEnvelopes(*printer, s, records)) {
    case PrintOutcome::Printed:
        return true;
    case PrintOutcome::PaperRefused:
        paperRefused();
        return false;
    case PrintOutcome::Failed:
        // Failed falls through to the printer error, as does any outcome not handled here.
        break;
    }
    core::showPrinterError();
    return false;
}

} // namespace

void AddressBookWindow::printSingleEnvelope(Place place)
{
    if (listIsEmpty())
        return;
    AddressValues v;
    // A saved record (m_current non-zero) is loaded from the book. Otherwise the form's unsaved
    // values are normalised and used.
    if (!run([&] { v = m_current ? m_book.load(m_current) : normalised(formValues()); }))
        return;
    if (!enoughForEnvelope(v, place, true)) {
        warn(QStringLiteral("Surprised"),
             QStringLiteral("Seçtiğiniz kayıtta zarf hazırlamak için yeterli bilgi yok...") + kCr + kCr +
                 QStringLiteral("Lütfen isim ve adres bilgilerini kontrol ettikten sonra tekrar deneyin..."));
        return;
    }
    if (!yes(QStringLiteral("Seçtiğiniz kayıt için tek zarf yazdırılacak...Devam etmek istediğinize emin misiniz ?..."),
             QStringLiteral("Yazdırmayı onayla")))
        return;
    sendEnvelopes({postalRecord(v, place)});
}

// which 0 gives work envelopes only, 1 home only, and 2 both, following the two tests in the loop.
void AddressBookWindow::printListEnvelopes(int which)
{
    if (listIsEmpty())
        return;
    qint64 count = 0;
    if (!run([&] { count = m_book.count(m_model->query()); }))
        return;
    // The count is only an estimate for the question: with 40 records and both places it says 80,
    // though records lacking an address are left out later.
    if (which == 2)
        count *= 2;
    if (!yes(QStringLiteral("Seçtiğiniz kategoriye dahil olan tüm kayıtlar için tek zarf yazdırmak istiyorsunuz. Adres "
                            "bilgileri eksik olan kayıtlar için zarf hazırlanmayacaktır...") +
                 kCr + kCr + QStringLiteral("(Toplam %1 adet zarf hazırlanacaktır.)").arg(count) + kCr + kCr +
                 QStringLiteral("Devam etmek istediğinize emin misiniz ?.."),
             QStringLiteral("Onayla")))
        return;
    QList<PostalRecord> records;
    const bool ok = run([&] {
        WaitCursor busy;
        // Rows are fetched in pages of 1000, each after the last row of the previous page. last
        // holds a copy so the after pointer stays valid between pages.
        const ListRow* after = nullptr;
        ListRow last;
        bool more = true;
        while (more) {
            const QList<ListRow> rows = m_book.page(m_model->query(), after, 1000, &more);
            for (const ListRow& r : rows) {
                const AddressValues v = m_book.load(r.rowid);
                if (which != 1 && enoughForEnvelope(v, Place::Work, false))
                    records << postalRecord(v, Place::Work);
                if (which != 0 && enoughForEnvelope(v, Place::Home, false))
                    records << postalRecord(v, Place::Home);
            }
            // An empty page ends the loop even if more is still set.
            if (rows.isEmpty())
                break;
            last = rows.last();
            after = &last;
        }
    });
    if (!ok)
        return;
    if (records.isEmpty()) {
        warn(QStringLiteral("Decline"),
             QStringLiteral("Seçilen kategori içerisinde zarf yazdırılabilecek geçerli kayıt bulunamadı.."));
        return;
    }
    // A false result means sendEnvelopes already showed a message.
    if (!sendEnvelopes(records))
        return;
    // The reported number is the envelopes actually sent, which can be lower than the number asked
    // about.
    core::PelkYardimci(QStringLiteral("Suggest"),
                       QStringLiteral("Toplam %1 adet adres bilgisi zarf yazdırılmak üzere yazıcınıza gönderildi.")
                           .arg(records.size()),
                       QStringLiteral("64"), QStringLiteral("Bilgi"));
}

// ---------------------------------------------------------------- labels

void AddressBookWindow::etkmenu(int index)
{
    // 1 prints work labels and 2 home labels, the values the label menu handler sends after its
    // shift by one.
    if (index == 1 || index == 2)
        printLabels(index == 1 ? Place::Work : Place::Home);
}

void AddressBookWindow::printLabels(Place place)
{
    if (listIsEmpty())
        return;
    std::optional<reports::labels::LabelTemplate> t;
    TemplateProblem problem = TemplateProblem::None;
    const bool read = run([&] {
        const QString path = core::Paths::findDataFile(QString::fromLatin1(schema::kLabelFile));
        // With no template file the problem is Missing. It becomes NotChosen when the LabelCheck
        // setting is not "1".
        if (path.isEmpty()) {
            problem = TemplateProblem::Missing;
            // A template cannot be chosen without the file either.
            if (core::Settings().text(core::keys::LabelCheck).trimmed() != QLatin1String("1"))
                problem = TemplateProblem::NotChosen;
            return;
        }
        // The template database is opened read-only and lives only until the end of this lambda.
        const db::Database labels = db::Database::open(path, db::Access::ReadOnly);
        t = chosenTemplate(labels, &problem);
    });
    if (!read)
        return;
    // Only NotChosen opens the label settings. Missing leaves t empty and ends in the next
    // warning.
    if (problem == TemplateProblem::NotChosen) {
        warn(QStringLiteral("Surprised"),
             QStringLiteral("Adres etiketi hazırlamak için standart bir etiket şablonu seçmediğinizden işleme devam "
                            "edilemiyor... Lütfen açılacak olan dosyadan bir etiket şablonu belirleyin ve Bunu kullan "
                            "seçeneğini işaretleyin..."));
        gui::openSettingsPage(QStringLiteral("etiket"));
        return;
    }
    if (!t) {
        warn(QStringLiteral("Decline"), QStringLiteral("Belirlediğiniz standart adres etiketi şablonu bilgileri bulunamadı..."));
        return;
    }
    QList<PostalRecord> records;
    if (!run([&] {
            WaitCursor busy;
            records = listRecords(m_book, m_model->query(), place);
        }))
        return;
    const int per = t->perPage();
    // Pages are rounded up and at least one: 25 labels at 10 per page give 3 pages, and no labels
    // give 1.
    const int pages = std::max(1, static_cast<int>((records.size() + per - 1) / per));
    if (!yes(labelQuestion(pages, static_cast<int>(records.size())), QStringLiteral("Etiket")))
        return;
    std::unique_ptr<QPrinter> printer = makeAddressPrinter();
    // The labels are printed with the font from applyLabelFont(); any outcome other than Printed
    // shows the printer error.
    if (contacts::printLabels(*printer, *t, records, core::applyLabelFont()) != PrintOutcome::Printed)
        core::showPrinterError();
}

} // namespace ajanda::contacts
