#pragma once

#include <QDate>
#include <QWidget>

class QStackedWidget;
class QTabBar;
class QTreeWidget;

namespace ajanda::reminders {

// The reminders window's fifth page, "Bayramlar, dini günler, mali
// yükümlülükler", for the year of the date the window's month view shows:
// the national days and the two festivals ("Bayramlar"), the religious
// nights and days ("Dini günler"), both as a list of date and name, and the
// tax deadlines of "mali.rmn" as a tree of groups ("Mali yükümlülükler").
class HolidaysPage : public QWidget {
    Q_OBJECT
public:
    enum Tab { HolidaysTab, ReligiousTab, TaxTab };

    explicit HolidaysPage(QWidget* parent = nullptr);

    QTabBar* tabs() const { return m_tabs; }
    QTreeWidget* list() const { return m_list; }
    QTreeWidget* taxTree() const { return m_tax; }
    // The month view's date last shown (invalid before the first listing).
    QDate shown() const { return m_shown; }

public Q_SLOTS:
    // Fills the current sub-tab for the month view's date `shown`.
    void listele(const QDate& shown);

private:
    void fill();
    void fillList(int tab);
    void fillTax();

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QTreeWidget* m_list = nullptr;
    QTreeWidget* m_tax = nullptr;
    QDate m_shown;
};

} // namespace ajanda::reminders
