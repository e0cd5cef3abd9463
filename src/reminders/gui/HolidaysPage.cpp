/*
 * Shows the special days of one year on a page of three tabs over a stacked pair of trees. The
 * first two tabs share m_list, a two-column list of date and name filled from holidays() or
 * religiousDays(). The third shows m_tax, a tree of tax groups and their deadlines read by
 * readTaxCalendar. listele stores the date to list for and refills the current tab; after that
 * every tab switch refills from the stored date, while before it a switch only flips the stack.
 * Each fill clears its tree and reads its source again.
 */
#include "reminders/gui/HolidaysPage.h"

#include "core/Messenger.h"
#include "reminders/Holidays.h"
#include "reminders/TaxCalendar.h"
#include "reminders/gui/CategoryIcons.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ajanda::reminders {

HolidaysPage::HolidaysPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bayramlar"));
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("bayramsekme"));
    m_tabs->setAccessibleName(QStringLiteral("Özel günler"));
    m_tabs->setExpanding(false);
    m_tabs->addTab(categoryIcon(kHolidayIcon), QStringLiteral("Bayramlar"));
    m_tabs->addTab(categoryIcon(kReligiousIcon), QStringLiteral("Dini günler"));
    m_tabs->addTab(QStringLiteral("Mali yükümlülükler"));
    // Tab indexes follow the order of the addTab calls above, so that order must stay HolidaysTab,
    // ReligiousTab, TaxTab for the enum and these setTabData calls to line up.
    m_tabs->setTabData(HolidaysTab, QStringLiteral("key1"));
    m_tabs->setTabData(ReligiousTab, QStringLiteral("key2"));
    m_tabs->setTabData(TaxTab, QStringLiteral("key3"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ozelgunler"));
    m_list->setAccessibleName(QStringLiteral("Özel günler"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Özel günler")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setIconSize(QSize(16, 16));
    m_list->setToolTip(religiousDatesNote());
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 230);

    m_tax = new QTreeWidget(this);
    m_tax->setObjectName(QStringLiteral("mali"));
    m_tax->setAccessibleName(QStringLiteral("Mali yükümlülükler"));
    m_tax->setHeaderHidden(true);
    m_tax->setIconSize(QSize(16, 16));

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_tax);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);

    connect(m_tabs, &QTabBar::currentChanged, this, [this] {
        // m_shown stays invalid until listele receives a valid date, and filling then would read
        // for an invalid date, so a switch only shows the matching tree.
        if (m_shown.isValid())
            fill();
        else
            m_stack->setCurrentWidget(m_tabs->currentIndex() == TaxTab ? static_cast<QWidget*>(m_tax) : m_list);
    });
    setTabOrder(m_tabs, m_list);
    setTabOrder(m_list, m_tax);
}

void HolidaysPage::listele(const QDate& shown)
{
    // An invalid date keeps the rows already shown and the date they were read for.
    if (!shown.isValid())
        return;
    m_shown = shown;
    fill();
}

void HolidaysPage::fill()
{
    const int tab = m_tabs->currentIndex();
    if (tab == TaxTab) {
        m_stack->setCurrentWidget(m_tax);
        fillTax();
    } else {
        m_stack->setCurrentWidget(m_list);
        fillList(tab);
    }
}

void HolidaysPage::fillList(int tab)
{
    m_list->clear();
    // Any tab other than ReligiousTab that reaches here, that is HolidaysTab, lists the national
    // days and festivals; both sources are given the whole stored date.
    const QList<SpecialDay> days = tab == ReligiousTab ? religiousDays(m_shown) : holidays(m_shown);
    for (const SpecialDay& d : days) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, longTurkishDate(d.date));
        item->setText(1, d.name);
        item->setIcon(0, categoryIcon(d.icon));
        // The row's date is kept unformatted under Qt::UserRole beside its long Turkish display
        // text.
        item->setData(0, Qt::UserRole, d.date);
        item->setToolTip(0, religiousDatesNote());
        item->setToolTip(1, religiousDatesNote());
    }
    // The first row becomes current so the keyboard starts on it; an empty result leaves no
    // current item.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void HolidaysPage::fillTax()
{
    m_tax->clear();
    // The tax file is read anew on every fill, under a wait cursor that is restored before any
    // message box appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Only the year of m_shown is passed, so any date within the same year gives the same tree.
    const TaxCalendar calendar = readTaxCalendar(taxCalendarPath(), m_shown.year());
    for (const TaxGroup& g : calendar.groups) {
        auto* root = new QTreeWidgetItem(m_tax);
        root->setText(0, g.title);
        root->setIcon(0, categoryIcon(g.icon));
        root->setData(0, Qt::UserRole, g.key);
        for (const TaxItem& i : g.items) {
            auto* child = new QTreeWidgetItem(root);
            child->setText(0, i.text);
            child->setIcon(0, categoryIcon(i.icon));
            child->setData(0, Qt::UserRole, i.date);
        }
    }
    m_tax->expandAll();
    QGuiApplication::restoreOverrideCursor();
    // A broken calendar still shows the groups that were read; the message comes after the tree is
    // built and the cursor restored.
    if (calendar.broken())
        core::PelkYardimci(QStringLiteral("Surprised"), brokenTaxCalendarMessage(), QStringLiteral("48"),
                           brokenTaxCalendarTitle());
}

} // namespace ajanda::reminders
