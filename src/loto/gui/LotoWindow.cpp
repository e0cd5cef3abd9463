/*
 * Builds the lotto window and drives its two ways of producing columns. In single mode, "Başla"
 * starts a timer that redraws the six balls from the window's one generator until the button, now
 * "Dur", is pressed again; the last column, sorted if asked, is then appended with the next free
 * number. In batch mode the count box is judged and the whole list is replaced in one go. Controls
 * are disabled while spinning, Delete removes the selected line, and every slot runs through
 * guarded, so an exception ends in a message.
 */
#include "loto/gui/LotoWindow.h"

#include "core/Messenger.h"
#include "core/gui/widgets/Fields.h"
#include "loto/gui/Ball.h"
#include "loto/gui/LotoPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace ajanda::loto {

namespace {
const QString kTitle = QStringLiteral("Hata");
const QString kConfirm = QStringLiteral("Onayla");
constexpr int kSpinInterval = 40; // ms between two spins of the balls

// Restores the pointer however the printing ends.
struct WaitPointer {
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// Delegates to the seeded constructor with a seed from the system generator, so each start gives a
// different run while tests can pass a fixed seed.
LotoWindow::LotoWindow(QWidget* parent) : LotoWindow(QRandomGenerator::system()->generate(), parent) {}

LotoWindow::LotoWindow(quint32 seed, QWidget* parent) : QWidget(parent), m_rng(seed)
{
    setObjectName(QStringLiteral("loto"));
    setWindowTitle(QStringLiteral("Zeltrano - Sayısal Loto"));
    build();
}

void LotoWindow::build()
{
    auto* top = new QVBoxLayout(this);

    auto* ballRow = new QHBoxLayout;
    ballRow->addStretch();
    for (int i = 0; i < kBalls; ++i) {
        m_balls[size_t(i)] = new Ball(this);
        m_balls[size_t(i)]->setObjectName(QStringLiteral("top%1").arg(i + 1));
        m_balls[size_t(i)]->setAccessibleName(QStringLiteral("%1. top").arg(i + 1));
        ballRow->addWidget(m_balls[size_t(i)]);
    }
    ballRow->addStretch();
    top->addLayout(ballRow);

    auto* middle = new QHBoxLayout;
    auto* options = new QGroupBox(QStringLiteral("Tahmin seçenekleri"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    m_single = new QRadioButton(QStringLiteral("&Tek tek"), options);
    m_single->setObjectName(QStringLiteral("tektek"));
    m_single->setToolTip(QStringLiteral("Teker teker şans numaraları üretir."));
    m_single->setChecked(true);
    m_batch = new QRadioButton(QStringLiteral("           &kolon otomatik"), options);
    m_batch->setObjectName(QStringLiteral("otomatik"));
    m_batch->setToolTip(QStringLiteral("Gireceğiniz kolon adedi kadar yeni şans numaraları üretir."));
    m_batch->setAccessibleName(QStringLiteral("kolon otomatik"));
    m_count = new QLineEdit(options);
    gui::setUpField(m_count, {"kolonsayisi", QStringLiteral("Kolon sayısı"),
                              QStringLiteral("Oynanacak kolon sayısı"), kCountWidth});
    // The width leaves room for six digits plus 12 pixels for the frame and padding, whatever font
    // the box ends up with.
    m_count->setFixedWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    auto* batchRow = new QHBoxLayout;
    // The box stands inside the option's blank lead, in front of its words.
    batchRow->addWidget(m_batch);
    batchRow->addWidget(m_count);
    batchRow->addStretch();
    optionsLayout->addWidget(m_single);
    optionsLayout->addLayout(batchRow);
    middle->addWidget(options, 1);

    auto* commands = new QVBoxLayout;
    m_sort = new QCheckBox(QStringLiteral("&Otomatik sırala"), this);
    m_sort->setObjectName(QStringLiteral("sirala"));
    m_sort->setToolTip(QStringLiteral("Çıkan sayıları sırayla göster/gösterme"));
    m_sort->setChecked(true);
    m_start = new QPushButton(QStringLiteral("&Başla"), this);
    m_start->setObjectName(QStringLiteral("basla"));
    m_start->setToolTip(QStringLiteral("Çekilişi Başlat/Durdur"));
    m_clear = new QPushButton(QStringLiteral("&Sil"), this);
    m_clear->setObjectName(QStringLiteral("sil"));
    m_clear->setToolTip(QStringLiteral("Listeyi temizle"));
    m_print = new QPushButton(QStringLiteral("&Yazdır"), this);
    m_print->setObjectName(QStringLiteral("yazdir"));
    m_print->setToolTip(QStringLiteral("Listeyi yazdır"));
    commands->addWidget(m_sort);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_print);
    commands->addLayout(buttons);
    commands->addStretch();
    middle->addLayout(commands);
    top->addLayout(middle);

    m_model = new QStringListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("liste"));
    m_list->setAccessibleName(QStringLiteral("Tahmin listesi"));
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true); // one batch of 99,999 lines lays out at once
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    mono.setPointSize(12);
    m_list->setFont(mono);
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 204));
    pal.setColor(QPalette::Text, Qt::black);
    m_list->setPalette(pal);
    m_list->setMinimumHeight(200);
    top->addWidget(m_list, 1);

    m_list->installEventFilter(this); // Delete removes the selected line

    // The tab chain follows the visual order: the options first, then the sort box and buttons,
    // and the list last.
    setTabOrder(m_single, m_batch);
    setTabOrder(m_batch, m_count);
    setTabOrder(m_count, m_sort);
    setTabOrder(m_sort, m_start);
    setTabOrder(m_start, m_clear);
    setTabOrder(m_clear, m_print);
    setTabOrder(m_print, m_list);

    m_spin = new QTimer(this);
    m_spin->setInterval(kSpinInterval);
    // Each tick goes through guarded like the button slots, so an exception from drawing becomes a
    // message instead of leaving the timer's slot.
    connect(m_spin, &QTimer::timeout, this, [this] { guarded([this] { spinOnce(); }); });

    connect(m_start, &QPushButton::clicked, this, &LotoWindow::basla);
    connect(m_clear, &QPushButton::clicked, this, &LotoWindow::sil);
    connect(m_print, &QPushButton::clicked, this, &LotoWindow::yazdir);
    // Return in the count box acts like the button, so with the batch option checked it fills the
    // list.
    connect(m_count, &QLineEdit::returnPressed, this, &LotoWindow::basla);
    // textEdited is emitted only for user edits, not for the clear() inside countEdited, so
    // clearing does not call the handler again.
    connect(m_count, &QLineEdit::textEdited, this, &LotoWindow::countEdited);
    // Choosing "Tek tek" empties the count box; if the batch option is chosen later, it starts
    // from an empty box.
    connect(m_single, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_count->clear();
    });
    // Choosing the batch option moves the focus into its box. The hasFocus check skips this when
    // the toggle came from the focus-in filter, where the box already holds the focus.
    connect(m_batch, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_count->hasFocus())
            m_count->setFocus(Qt::OtherFocusReason);
    });
    m_count->installEventFilter(this);

    // The balls start blank until the first draw.
    for (Ball* b : m_balls)
        b->setNumber(QString());
}

QStringList LotoWindow::lines() const { return m_model->stringList(); }

// Spinning is defined by the timer alone; stopping the timer is what ends a spin.
bool LotoWindow::isSpinning() const { return m_spin->isActive(); }

// i must lie in 0..kBalls-1, since std::array's operator[] does not check it.
QString LotoWindow::ballText(int i) const { return m_balls[size_t(i)]->number(); }

bool LotoWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus entering the count box selects the batch option, the reverse of the toggled handler.
    // The event is not consumed, so the box still gets its focus.
    if (watched == m_count && event->type() == QEvent::FocusIn && !m_batch->isChecked())
        m_batch->setChecked(true); // entering the box chooses "kolon otomatik"
    // Only an unmodified Delete on the list is taken, and it is consumed so the view does not
    // handle it as well.
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        silSecili();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LotoWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centres only once, on the first show of a top-level window; later shows keep the place the
    // user moved it to, and an embedded window is never moved.
    if (m_centred || isWindow() == false)
        return;
    m_centred = true;
    if (const QScreen* s = screen()) {
        // frameGeometry includes the window frame, so the whole window is centred on the screen's
        // available area, not just its client area.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void LotoWindow::closeEvent(QCloseEvent* event)
{
    // Stopping the timer here keeps ticks from redrawing the balls while the window closes.
    m_spin->stop();
    QWidget::closeEvent(event);
}

// Runs an action and turns any exception into a message under the window title. A failure while
// reporting is swallowed as well, so nothing escapes this noexcept function.
void LotoWindow::guarded(const std::function<void()>& action) noexcept
{
    try {
        action();
    } catch (const std::exception& e) {
        try {
            // The exception text is read as local 8-bit text.
            core::messenger().say({}, QString::fromLocal8Bit(e.what()), 0, windowTitle());
        } catch (...) {
        }
    } catch (...) {
        try {
            core::messenger().say({}, QStringLiteral("Bilinmeyen bir hata oluştu."), 0, windowTitle());
        } catch (...) {
        }
    }
}

void LotoWindow::countEdited(const QString& text)
{
    if (!acceptableCountText(text)) {
        // A non-digit edit, typed or pasted, beeps and clears the whole box, not just the bad
        // character.
        QApplication::beep();
        m_count->clear();
    }
}

void LotoWindow::basla()
{
    guarded([this] {
        // One button both starts and stops, so a press during a spin only stops it and records the
        // column.
        if (isSpinning()) {
            stopSpinning();
            return;
        }
        if (m_batch->isChecked())
            fillColumns();
        else
            startSpinning();
    });
}

void LotoWindow::setControlsEnabled(bool on)
{
    // The start button is not in the list: it becomes "Dur" during a spin and must stay enabled to
    // end it.
    for (QWidget* w : {static_cast<QWidget*>(m_single), static_cast<QWidget*>(m_batch), static_cast<QWidget*>(m_count),
                       static_cast<QWidget*>(m_clear), static_cast<QWidget*>(m_print), static_cast<QWidget*>(m_sort)})
        w->setEnabled(on);
}

void LotoWindow::startSpinning()
{
    // The focus goes to the button first: else disabling the option that
    // holds it would pass it along to the count box, and entering the box
    // chooses "kolon otomatik".
    m_start->setFocus(Qt::OtherFocusReason);
    setControlsEnabled(false);
    m_start->setText(QStringLiteral("&Dur"));
    // One draw right away makes the balls change at once instead of after the first 40 ms
    // interval.
    spinOnce();
    m_spin->start();
}

void LotoWindow::spinOnce()
{
    m_current = drawColumn(m_rng);
    showColumn(m_current);
}

void LotoWindow::stopSpinning()
{
    m_spin->stop();
    setControlsEnabled(true);
    m_start->setText(QStringLiteral("&Başla"));
    // Sorting happens only at the stop; while spinning, the balls show drawing order.
    if (m_sort->isChecked())
        m_current = sortedColumn(m_current);
    showColumn(m_current);
    appendLine(columnLine(nextColumnNumber(m_model->stringList()), m_current));
}

void LotoWindow::showColumn(const Column& c)
{
    for (int i = 0; i < kBalls; ++i)
        m_balls[size_t(i)]->setNumber(QString::number(c[size_t(i)]));
}

void LotoWindow::appendLine(const QString& line)
{
    const int row = m_model->rowCount();
    // insertRows followed by setData adds one row without resetting the model, and the new row is
    // then selected and scrolled into view.
    m_model->insertRows(row, 1);
    const QModelIndex at = m_model->index(row);
    m_model->setData(at, line);
    m_list->setCurrentIndex(at);
    m_list->scrollTo(at);
}

void LotoWindow::fillColumns()
{
    guarded([this] {
        int count = 0;
        // count gets the parsed value even for Missing; only Ask and Go go on to drawing.
        switch (judgeCount(m_count->text(), &count)) {
        case CountVerdict::Missing:
            core::PelkYardimci({}, missingCountText(), QStringLiteral("48"), kTitle);
            // The focus returns to the box so a count can be typed at once.
            m_count->setFocus(Qt::OtherFocusReason);
            return;
        case CountVerdict::Ask:
            // More than kAskAbove columns, for example 101, need a Yes before anything is drawn;
            // any other answer leaves the list as it was.
            if (core::askQuestion(manyColumnsQuestion(count), kConfirm, core::Buttons::YesNo, {}) != core::Answer::Yes)
                return;
            break;
        case CountVerdict::Go:
            break;
        }
        const bool sort = m_sort->isChecked();
        QStringList lines;
        lines.reserve(count);
        // last keeps the final column drawn, so the balls show the list's bottom line; for Ask and
        // Go the count is at least 1, so it is always set.
        Column last{};
        for (int i = 1; i <= count; ++i) {
            last = drawColumn(m_rng);
            if (sort)
                last = sortedColumn(last);
            // Batch numbering starts at 1 because the list is replaced, not extended.
            lines.append(columnLine(i, last));
        }
        m_model->setStringList(lines); // one batch: a single reset of the list
        m_current = last;
        showColumn(last);
        // rowCount is at least 1 here because count is positive, so end is a valid index.
        const QModelIndex end = m_model->index(m_model->rowCount() - 1);
        m_list->setCurrentIndex(end);
        m_list->scrollTo(end);
        m_start->setText(QStringLiteral("&Başla"));
    });
}

void LotoWindow::sil()
{
    // Empties the list even when it is already empty; the button is disabled during a spin.
    guarded([this] { m_model->setStringList({}); });
}

void LotoWindow::silSecili()
{
    guarded([this] {
        const QModelIndex at = m_list->currentIndex();
        // No line is removed during a spin, and without a current index there is nothing to
        // remove.
        if (at.isValid() && !isSpinning())
            m_model->removeRows(at.row(), 1);
    });
}

void LotoWindow::yazdir()
{
    guarded([this] {
        // The list is copied once, and both the empty check and the printing use this copy.
        const QStringList all = m_model->stringList();
        if (all.isEmpty()) {
            core::PelkYardimci({}, emptyListText(), QStringLiteral("48"), kTitle);
            return;
        }
        if (core::askQuestion(printQuestion(), kConfirm, core::Buttons::YesNo, {}) != core::Answer::Yes)
            return;
        bool ok = false;
        {
            // The inner scope ends the wait pointer and the printer before any failure message
            // appears, so the message shows with the normal pointer.
            WaitPointer wait;
            QPrinter printer(QPrinter::HighResolution);
            printer.setDocName(QStringLiteral("Sayısal Loto Tahminleri"));
            // Without a setup, the printer keeps its default settings.
            if (m_printerSetup)
                m_printerSetup(printer);
            ok = printColumns(printer, all);
        }
        // A false result covers both a printer that cannot be opened and a page that cannot be
        // started.
        if (!ok)
            core::PelkYardimci({}, printFailureText(), QStringLiteral("16"), kTitle);
    });
}

} // namespace ajanda::loto
