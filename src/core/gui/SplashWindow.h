#pragma once

#include <QSplashScreen>

namespace ajanda::gui {

// The borderless picture shown, centred and outside the task bar, while the
// agenda is being opened.
class SplashWindow : public QSplashScreen {
    Q_OBJECT
public:
    SplashWindow();
    static QPixmap picture();
};

} // namespace ajanda::gui
