#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace ajanda::contacts {

// A record's picture at its own size in a window of its own, inside the
// main window: the picture scrolls when it is wider or taller than the
// window, each bar shown only then.
class PictureViewer : public QWidget {
    Q_OBJECT
public:
    PictureViewer(const QImage& picture, const QString& path, QWidget* parent = nullptr);

    QScrollArea* area() const { return m_area; }
    void setPicture(const QImage& picture, const QString& path);

    // Shows a viewer inside the main frame (a top-level window when there is
    // none); the viewer.
    static PictureViewer* open(const QImage& picture, const QString& path);

private:
    QScrollArea* m_area = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace ajanda::contacts
