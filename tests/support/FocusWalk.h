#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace ajanda::testkit {

// Presses Tab from the focused widget of `window` (at most `maxPresses`
// times) and gives the object names of `boxes` in the order the focus first
// reached them. The inner line edit of a combo or spin box counts as its box.
inline QStringList tabWalk(QWidget* window, const QList<QWidget*>& boxes, int maxPresses)
{
    QList<QWidget*> walked;
    for (int i = 0; i < maxPresses && walked.size() < boxes.size(); ++i) {
        QWidget* f = window->focusWidget();
        while (f && f->parentWidget()
               && (qobject_cast<QComboBox*>(f->parentWidget()) || qobject_cast<QAbstractSpinBox*>(f->parentWidget())))
            f = f->parentWidget();
        if (boxes.contains(f) && !walked.contains(f))
            walked << f;
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    }
    QStringList names;
    for (QWidget* b : walked)
        names << b->objectName();
    return names;
}

// The object names of `boxes`, in order.
inline QStringList objectNames(const QList<QWidget*>& boxes)
{
    QStringList names;
    for (QWidget* b : boxes)
        names << b->objectName();
    return names;
}

} // namespace ajanda::testkit
