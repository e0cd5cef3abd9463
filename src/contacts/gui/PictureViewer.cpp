/*
 * Shows one image at its natural size in a scroll area that fills the widget with no margins. The
 * constructor builds the widgets and hands the first picture to setPicture, which can be called
 * again later to swap the image and title. open places a new viewer in the main frame's MDI area,
 * or shows it as a top-level window when there is no such area. The viewer deletes itself when
 * closed.
 */
#include "contacts/gui/PictureViewer.h"

#include "core/gui/WindowOpeners.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ajanda::contacts {

PictureViewer::PictureViewer(const QImage& picture, const QString& path, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("resimgoster"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("resimalani"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Both bars move 1000 pixels per arrow or page step, so each key press jumps far across a
    // large picture.
    for (QScrollBar* bar : {m_area->horizontalScrollBar(), m_area->verticalScrollBar()}) {
        bar->setSingleStep(1000);
        bar->setPageStep(1000);
    }
    m_label = new QLabel(m_area);
    m_label->setObjectName(QStringLiteral("resim"));
    m_label->setAccessibleName(QStringLiteral("Resim"));
    m_area->setWidget(m_label);
    m_area->setFocusPolicy(Qt::StrongFocus);
    m_area->setAccessibleName(QStringLiteral("Resim"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_area);
    setPicture(picture, path);
    resize(640, 480);
}

void PictureViewer::setPicture(const QImage& picture, const QString& path)
{
    m_label->setPixmap(QPixmap::fromImage(picture));
    // adjustSize sizes the label to the pixmap, and the scroll area leaves its widget at that
    // size, so the bars appear only when the picture exceeds the viewport.
    m_label->adjustSize();
    setWindowTitle(path + QStringLiteral("  konumundaki resim..."));
}

PictureViewer* PictureViewer::open(const QImage& picture, const QString& path)
{
    auto* viewer = new PictureViewer(picture, path);
    QMdiArea* mdi = gui::mainFrame() ? gui::mainFrame()->findChild<QMdiArea*>() : nullptr;
    if (mdi) {
        QMdiSubWindow* sub = mdi->addSubWindow(viewer);
        // The sub-window also deletes itself on close, taking the viewer it holds with it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        mdi->setActiveSubWindow(sub);
    } else {
        viewer->show();
    }
    // Focus goes to the scroll area so the arrow and page keys scroll the picture at once.
    viewer->m_area->setFocus();
    return viewer;
}

} // namespace ajanda::contacts
