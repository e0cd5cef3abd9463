#pragma once

#include <QWidget>

namespace ajanda::notlar {

// The start picture: a borderless window with one drawn picture, centred on
// the screen, shown while the frame is made.
class StartPicture : public QWidget {
    Q_OBJECT
public:
    explicit StartPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace ajanda::notlar
