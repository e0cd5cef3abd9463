/*
 * Builds a world clock widget: a city combo box and a "new clock" button above two labels showing
 * the chosen city's date and time. The labels refresh on a one-second timer and on every change of
 * city. Each clock goes into a file-wide list of guarded pointers and opens a copy in the window
 * registry; openWindows filters that list down to copies that are still open. The caption names
 * the city only while minimised, which is tracked through the enclosing MDI frame or, when the
 * widget is top-level, through its own state changes. Closing can be refused by the close effect;
 * an accepted close stops the timer, stores the city and releases the registration.
 */
#include "tools/gui/WorldClockWindow.h"

#include "core/Clock.h"
#include "core/gui/Effects.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/Fields.h"
#include "tools/WorldClock.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ajanda::tools {

namespace {

// The bar button of the clocks.
constexpr int kBarButton = 14;

// Function-local static, so the list is built on first use. Its QPointers read as null once a
// window is deleted instead of dangling.
QList<QPointer<WorldClockWindow>>& clocks()
{
    static QList<QPointer<WorldClockWindow>> list;
    return list;
}

QString kindName() { return QString::fromLatin1(kWorldClockName); }

// Runs before every open, so the registry can always build a clock by name; the lambda returns a
// new clock with no parent.
void registerFactory()
{
    gui::registerWindowFactory(kindName(), [] { return static_cast<QWidget*>(new WorldClockWindow); });
}

const QString kLinesStyle = QStringLiteral("color: red; background-color: black;");

} // namespace

QList<WorldClockWindow*> WorldClockWindow::openWindows()
{
    QList<WorldClockWindow*> out;
    // Skips pointers already cleared and copies whose registration is closed; the order is
    // construction order, because the constructor appends.
    for (const QPointer<WorldClockWindow>& w : clocks())
        if (w && w->m_registration.isOpen())
            out << w.data();
    return out;
}

QWidget* WorldClockWindow::openFirst()
{
    // The first copy is brought forward, or the first one built.
    registerFactory();
    return gui::openWindowGuarded(nullptr, kindName(), kBarButton);
}

QWidget* WorldClockWindow::openAnother()
{
    // With no clock open, the request goes through openFirst, so the first copy is always opened
    // by the guarded path.
    if (openWindows().isEmpty())
        return openFirst();
    registerFactory();
    return gui::openAnotherWindow(kindName());
}

WorldClockWindow::WorldClockWindow(QWidget* parent) : QWidget(parent)
{
    // Every clock answers to the same bar button, whatever its registry name.
    setObjectName(QString::fromLatin1(kWorldClockName));
    setWindowTitle(QStringLiteral("Dünya Saatleri"));
    // An accepted close deletes the widget, and the destructor then prunes it from the list.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setProperty("fixedBorder", true);
    buildUi();

    // The saved city is set before the connection below exists, so restoring it does not tick; the
    // explicit tick() fills the labels at once instead of a second later.
    m_city->setCurrentIndex(readLastCity());
    m_registration.openCopy(kindName(), this);
    clocks() << this;

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &WorldClockWindow::tick);
    connect(m_city, &QComboBox::currentIndexChanged, this, &WorldClockWindow::tick);
    tick();
    m_timer->start();
}

WorldClockWindow::~WorldClockWindow()
{
    // Drops this window's entry and any entries whose windows are already gone.
    clocks().removeAll(QPointer<WorldClockWindow>(this));
    clocks().removeAll(QPointer<WorldClockWindow>());
}

void WorldClockWindow::buildUi()
{
    m_city = new QComboBox(this);
    m_city->addItems(cityNames());
    m_city->setMaxVisibleItems(20);
    gui::setUpField(m_city, {.name = "sehir", .accessibleName = QStringLiteral("Şehir")});
    QFont bold = m_city->font();
    bold.setBold(true);
    m_city->setFont(bold);

    m_new = new QToolButton(this);
    m_new->setObjectName(QStringLiteral("yeni"));
    m_new->setText(QStringLiteral("&Yeni"));
    m_new->setIcon(QIcon::fromTheme(QStringLiteral("window-new"), QIcon::fromTheme(QStringLiteral("list-add"))));
    // When neither theme icon exists, the button shows its "&Yeni" text instead of an empty face.
    m_new->setToolButtonStyle(m_new->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    m_new->setAccessibleName(QStringLiteral("Yeni dünya saati"));
    m_new->setToolTip(QStringLiteral("Yeni dünya saati"));
    m_new->setFocusPolicy(Qt::StrongFocus);
    connect(m_new, &QToolButton::clicked, this, &WorldClockWindow::yeniSaat);

    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("tarih"));
    m_date->setAccessibleName(QStringLiteral("Tarih"));
    m_date->setAlignment(Qt::AlignCenter);
    m_date->setStyleSheet(kLinesStyle);
    m_date->setMinimumWidth(230);

    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("saat"));
    m_time->setAccessibleName(QStringLiteral("Saat"));
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setStyleSheet(kLinesStyle);
    QFont large = m_time->font();
    // The time line is 2.6 times the default point size, in bold.
    large.setPointSizeF(large.pointSizeF() * 2.6);
    large.setBold(true);
    m_time->setFont(large);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(m_city, 1);
    row->addWidget(m_new);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(m_date);
    lines->addWidget(m_time);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    outer->addLayout(row);
    outer->addLayout(lines);
}

void WorldClockWindow::tick()
{
    const int index = m_city->currentIndex();
    if (index < 0)
        return; // no city: the lines keep their text
    // cityTime gets the list index and the current moment in UTC, and returns the texts for both
    // lines.
    const CityTime t = cityTime(index, core::Clock::now().toUTC());
    m_time->setText(t.time);
    m_date->setText(t.date);
}

void WorldClockWindow::yeniSaat()
{
    openAnother();
}

// ---------------------------------------------------------------- caption

void WorldClockWindow::updateCaption(bool minimised)
{
    // Only a change between minimised and shown counts (an MDI frame also
    // reports becoming active or inactive as a state change).
    if (minimised == m_minimised)
        return;
    m_minimised = minimised;
    // A minimised clock reads, for example, "Dünya saatleri/" followed by the current city text;
    // shown again, it gets the plain title back.
    setWindowTitle(minimised ? QString(QStringLiteral("Dünya saatleri/") + m_city->currentText())
                             : QStringLiteral("Dünya Saatleri"));
}

void WorldClockWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Inside the main window the frame is what gets minimised.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Checked on every show because the widget may sit in a different MDI frame than before; the
    // filter moves to the new frame, so only one frame is ever watched.
    if (frame && frame != m_watchedFrame) {
        if (m_watchedFrame)
            m_watchedFrame->removeEventFilter(this);
        m_watchedFrame = frame;
        frame->installEventFilter(this);
    }
}

bool WorldClockWindow::eventFilter(QObject* o, QEvent* e)
{
    // Only state changes of the frame being watched reach the caption.
    if (o == m_watchedFrame && e->type() == QEvent::WindowStateChange)
        updateCaption(m_watchedFrame->isMinimized());
    return QWidget::eventFilter(o, e);
}

void WorldClockWindow::changeEvent(QEvent* e)
{
    // Applies only while the clock is its own top-level window; inside a frame, eventFilter
    // handles the caption.
    if (e->type() == QEvent::WindowStateChange && isWindow())
        updateCaption(isMinimized());
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- closing

void WorldClockWindow::closeEvent(QCloseEvent* e)
{
    // When closeWithEffect returns false, the event is ignored: the window stays open, its timer
    // keeps running and nothing is stored.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_timer->stop();
    // Stored before the registration is released, so the next clock's readLastCity in the
    // constructor sees this city.
    storeLastCity(m_city->currentIndex());
    m_registration.release();
    QWidget::closeEvent(e);
}

} // namespace ajanda::tools
