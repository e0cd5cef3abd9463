#pragma once

#include <QPixmap>
#include <QWidget>

namespace ajanda::gui {

// The borderless picture shown, centred and outside the task bar, while the
// agenda is being opened. A plain window: showing it does not wait for the
// window manager to map it (the start-up lets it paint between its steps),
// and its picture is opaque, so it needs no translucent visual.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow();

    // The picture, with a line of small text under the name ("Yükleniyor..."
    // on the splash, nothing in the about window).
    static QPixmap picture(const QString& note = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace ajanda::gui
