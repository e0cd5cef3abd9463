#pragma once

#include "core/Formats.h"
#include "core/SharedRoutines.h"

#include <QString>

#include <functional>
#include <optional>

// What the movement pages of the accounts window (current accounts,
// cheques, banks, cards) do alike with their lists: the search keys of the
// entry boxes and listing by a filter. Each page's book gives `any`,
// `isEmpty` and `previous`; its model `show`, `filter` and `sort`; its
// filter type `where`, `params`, `amountIs`, `textIs` and `textContains`.
namespace ajanda::accounts::listing {

// The filter of a search key in an entry box: the rows whose field is the
// text (F2, F3) or contains it (F4), or whose amount is the number typed;
// nothing for an empty box or an amount that is not one.
template <class Filter>
std::optional<Filter> searchFilter(int key, const QString& field, const QString& value, bool number)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    if (number) {
        bool ok = false;
        const double amount = core::parseAmount(v, &ok);
        if (!ok)
            return std::nullopt;
        if constexpr (requires { Filter::amountIs(field, amount); })
            return Filter::amountIs(field, amount); // several amount columns
        else
            return Filter::amountIs(amount);
    }
    return key == Qt::Key_F4 ? Filter::textContains(field, v) : Filter::textIs(field, v);
}

// The rows both filters match.
template <class Filter> Filter both(const Filter& a, const Filter& b)
{
    return Filter{QStringLiteral("(%1) AND (%2)").arg(a.where, b.where), a.params + b.params};
}

// F2: the rowid of the match nearest before `current` in the list as it is
// shown (before its end when nothing is selected). Engine errors propagate.
template <class Book, class Model, class Filter, class Row>
std::optional<qint64> previousMatch(const Book& book, const Model& model, const Filter& f, const Row* current)
{
    const Row from = current ? *current : Row{};
    const auto found = book.previous(both(model.filter(), f), model.sort(), current ? &from : nullptr);
    if (!found)
        return std::nullopt;
    return found->rowid;
}

// Shows what `f` matches. When the book is empty or nothing matches: the
// whole list and the no-record message instead, and false. Engine errors
// propagate.
template <class Book, class Model, class Filter, class Sort>
bool showMatching(const Book& book, Model& model, const Filter& f, Sort s, const std::function<void()>& relist)
{
    if (book.isEmpty()) {
        relist();
        core::showNoRecordMessage();
        return false;
    }
    if (!book.any(f)) {
        core::showNoRecordMessage();
        relist();
        return false;
    }
    model.show(f, s);
    return true;
}

} // namespace ajanda::accounts::listing
