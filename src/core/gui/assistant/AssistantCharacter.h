#pragma once

#include <QColor>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

class QAccessibleEvent;
class QRandomGenerator;

namespace ajanda::gui {

class AssistantBalloon;

// The Zeltrano assistant: a small round figure drawn with QPainter in a
// frameless, always-on-top window, with a speech balloon above it. Its look
// and its named animations come from a character file (".acs"): a JSON text
//
//   { "format": "ajanda-acs", "version": 1, "name": "...",
//     "frameMs": 150,
//     "colors": { "body": "#..", "belly": "#..", "outline": "#..", "cheek": "#.." },
//     "animations": { "RestPose": [ {frame}, ... ], "Wave": [ ... ], ... } }
//
// where each frame sets any of: "la", "ra" (left and right arm angle in
// degrees, 0 = hanging, 180 = raised), "eyes" (open, closed, wide, half,
// left, right, up), "mouth" (smile, grin, open, flat, frown, o), "dx", "dy"
// (offset in pixels), "tilt" (degrees), "prop" (book, pen, lens, bulb,
// question, exclaim, stars, heart, wand) and "alpha" (0 to 1). A missing
// field keeps its resting value. "RestPose" is required.
//
// The window never takes the keyboard focus and is shaped to what it draws
// (the figure and the balloon), so it shows no box around itself on a
// desktop without compositing and clicks beside the figure reach the windows
// below. The balloon is a child widget of its own: a screen reader finds its
// text as an alert message and is told each time the assistant speaks.
class AssistantCharacter : public QWidget {
    Q_OBJECT
public:
    struct Frame {
        double leftArm = 20, rightArm = 20;
        QString eyes = QStringLiteral("open");
        QString mouth = QStringLiteral("smile");
        double dx = 0, dy = 0, tilt = 0, alpha = 1;
        QString prop;
    };

    explicit AssistantCharacter(QWidget* parent = nullptr);
    ~AssistantCharacter() override;

    // Reads a character file; false (with errorString()) when it is missing
    // or not a valid character. A failed load leaves the character unloaded.
    bool load(const QString& path);
    bool isLoaded() const { return m_loaded; }
    void unload();
    QString errorString() const { return m_error; }
    QString characterName() const { return m_name; }
    QString filePath() const { return m_path; }

    // The animations the loaded file defines.
    QStringList animations() const;
    bool hasAnimation(const QString& name) const;

    // Shows the window (playing "Show") / plays "Hide" and then hides it,
    // emitting hidden(). Nothing happens while no character is loaded.
    void showCharacter();
    void hideCharacter();
    bool isShown() const { return m_shown; }
    // Puts the window's top left corner at `screenPos`. From then on a
    // balloon growing or closing keeps the figure's feet where they are.
    void moveTo(const QPoint& screenPos);

    // Plays a named animation from the start; an unknown name plays nothing
    // and returns false. Every request is kept in playedAnimations().
    bool play(const QString& name);
    // Ends the current animation and closes the balloon.
    void stop();
    // Shows the text in the speech balloon, line breaks kept ("\r\n" and a
    // lone "\r" break the line as "\n" does), and raises an alert for
    // assistive technology.
    void speak(const QString& text);

    QString currentAnimation() const { return m_current; }
    QStringList playedAnimations() const { return m_played; }
    void clearPlayed() { m_played.clear(); }
    QString balloonText() const { return m_balloon; }
    // The balloon's own widget (hidden while nothing is said).
    QWidget* balloon() const;
    Frame currentFrame() const;
    // Where the figure stands inside the window.
    QRect figureRect() const;

    // Every animation name the program plays, and the tips' list in its
    // order; tips draw only among its first TipDrawCount names.
    static const QStringList& programAnimations();
    static const QStringList& tipAnimations();
    static constexpr int TipDrawCount = 17;
    static QString drawTipAnimation(QRandomGenerator& generator);

    // Where the assistant's announcements go: QAccessible::updateAccessibility
    // unless replaced (Qt passes nothing on while no screen reader listens,
    // so tests put their own recorder here). Returns the one replaced.
    using AccessibilityNotifier = void (*)(QAccessibleEvent* event);
    static AccessibilityNotifier setAccessibilityNotifier(AccessibilityNotifier notifier);

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void rightClicked(const QPoint& globalPos);
    void hidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void advance();
    void relayout();
    // Repaints and shapes the window to what is drawn.
    void refresh();
    QRegion drawnShape() const;
    void paintFigure(QPainter& p, const QRectF& area, const Frame& f) const;
    void paintProp(QPainter& p, const QRectF& area, const Frame& f) const;

    bool m_loaded = false;
    bool m_shown = false;
    bool m_hiding = false;
    QString m_path, m_error, m_name;
    QColor m_body, m_belly, m_outline, m_cheek;
    QHash<QString, QVector<Frame>> m_anims;
    QString m_current;
    int m_frame = 0;
    QStringList m_played;
    QString m_balloon;
    QTimer m_timer;
    QTimer m_balloonTimer;
    AssistantBalloon* m_balloonWidget = nullptr;
    bool m_placed = false;
};

} // namespace ajanda::gui
