/*
 * Builds one note's MDI child around a NoteEdit, keeps its caption and accessible name in step
 * with its file path, maps the changed flag onto the text document's modified flag, and guards
 * closing with the close check set by its owner. noteClosed is emitted only once the base close
 * handling has accepted the event.
 */
#include "notlar/gui/NoteWindow.h"

#include "notlar/NoteSlots.h"
#include "notlar/gui/NoteEdit.h"

#include <QCloseEvent>
#include <QIcon>

namespace ajanda::notlar {

NoteWindow::NoteWindow(int slot, QWidget* parent) : QMdiSubWindow(parent), m_slot(slot)
{
    setObjectName(QStringLiteral("note%1").arg(slot));
    // The window is deleted when it closes, which is why the owner counts notes by slots while a
    // close is in progress.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("text-x-generic")));
    m_edit = new NoteEdit(this);
    m_edit->setObjectName(QStringLiteral("text"));
    setWidget(m_edit);
    // An empty path gives the untitled caption for this slot.
    setFilePath({});
}

void NoteWindow::setFilePath(const QString& path)
{
    m_path = path;
    setWindowTitle(path.isEmpty() ? NoteSlots::untitledCaption(m_slot) : path);
    // The text box's accessible name follows the caption, whether it is a path or the untitled
    // caption.
    m_edit->setAccessibleName(windowTitle());
}

bool NoteWindow::isChanged() const { return m_edit->document()->isModified(); }
void NoteWindow::setChanged(bool changed) { m_edit->document()->setModified(changed); }

void NoteWindow::closeEvent(QCloseEvent* e)
{
    // Once a close has been accepted, m_closed skips the check, so a later close event on the same
    // window never asks again.
    if (!m_closed && m_closeCheck && !m_closeCheck(this)) {
        e->ignore();
        return;
    }
    if (!m_closed) {
        // Set before the base call, so a close event arriving during the base handling does not
        // ask again or emit twice; if the base handling ignores the event, the flag is cleared so
        // the next attempt asks again.
        m_closed = true;
        QMdiSubWindow::closeEvent(e);
        if (e->isAccepted())
            Q_EMIT noteClosed(m_slot);
        else
            m_closed = false;
        return;
    }
    QMdiSubWindow::closeEvent(e);
}

} // namespace ajanda::notlar
