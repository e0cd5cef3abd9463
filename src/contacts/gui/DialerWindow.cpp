/*
 * A modem dialer window: a typed, redialled, speed-dial or listed number goes through dialNumber,
 * which builds a modem command with dialCommand and sends it with m_modem.dial. The window then
 * waits for ModemLink::finished, handled in modemFinished. Port detection takes the other modem
 * path, portBul to detect to the detected signal, and also ends in ready(). The redial list and
 * the speed-dial buttons are read from and written to Settings. The work-phone list and the code
 * tree fill lazily in pageShown. listetazele marks the work list stale whenever the address book
 * changes.
 */
#include "contacts/gui/DialerWindow.h"

#include "contacts/AddressBook.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/gui/Effects.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ajanda::contacts {

namespace {

const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::Dialer);
const QString kReady = QStringLiteral("Telefon arama hazır...");
// The largest number of work-phone rows one fetchWorkPhones call asks for. A shorter page means
// the list is complete.
constexpr int kWorkPage = 100;

// A label that reports clicks (the talk timer).
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The callback runs before the base QLabel handling, and only when one is set.
        if (clicked)
            clicked();
        QLabel::mousePressEvent(e);
    }
};

// A speed-dial button: right click defines it.
class SpeedButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    std::function<void()> rightClicked;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // A right click with a callback set is consumed, so it never reaches the base class or
        // emits clicked. Every other press is handled as usual.
        if (e->button() == Qt::RightButton && rightClicked) {
            rightClicked();
            return;
        }
        QPushButton::mousePressEvent(e);
    }
};

// When this setting is on, opening the speed-dial panel asks for authority, the definition dialog
// hides stored numbers, and speed dials are neither shown nor added to the redial list.
bool protectedSpeedDial() { return core::Settings().isOn(core::keys::AuthorityOpenFile8); }

} // namespace

DialerWindow::DialerWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Telefon arama"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildUi();
    m_modem.setTimeout(30000);
    connect(&m_modem, &ModemLink::finished, this, &DialerWindow::modemFinished);
    // A port above zero means a modem was found and the settings were written, so settingsChanged
    // is broadcast. Otherwise the settings "telefon" page opens. Both ways end in ready().
    connect(&m_modem, &ModemLink::detected, this, [this](int port) {
        gui::runAction([&] {
            setWaiting(false);
            if (port > 0) {
                core::PelkYardimci({}, QStringLiteral("Modeminizin %1 numaralı porta bağlı olduğu tesbit edildi ve gerekli ayarlar yapıldı...").arg(port),
                                   QStringLiteral("64"), QStringLiteral("Zeltrano"));
                core::events().settingsChanged();
            } else {
                core::PelkYardimci(QStringLiteral("Confused"),
                                   QStringLiteral("Bilgisayarınıza bağlı bir modem bulunamadı... Eğer bilgisayarınıza bağlı bir modem varsa, açılacak olan Ayarlar dosyası Telefon bölümünü kullanarak gerekli ayarları yapabilirsiniz."),
                                   QStringLiteral("48"), QStringLiteral("Zeltrano"));
                gui::openSettingsPage(QStringLiteral("telefon"));
            }
            ready();
        });
    });
    m_tick = new QTimer(this);
    m_tick->setInterval(1000);
    // Each timeout advances m_talk and shows its display text. Stopping the timer freezes the
    // shown time.
    connect(m_tick, &QTimer::timeout, this, [this] {
        m_talk.tick();
        m_timerLabel->setText(m_talk.display());
    });
    // The redial list and the speed-dial captions come from Settings before the window registers.
    // After that, address-book changes reach listetazele.
    loadRedial();
    ototelreg();
    m_registration.open(kRegistryName, this);
    connect(&core::events(), &core::AgendaEvents::addressesChanged, this, &DialerWindow::listetazele);
}

DialerWindow::~DialerWindow() = default;

void DialerWindow::buildUi()
{
    m_number = new QComboBox(this);
    m_number->setEditable(true);
    // Entered numbers never join the drop-down by themselves. Its items come only from
    // redialNumbers through loadRedial.
    m_number->setInsertPolicy(QComboBox::NoInsert);
    gui::setUpField(m_number, {.name = "numara", .accessibleName = QStringLiteral("Telefon numarası"),
                               .toolTip = QStringLiteral("Telefon numarası (Aranan son 50 numara)"), .maxLength = 60});
    QFont bold = m_number->font();
    bold.setBold(true);
    m_number->setFont(bold);
    QPalette pal = m_number->palette();
    pal.setColor(QPalette::Text, Qt::red);
    m_number->setPalette(pal);
    // Enter dials only when the number is not blank.
    connect(m_number->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!m_number->currentText().trimmed().isEmpty())
            teldevam();
    });
    // Picking a redial entry moves the cursor to the end without selecting, so keypad digits
    // append.
    connect(m_number, &QComboBox::activated, this, [this](int) { m_number->lineEdit()->end(false); });

    m_status = new QLabel(kReady, this);
    m_status->setObjectName(QStringLiteral("durum"));

    m_dial = gui::commandButton(QStringLiteral("Çe&vir"), "cevir", this, QStringLiteral("Girilen telefon numarasını çevir"));
    connect(m_dial, &QPushButton::clicked, this, &DialerWindow::teldevam);
    m_hangUp = gui::commandButton(QStringLiteral("&Ahizeyi kaldır/Kes"), "kes", this,
                                  QStringLiteral("Konuşmaya ahizeden devam etmek için veya bağlantıyı kesmek için burayı tıklayın"));
    m_hangUp->setEnabled(false);
    connect(m_hangUp, &QPushButton::clicked, this, &DialerWindow::kes);
    auto* closeButton = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    m_last = gui::commandButton(QStringLiteral("So&n no"), "sonno", this, QStringLiteral("Son aranan numara"));
    // With no remembered last number it only beeps. Otherwise it shows the number and dials it,
    // which remembers it again.
    connect(m_last, &QPushButton::clicked, this, [this] {
        const QString n = lastDialed();
        if (n.isEmpty()) {
            QApplication::beep();
            return;
        }
        numarayaz(n);
        teldevam();
    });
    auto* clear = gui::commandButton(QStringLiteral("&Temizle"), "temizle", this, QStringLiteral("Aranan numaraları kaldır"));
    connect(clear, &QPushButton::clicked, this, &DialerWindow::temizle);
    m_panelButton = gui::commandButton(QStringLiteral("&>>"), "otomatik", this, QStringLiteral("Özel tanımlı numaralar"));
    connect(m_panelButton, &QPushButton::clicked, this, &DialerWindow::panelAcKapa);
    auto* detect = gui::commandButton(QStringLiteral("P&ort bul"), "portbul", this,
                                      QStringLiteral("(Telefon arama çalışmıyorsa) modeminizin bağlı olduğu portun otomatik tesbiti için burayı tıklayın"));
    connect(detect, &QPushButton::clicked, this, &DialerWindow::portBul);
    auto* timer = new ClickLabel(QStringLiteral("00"), this);
    m_timerLabel = timer;
    timer->setObjectName(QStringLiteral("sure"));
    timer->setToolTip(QStringLiteral("Konuşulan süre (Tıklayıp durdurun veya  başlatın)"));
    timer->setAccessibleName(QStringLiteral("Konuşulan süre"));
    // Clicking the time toggles the timer. Stopping keeps the shown value, and starting resets to
    // zero first.
    timer->clicked = [this] {
        if (m_tick->isActive()) {
            m_tick->stop();
        } else {
            m_talk.reset();
            m_timerLabel->setText(m_talk.display());
            m_tick->start();
        }
    };

    // Pages.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("sayfalar"));
    auto* keypad = new QWidget;
    auto* grid = new QGridLayout(keypad);
    for (int d = 0; d <= 9; ++d) {
        auto* b = gui::commandButton(QStringLiteral("&%1").arg(d), QStringLiteral("tus%1").arg(d), keypad);
        connect(b, &QPushButton::clicked, this, [this, d] {
            m_number->setEditText(m_number->currentText() + QString::number(d));
            m_number->lineEdit()->end(false);
        });
        // Digits 1–9 take positions 0–8, giving rows 1-2-3, 4-5-6, 7-8-9. Digit 0 takes position
        // 10, which is row 3, column 1, between "Sil/Yeni" at (3,0) and "?" at (3,2).
        const int pos = d == 0 ? 10 : d - 1;
        grid->addWidget(b, pos / 3, pos % 3);
    }
    auto* erase = gui::commandButton(QStringLiteral("&Sil/Yeni"), "silyeni", keypad, QStringLiteral("Ekrandaki numarayı siler"));
    connect(erase, &QPushButton::clicked, this, [this] { m_number->setEditText({}); });
    grid->addWidget(erase, 3, 0);
    auto* codes = gui::commandButton(QStringLiteral("&?"), "kodlar", keypad, QStringLiteral("Telefon alan ve ülke kodları"));
    connect(codes, &QPushButton::clicked, this, [] {
        gui::openWindowGuarded(nullptr, QString::fromLatin1(core::WindowRegistry::AreaCodes), 0);
    });
    grid->addWidget(codes, 3, 2);
    m_pages->addTab(keypad, QStringLiteral("Tuşlar"));
    m_pages->setTabToolTip(0, QStringLiteral("Telefon tuş takımı"));

    auto* caller = new QWidget;
    auto* form = new QFormLayout(caller);
    auto field = [&](QLineEdit*& e, const QString& caption, const char* name, int len) {
        e = new QLineEdit(caller);
        form->addRow(gui::labelledField(caption, e, {.name = name, .accessibleName = caption.chopped(2), .maxLength = len}), e);
        // Enter in any caller field except "adres" and "soyadi" saves the caller.
        connect(e, &QLineEdit::returnPressed, this, [this, name] {
            if (qstrcmp(name, "adres") != 0 && qstrcmp(name, "soyadi") != 0)
                arayanKaydet();
        });
    };
    field(m_adi, QStringLiteral("&Adı :"), "adi", 15);
    field(m_soyadi, QStringLiteral("S&oyadı :"), "soyadi", 20);
    field(m_firma, QStringLiteral("&Firma :"), "firma", 40);
    field(m_tel, QStringLiteral("T&el :"), "tel", 20);
    field(m_adres, QStringLiteral("A&dres :"), "adres", 255);
    field(m_sehir, QStringLiteral("Şe&hir :"), "sehir", 25);
    m_is = new QRadioButton(QStringLiteral("İ&ş"), caller);
    m_is->setObjectName(QStringLiteral("is"));
    m_is->setChecked(true);
    auto* ev = new QRadioButton(QStringLiteral("E&v"), caller);
    ev->setObjectName(QStringLiteral("ev"));
    auto* kind = new QHBoxLayout;
    kind->addWidget(m_is);
    kind->addWidget(ev);
    auto* save = gui::commandButton(QStringLiteral("&Kaydet"), "arayankaydet", caller,
                                    QStringLiteral("Girdiğiniz bilgileri Adres telefon dosyasına kaydeder"));
    connect(save, &QPushButton::clicked, this, &DialerWindow::arayanKaydet);
    kind->addWidget(save);
    form->addRow(kind);
    m_pages->addTab(caller, QStringLiteral("Kaydet"));
    m_pages->setTabToolTip(1, QStringLiteral("Arayanı veya arananı Adres Telefon dosyasına kaydet"));

    m_work = new QListWidget;
    gui::setUpField(m_work, {.name = "istel", .accessibleName = QStringLiteral("Telefon kayıtları (İş 1)")});
    connect(m_work, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { numarayaz(it->data(Qt::UserRole).toString()); });
    // Scrolling to within 5 steps of the bottom fetches the next page. fetchWorkPhones itself
    // stops once the list is complete.
    connect(m_work->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v >= m_work->verticalScrollBar()->maximum() - 5)
            fetchWorkPhones();
    });
    m_pages->addTab(m_work, QStringLiteral("İş 1"));
    m_pages->setTabToolTip(2, QStringLiteral("Telefon kayıtları (İş 1)"));

    auto* notes = new QWidget;
    auto* nv = new QVBoxLayout(notes);
    m_note = new QPlainTextEdit(notes);
    gui::setUpField(m_note, {.name = "not", .accessibleName = QStringLiteral("Telefon notu")});
    m_noteName = new QLabel(notes);
    m_noteName->setObjectName(QStringLiteral("notadi"));
    nv->addWidget(m_noteName);
    nv->addWidget(m_note, 1);
    auto* nb = new QHBoxLayout;
    auto* ns = gui::commandButton(QStringLiteral("Notu &kaydet"), "notkaydet", notes,
                                  QStringLiteral("Notu Text formatında (.txt) Ajanda\\Telnot klasörü altında kaydeder"));
    connect(ns, &QPushButton::clicked, this, &DialerWindow::notKaydet);
    auto* nn = gui::commandButton(QStringLiteral("&Yeni not"), "yeninot", notes, QStringLiteral("Yeni not"));
    connect(nn, &QPushButton::clicked, this, &DialerWindow::yeniNot);
    auto* nf = gui::commandButton(QStringLiteral("K&lasör"), "klasor", notes, QStringLiteral("Telefon notları klasörünü aç"));
    connect(nf, &QPushButton::clicked, this, &DialerWindow::klasorAc);
    nb->addWidget(ns);
    nb->addWidget(nn);
    nb->addWidget(nf);
    nv->addLayout(nb);
    m_pages->addTab(notes, QStringLiteral("Not"));
    m_pages->setTabToolTip(3, QStringLiteral("Görüşme sırasında not alın ve kaydedin"));

    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    gui::setUpField(m_tree, {.name = "kodagaci", .accessibleName = QStringLiteral("Önemli telefon numaraları")});
    // Items with a non-empty key in UserRole + 1 are group nodes, set by buildTree, and clicking
    // one clears the number. Other items put their UserRole number in the box.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        if (!it->data(0, Qt::UserRole + 1).toString().isEmpty())
            m_number->setEditText({});
        else
            numarayaz(it->data(0, Qt::UserRole).toString());
    });
    m_pages->addTab(m_tree, QStringLiteral("Önemli"));
    m_pages->setTabToolTip(4, QStringLiteral("Önemli telefon numaraları"));
    connect(m_pages, &QTabWidget::currentChanged, this, &DialerWindow::pageShown);

    // The speed-dial panel.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("otomatikarama"));
    auto* pv = new QVBoxLayout(m_panel);
    auto* hint = new QLabel(QStringLiteral("Boş butonu tıklayıp yeni no girin. Mouse sağ tuş ile numarayı değiştirin."), m_panel);
    hint->setWordWrap(true);
    pv->addWidget(new QLabel(QStringLiteral("Otomatik arama"), m_panel));
    pv->addWidget(hint);
    // Button i stands for speed dial i: a left click dials it and a right click opens its
    // definition dialog.
    for (int i = 0; i < SpeedDialCount; ++i) {
        auto* b = new SpeedButton(m_panel);
        b->setObjectName(QStringLiteral("oto%1").arg(i));
        b->setToolTip(QStringLiteral("Burayı ara"));
        connect(b, &QPushButton::clicked, this, [this, i] { speedDial(i); });
        b->rightClicked = [this, i] { tanimla(i); };
        m_speed << b;
        pv->addWidget(b);
    }
    pv->addStretch(1);
    m_panel->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(m_number);
    left->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_dial);
    buttons->addWidget(m_hangUp);
    buttons->addWidget(clear);
    buttons->addWidget(m_panelButton);
    left->addLayout(buttons);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(detect);
    row2->addWidget(m_last);
    row2->addWidget(m_timerLabel);
    row2->addStretch(1);
    row2->addWidget(closeButton);
    left->addLayout(row2);
    left->addWidget(m_pages, 1);
    auto* root = new QHBoxLayout(this);
    root->addLayout(left, 1);
    root->addWidget(m_panel);
    resize(520, 460);
}

// clear() also empties the edit text, so the text is saved first and put back after the redial
// items load.
void DialerWindow::loadRedial()
{
    const QString text = m_number->currentText();
    m_number->clear();
    m_number->addItems(redialNumbers(core::Settings()));
    m_number->setEditText(text);
}

void DialerWindow::numarayaz(const QString& number)
{
    m_number->setEditText(number.trimmed());
    m_number->lineEdit()->end(false);
}

void DialerWindow::teldevam()
{
    gui::runAction([&] { dialNumber(m_number->currentText(), true); });
}

// Every dial path arrives here. The call is ignored while the modem is waiting, and a blank number
// only beeps. When dialCommand returns an empty command, `why` holds the reason shown to the user.
// With `remember` set, the number becomes the last dialed number and joins the redial list. An
// open connection is hung up before the new dial. On success the window waits for modemFinished.
void DialerWindow::dialNumber(const QString& typed, bool remember)
{
    if (m_modem.waiting())
        return;
    const QString number = typed.trimmed();
    if (number.isEmpty()) {
        QApplication::beep();
        return;
    }
    core::Settings s;
    QString why;
    const QByteArray cmd = dialCommand(number, s.text(core::keys::CommOut), &why);
    if (cmd.isEmpty()) {
        QApplication::beep();
        core::PelkYardimci(QStringLiteral("Surprised"), why, QStringLiteral("48"), QStringLiteral("Zeltrano otomatik arama"));
        return;
    }
    if (remember) {
        setLastDialed(number);
        m_last->setToolTip(number);
        rememberNumber(s, number);
        loadRedial();
        // loadRedial restores the text as it was typed, so the trimmed number is set again.
        m_number->setEditText(number);
    }
    if (m_modem.connected())
        m_modem.hangUp();
    const int port = s.integer(core::keys::CommPort);
    // If the port cannot be used, the message names the port number and the window stays ready for
    // another attempt.
    if (!m_modem.dial(port, cmd)) {
        core::PelkYardimci(QStringLiteral("Surprised"),
                           QString::number(port) + QStringLiteral(" numaralı iletişim portu kullanılamıyor. Bu telefon hattı şu an kullanılıyor veya modem ayarları doğru tanıtılmamış olabilir. Eğer hattın kullanılmadığına eminseniz lütfen Araçlar-ayarlar-Modem bölümünden comm portu ve modem ayarlarını geçerli değerle değiştirin. Hattınızın hangi porta bağlı olduğunu ve modem ayarlarınızı Denetim masası-Modem-Modem özelliklerinden öğrenebilirsiniz."),
                           QStringLiteral("16"), QStringLiteral("Zeltrano otomatik arama"));
        return;
    }
    setWaiting(true);
    m_status->setText(QStringLiteral("Modem bekleniyor..."));
}

// Only the dial button and the number box change. The hang-up button keeps its state.
void DialerWindow::setWaiting(bool waiting)
{
    m_dial->setEnabled(!waiting);
    m_number->setEnabled(!waiting);
}

// The idle state: dialling allowed, hang-up disabled, and the ready text shown.
void DialerWindow::ready()
{
    m_dial->setEnabled(true);
    m_number->setEnabled(true);
    m_hangUp->setEnabled(false);
    m_status->setText(kReady);
}

// On Ok the call is in progress: hang-up is enabled and focused, dialling is locked, and the talk
// timer restarts from zero. Any other result returns to ready and shows the text from
// ModemLink::resultMessage.
void DialerWindow::modemFinished(ModemLink::Result r)
{
    gui::runAction([&] {
        if (r == ModemLink::Result::Ok) {
            m_status->setText(QStringLiteral("Telefon aranıyor... Lütfen ahizeyi kaldırın..."));
            m_hangUp->setEnabled(true);
            m_hangUp->setFocus();
            m_dial->setEnabled(false);
            m_number->setEnabled(false);
            m_talk.reset();
            m_timerLabel->setText(m_talk.display());
            m_tick->start();
            return;
        }
        ready();
        m_number->setFocus();
        core::PelkYardimci(QStringLiteral("Surprised"), ModemLink::resultMessage(r), QStringLiteral("48"),
                           QStringLiteral("Zeltrano otomatik arama"));
    });
}

// Hangs up and returns to the idle state, putting focus back on the number.
void DialerWindow::kes()
{
    m_modem.hangUp();
    ready();
    m_number->setFocus();
}

// Does nothing when there are no redial numbers. It asks for authority only when
// AuthorityCorrectErase2 is on, and it goes ahead only on a Yes answer. The combo box is cleared
// along with the stored list.
void DialerWindow::temizle()
{
    gui::runAction([&] {
        core::Settings s;
        if (redialNumbers(s).isEmpty())
            return;
        if (s.isOn(core::keys::AuthorityCorrectErase2) && !core::requireAuthority())
            return;
        if (core::askToDestroy(QStringLiteral("Aranan numaraları listeden kaldırmak istediğinize emin misiniz ?..."),
                               QStringLiteral("Onayla"))
            != core::Answer::Yes)
            return;
        clearRedial(s);
        m_number->clear();
        QApplication::beep();
    });
}

void DialerWindow::portBul()
{
    // A detection is not started while the modem waits on another operation. Any earlier operation
    // is cancelled before the dial button and number box are locked.
    if (m_modem.waiting())
        return;
    m_modem.cancel();
    setWaiting(true);
    m_status->setText(QStringLiteral("Modem aranıyor..."));
    m_modem.detect(1, 24);
}

void DialerWindow::ototelreg()
{
    // QList::value gives a default SpeedDial past the stored entries, so buttons without a stored
    // entry get its default owner text.
    const QList<SpeedDial> d = speedDials(core::Settings());
    for (int i = 0; i < m_speed.size(); ++i)
        m_speed.at(i)->setText(d.value(i).owner);
}

void DialerWindow::panelAcKapa()
{
    // Hiding the panel also shrinks the window with adjustSize. Showing it needs authority when
    // speed dials are protected.
    if (m_panel->isVisible()) {
        m_panel->hide();
        m_panelButton->setText(QStringLiteral("&>>"));
        adjustSize();
        return;
    }
    if (protectedSpeedDial() && !core::requireAuthority())
        return;
    m_panel->show();
    m_panelButton->setText(QStringLiteral("&<<"));
}

void DialerWindow::speedDial(int i)
{
    gui::runAction([&] {
        const SpeedDial d = speedDials(core::Settings()).value(i);
        // A button with no stored entry, or with no number, opens the definition dialog instead of
        // dialling.
        if (d.empty() || d.number.isEmpty()) {
            tanimla(i);
            return;
        }
        if (protectedSpeedDial()) {
            dialNumber(d.number, false); // neither shown nor remembered
        } else {
            // Unprotected speed dials appear in the number box and join the redial list like typed
            // numbers.
            numarayaz(d.number);
            dialNumber(d.number, true);
        }
    });
}

void DialerWindow::tanimla(int i)
{
    gui::runAction([&] {
        const SpeedDial d = speedDials(core::Settings()).value(i);
        QDialog dlg(this);
        dlg.setWindowTitle(QStringLiteral("Otomatik numara tanımlama"));
        auto* v = new QVBoxLayout(&dlg);
        auto* text = new QLabel(QStringLiteral("Üstteki kutucuğa telefon sahibini tanımlayan bir kelime, aşağıya otomatik çevrilecek numarayı girin. Otomatik telefon çevirme butonunu boş bırakmak için her iki kutucuğu boş bırakın."), &dlg);
        text->setWordWrap(true);
        v->addWidget(text);
        auto* f = new QFormLayout;
        auto* owner = new QLineEdit(&dlg);
        auto* number = new QLineEdit(&dlg);
        f->addRow(gui::labelledField(QStringLiteral("Telefon &kime ait :"), owner,
                                     {.name = "sahip", .accessibleName = QStringLiteral("Telefon kime ait"),
                                      .toolTip = QStringLiteral("Buraya gireceğiniz değer buton üzerinde yer alacaktır")}),
                  owner);
        f->addRow(gui::labelledField(QStringLiteral("Telefon &numarası :"), number,
                                     {.name = "numara", .accessibleName = QStringLiteral("Telefon numarası")}),
                  number);
        v->addLayout(f);
        // With protection on, only the owner is filled in, so the stored number is never shown and
        // must be typed again.
        if (!protectedSpeedDial()) {
            owner->setText(d.owner);
            number->setText(d.number);
        } else {
            owner->setText(d.owner);
        }
        auto* box = new QDialogButtonBox(&dlg);
        auto* ok = box->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole);
        box->addButton(QStringLiteral("İ&ptal"), QDialogButtonBox::RejectRole);
        ok->setDefault(true);
        v->addWidget(box);
        connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        connect(box, &QDialogButtonBox::accepted, &dlg, [&] {
            // storeSpeedDial checks and writes the entry. A problem keeps the dialog open, shows
            // the reason and focuses the field at fault. Only None accepts the dialog.
            switch (storeSpeedDial(*std::make_unique<core::Settings>(), i, owner->text(), number->text())) {
            case SpeedDialProblem::None: dlg.accept(); break;
            case SpeedDialProblem::NoOwner:
                core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen telefon sahibini tanımlayın..."), QStringLiteral("48"), QStringLiteral("Hata"));
                owner->setFocus();
                break;
            case SpeedDialProblem::NoNumber:
                core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen telefon numarasını girin..."), QStringLiteral("48"), QStringLiteral("Hata"));
                number->setFocus();
                break;
            case SpeedDialProblem::BadNumber:
                QApplication::beep();
                core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Telefon numarasında çevrilemeyen karakterler var. Numarada yalnızca rakamlar, boşluk ve - ( ) . / * # , W P karakterleri bulunabilir..."), QStringLiteral("48"), QStringLiteral("Hata"));
                number->setFocus();
                break;
            }
        });
        // Button captions are reread only when an entry was stored.
        if (dlg.exec() == QDialog::Accepted)
            ototelreg();
    });
}

void DialerWindow::arayanKaydet()
{
    gui::runAction([&] {
        AddressBook book(core::app().jetDatabase);
        // The last value records whether "İş" is chosen rather than "Ev".
        const Caller c{m_adi->text(), m_soyadi->text(), m_firma->text(), m_tel->text(), m_adres->text(), m_sehir->text(), m_is->isChecked()};
        // saveCaller reports NoNames when the name, surname and company are all blank, and Exists
        // for a record already in the book. Either way nothing is announced.
        switch (saveCaller(book, c)) {
        case CallerProblem::NoNames:
            core::PelkYardimci(QStringLiteral("Surprised"),
                               QStringLiteral("Adı, soyadı ve firma adı kutucuklarını boş bıraktınız...\nKaydın geçerli olabilmesi için bu kutucukların en az birini bilgi ile doldurmanız gerekir."),
                               QStringLiteral("48"), QStringLiteral("Bilgi giris hatası"));
            m_adi->setFocus();
            return;
        case CallerProblem::Exists:
            core::PelkYardimci(QStringLiteral("Suggest"), QStringLiteral("Bu kayıt adres telefon dosyasında zaten var...\n\nKAYIT GERÇEKLEŞMEDİ.."),
                               QStringLiteral("48"), QStringLiteral("Hata"));
            return;
        case CallerProblem::None: break;
        }
        // An open address book starts a new form and offers the new names.
        core::events().notifyAfterCommit(core::app().jetDatabase, &core::AgendaEvents::callerSaved);
        core::PelkYardimci(QStringLiteral("Congratulate_2"), QStringLiteral("Girdiğiniz bilgiler Adres Telefon dosyasına kaydedildi..."),
                           QStringLiteral("64"), QStringLiteral("Zeltrano"));
    });
}

void DialerWindow::notKaydet()
{
    gui::runAction([&] {
        const QString text = m_note->toPlainText();
        // A note of only whitespace is not saved.
        if (text.trimmed().isEmpty()) {
            core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Kaydedilebilir bir Telefon notu girmediniz..."), QStringLiteral("48"),
                               QStringLiteral("Zeltrano"));
            return;
        }
        QString why;
        // On failure saveNote fills `why`, and the note and its file name stay as they were.
        if (!saveNote(noteFolder(), m_noteFile, text, core::Clock::now(), &why)) {
            core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Telefon notu kaydedilemedi: ") + why, QStringLiteral("16"),
                               QStringLiteral("Zeltrano"));
            return;
        }
        // The label shows m_noteFile as it stands after saveNote.
        m_noteName->setText(m_noteFile);
        core::PelkYardimci(QStringLiteral("Suggest"),
                           QStringLiteral("Telefon notunuz Ajanda\\Telnot klasörü altında ") + m_noteFile
                               + QStringLiteral(" adı ile kaydedilmiştir. Bu dosyayı dilediğiniz zaman Notlar programını kullanarak açabilirsiniz."),
                           QStringLiteral("64"), QStringLiteral("Zeltrano"));
    });
}

void DialerWindow::yeniNot()
{
    // Emptying m_noteFile means the next save passes an empty name to saveNote.
    m_note->clear();
    m_noteFile.clear();
    m_noteName->clear();
}

void DialerWindow::klasorAc()
{
    gui::runAction([&] {
        // The folder is ensured first, so the shell is never asked to open a folder that is
        // missing.
        ensureNoteFolder();
        core::shellOpen(noteFolder());
    });
}

void DialerWindow::listetazele()
{
    // The reload happens at once only when the work page is showing. Otherwise it waits for the
    // next pageShown on that page.
    m_workStale = true;
    if (m_pages->currentWidget() == m_work)
        pageShown(m_pages->currentIndex());
}

void DialerWindow::pageShown(int index)
{
    gui::runAction([&] {
        // A stale work list restarts its paging: items, last key and done flag are reset before
        // the first page is fetched.
        if (m_pages->widget(index) == m_work && m_workStale) {
            m_workStale = false;
            m_work->clear();
            m_lastWorkKey.clear();
            m_workDone = false;
            fetchWorkPhones();
        } else if (m_pages->widget(index) == m_tree && !m_treeBuilt) {
            // The flag is set before building and never cleared, so the tree is built once per
            // window and address changes do not rebuild it.
            m_treeBuilt = true;
            buildTree();
        }
    });
}

void DialerWindow::fetchWorkPhones()
{
    // Nothing is fetched once a short page has been seen or while the database is closed.
    if (m_workDone || !core::app().jetDatabase.isOpen())
        return;
    // Rows are paged by key: each call asks for up to kWorkPage rows after m_lastWorkKey. For 237
    // rows that is 100, then 100, then 37, and the 37 marks the list done. For exactly 200 rows a
    // third call returns 0 rows before the list is done.
    const QList<WorkPhone> rows = workPhonePage(core::app().jetDatabase, m_lastWorkKey, kWorkPage);
    for (const WorkPhone& r : rows) {
        auto* it = new QListWidgetItem(r.key + QStringLiteral("  ") + r.tel, m_work);
        // The display text joins key and number, but a click uses only the number stored here.
        it->setData(Qt::UserRole, r.tel);
    }
    if (!rows.isEmpty())
        m_lastWorkKey = rows.last().key;
    m_workDone = rows.size() < kWorkPage;
}

void DialerWindow::buildTree()
{
    // The lambda is held in a std::function so it can call itself for each child.
    std::function<QTreeWidgetItem*(const PhoneNode&)> make = [&](const PhoneNode& n) {
        auto* it = new QTreeWidgetItem(QStringList{n.text});
        it->setData(0, Qt::UserRole, n.number);
        it->setData(0, Qt::UserRole + 1, n.key);
        for (const PhoneNode& c : n.children)
            it->addChild(make(c));
        return it;
    };
    // The top level holds the area-code root, then the country-code root, then one node per group
    // read from "imptel.tlf".
    m_tree->addTopLevelItem(make(areaCodeRoot(readCodeFile(core::Paths::findDataFile(QStringLiteral("tr.tlf"))))));
    m_tree->addTopLevelItem(make(countryCodeRoot(readCodeFile(core::Paths::findDataFile(QStringLiteral("int.tlf"))))));
    for (const PhoneNode& g : readImportantNumbers(core::Paths::findDataFile(QStringLiteral("imptel.tlf"))))
        m_tree->addTopLevelItem(make(g));
}

void DialerWindow::closeEvent(QCloseEvent* e)
{
    // When the effect refuses, nothing is torn down. After that the timer stops, the pending modem
    // operation is cancelled, the registration is released, and the AgendaEvents connections are
    // dropped so listetazele cannot run on a closing window.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_tick->stop();
    m_modem.cancel();
    m_registration.release();
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

} // namespace ajanda::contacts
