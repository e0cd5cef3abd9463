/*
 * Turns the rows of an expense or income ledger into eight table columns: date, item, TL amount,
 * the USD, DM and gold equivalents, description and group. Rows come from the MovementModel base
 * through rowAt. Headers take their word from the book's kind, so one model serves both ledgers.
 */
#include "accounts/gui/LedgerModel.h"

#include "core/Formats.h"


namespace ajanda::accounts {

namespace {

// Must match the cases in data and headerData, which cover columns 0 to 7; headerData sends any
// section outside this range to the base class.
constexpr int kColumns = 8;

// A missing equivalent shows as an empty cell, not as zero. An entry saved without a USD rate, for
// example, leaves column 3 blank.
QString decimal(const std::optional<double>& v)
{
    return v ? core::formatDecimal(*v) : QString();
}

} // namespace

LedgerModel::LedgerModel(Ledger ledger, QObject* parent) : MovementModel(std::move(ledger), kColumns, parent) {}

QVariant LedgerModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or a row the base does not hold, gives an empty variant for every role.
    const LedgerEntry* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    // Columns 2 to 5 (the TL amount and the three equivalents) are right-aligned so their digits
    // line up; the others are left-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= 2 && index.column() <= 5 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Accessible text uses the same text as the display role, so assistive tools read the cell as
    // it is shown.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return core::formatDate(r->tarih);
    case 1:
        return r->item;
    case 2:
        return core::formatMoney(r->amount);
    case 3:
        return decimal(r->musd);
    case 4:
        return decimal(r->mdm);
    case 5:
        return decimal(r->mhas);
    case 6:
        return r->aciklama.value_or(QString());
    case 7:
        return r->group;
    }
    return {};
}

QVariant LedgerModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, o, role);
    // Headers 1, 2 and 7 are built from the kind's capitalised word, so the same code titles both
    // the expense list and the income list.
    const LedgerKind& k = book().kind();
    switch (section) {
    case 0:
        return QStringLiteral("Tarih");
    case 1:
        return QString(k.Word + QStringLiteral(" adı"));
    case 2:
        return QString(k.Word + QStringLiteral(" TL"));
    case 3:
        return QStringLiteral("USD karşılığı");
    case 4:
        return QStringLiteral("DM karşılığı");
    case 5:
        return QStringLiteral("Altın karşılığı");
    case 6:
        return QStringLiteral("Açıklama");
    case 7:
        return QString(k.Word + QStringLiteral(" grubu"));
    }
    return {};
}

} // namespace ajanda::accounts
