/*
 * Draws an animated figure with a speech balloon in a frameless, always-on-top tool window that
 * takes no focus, with the figure's poses read from a JSON character file. load() turns each named
 * animation into a list of frames, where each frame inherits unset fields from the one before it,
 * and it requires a "RestPose" animation. play() starts a timer, and each tick of advance() steps
 * one frame and falls back to RestPose at the end. speak() sets the balloon text along with a
 * reading-time timer. relayout() sizes the window to the balloon plus the figure, and refresh()
 * rebuilds a window mask from everything painted, so only drawn pixels show and take clicks.
 * Hiding plays "Hide" first when it can and emits hidden() once that ends or is stopped.
 */
#include "core/gui/assistant/AssistantCharacter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBitmap>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

namespace ajanda::gui {

namespace {

// The window is always BalloonW wide. The figure box sits at its bottom-right, so with a width of
// 240 the figure takes the right half, from x 120.
constexpr int FigureW = 120;
constexpr int FigureH = 156;
constexpr int BalloonW = 240;
constexpr int TailH = 14; // the balloon's tail, pointing down at the figure
constexpr int TextMargin = 10;

// The messages keep the old line breaks: "\r\n", and a lone "\r" too.
QString withLineBreaks(QString text)
{
    // "\r\n" has to be replaced first; otherwise the lone-"\r" pass would turn each pair into two
    // line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QColor colorOr(const QJsonObject& o, const char* key, const QColor& fallback)
{
    // A missing key gives an empty string and an unknown colour name gives an invalid QColor; both
    // fall back.
    const QColor c(o.value(QLatin1String(key)).toString());
    return c.isValid() ? c : fallback;
}

AssistantCharacter::Frame readFrame(const QJsonObject& o, const AssistantCharacter::Frame& base)
{
    // Every field the object leaves out keeps the previous frame's value, so a file lists only
    // what changes. Alpha is clamped to 0..1, so for example 1.7 becomes 1.
    AssistantCharacter::Frame f = base;
    f.leftArm = o.value(QLatin1String("la")).toDouble(base.leftArm);
    f.rightArm = o.value(QLatin1String("ra")).toDouble(base.rightArm);
    f.eyes = o.value(QLatin1String("eyes")).toString(base.eyes);
    f.mouth = o.value(QLatin1String("mouth")).toString(base.mouth);
    f.dx = o.value(QLatin1String("dx")).toDouble(base.dx);
    f.dy = o.value(QLatin1String("dy")).toDouble(base.dy);
    f.tilt = o.value(QLatin1String("tilt")).toDouble(base.tilt);
    f.alpha = qBound(0.0, o.value(QLatin1String("alpha")).toDouble(base.alpha), 1.0);
    f.prop = o.value(QLatin1String("prop")).toString(base.prop);
    return f;
}

// The bubble with its tail pointing down at `tailX`.
QPainterPath balloonPath(const QRectF& box, double tailX)
{
    QPainterPath path;
    // The tail is a triangle with a 22 px base along the box bottom, ending at tailX, and a tip 4
    // px left of tailX and TailH below. simplified() merges it with the rounded box into one
    // outline, so no seam is drawn across the tail.
    path.addRoundedRect(box, 12, 12);
    QPolygonF tail;
    tail << QPointF(tailX - 22, box.bottom() - 1) << QPointF(tailX, box.bottom() - 1)
         << QPointF(tailX - 4, box.bottom() + TailH);
    path.addPolygon(tail);
    return path.simplified();
}

} // namespace

// The speech balloon. It draws the bubble and the text; clicks on it go to
// the character (a click anywhere on the assistant stops it).
class AssistantBalloon : public QWidget {
public:
    explicit AssistantBalloon(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("balloon"));
        // Mouse events pass through to the widget beneath, the character itself, so a click on the
        // balloon reaches its mousePressEvent.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    QString text;
    double tailX = 0;
    // A 2 px margin on every side, and TailH left free at the bottom for the tail.
    QRectF box() const { return QRectF(2, 2, width() - 4, height() - TailH - 4); }
    QPainterPath shape() const { return balloonPath(box(), tailX); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
        p.setBrush(QColor(0xff, 0xfd, 0xe8));
        p.drawPath(shape());
        p.setPen(Qt::black);
        // The text is inset by TextMargin at the sides and 8 px at the top and bottom; relayout
        // measures with the same inner width and adds 16 for those two 8 px insets.
        p.drawText(box().adjusted(TextMargin, 8, -TextMargin, -8), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   text);
    }
};

namespace {

// A screen reader announces the balloon as an alert message; its name and
// description are what the assistant says.
class BalloonAccessible : public QAccessibleWidget {
public:
    explicit BalloonAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::AlertMessage) {}
};

// Sends accessibility events; the default forwards to Qt's updateAccessibility, and
// setAccessibilityNotifier can swap it.
AssistantCharacter::AccessibilityNotifier g_notifier = &QAccessible::updateAccessibility;

// Returning nullptr for every other object lets Qt use its normal accessible interfaces for them.
QAccessibleInterface* balloonAccessibleFactory(const QString&, QObject* object)
{
    if (auto* b = dynamic_cast<AssistantBalloon*>(object))
        return new BalloonAccessible(b);
    return nullptr;
}

} // namespace

AssistantCharacter::AssistantCharacter(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    // The static initialiser runs once per process, so the factory is installed only once however
    // many characters are created.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(balloonAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The translucent background and the mask from refresh() together leave only the figure and
    // balloon visible; the other flags keep the user's active window focused.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Zeltrano Asistanı"));
    setAccessibleName(QStringLiteral("Zeltrano Asistanı"));
    // Created before the first relayout(), which writes the text, geometry and accessible name
    // into it.
    m_balloonWidget = new AssistantBalloon(this);
    m_timer.setInterval(150);
    connect(&m_timer, &QTimer::timeout, this, &AssistantCharacter::advance);
    m_balloonTimer.setSingleShot(true);
    // When the reading time ends, the text is cleared and relayout() hides the balloon and shrinks
    // the window back to the figure.
    connect(&m_balloonTimer, &QTimer::timeout, this, [this] {
        m_balloon.clear();
        relayout();
    });
    relayout();
}

AssistantCharacter::~AssistantCharacter() = default;

bool AssistantCharacter::load(const QString& path)
{
    // Unloading first means a failed load leaves the character hidden and unloaded rather than
    // showing the previous character; m_path is kept even on failure.
    unload();
    m_path = path;
    QFile file(path);
    if (path.isEmpty() || !file.exists()) {
        m_error = QStringLiteral("Karakter dosyası bulunamadı: %1").arg(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Karakter dosyası okunamadı: %1").arg(path);
        return false;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
    const QJsonObject root = doc.object();
    // doc.object() is an empty object for a document that is not an object, so `root` is safe to
    // read before this check rejects the file.
    if (err.error != QJsonParseError::NoError || !doc.isObject()
        || root.value(QLatin1String("format")).toString() != QLatin1String("ajanda-acs")
        || !root.value(QLatin1String("animations")).isObject()) {
        m_error = QStringLiteral("Geçerli bir karakter dosyası değil: %1").arg(path);
        return false;
    }
    QHash<QString, QVector<Frame>> anims;
    const QJsonObject list = root.value(QLatin1String("animations")).toObject();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!it.value().isArray()) {
            m_error = QStringLiteral("Bozuk canlandırma: %1").arg(it.key());
            return false;
        }
        QVector<Frame> frames;
        // Each animation starts from a default Frame, so frames never inherit values across
        // animations.
        Frame last;
        for (const QJsonValue& v : it.value().toArray()) {
            if (!v.isObject()) {
                m_error = QStringLiteral("Bozuk canlandırma: %1").arg(it.key());
                return false;
            }
            last = readFrame(v.toObject(), last);
            frames.append(last);
        }
        // One empty animation makes the whole load fail.
        if (frames.isEmpty()) {
            m_error = QStringLiteral("Boş canlandırma: %1").arg(it.key());
            return false;
        }
        anims.insert(it.key(), frames);
    }
    // RestPose is required because advance() and stop() always fall back to it.
    if (!anims.contains(QStringLiteral("RestPose"))) {
        m_error = QStringLiteral("Karakter dosyasında \"RestPose\" yok: %1").arg(path);
        return false;
    }
    const QJsonObject colors = root.value(QLatin1String("colors")).toObject();
    m_body = colorOr(colors, "body", QColor(0x4a, 0x90, 0xd9));
    m_belly = colorOr(colors, "belly", QColor(0xd6, 0xe8, 0xfa));
    m_outline = colorOr(colors, "outline", QColor(0x1f, 0x3f, 0x66));
    m_cheek = colorOr(colors, "cheek", QColor(0xf2, 0xa0, 0xa0));
    m_name = root.value(QLatin1String("name")).toString();
    // frameMs defaults to 150 and is clamped to 40..1000 ms, so a value of 20 runs at 40.
    m_timer.setInterval(qBound(40, root.value(QLatin1String("frameMs")).toInt(150), 1000));
    // Members change only after every check has passed, so a rejected file never leaves half its
    // animations or colours in place.
    m_anims = anims;
    m_loaded = true;
    m_error.clear();
    m_current = QStringLiteral("RestPose");
    m_frame = 0;
    refresh();
    return true;
}

void AssistantCharacter::unload()
{
    stop();
    hide();
    m_shown = false;
    m_loaded = false;
    m_anims.clear();
    m_current.clear();
}

QStringList AssistantCharacter::animations() const
{
    // Sorted, because QHash keys come out in no fixed order.
    QStringList names = m_anims.keys();
    names.sort();
    return names;
}

bool AssistantCharacter::hasAnimation(const QString& name) const { return m_anims.contains(name); }

void AssistantCharacter::showCharacter()
{
    if (!m_loaded)
        return;
    // Clears a pending hide, so a "Hide" animation already running no longer closes the window
    // when it ends.
    m_hiding = false;
    m_shown = true;
    show();
    raise();
    // When the file has no "Show", play() returns false and the figure still appears in its
    // current pose.
    play(QStringLiteral("Show"));
}

void AssistantCharacter::hideCharacter()
{
    if (!m_loaded || !m_shown)
        return;
    m_balloon.clear();
    m_balloonTimer.stop();
    // When the window is not visible or the file has no "Hide", the window hides at once and
    // hidden() is emitted before this returns.
    if (!isVisible() || !play(QStringLiteral("Hide"))) {
        m_shown = false;
        hide();
        Q_EMIT hidden();
        return;
    }
    m_hiding = true; // advance() hides the window when "Hide" ends
}

void AssistantCharacter::moveTo(const QPoint& screenPos)
{
    move(screenPos);
    // From now on relayout() keeps the window's bottom edge at this position; before this, resizes
    // grow downward from the top-left corner.
    m_placed = true;
}

QWidget* AssistantCharacter::balloon() const { return m_balloonWidget; }

// Anchored to the bottom-right corner. With no balloon the window is exactly FigureH tall, so the
// figure starts at y 0.
QRect AssistantCharacter::figureRect() const { return QRect(width() - FigureW, height() - FigureH, FigureW, FigureH); }

bool AssistantCharacter::play(const QString& name)
{
    // Every requested name is recorded, including unknown names and requests made while nothing is
    // loaded.
    m_played.append(name);
    if (!m_loaded || !m_anims.contains(name))
        return false;
    m_current = name;
    m_frame = 0;
    // Restarts from frame 0 even when the same animation is already playing.
    m_timer.start();
    refresh();
    return true;
}

void AssistantCharacter::stop()
{
    m_timer.stop();
    m_balloonTimer.stop();
    m_balloon.clear();
    // Stopping during a hide finishes it at once, so hidden() is still emitted exactly when the
    // window goes.
    if (m_hiding) {
        m_hiding = false;
        m_shown = false;
        hide();
        Q_EMIT hidden();
    }
    // Back to RestPose frame 0; relayout() then drops the cleared balloon and refreshes the mask.
    m_current = m_loaded ? QStringLiteral("RestPose") : QString();
    m_frame = 0;
    relayout();
}

void AssistantCharacter::speak(const QString& text)
{
    if (!m_loaded)
        return;
    m_balloon = withLineBreaks(text);
    // Long enough to read: a base and a little per character.
    m_balloonTimer.start(qBound(4000, 70 * int(text.size()), 30000));
    relayout();
    // The balloon now carries the text; tell assistive technology to read it.
    QAccessibleEvent alert(m_balloonWidget, QAccessible::Alert);
    g_notifier(&alert);
}

AssistantCharacter::Frame AssistantCharacter::currentFrame() const
{
    const auto it = m_anims.constFind(m_current);
    // An unknown or empty current animation gives a default Frame.
    if (it == m_anims.constEnd() || it->isEmpty())
        return {};
    // The index is clamped so a stale m_frame never reads past the end.
    return it->at(qBound(0, m_frame, int(it->size()) - 1));
}

void AssistantCharacter::advance()
{
    const auto it = m_anims.constFind(m_current);
    // Steps one frame per tick. At the last frame, or when the current name is unknown, the timer
    // stops and the figure returns to RestPose; this is also where a "Hide" animation completes
    // the hide.
    if (it != m_anims.constEnd() && m_frame + 1 < it->size()) {
        ++m_frame;
        refresh();
        return;
    }
    m_timer.stop();
    if (m_hiding) {
        m_hiding = false;
        m_shown = false;
        hide();
        Q_EMIT hidden();
    }
    m_current = QStringLiteral("RestPose");
    m_frame = 0;
    refresh();
}

void AssistantCharacter::relayout()
{
    // The bottom edge is saved before setFixedSize(), which keeps the top-left corner and moves
    // the bottom.
    const int bottom = y() + height();
    int balloonH = 0;
    if (!m_balloon.isEmpty()) {
        const QFontMetrics fm(font());
        // Measured with the same inner width that paintEvent uses. Example: three 16 px lines give
        // 48 + 16 + 4 + 14 = 82, for a window 238 tall.
        const QRect r = fm.boundingRect(QRect(0, 0, BalloonW - 4 - 2 * TextMargin, 4000), Qt::TextWordWrap,
                                        m_balloon);
        balloonH = r.height() + 16 + 4 + TailH;
    }
    setFixedSize(BalloonW, FigureH + balloonH);
    // Only after moveTo(), so the figure stays still while the balloon grows or shrinks above it.
    if (m_placed && y() + height() != bottom)
        move(x(), bottom - height());
    m_balloonWidget->text = m_balloon;
    m_balloonWidget->setAccessibleName(m_balloon);
    m_balloonWidget->setAccessibleDescription(m_balloon);
    if (m_balloon.isEmpty()) {
        m_balloonWidget->hide();
    } else {
        m_balloonWidget->setGeometry(0, 0, BalloonW, balloonH);
        // The tail sits just left of the figure's horizontal centre, with its tip 4 px further
        // left.
        m_balloonWidget->tailX = figureRect().center().x() - 4;
        m_balloonWidget->show();
        m_balloonWidget->update();
    }
    // The balloon changed the painted area, so the mask must be rebuilt.
    refresh();
}

// The balloon silhouette and the figure are painted off screen, then every pixel with any alpha at
// all is made fully opaque, so faint frames and antialiased edges still count as shape.
QRegion AssistantCharacter::drawnShape() const
{
    // Everything painted, at any opacity, belongs to the shape.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // isVisibleTo(this) rather than isVisible(), so the shape is right even while the
        // character window itself is hidden.
        if (m_balloonWidget->isVisibleTo(this)) {
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(Qt::black);
            p.drawPath(m_balloonWidget->shape().translated(m_balloonWidget->pos()));
        }
        if (m_loaded)
            paintFigure(p, figureRect(), currentFrame());
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qAlpha(line[x]) ? 0xff000000u : 0u;
    }
    return QRegion(QBitmap::fromImage(image.createAlphaMask()));
}

void AssistantCharacter::refresh()
{
    // The window is shaped whether or not the desktop composites: without a
    // compositor the transparent parts would show black, and with one they
    // would still take the clicks meant for the windows beneath.
    QRegion shape = drawnShape();
    if (shape.isEmpty())
        shape = QRegion(0, 0, 1, 1); // an empty mask would mean no mask at all
    // The mask is set only when it changed, which avoids needless window updates on every
    // animation tick.
    if (shape != mask())
        setMask(shape);
    update();
}

void AssistantCharacter::paintEvent(QPaintEvent*)
{
    // With nothing loaded, nothing is painted and the translucent window stays empty.
    if (!m_loaded)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintFigure(p, figureRect(), currentFrame());
}

void AssistantCharacter::paintFigure(QPainter& p, const QRectF& area, const Frame& f) const
{
    p.save();
    p.setOpacity(f.alpha);
    // Every part is drawn relative to this point: the figure's horizontal centre plus dx, and 96
    // px below its top plus dy. Tilt rotates the whole figure around it.
    const QPointF centre(area.center().x() + f.dx, area.top() + 96 + f.dy);
    p.translate(centre);
    p.rotate(f.tilt);
    const QPen outline(m_outline, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Arms first, so the body covers the shoulders.
    auto arm = [&](double side, double angle) {
        p.save();
        p.translate(side * 30, -4);
        p.rotate(side * angle);
        p.setPen(QPen(m_outline, 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 0), QPointF(side * 8, 30));
        p.setPen(QPen(m_body, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 0), QPointF(side * 8, 30));
        p.setPen(outline);
        p.setBrush(m_belly);
        p.drawEllipse(QPointF(side * 8, 32), 6, 6);
        p.restore();
    };
    arm(-1, -f.leftArm);
    arm(1, -f.rightArm);

    // Feet, body, belly.
    p.setPen(outline);
    p.setBrush(m_outline);
    p.drawEllipse(QPointF(-15, 42), 11, 6);
    p.drawEllipse(QPointF(15, 42), 11, 6);
    p.setBrush(m_body);
    p.drawEllipse(QPointF(0, 0), 36, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(m_belly);
    p.drawEllipse(QPointF(0, 16), 22, 22);
    // A little tuft on top.
    p.setPen(outline);
    p.setBrush(m_body);
    QPainterPath tuft;
    tuft.moveTo(-6, -42);
    tuft.quadTo(-2, -58, 8, -56);
    tuft.quadTo(2, -50, 5, -42);
    p.drawPath(tuft);

    // Eyes.
    auto eye = [&](double x) {
        // "left", "right" and "up" shift the pupils 3 px; "closed" draws a lid arc; "half" and
        // "wide" change the eye height; any other value gives the default height of 9.
        double ox = 0, oy = 0;
        if (f.eyes == QLatin1String("left")) ox = -3;
        else if (f.eyes == QLatin1String("right")) ox = 3;
        else if (f.eyes == QLatin1String("up")) oy = -3;
        if (f.eyes == QLatin1String("closed")) {
            p.setPen(QPen(m_outline, 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(x - 7, -22, 14, 10), 200 * 16, 140 * 16);
            return;
        }
        const double h = f.eyes == QLatin1String("half") ? 5 : (f.eyes == QLatin1String("wide") ? 11 : 9);
        p.setPen(QPen(m_outline, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, -16), 8, h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x20, 0x30));
        const double r = f.eyes == QLatin1String("wide") ? 3 : 4;
        // The pupil height is capped at h - 1 so it stays inside the eye; a half-closed eye, with
        // h of 5, also drops its pupil by 1 px.
        p.drawEllipse(QPointF(x + ox, -15 + oy + (h < 6 ? 1 : 0)), r, qMin(r, h - 1));
    };
    eye(-13);
    eye(13);
    if (f.eyes == QLatin1String("half")) { // drooping lids
        p.setPen(QPen(m_outline, 2));
        p.drawLine(QPointF(-21, -20), QPointF(-5, -19));
        p.drawLine(QPointF(5, -19), QPointF(21, -20));
    }

    // Cheeks and mouth.
    p.setPen(Qt::NoPen);
    p.setBrush(m_cheek);
    p.drawEllipse(QPointF(-24, -3), 5, 3);
    p.drawEllipse(QPointF(24, -3), 5, 3);
    p.setPen(QPen(m_outline, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // An unknown or empty mouth name draws a flat line.
    if (f.mouth == QLatin1String("smile")) {
        p.drawArc(QRectF(-10, -10, 20, 12), 200 * 16, 140 * 16);
    } else if (f.mouth == QLatin1String("grin")) {
        p.setBrush(QColor(0x8a, 0x20, 0x30));
        QPainterPath m;
        m.moveTo(-12, -4);
        m.quadTo(0, 14, 12, -4);
        m.closeSubpath();
        p.drawPath(m);
    } else if (f.mouth == QLatin1String("open") || f.mouth == QLatin1String("o")) {
        p.setBrush(QColor(0x8a, 0x20, 0x30));
        const double w = f.mouth == QLatin1String("o") ? 4 : 8;
        p.drawEllipse(QPointF(0, -1), w, 5);
    } else if (f.mouth == QLatin1String("frown")) {
        p.drawArc(QRectF(-9, -2, 18, 10), 20 * 16, 140 * 16);
    } else {
        p.drawLine(QPointF(-7, -2), QPointF(7, -2));
    }
    // Drawn inside the same translation and rotation, so the prop moves and tilts with the figure.
    paintProp(p, area, f);
    p.restore();
}

void AssistantCharacter::paintProp(QPainter& p, const QRectF&, const Frame& f) const
{
    // An unknown prop name draws nothing; the bold 26 px font matters only for the "?" and "!"
    // props.
    if (f.prop.isEmpty())
        return;
    p.setPen(QPen(m_outline, 2));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(26);
    p.setFont(font);
    if (f.prop == QLatin1String("book")) {
        p.setBrush(QColor(0xc0, 0x39, 0x2b));
        p.drawRect(QRectF(-20, 10, 18, 24));
        p.setBrush(QColor(0xf5, 0xf0, 0xe0));
        p.drawRect(QRectF(-2, 10, 18, 24));
    } else if (f.prop == QLatin1String("pen")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(-22, 14, 26, 20));
        p.setPen(QPen(QColor(0xe6, 0x7e, 0x22), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 6), QPointF(2, 28));
    } else if (f.prop == QLatin1String("lens")) {
        p.setBrush(QColor(200, 230, 255, 120));
        p.drawEllipse(QPointF(40, 0), 11, 11);
        p.setPen(QPen(m_outline, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(40, 11), QPointF(40, 28));
    } else if (f.prop == QLatin1String("bulb")) {
        p.setBrush(QColor(0xff, 0xe0, 0x40));
        p.drawEllipse(QPointF(34, -52), 9, 10);
        p.drawRect(QRectF(30, -43, 8, 5));
    } else if (f.prop == QLatin1String("question") || f.prop == QLatin1String("exclaim")) {
        p.setPen(QColor(0xc0, 0x39, 0x2b));
        p.drawText(QRectF(24, -74, 30, 30), Qt::AlignCenter,
                   f.prop == QLatin1String("question") ? QStringLiteral("?") : QStringLiteral("!"));
    } else if (f.prop == QLatin1String("stars") || f.prop == QLatin1String("wand")) {
        if (f.prop == QLatin1String("wand")) {
            p.setPen(QPen(QColor(0x40, 0x30, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(34, 20), QPointF(50, -10));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xc8, 0x20));
        // Each star has 10 points 36° apart, alternating between radius 7 and radius 3, starting
        // straight up at -90°.
        for (const QPointF c : {QPointF(-40, -44), QPointF(42, -40), QPointF(50, -14)}) {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 ? 3 : 7;
                const double a = qDegreesToRadians(36.0 * i - 90);
                star << c + QPointF(r * qCos(a), r * qSin(a));
            }
            p.drawPolygon(star);
        }
    } else if (f.prop == QLatin1String("heart")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe7, 0x4c, 0x3c));
        QPainterPath h;
        h.moveTo(36, -40);
        h.cubicTo(20, -54, 30, -66, 36, -56);
        h.cubicTo(42, -66, 52, -54, 36, -40);
        p.drawPath(h);
    }
}

void AssistantCharacter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The position is in global screen coordinates, ready for placing a context menu.
        Q_EMIT rightClicked(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        stop(); // a click on the assistant stops it, as YardimciStop does
        Q_EMIT clicked();
    }
}

void AssistantCharacter::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

const QStringList& AssistantCharacter::tipAnimations()
{
    // Contains 30 names; drawTipAnimation draws only from the first TipDrawCount of them, so their
    // order matters.
    static const QStringList names{
        QStringLiteral("Announce"),      QStringLiteral("Wave"),          QStringLiteral("Idle3_1"),
        QStringLiteral("Think"),         QStringLiteral("Thinking"),      QStringLiteral("Uncertain"),
        QStringLiteral("Sad"),           QStringLiteral("MoveRight"),     QStringLiteral("MoveLeft"),
        QStringLiteral("Acknowledge"),   QStringLiteral("Confused"),      QStringLiteral("Congratulate"),
        QStringLiteral("Congratulate_2"), QStringLiteral("Decline"),      QStringLiteral("DoMagic1"),
        QStringLiteral("DoMagic2"),      QStringLiteral("Getattention"),  QStringLiteral("Pleased"),
        QStringLiteral("Process"),       QStringLiteral("Processing"),    QStringLiteral("Read"),
        QStringLiteral("Reading"),       QStringLiteral("ReadContinued"), QStringLiteral("Search"),
        QStringLiteral("Suggest"),       QStringLiteral("Surprised"),     QStringLiteral("Write"),
        QStringLiteral("WriteContinued"), QStringLiteral("WriteReturn"),  QStringLiteral("Greet")};
    return names;
}

const QStringList& AssistantCharacter::programAnimations()
{
    // The tip names plus the four names the program plays itself, built once.
    static const QStringList names = [] {
        QStringList n = tipAnimations();
        n << QStringLiteral("Searching") << QStringLiteral("Show") << QStringLiteral("Hide")
          << QStringLiteral("RestPose");
        return n;
    }();
    return names;
}

AssistantCharacter::AccessibilityNotifier AssistantCharacter::setAccessibilityNotifier(AccessibilityNotifier notifier)
{
    const AccessibilityNotifier old = g_notifier;
    // A null notifier restores the default; the previous notifier is returned so a caller can put
    // it back.
    g_notifier = notifier ? notifier : &QAccessible::updateAccessibility;
    return old;
}

QString AssistantCharacter::drawTipAnimation(QRandomGenerator& generator)
{
    // bounded() yields 0..TipDrawCount-1, so TipDrawCount must not exceed the 30 names in
    // tipAnimations().
    return tipAnimations().at(int(generator.bounded(TipDrawCount)));
}

} // namespace ajanda::gui
