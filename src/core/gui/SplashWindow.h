#pragma once

#include <QSplashScreen>

namespace ajanda::gui {

// The borderless picture shown, centred and outside the task bar, while the
// agenda is being opened.
class SplashWindow : public QSplashScreen {
    Q_OBJECT
public:
    SplashWindow();
    // The picture, with a line of small text under the name ("Yükleniyor..."
    // on the splash, nothing in the about window).
    static QPixmap picture(const QString& note = {});
};

} // namespace ajanda::gui
