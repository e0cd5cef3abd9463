#pragma once

#include "accounts/gui/MovementListing.h"
#include "core/Messenger.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/RecordListView.h"
#include "engine/DbError.h"

#include <QApplication>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace ajanda::accounts::listing {

// When a backward date search shows the whole list again before it selects
// the row it found.
enum class Reshow {
    WhenOrderDiffers, // only when the list is in another order
    Always,           // always, in the search's order
    WhenListDiffers,  // when the list is in another order or filtered
};

// The list of a movement page of the accounts window, hooked up once: the
// current row, selecting a row (which fills the page's boxes), the whole
// list from its end, listing by a filter, the searches of the entry boxes,
// and the page's action runner with its "cannot reach the records" message.
// `Book` is the page's domain object, `Model` its tail-paged model; the
// page attaches the model and its list view once it has built them.
template <class Book, class Model> class PageList {
public:
    using Row = std::remove_cvref_t<decltype(*std::declval<const Model&>().rowAt(0))>;
    using Filter = std::remove_cvref_t<decltype(std::declval<const Model&>().filter())>;
    using Sort = decltype(std::declval<const Model&>().sort());
    // Shows what a filter matches in an order; false when it showed the
    // whole list and the no-record message instead. Engine errors propagate.
    using Matching = std::function<bool(const Filter&, Sort)>;

    // `showRow` fills the page's boxes from a row; `records` names the
    // records in the failure message ("Banka" for "Banka kayıtlarına ...");
    // `logTag` leads the warning in the log.
    PageList(const Book& book, std::function<void(const Row&)> showRow, std::function<QString()> records,
             const char* logTag = "accounts")
        : m_book(book), m_showRow(std::move(showRow)), m_records(std::move(records)), m_logTag(logTag)
    {
    }

    void attach(Model* model, gui::RecordListView* list)
    {
        m_model = model;
        m_list = list;
    }

    // Replaces how `listBy` shows a filter (by default `showMatching`).
    void setMatching(Matching m) { m_matching = std::move(m); }

    const Row* current() const { return m_model->rowAt(m_list->currentIndex().row()); }

    void selectRow(int row)
    {
        if (m_list->selectRecord(row))
            m_showRow(*m_model->rowAt(row));
    }

    void selectLast() { selectRow(m_model->rowCount() - 1); }

    // The row of `rowid`, read in from the list's order; the last row when
    // the list does not hold it.
    void selectEntry(qint64 rowid)
    {
        const int at = m_model->ensureLoaded(rowid);
        if (at >= 0)
            selectRow(at);
        else
            selectLast();
    }

    // The full list from its end, the last row selected.
    void relist()
    {
        if (!run([&] {
                m_model->show(Filter::all());
            }))
            return;
        selectLast();
    }

    // Reads the list again from its end (after a save) and selects the row
    // of `rowid`; false when the records were out of reach.
    bool reloadAt(qint64 rowid)
    {
        if (!run([&] {
                m_model->reload();
            }))
            return false;
        selectEntry(rowid);
        return true;
    }

    // Where the list's pop-up opens from the keyboard (Shift+F10): the
    // middle of the current row's cell, on the screen.
    QPoint menuPoint() const
    {
        const QRect cell = m_list->visualRect(m_list->currentIndex());
        const QPoint at = cell.isValid() ? cell.center() : QPoint(0, 0);
        return m_list->viewport()->mapToGlobal(at);
    }

    // Shows `f` in the order `s`, selects the last row and focuses the
    // list; false when nothing matched or the records were out of reach.
    bool listBy(const Filter& f, Sort s = Sort::ByDate)
    {
        try {
            const bool shown =
                m_matching ? m_matching(f, s) : showMatching(m_book, *m_model, f, s, [this] { relist(); });
            if (!shown)
                return false;
        } catch (const db::DbError& e) {
            dbFailed(e.numbered());
            return false;
        }
        selectLast();
        m_list->setFocus();
        return true;
    }

    // A search key in an entry box: F3 and F4 list the matches, F2 selects
    // the match nearest before the current row in the list as it is shown
    // (a beep when there is none).
    void search(int key, const QString& field, const QString& value, bool number)
    {
        const std::optional<Filter> f = searchFilter<Filter>(key, field, value, number);
        if (!f)
            return;
        if (key != Qt::Key_F2) {
            listBy(*f);
            return;
        }
        try {
            const std::optional<qint64> found = previousMatch(m_book, *m_model, *f, current());
            if (!found) {
                QApplication::beep();
                return;
            }
            selectEntry(*found);
        } catch (const db::DbError& e) {
            dbFailed(e.numbered());
        }
    }

    // A search key in a date box: F3 lists the rows of the date `f` in the
    // order `s`; otherwise the nearest such row before the current one in
    // that order is selected (a beep when there is none), after showing the
    // whole list again as `reshow` says.
    void searchDate(int key, const Filter& f, Sort s, Reshow reshow)
    {
        if (key == Qt::Key_F3) {
            listBy(f, s);
            return;
        }
        try {
            const Row* cur = current();
            const Row from = cur ? *cur : Row{};
            const bool sameOrder = m_model->sort() == s;
            const auto found = m_book.previous(f, s, cur && sameOrder ? &from : nullptr);
            if (!found) {
                QApplication::beep();
                return;
            }
            if (reshow == Reshow::Always || !sameOrder
                || (reshow == Reshow::WhenListDiffers && m_model->filter().where != Filter::all().where))
                m_model->show(Filter::all(), s);
            selectEntry(found->rowid);
        } catch (const db::DbError& e) {
            dbFailed(e.numbered());
        }
    }

    // True when the action ran to its end; an engine error shows the
    // failure message instead.
    bool run(const std::function<void()>& action) const
    {
        return gui::ActionRunner([this](const db::DbError& e) { dbFailed(e.numbered()); }).run(action);
    }

    void dbFailed(const QString& what) const
    {
        qWarning("%s: %s", m_logTag, qPrintable(what));
        core::PelkYardimci(QStringLiteral("Decline"),
                           m_records()
                               + QStringLiteral(" kayıtlarına şu anda ulaşılamıyor. İşlem yapılmadı; lütfen daha sonra "
                                                "yeniden deneyin...")
                               + QStringLiteral("\r") + what,
                           QStringLiteral("16"), QStringLiteral("Hata"));
    }

private:
    const Book& m_book;
    std::function<void(const Row&)> m_showRow;
    std::function<QString()> m_records;
    const char* m_logTag;
    Matching m_matching;
    Model* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
};

} // namespace ajanda::accounts::listing
