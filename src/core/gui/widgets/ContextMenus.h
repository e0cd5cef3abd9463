#pragma once

#include <QHash>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QMenu;
class QWidget;

namespace ajanda::gui {

// The pop-up menus the main window keeps for the working windows. Each menu
// has its entries in a fixed order ("-" is a separator and still takes an
// index); choosing an entry forwards its index to the owning window's named
// procedure through the window registry, so nothing happens while that
// window is closed. Entries that do something else name their own
// procedure and arguments, and a window may take over a whole menu with
// setHandler().
class ContextMenus {
public:
    struct Call {
        QString procedure;
        QVariantList args;
    };
    struct Menu {
        QString name;
        QString caption;
        QStringList entries;
        QString window;    // WindowRegistry name of the receiver
        QString procedure; // receives the entry index
        QHash<int, Call> ownCalls;
    };

    static ContextMenus& instance();

    QStringList names() const;
    const Menu* find(const QString& name) const;

    void setHandler(const QString& name, std::function<void(int index)> handler);

    // A new QMenu with the entries; each action's data is its index.
    QMenu* build(const QString& name, QWidget* parent = nullptr) const;
    // Pops the menu up at a screen position and forwards the choice;
    // returns the chosen index or -1.
    int popup(const QString& name, const QPoint& globalPos, QWidget* parent = nullptr);
    // Forwards a chosen index; false when nobody received it.
    bool dispatch(const QString& name, int index) const;

private:
    ContextMenus();
    QList<Menu> m_menus;
    QHash<QString, std::function<void(int)>> m_handlers;
};

} // namespace ajanda::gui
