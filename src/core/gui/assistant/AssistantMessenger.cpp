/*
 * Routes the program's messages either to the animated character or to a fallback messenger,
 * loading and showing the character the first time it is needed. say() and ask() check the
 * settings again on every call through assistantOn(). ask() always returns the fallback's answer;
 * the character only plays an animation alongside the box. The character's place comes from two
 * callbacks: a home area and the rectangles to avoid inside it. setHomeArea(QMdiArea*) builds both
 * callbacks from an MDI area and installs an AreaWatcher that calls place() again whenever that
 * area's geometry or active child window changes.
 */
#include "core/gui/assistant/AssistantMessenger.h"

#include "core/Paths.h"
#include "core/Settings.h"
#include "core/gui/MessageBoxMessenger.h"
#include "core/gui/assistant/AssistantCharacter.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace ajanda::gui {

namespace {

// Gap in pixels kept between the character window and each edge of the home area.
constexpr int Margin = 8;

// Screen-coordinate rectangle of a widget, so the MDI viewport, its child windows and the
// character's moveTo() position are all compared in one coordinate space.
QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Puts the character back in its corner when the working area changes.
class AreaWatcher : public QObject {
public:
    // Watching both the viewport and the top-level window matters: moving the frame shifts the
    // viewport on screen without resizing it, so only the window sees that move.
    AreaWatcher(QMdiArea* mdi, std::function<void()> replace) : m_mdi(mdi), m_replace(std::move(replace))
    {
        mdi->viewport()->installEventFilter(this);
        mdi->window()->installEventFilter(this);
        QObject::connect(mdi, &QMdiArea::subWindowActivated, this, [this] { m_replace(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::WindowStateChange:
            // m_mdi is a QPointer, so events that still reach the top-level window after the MDI
            // area is destroyed no longer trigger a new placement.
            if (m_mdi)
                m_replace();
            break;
        default:
            break;
        }
        // The event is never consumed; the watched widgets still handle it normally.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QMdiArea> m_mdi;
    std::function<void()> m_replace;
};

} // namespace

// A null fallback is replaced by a MessageBoxMessenger, so m_fallback is never null; say, ask and
// sayAndWait call it without checking.
AssistantMessenger::AssistantMessenger(std::unique_ptr<core::Messenger> fallback)
    : m_fallback(fallback ? std::move(fallback) : std::make_unique<MessageBoxMessenger>())
{
}

AssistantMessenger::~AssistantMessenger() = default;

// Returns null when the installed messenger is another Messenger subclass; every caller in
// MainWindow tests for that.
AssistantMessenger* AssistantMessenger::current() { return dynamic_cast<AssistantMessenger*>(&core::messenger()); }

QString AssistantMessenger::characterPath() { return core::Settings().text(core::keys::AssistantCharacter); }

bool AssistantMessenger::assistantOn() const
{
    // Reads the settings fresh on every call, so switching the assistant on or off applies to the
    // next message.
    if (!core::Settings().isOn(core::keys::Assistant))
        return false;
    const QString path = characterPath();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

AssistantCharacter* AssistantMessenger::character()
{
    // Created on first use with no parent widget; the unique_ptr owns and deletes it.
    if (!m_character)
        m_character = std::make_unique<AssistantCharacter>();
    return m_character.get();
}

bool AssistantMessenger::isShown() const { return m_character && m_character->isShown(); }

bool AssistantMessenger::showAssistant(bool greet)
{
    AssistantCharacter* c = character();
    const QString path = characterPath();
    // A path in the settings that differs from the loaded file forces a reload, so choosing
    // another character applies on the next show.
    if (!c->isLoaded() || c->filePath() != path) {
        if (!c->load(path)) {
            // Switching the setting off makes assistantOn() false from then on, so later messages
            // take the fallback path.
            core::Settings().set(core::keys::Assistant, false);
            return false;
        }
    }
    // Placing before showing puts the window in its corner when it appears. The second place()
    // below runs after the greeting, because the balloon changes the window's size and placement()
    // uses that size.
    place();
    c->showCharacter();
    // Once this is set, say() and ask() skip showAssistant() while the character stays loaded.
    m_shownOnce = true;
    if (greet && core::Settings().isOn(core::keys::AssistantGreets)) {
        c->play(QStringLiteral("Greet"));
        c->speak(QStringLiteral(
            "Merhaba... Ben Zeltrano asistanınızım... Bir sorun olduğunda yanınızda olacağım... Benden "
            "hoşlanmadıysanız Ayarlar dosyası-Asistan bölümünden görünmez yapabilirsiniz. Beni çift tıklayıp "
            "değişik ipuçları alabilirsiniz..."));
    }
    place();
    return true;
}

void AssistantMessenger::setHomeArea(std::function<QRect()> area, std::function<QList<QRect>()> occupied)
{
    // Any watcher from an earlier MDI area is dropped. The QMdiArea overload installs its new
    // watcher only after calling this.
    m_areaWatcher.reset();
    m_homeArea = std::move(area);
    m_occupied = std::move(occupied);
}

void AssistantMessenger::setHomeArea(QMdiArea* mdi)
{
    if (!mdi) {
        setHomeArea({}, {});
        return;
    }
    // Both lambdas hold a QPointer. Once the area is gone, the area lambda returns an invalid
    // rectangle and the other returns no windows, so place() falls back to the screen.
    const QPointer<QMdiArea> guard(mdi);
    setHomeArea(
        [guard]() -> QRect {
            // A hidden MDI area also gives an invalid rectangle, which sends the character to the
            // screen's available area.
            if (!guard || !guard->isVisible())
                return {};
            return globalRect(guard->viewport());
        },
        [guard] {
            QList<QRect> windows;
            if (guard)
                for (const QMdiSubWindow* w : guard->subWindowList())
                    if (w->isVisible())
                        windows << globalRect(w);
            return windows;
        });
    // The watcher captures this and is owned by m_areaWatcher, so it cannot outlive the messenger.
    m_areaWatcher = std::make_unique<AreaWatcher>(mdi, [this] { place(); });
}

void AssistantMessenger::place()
{
    if (!m_character || !m_character->isLoaded())
        return;
    QRect screenArea;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenArea = screen->availableGeometry();
    QRect area = m_homeArea ? m_homeArea() : QRect();
    // With a valid home area and a valid screen, the area is their intersection; with only a home
    // area, the area itself; otherwise the screen. An intersection that is empty is invalid and
    // ends the placement below.
    area = area.isValid() ? (screenArea.isValid() ? area.intersected(screenArea) : area) : screenArea;
    if (!area.isValid())
        return;
    const QList<QRect> occupied = m_occupied ? m_occupied() : QList<QRect>();
    m_character->moveTo(placement(area, m_character->size(), occupied));
}

QPoint AssistantMessenger::placement(const QRect& area, const QSize& size, const QList<QRect>& occupied)
{
    const int left = area.left() + Margin;
    // qMax keeps the right edge at least at the left edge when the window is wider than the area.
    // Example: area left 0, width 800, window width 200 gives left 8 and right 0 + 800 - 8 - 200 =
    // 592.
    const int right = qMax(left, area.left() + area.width() - Margin - size.width());
    const int top = area.top() + Margin;
    const int bottom = qMax(top, area.top() + area.height() - Margin - size.height());
    const QPoint corners[] = {{right, bottom}, {left, bottom}, {right, top}, {left, top}};
    QPoint best = corners[0];
    // -1 means that no corner has been scored yet.
    qint64 bestCover = -1;
    for (const QPoint& corner : corners) {
        const QRect r(corner, size);
        qint64 cover = 0;
        for (const QRect& o : occupied) {
            const QRect i = r.intersected(o);
            // The overlap area is summed in 64-bit so that large rectangles cannot overflow an
            // int; a rectangle with no overlap adds 0.
            cover += qint64(i.width()) * i.height();
        }
        // The first corner in the order lower right, lower left, upper right, upper left that
        // covers nothing is taken at once. Otherwise the strict < keeps the earlier corner on a
        // tie.
        if (cover == 0)
            return corner;
        if (bestCover < 0 || cover < bestCover) {
            best = corner;
            bestCover = cover;
        }
    }
    return best;
}

void AssistantMessenger::hideAssistant()
{
    if (m_character)
        m_character->hideCharacter();
}

void AssistantMessenger::unloadAssistant()
{
    if (m_character)
        m_character->unload();
}

void AssistantMessenger::say(const QString& animation, const QString& text, int style, const QString& title)
{
    // With the assistant off, every argument is passed unchanged to the fallback.
    if (!assistantOn()) {
        m_fallback->say(animation, text, style, title);
        return;
    }
    AssistantCharacter* c = character();
    // Shows the character without a greeting. If its file fails to load, the assistant is switched
    // off and this message goes to the fallback.
    if (!m_shownOnce || !c->isLoaded()) {
        if (!showAssistant(false)) {
            m_fallback->say(animation, text, style, title);
            return;
        }
    }
    const core::Settings s;
    // The error sound plays only for these two animations, only with sounds switched on, and only
    // if a hook has been set.
    if ((animation == QLatin1String("Decline") || animation == QLatin1String("Surprised"))
        && s.isOn(core::keys::Sound) && m_errorSound) {
        // Data folders are searched first. If nothing is found there, the application folder's
        // path is passed whether or not the file exists.
        QString wav = core::Paths::findDataFile(QStringLiteral("error.wav"));
        if (wav.isEmpty())
            wav = core::Paths::appDir() + QStringLiteral("error.wav");
        m_errorSound(wav);
    }
    // Stopping first ends the running animation and closes the old balloon, so a new message
    // replaces the previous one instead of queueing behind it.
    c->stop();
    // The animation setting controls only the animation; the text is spoken either way.
    if (s.isOn(core::keys::AssistantAnimation) && !animation.isEmpty())
        c->play(animation);
    if (!text.isEmpty())
        c->speak(text);
    // Placed again because the balloon's new size changes the window that placement() fits into a
    // corner.
    place();
}

core::Answer AssistantMessenger::ask(const QString& animation, const QString& text, const QString& title,
                                     core::Buttons buttons, int style, core::Answer defaultAnswer)
{
    if (assistantOn()) {
        AssistantCharacter* c = character();
        // showAssistant() runs only when the character has not been shown yet or has been
        // unloaded; the question text is not spoken in the balloon.
        if ((m_shownOnce && c->isLoaded()) || showAssistant(false)) {
            c->stop();
            if (core::Settings().isOn(core::keys::AssistantAnimation))
                c->play(animation.isEmpty() ? QStringLiteral("Confused") : animation);
            place();
        }
    }
    return m_fallback->ask(animation, text, title, buttons, style, defaultAnswer);
}

void AssistantMessenger::sayAndWait(const QString& animation, const QString& text, int style, const QString& title)
{
    m_fallback->sayAndWait(animation, text, style, title);
}

void AssistantMessenger::stop()
{
    // Does nothing while the character is hidden or was never created.
    if (m_character && m_character->isShown())
        m_character->stop();
}

} // namespace ajanda::gui
