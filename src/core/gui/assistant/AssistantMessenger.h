#pragma once

#include "core/Messenger.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class QMdiArea;
class QObject;

namespace ajanda::gui {

class AssistantCharacter;

// The main program's messenger: speaks through the Zeltrano assistant when
// it is switched on ("Asistan"/"asistan" = "1") and its character file
// ("asistan"/"asistpath") exists and loads; every other case, and every
// question's box, takes the message-box path (the fallback messenger).
// A character file that fails to load switches the assistant off in the
// settings, and from then on every message takes the message-box path.
class AssistantMessenger : public core::Messenger {
public:
    // `fallback` defaults to a MessageBoxMessenger.
    explicit AssistantMessenger(std::unique_ptr<core::Messenger> fallback = {});
    ~AssistantMessenger() override;

    void say(const QString& animation, const QString& text, int style, const QString& title) override;
    core::Answer ask(const QString& animation, const QString& text, const QString& title, core::Buttons buttons,
                     int style, core::Answer defaultAnswer) override;
    // Waited-for messages take the message box, which is modal.
    void sayAndWait(const QString& animation, const QString& text, int style, const QString& title) override;
    void stop() override;

    // The messenger currently installed, when it is an AssistantMessenger.
    static AssistantMessenger* current();

    // Called with the path of the error sound ("error.wav") on "Decline" and
    // "Surprised" when sounds are on. No sound by default.
    void setErrorSoundHook(std::function<void(const QString& file)> hook) { m_errorSound = std::move(hook); }

    // True when the settings switch the assistant on and its file exists.
    bool assistantOn() const;
    // The character file the settings name.
    static QString characterPath();

    // Loads (when needed) and shows the character at its place on the
    // screen; with `greet` and "asistan"/"start" = "1" it greets. On a load
    // failure the assistant is switched off ("asistan" = "0") and false is
    // returned.
    bool showAssistant(bool greet);
    // Hides the character; keeps it loaded.
    void hideAssistant();
    // Hides and unloads the character.
    void unloadAssistant();
    bool isShown() const;

    // The character window (created on first use; owned here).
    AssistantCharacter* character();

    // Where the character stands: in a corner of `area` (screen
    // coordinates) that none of the `occupied` rectangles touch, the lower
    // right one first. Without an area it takes the screen's free area.
    void setHomeArea(std::function<QRect()> area, std::function<QList<QRect>()> occupied = {});
    // The main window's working area: the character keeps clear of its child
    // windows and moves along when the area is resized or the frame moved.
    void setHomeArea(QMdiArea* mdi);
    // Moves the loaded character to its place.
    void place();
    // The top left corner for a window of `size` in a corner of `area`: the
    // first of lower right, lower left, upper right, upper left that touches
    // no occupied rectangle, else the one that covers the least of them.
    static QPoint placement(const QRect& area, const QSize& size, const QList<QRect>& occupied);

private:
    std::unique_ptr<core::Messenger> m_fallback;
    std::unique_ptr<AssistantCharacter> m_character;
    std::function<void(const QString&)> m_errorSound;
    std::function<QRect()> m_homeArea;
    std::function<QList<QRect>()> m_occupied;
    std::unique_ptr<QObject> m_areaWatcher;
    bool m_shownOnce = false;
};

} // namespace ajanda::gui
