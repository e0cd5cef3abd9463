/*
 * Drives the desk calculator window: buildUi lays out the display, keys, rate buttons and a hidden
 * paper tape, and binds every button through act, which runs one Calculator operation and then
 * copies the Calculator's state onto the widgets with showState. An event filter on the window and
 * all its children turns keypad digits, operators, Enter, Esc and Backspace into the same
 * Calculator calls wherever the focus is. A 15 ms timer widens or narrows the window step by step
 * to show or hide the tape, and the tape can be printed page by page. The VAT rate and the
 * grouping choice are read from Settings on opening and written back as they change or on closing.
 */
#include "tools/gui/CalculatorWindow.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/gui/Effects.h"
#include "core/gui/Sounds.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ajanda::tools {

namespace {

using Op = Calculator::Op;
using Rate = Calculator::Rate;

// Used both as the object name of the window and as the name it is registered under while open.
const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::Calculator);

// The default printer preparation: with the ChoosePrinter setting off, printing goes ahead with
// the default printer and no dialog; otherwise the user must accept the print dialog, which is
// parented to the active window.
bool defaultPrinterSetup(QPrinter& printer)
{
    if (!core::Settings().isOn(core::keys::ChoosePrinter))
        return true;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

// Holds the current printer preparation in a function-local static, so every calculator window
// uses the same hook and setPrinterSetup can replace it before any window exists.
CalculatorWindow::PrinterSetup& printerSetup()
{
    static CalculatorWindow::PrinterSetup s = defaultPrinterSetup;
    return s;
}

// The VAT rate as stored, when it is a number; else the standard rate.
QString savedVatRate()
{
    // Trimmed before parsing, so a stored " 18 " counts as valid and is returned without its
    // spaces; any text parseAmount rejects falls back to the setting's default value.
    const QString saved = core::Settings().text(core::keys::CalcVat).trimmed();
    bool ok = false;
    core::parseAmount(saved, &ok);
    return ok ? saved : QString::fromLatin1(core::keys::CalcVat.defaultValue);
}

// A key of the keypad: it has its key on the keyboard, so its caption is
// the key itself.
QToolButton* padKey(const QString& caption, const char* name, QWidget* parent, const QString& toolTip = {})
{
    // Caption and accessible name are the same text, since the keyboard key is what the button
    // stands for.
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    // StrongFocus lets the key be reached by Tab as well as by clicking, which the tab order built
    // at the end of buildUi relies on.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setMinimumSize(34, 26);
    return b;
}

} // namespace

// Swaps the shared hook and returns the one it replaces, so a caller can put it back afterwards;
// an empty function restores defaultPrinterSetup instead of leaving no hook.
CalculatorWindow::PrinterSetup CalculatorWindow::setPrinterSetup(PrinterSetup setup)
{
    PrinterSetup old = std::move(printerSetup());
    printerSetup() = setup ? std::move(setup) : PrinterSetup(defaultPrinterSetup);
    return old;
}

CalculatorWindow::CalculatorWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Hesap Makinesi"));
    // The window deletes itself when closed, which is why closeEvent releases the registration and
    // disconnects from the agenda events itself.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    buildUi();

    // Created after buildUi, so nothing in buildUi may call resizing(), which reads this timer.
    m_widthTimer = new QTimer(this);
    m_widthTimer->setInterval(15);
    connect(m_widthTimer, &QTimer::timeout, this, &CalculatorWindow::stepWidth);

    // Rates are loaded before the first reset and display, so the rate keys can use them from the
    // first press.
    kurdegistir();
    yenile();
    const core::Settings settings;
    // The guard makes vatEdited skip the textChanged signal that setText fires, so restoring the
    // saved rate neither beeps nor re-checks it.
    m_restoringVat = true;
    m_vat->setText(savedVatRate());
    m_restoringVat = false;
    m_grouping->setChecked(settings.isOn(core::keys::CalcSeparator));
    // setChecked does not emit clicked, so groupingClicked is not called here and the Calculator
    // must be told about the grouping directly.
    m_calc.setGrouping(m_grouping->isChecked());
    m_registration.open(kRegistryName, this);
    // Each later change of the stored rates reloads them into this calculator until closeEvent
    // disconnects it.
    connect(&core::events(), &core::AgendaEvents::ratesChanged, this, &CalculatorWindow::kurdegistir);
}

CalculatorWindow::~CalculatorWindow() = default;

// ---------------------------------------------------------------- layout

void CalculatorWindow::buildUi()
{
    m_keysPanel = new QWidget(this);
    m_keysPanel->setObjectName(QStringLiteral("tuslar"));

    m_display = new QLineEdit(m_keysPanel);
    gui::setUpField(m_display, {.name = "ekran", .accessibleName = QStringLiteral("Sonuç")});
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = m_display->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_display->setFont(big);

    m_operator = new QLabel(m_keysPanel);
    m_operator->setObjectName(QStringLiteral("islem"));
    m_operator->setAccessibleName(QStringLiteral("İşlem"));
    m_operator->setMinimumWidth(14);
    m_operator->setAlignment(Qt::AlignCenter);
    m_memoryLabel = new QLabel(m_keysPanel);
    m_memoryLabel->setObjectName(QStringLiteral("hafiza"));
    m_memoryLabel->setAccessibleName(QStringLiteral("Hafıza"));
    m_memoryLabel->setMinimumWidth(14);
    m_memoryLabel->setAlignment(Qt::AlignCenter);
    m_memoryLabel->setToolTip(QStringLiteral("Hafızada sayı yok"));
    // The filter refreshes the memory tooltip from the Calculator each time the mouse enters the
    // label or a tooltip is asked for, instead of keeping it updated after every key.
    m_memoryLabel->installEventFilter(this);

    m_vat = new QLineEdit(m_keysPanel);
    auto* vatLabel = gui::labelledField(QStringLiteral("Kdv %"), m_vat,
                                        {.name = "kdv",
                                         .accessibleName = QStringLiteral("Kdv oranı"),
                                         .toolTip = QStringLiteral("Kdv oranı"),
                                         .maxLength = 4});
    // maxLength 4 together with the fixed 40-pixel width keeps the box sized for short rates only.
    m_vat->setFixedWidth(40);
    connect(m_vat, &QLineEdit::textChanged, this, &CalculatorWindow::vatEdited);

    m_grouping = new QCheckBox(QStringLiteral("&Binlik"), m_keysPanel);
    m_grouping->setObjectName(QStringLiteral("binlik"));
    m_grouping->setAccessibleName(QStringLiteral("Binlik ayırıcı"));
    m_grouping->setToolTip(QStringLiteral("Binlik ayırıcıyı aç-kapat (1000000=1,000,000)"));
    connect(m_grouping, &QCheckBox::clicked, this, &CalculatorWindow::groupingClicked);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(m_operator);
    top->addWidget(m_memoryLabel);
    top->addStretch(1);
    top->addWidget(vatLabel);
    top->addWidget(m_vat);
    top->addWidget(m_grouping);

    // The keys, in rows as they are seen; each connected to its key of the
    // calculator.
    auto* keys = new QGridLayout;
    keys->setSpacing(3);
    auto command = [this](const QString& caption, const char* name, const QString& tip) {
        QPushButton* b = gui::commandButton(caption, name, m_keysPanel, tip);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumWidth(34);
        return b;
    };
    // Every button goes through act, so after any click the display, operator, memory labels and
    // tape are refreshed from the Calculator.
    auto bind = [this](QAbstractButton* b, std::function<void()> key) {
        connect(b, &QAbstractButton::clicked, this, [this, key] { act(key); });
    };

    QAbstractButton* mc = command(QStringLiteral("M&C"), "mc", QStringLiteral("Hafızayı siler"));
    QAbstractButton* mr = command(QStringLiteral("M&R"), "mr", QStringLiteral("Hafızadaki sayıyı ekrana getirir"));
    QAbstractButton* mminus =
        command(QStringLiteral("M&-"), "meksi", QStringLiteral("Ekrandaki sayıyı hafızaya alır-hafızadakinden düşer"));
    QAbstractButton* mplus =
        command(QStringLiteral("M&+"), "marti", QStringLiteral("Ekrandaki sayıyı hafızaya alır-hafızadakine ekler"));
    QAbstractButton* clear = padKey(QStringLiteral("C"), "temizle", m_keysPanel, QStringLiteral("Yeni hesap (ESC)"));
    bind(mc, [this] { m_calc.memoryClear(); });
    bind(mr, [this] { m_calc.memoryRecall(); });
    bind(mminus, [this] { m_calc.memoryMinus(); });
    bind(mplus, [this] { m_calc.memoryPlus(); });
    bind(clear, [this] { m_calc.clear(); });
    keys->addWidget(mc, 0, 0);
    keys->addWidget(mr, 0, 1);
    keys->addWidget(mminus, 0, 2);
    keys->addWidget(mplus, 0, 3);
    keys->addWidget(clear, 0, 4);

    const char* digitNames[] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9"};
    QAbstractButton* digitKeys[10];
    for (int d = 0; d < 10; ++d) {
        digitKeys[d] = padKey(QString::number(d), digitNames[d], m_keysPanel);
        bind(digitKeys[d], [this, d] { m_calc.digit(d); });
    }
    QAbstractButton* divide = padKey(QStringLiteral("/"), "bolu", m_keysPanel);
    QAbstractButton* times = padKey(QStringLiteral("X"), "carpi", m_keysPanel);
    QAbstractButton* minus = padKey(QStringLiteral("-"), "eksi", m_keysPanel);
    QAbstractButton* plus = padKey(QStringLiteral("+"), "arti", m_keysPanel);
    QAbstractButton* percent = padKey(QStringLiteral("%"), "yuzde", m_keysPanel);
    QAbstractButton* clearEntry =
        command(QStringLiteral("C&E"), "iptal", QStringLiteral("Son girilen değeri iptal et (BACKSPACE)"));
    m_equals = padKey(QStringLiteral("="), "esit", m_keysPanel);
    QAbstractButton* doubleZero = padKey(QStringLiteral("00"), "d00", m_keysPanel);
    m_decimal = padKey(Calculator::separator(), "ondalik", m_keysPanel);
    m_decimal->setAccessibleName(QStringLiteral("Ondalık ayırıcı"));
    bind(divide, [this] { m_calc.operatorKey(Op::Divide); });
    bind(times, [this] { m_calc.operatorKey(Op::Times); });
    bind(minus, [this] { m_calc.operatorKey(Op::Minus); });
    bind(plus, [this] { m_calc.operatorKey(Op::Plus); });
    bind(percent, [this] { m_calc.percent(); });
    bind(clearEntry, [this] { m_calc.clearEntry(); });
    bind(m_equals, [this] { m_calc.equals(); });
    bind(doubleZero, [this] { m_calc.doubleZero(); });
    bind(m_decimal, [this] { m_calc.decimalKey(); });

    keys->addWidget(digitKeys[7], 1, 0);
    keys->addWidget(digitKeys[8], 1, 1);
    keys->addWidget(digitKeys[9], 1, 2);
    keys->addWidget(divide, 1, 3);
    keys->addWidget(clearEntry, 1, 4);
    keys->addWidget(digitKeys[4], 2, 0);
    keys->addWidget(digitKeys[5], 2, 1);
    keys->addWidget(digitKeys[6], 2, 2);
    keys->addWidget(times, 2, 3);
    keys->addWidget(percent, 2, 4);
    keys->addWidget(digitKeys[1], 3, 0);
    keys->addWidget(digitKeys[2], 3, 1);
    keys->addWidget(digitKeys[3], 3, 2);
    keys->addWidget(minus, 3, 3);
    // The equals key spans rows 3 and 4 of column 4, beside both the 1-2-3 row and the 0 row.
    keys->addWidget(m_equals, 3, 4, 2, 1);
    keys->addWidget(digitKeys[0], 4, 0);
    keys->addWidget(doubleZero, 4, 1);
    keys->addWidget(m_decimal, 4, 2);
    keys->addWidget(plus, 4, 3);

    // The rate keys.
    auto* rates = new QHBoxLayout;
    rates->setSpacing(3);
    const struct {
        const char* caption;
        const char* name;
        const char* tip;
        Rate rate;
    } rateKeys[] = {
        {"&USD", "usd", "Kayıtlı son USD fiyatı ile hesapla", Rate::USD},
        {"D&M", "dm", "Kayıtlı son DM fiyatı ile hesapla", Rate::DM},
        {"&STRL", "strl", "Kayıtlı son STRL fiyatı ile hesapla", Rate::STRL},
        {"&FFR", "ffr", "Kayıtlı son FFR fiyatı ile hesapla", Rate::FFR},
        {"&Altın", "altin", "Kayıtlı son 24 ayar altın fiyatı ile hesapla", Rate::Gold},
    };
    for (const auto& r : rateKeys) {
        QPushButton* b = command(QString::fromUtf8(r.caption), r.name, QString::fromUtf8(r.tip));
        b->setMinimumWidth(20);
        const Rate which = r.rate;
        // The rate is copied into a local before capture so each lambda holds its own value, not a
        // reference to the loop entry.
        bind(b, [this, which] { m_calc.rateKey(which); });
        rates->addWidget(b);
    }

    // VAT, the tape and printing.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(3);
    QAbstractButton* vatPlus =
        command(QStringLiteral("&Kdv +"), "kdvarti", QStringLiteral("Kdv dahil hesapla (Sonucun üzerine kdv ekler)"));
    QAbstractButton* vatMinus = command(QStringLiteral("K&dv -"), "kdveksi",
                                        QStringLiteral("Kdv payını hesapla (Sonucun içerisinden kdv payını çıkarır)"));
    // The VAT keys pass the box text as it stands; a text that does not parse never stays in the
    // box, because vatEdited replaces it with the saved rate.
    bind(vatPlus, [this] { m_calc.vat(true, m_vat->text()); });
    bind(vatMinus, [this] { m_calc.vat(false, m_vat->text()); });
    m_tapeButton = command(QStringLiteral("&>>"), "serit", QStringLiteral("Şeritli - düz hesap makinesi"));
    connect(m_tapeButton, &QPushButton::clicked, this, &CalculatorWindow::seritAcKapa);
    auto* print = new QToolButton(m_keysPanel);
    print->setObjectName(QStringLiteral("yazdir"));
    print->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    print->setText(QStringLiteral("Yazdır"));
    print->setAccessibleName(QStringLiteral("Yazdır"));
    print->setToolTip(QStringLiteral("Hesapları yazıcıya gönderir"));
    print->setFocusPolicy(Qt::StrongFocus);
    print->setMinimumSize(30, 24);
    connect(print, &QToolButton::clicked, this, &CalculatorWindow::yazdir);
    bottom->addWidget(vatPlus);
    bottom->addWidget(vatMinus);
    bottom->addWidget(m_tapeButton);
    bottom->addWidget(print);

    auto* left = new QVBoxLayout(m_keysPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    left->addWidget(m_display);
    left->addLayout(top);
    left->addLayout(keys, 1);
    left->addLayout(rates);
    left->addLayout(bottom);

    // The paper tape beside the keys, seen once the window is widened.
    m_tape = new QListWidget(this);
    m_tape->setObjectName(QStringLiteral("liste"));
    m_tape->setAccessibleName(QStringLiteral("Hesap şeridi"));
    m_tape->setToolTip(QStringLiteral("F7=fişi yazdır"));
    m_tape->setAccessibleDescription(m_tape->toolTip());
    // An Ignored horizontal policy with minimum width 0 lets the tape be squeezed to nothing while
    // the window grows and shrinks around it.
    m_tape->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_tape->setMinimumWidth(0);
    m_tape->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette red = m_tape->palette();
    red.setColor(QPalette::Text, Qt::red);
    m_tape->setPalette(red);
    m_tape->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_tape->hide();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    outer->addWidget(m_keysPanel);
    outer->addWidget(m_tape, 1);

    // The keys panel is 230 - 8 = 222 pixels, filling the narrow window inside its 4-pixel margins
    // on both sides; any extra width goes to the tape, which has stretch 1.
    m_keysPanel->setFixedWidth(NarrowWidth - 8);
    // Height is the panel's natural height plus the 8 pixels of margins, but at least 290, and
    // fixed so only the width ever changes.
    const int height = std::max(m_keysPanel->sizeHint().height() + 8, 290);
    setFixedSize(NarrowWidth, height);

    // Tab goes through the rows as they are seen.
    QWidget* previous = nullptr;
    // Object names from buildUi, in the order they are seen on screen; a name no widget carries
    // fails the assertion in debug builds and is just skipped otherwise, keeping the chain going
    // from the last found widget.
    for (const char* name : {"ekran", "kdv", "binlik", "mc", "mr", "meksi", "marti", "temizle", "d7", "d8", "d9",
                             "bolu", "iptal", "d4", "d5", "d6", "carpi", "yuzde", "d1", "d2", "d3", "eksi", "esit",
                             "d0", "d00", "ondalik", "arti", "usd", "dm", "strl", "ffr", "altin", "kdvarti",
                             "kdveksi", "serit", "yazdir", "liste"}) {
        QWidget* next = findChild<QWidget*>(QString::fromLatin1(name));
        Q_ASSERT(next);
        if (previous && next)
            setTabOrder(previous, next);
        if (next)
            previous = next;
    }

    // The window sees the keys before its controls.
    installEventFilter(this);
    // Only widgets that exist at this point get the filter; a child added later would not route
    // its keys to handleKey.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QAbstractButton* CalculatorWindow::key(const QString& name) const
{
    // Returns null when no child of that object name is a button.
    return findChild<QAbstractButton*>(name);
}

bool CalculatorWindow::resizing() const { return m_widthTimer->isActive(); }

// ---------------------------------------------------------------- procedures

void CalculatorWindow::yenile()
{
    m_calc.reset();
    // The decimal key's caption is taken again from Calculator::separator, so it matches the
    // separator the reset calculator uses.
    m_decimal->setText(Calculator::separator());
    showState();
}

void CalculatorWindow::kurdegistir()
{
    // Loaded through gui::runAction, as each key is, reading from the application's jetDatabase.
    gui::runAction([this] { m_calc.loadRates(core::app().jetDatabase); });
}

// ---------------------------------------------------------------- keys

void CalculatorWindow::act(const std::function<void()>& key)
{
    gui::runAction(key);
    // Runs after the key whatever it did, so widgets always show the Calculator's latest state.
    showState();
}

void CalculatorWindow::showState()
{
    m_display->setText(m_calc.display());
    // With the right-aligned display, putting the cursor at the start makes a number longer than
    // the box show its beginning.
    m_display->setCursorPosition(0);
    m_operator->setText(m_calc.operatorLabel());
    m_memoryLabel->setText(m_calc.memoryLabel());
    // A different tape generation means the Calculator started a new tape, so the list is cleared
    // and rebuilt instead of appended to.
    if (m_shownGeneration != m_calc.tapeGeneration()) {
        m_tape->clear();
        m_shownTapeLines = 0;
        m_shownGeneration = m_calc.tapeGeneration();
    }
    const QStringList& lines = m_calc.tape();
    if (lines.size() > m_shownTapeLines) {
        for (qsizetype i = m_shownTapeLines; i < lines.size(); ++i)
            m_tape->addItem(lines.at(i));
        m_shownTapeLines = int(lines.size());
        m_tape->setCurrentRow(m_tape->count() - 1);
        m_tape->scrollToBottom();
    }
    // Moves the focus to the equals key only when the Calculator asks for it.
    if (m_calc.takeEqualsFocus())
        m_equals->setFocus();
}

bool CalculatorWindow::handleKey(QObject* o, QKeyEvent* k)
{
    const int key = k->key();
    const bool keypad = k->modifiers() & Qt::KeypadModifier;
    // Combinations with Ctrl, Alt or Meta are left to the widgets and shortcuts, so button
    // mnemonics and menu keys keep working.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Enter and Esc are handled before the VAT check, so they work even while typing a rate.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        act([this] { m_calc.equals(); });
        return true;
    }
    if (key == Qt::Key_Escape) {
        act([this] { m_calc.clear(); });
        return true;
    }
    if (o == m_vat)
        return false; // the VAT box keeps its own typing
    // Backspace comes after the VAT check, so in the VAT box it deletes typed characters instead
    // of the calculator's last digit.
    if (key == Qt::Key_Backspace) {
        act([this] { m_calc.backspace(); });
        return true;
    }
    // F7 prints only when the tape list or its viewport has the focus; elsewhere it falls through
    // and is not taken.
    if (key == Qt::Key_F7 && (o == m_tape || o == m_tape->viewport())) {
        yazdir();
        return true;
    }
    std::function<void()> action;
    // Digits and operators are taken only from the numeric keypad; the same keys in the main block
    // reach the focused widget unchanged.
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int d = key - Qt::Key_0;
        action = [this, d] { m_calc.digit(d); };
    } else if (keypad && key == Qt::Key_Asterisk) {
        action = [this] { m_calc.operatorKey(Op::Times); };
    } else if (keypad && key == Qt::Key_Plus) {
        action = [this] { m_calc.operatorKey(Op::Plus); };
    } else if (keypad && key == Qt::Key_Minus) {
        action = [this] { m_calc.operatorKey(Op::Minus); };
    } else if (keypad && key == Qt::Key_Slash) {
        action = [this] { m_calc.operatorKey(Op::Divide); };
    } else if ((keypad && (key == Qt::Key_Period || key == Qt::Key_Comma || key == Qt::Key_Delete))
               || (!keypad && (key == Qt::Key_Comma || key == Qt::Key_Backslash))) {
        // The keypad's decimal key, and the separator key of the main block.
        action = [this] { m_calc.decimalKey(); };
    }
    // Any key not matched above is passed on to its widget.
    if (!action)
        return false;
    act(action);
    return true;
}

bool CalculatorWindow::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        return handleKey(o, static_cast<QKeyEvent*>(e));
    case QEvent::ShortcutOverride: {
        // Keys the calculator takes are not shortcuts of the main window.
        auto* k = static_cast<QKeyEvent*>(e);
        // Accepting the override makes these keys arrive as key presses here, so a shortcut bound
        // to them elsewhere does not fire while the calculator has the focus.
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            e->accept();
            return true;
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::ToolTip:
        if (o == m_memoryLabel)
            m_memoryLabel->setToolTip(m_calc.memoryToolTip());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- boxes

void CalculatorWindow::vatEdited(const QString& text)
{
    // An empty box is allowed, so the user can clear the rate and type a new one; the guard stops
    // the setText below from re-entering this method.
    if (m_restoringVat || text.isEmpty())
        return;
    bool ok = false;
    core::parseAmount(text, &ok);
    if (ok)
        return;
    // Any other text that does not parse, say "18a", beeps and puts back the saved rate, not the
    // text that was there before the edit.
    QApplication::beep();
    m_restoringVat = true;
    m_vat->setText(savedVatRate());
    m_restoringVat = false;
}

void CalculatorWindow::groupingClicked(bool on)
{
    // Stored at once, so the choice holds even if the window is not closed normally.
    core::Settings().set(core::keys::CalcSeparator, on);
    m_calc.setGrouping(on);
    gui::playSound(QStringLiteral("checked"));
}

// ---------------------------------------------------------------- the tape

void CalculatorWindow::seritAcKapa()
{
    m_tapeWanted = !m_tapeWanted;
    // The caption keeps its mnemonic ampersand, while the accessible name is the plain arrows.
    m_tapeButton->setText(m_tapeWanted ? QStringLiteral("&<<") : QStringLiteral("&>>"));
    m_tapeButton->setAccessibleName(m_tapeWanted ? QStringLiteral("<<") : QStringLiteral(">>"));
    // The tape is shown before growing so it is visible during the animation; when shrinking it
    // stays until stepWidth reaches the narrow width.
    if (m_tapeWanted)
        m_tape->show();
    m_widthTimer->start();
}

void CalculatorWindow::stepWidth()
{
    const int target = m_tapeWanted ? WideWidth : NarrowWidth;
    int w = width();
    // Moves one step of WidthStep toward the target without passing it: growing from 230 to 408
    // takes 17 steps of 10 up to 400, then one to 408.
    w = w < target ? std::min(w + WidthStep, target) : std::max(w - WidthStep, target);
    setFixedWidth(w);
    if (w == target) {
        m_widthTimer->stop();
        if (!m_tapeWanted)
            m_tape->hide();
    }
    // The frame around the window follows its new size.
    QEvent relayout(QEvent::LayoutRequest);
    // Sending the layout request right away applies the new fixed width at once instead of waiting
    // for the event loop.
    QApplication::sendEvent(this, &relayout);
}

void CalculatorWindow::yazdir()
{
    // An empty tape prints nothing and asks no question.
    if (m_calc.tape().isEmpty())
        return;
    if (core::askQuestion(QStringLiteral("Hesaplar yazdırılacak...Devam etmek istediğinize emin misiniz ?..."),
                          QStringLiteral("Yazdırmayı onayla"))
        != core::Answer::Yes)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The shared hook may show the print dialog; false cancels silently without any error message.
    if (!printerSetup()(printer))
        return;
    if (!printTape(printer))
        core::showPrinterError();
}

bool CalculatorWindow::printTape(QPrinter& printer)
{
    // Copied before painting, so the loop works on the lines as they were when printing started.
    const QStringList lines = m_calc.tape();
    QPainter p;
    if (!p.begin(&printer))
        return false;
    p.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const int lineHeight = p.fontMetrics().lineSpacing();
    const QRect page = p.viewport();
    // y is the text baseline, so the first line starts one line height down.
    int y = lineHeight;
    for (const QString& line : lines) {
        // A new page starts once the baseline would pass the page height less one line: with a
        // 1000-pixel page and 50-pixel lines, lines land at 50 through 950, 19 per page.
        if (y > page.height() - lineHeight) {
            // A failed new page aborts the whole job and ends the painter before reporting
            // failure.
            if (!printer.newPage()) {
                printer.abort();
                p.end();
                return false;
            }
            y = lineHeight;
        }
        p.drawText(0, y, line);
        y += lineHeight;
    }
    return p.end();
}

// ---------------------------------------------------------------- events

void CalculatorWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_display->setFocus();
}

void CalculatorWindow::closeEvent(QCloseEvent* e)
{
    // When closeWithEffect returns false, the close is refused and the window stays open with its
    // state unchanged.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    // The resize timer is stopped so no step runs on a window being deleted.
    m_widthTimer->stop();
    const QString rate = m_vat->text().trimmed();
    // An empty rate or a plain "0" is stored as the default rate, so the next opening never starts
    // without a usable rate.
    core::Settings().set(core::keys::CalcVat,
                         rate.isEmpty() || rate == QLatin1String("0") ? QString::fromLatin1(core::keys::CalcVat.defaultValue)
                                                                      : rate);
    m_registration.release();
    // Cuts the ratesChanged connection so no rate reload reaches this window once it is closed.
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

} // namespace ajanda::tools
