/*
 * Supplies the six columns of the bank list to its view: bank name, date, amount, currency code,
 * direction sign and description, each taken from one BankEntry that rowAt gives for a view row.
 * Dates and amounts go through the shared core formatters. The amount is right-aligned, the sign
 * centred and the rest left-aligned. Headers name each column except the sign column, whose header
 * is blank.
 */
#include "accounts/gui/BankModel.h"

#include "core/Formats.h"
#include "trade/StockLedger.h"

namespace ajanda::accounts {

namespace {

constexpr int kColumns = 6;

} // namespace

BankModel::BankModel(Banks banks, QObject* parent) : MovementModel(std::move(banks), kColumns, parent) {}

QVariant BankModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or a row for which rowAt gives no entry, yields an empty QVariant for
    // every role.
    const BankEntry* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    // Alignment is answered for every column before the role filter below, so column 2 (amount) is
    // right-aligned, column 4 (sign) centred, and all others left.
    if (role == Qt::TextAlignmentRole)
        return index.column() == 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                   : index.column() == 4 ? QVariant(Qt::AlignCenter)
                                                         : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Accessible text repeats the display text, so screen readers read the same cell values.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return r->banka;
    case 1:
        return core::formatDate(r->tarih);
    case 2:
        return core::formatMoney(r->miktar);
    case 3:
        return r->stokkodu;
    case 4:
        return r->yer;
    case 5:
        // A row stored without a description shows as an empty cell, not as a null variant.
        return r->aciklama.value_or(QString());
    }
    return {};
}

QVariant BankModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers, other roles and out-of-range sections fall back to the base class, so only
    // the six horizontal captions are set here.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, o, role);
    switch (section) {
    case 0:
        return QStringLiteral("Banka adı");
    case 1:
        return QStringLiteral("Tarih");
    case 2:
        return QStringLiteral("Miktar");
    case 3:
        return QStringLiteral("Kur");
    case 4:
        return QString();
    case 5:
        return QStringLiteral("Açıklama");
    }
    return {};
}

} // namespace ajanda::accounts
