/*
 * A stay-on-top window listing the reminders due at the current minute, with a blinking banner, a
 * repeating alarm sound, and commands to silence, delete and close. showDue reuses the registered
 * window or makes one; hatirlat then stamps the date and minute, reloads the rows through dueRows,
 * and restarts the sound when the minute is new. A one-second timer drives secondStep, which
 * blinks the banner and advances the sound. remindersChanged reloads the rows, and the window
 * closes itself whenever no due row remains.
 */
#include "reminders/gui/AlertWindow.h"

#include "core/AgendaEvents.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Settings.h"
#include "core/gui/Effects.h"
#include "core/gui/Sounds.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"
#include "reminders/gui/CategoryIcons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace ajanda::reminders {

namespace {

// Holds each row's rowid on its date cell, so selection and deletion find the stored row whatever
// the grid shows.
constexpr int kRowIdRole = Qt::UserRole + 1;
const QString kBanner = QStringLiteral("LÜTFEN YAPMANIZ GEREKEN İŞLERİ UNUTMAYIN...");

QString registryName() { return QString::fromLatin1(core::WindowRegistry::ReminderAlert); }

// A red warning shape: a filled triangle with an exclamation mark.
QPixmap redShape()
{
    // Drawn once in buildUi and shared by both shape labels.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(120, 0, 0), 1.5));
    g.setBrush(QColor(220, 20, 20));
    const QPointF tri[3] = {{16, 2}, {30, 29}, {2, 29}};
    g.drawPolygon(tri, 3);
    g.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(16, 11), QPointF(16, 20));
    g.drawPoint(QPointF(16, 25));
    return p;
}

} // namespace

AlertWindow::AlertWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(registryName());
    setWindowTitle(QStringLiteral("Yapmanız gereken iş var..."));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false); // the program lives on in the tray
    setWindowIcon(QIcon::fromTheme(QStringLiteral("appointment-soon")));
    buildUi();

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    // Errors from a tick are swallowed so that one failing step does not escape the timer's slot;
    // the next second runs again.
    connect(m_timer, &QTimer::timeout, this, [this] {
        try {
            secondStep();
        } catch (...) {
        }
    });
    m_timer->start();

    connect(&core::events(), &core::AgendaEvents::remindersChanged, this, &AlertWindow::onRemindersChanged);
    m_registration.open(registryName(), this);
    // The fixed size is taken after the layout is built, at least 560 by 300.
    setFixedSize(sizeHint().expandedTo(QSize(560, 300)));
}

AlertWindow::~AlertWindow() = default;

void AlertWindow::buildUi()
{
    auto* top = new QVBoxLayout(this);

    auto* bannerRow = new QHBoxLayout;
    const QPixmap shape = redShape();
    m_shape1 = new QLabel(this);
    m_shape1->setPixmap(shape);
    m_shape2 = new QLabel(this);
    m_shape2->setPixmap(shape);
    for (QLabel* s : {m_shape1, m_shape2}) {
        s->setFixedSize(shape.size());
        s->setAccessibleName(QStringLiteral("Uyarı"));
        // Blinking never moves the banner: the place stays when hidden.
        QSizePolicy sp = s->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        s->setSizePolicy(sp);
    }
    m_banner = new QLabel(kBanner, this);
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setAlignment(Qt::AlignCenter);
    QPalette red = m_banner->palette();
    red.setColor(QPalette::WindowText, QColor(200, 0, 0));
    m_banner->setPalette(red);
    bannerRow->addWidget(m_shape1);
    bannerRow->addWidget(m_banner, 1);
    bannerRow->addWidget(m_shape2);
    top->addLayout(bannerRow);

    auto* when = new QHBoxLayout;
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("tarih"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("saat"));
    QFont big = m_date->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    for (QLabel* l : {m_date, m_time}) {
        l->setFont(big);
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(130);
    }
    m_date->setAccessibleName(QStringLiteral("Tarih"));
    m_time->setAccessibleName(QStringLiteral("Saat"));
    when->addWidget(m_date);
    when->addWidget(m_time);
    when->addStretch(1);
    top->addLayout(when);

    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Yapılacak iş(ler)")});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setAccessibleName(QStringLiteral("Yapılacak iş(ler)"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 90);
    m_grid->setColumnWidth(1, 55);
    m_grid->setTabKeyNavigation(false);
    top->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    m_silence = gui::commandButton(QStringLiteral("&Sesi kes"), "sesikapat", this, QStringLiteral("Uyarı sesini kapat"));
    m_silence->setDefault(true);
    m_silence->setAutoDefault(true);
    m_delete = gui::commandButton(QStringLiteral("S&il"), "sil", this,
                                  QStringLiteral("Seçilen kaydı silmek için burayı tıklayın"));
    m_close = gui::commandButton(QStringLiteral("&Kapat"), "kapat", this);
    buttons->addStretch(1);
    buttons->addWidget(m_silence);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_close);
    top->addLayout(buttons);

    connect(m_silence, &QPushButton::clicked, this, &AlertWindow::sesikapat);
    connect(m_delete, &QPushButton::clicked, this, &AlertWindow::sil);
    connect(m_close, &QPushButton::clicked, this, &AlertWindow::kapat);
    setTabOrder(m_grid, m_silence);
    setTabOrder(m_silence, m_delete);
    setTabOrder(m_delete, m_close);
}

AlertWindow* AlertWindow::current()
{
    return core::WindowRegistry::instance().find<AlertWindow>(registryName());
}

AlertWindow* AlertWindow::showDue()
{
    AlertWindow* w = current();
    // Only a new window is activated; an existing one is shown or restored and raised, and
    // hatirlat runs in both cases.
    const bool fresh = !w;
    if (fresh)
        w = new AlertWindow;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    if (fresh)
        w->activateWindow();
    w->hatirlat();
    return w;
}

int AlertWindow::rowCount() const { return m_model->rowCount(); }

void AlertWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Centres on the screen's working area only at the first show, so a window the user moved
    // stays put on later shows; focus goes to "Sesi kes" at that first show.
    if (m_centred)
        return;
    m_centred = true;
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    m_silence->setFocus();
}

// ---------------------------------------------------------------- loading

void AlertWindow::hatirlat()
{
    const QDateTime now = core::Clock::now();
    const QDate date = now.date();
    const QString minute = now.time().toString(QStringLiteral("HH:mm"));
    // A change of day counts too, so the same HH:mm on another date is a new minute.
    const bool newMinute = date != m_shownDate || minute != m_shownMinute;
    m_shownDate = date;
    m_shownMinute = minute;
    m_date->setText(core::formatDate(date));
    m_time->setText(minute);
    // When no due row is left for this minute, the window closes instead of showing an empty grid.
    if (!reload()) {
        close();
        return;
    }
    if (newMinute) {
        // A new minute's work: its sound and silencing start again, and
        // the first sound plays as it shows.
        m_sound.start(alarmRepeats());
        playStep();
    }
}

bool AlertWindow::reload()
{
    QList<Reminder> rows;
    const bool ok = gui::runAction([&] { rows = dueRows(ReminderBook(), m_shownDate, m_shownMinute); },
                                   QStringLiteral("Hata"));
    // A failed dueRows inside runAction leaves the model unchanged; a window that had rows stays
    // open, an empty one closes.
    if (!ok)
        return m_model->rowCount() > 0; // keeps what it shows; the next tick tries again
    // The selected row is remembered by rowid before the model is cleared, so the same reminder
    // stays selected after the reload; when it is gone, the first row is chosen.
    const qint64 selected = [this] {
        const QModelIndex cur = m_grid->currentIndex();
        return cur.isValid() ? m_model->index(cur.row(), 0).data(kRowIdRole).toLongLong() : qint64(0);
    }();
    m_model->removeRows(0, m_model->rowCount());
    int select = 0;
    for (const Reminder& r : rows) {
        auto* date = new QStandardItem(core::formatDate(r.tarih));
        date->setData(r.rowid, kRowIdRole);
        auto* text = new QStandardItem(categoryIcon(r.kategori), r.notlar);
        text->setToolTip(r.notlar);
        // Read before appendRow, rowCount is the index the row is about to take.
        if (r.rowid == selected)
            select = m_model->rowCount();
        m_model->appendRow({date, new QStandardItem(r.saat), text});
    }
    if (!rows.isEmpty())
        m_grid->setCurrentIndex(m_model->index(select, 0));
    return !rows.isEmpty();
}

void AlertWindow::onRemindersChanged()
{
    // A due row changed or deleted elsewhere: what remains of the minute
    // shown, and nothing when none remains.
    if (!m_shownDate.isValid() || !isVisible())
        return;
    if (!reload())
        close();
}

// ---------------------------------------------------------------- seconds

void AlertWindow::secondStep()
{
    // Flips each second: a bold banner and visible shapes on one tick, plain and hidden on the
    // next.
    m_blinkOn = !m_blinkOn;
    QFont f = m_banner->font();
    f.setBold(m_blinkOn);
    m_banner->setFont(f);
    m_shape1->setVisible(m_blinkOn);
    m_shape2->setVisible(m_blinkOn);
    playStep();
}

void AlertWindow::playStep()
{
    // The sound step advances even with the sound setting off; only the playing depends on it.
    if (m_sound.step() && core::Settings().isOn(core::keys::Sound))
        gui::playReminderSound();
}

// ---------------------------------------------------------------- commands

void AlertWindow::sesikapat()
{
    // Silences only the current minute's sound; a new minute starts it again through hatirlat.
    m_sound.silence();
}

void AlertWindow::sil()
{
    const QModelIndex cur = m_grid->currentIndex();
    // Nothing happens without a selected row, or unless authorizeDelete agrees.
    if (m_model->rowCount() == 0 || !cur.isValid())
        return;
    if (!core::authorizeDelete())
        return;
    const qint64 rowid = m_model->index(cur.row(), 0).data(kRowIdRole).toLongLong();
    // The delete announces remindersChanged, whose handler can close the window. self guards
    // against the window being gone after the action, and isVisible skips a reload once the
    // handler has closed it.
    QPointer<AlertWindow> self(this);
    if (!gui::runAction([rowid] { ReminderBook().remove(rowid); }, QStringLiteral("Hata")) || !self)
        return;
    if (isVisible() && !reload())
        close();
    QApplication::beep();
}

void AlertWindow::kapat()
{
    // Latches the shown minute with alarms() only when one was shown, before closing.
    if (m_shownDate.isValid())
        alarms().latch(m_shownDate, m_shownMinute);
    close();
}

void AlertWindow::keyPressEvent(QKeyEvent* e)
{
    // Only a bare Escape goes through kapat, so closing by keyboard also latches the minute; other
    // keys go to the base class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        kapat();
        return;
    }
    QWidget::keyPressEvent(e);
}

void AlertWindow::closeEvent(QCloseEvent* e)
{
    // When closeWithEffect refuses, the close is ignored and the timer and sound keep running.
    // Otherwise they stop and the registration is released before the base class handles the
    // event, after which WA_DeleteOnClose deletes the window.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_timer->stop();
    m_sound.reset();
    m_registration.release();
    QWidget::closeEvent(e);
}

} // namespace ajanda::reminders
