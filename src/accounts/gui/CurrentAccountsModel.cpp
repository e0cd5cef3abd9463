/*
 * Shows current-account entries as a seven-column table on top of MovementModel, which holds the
 * accounts and hands out rows through rowAt. data turns each column into one field of a
 * CurrentEntry, and headerData gives the captions.
 */
#include "accounts/gui/CurrentAccountsModel.h"

#include "core/Formats.h"
#include "trade/StockLedger.h"

namespace ajanda::accounts {

namespace {

constexpr int kColumns = 7;

} // namespace

CurrentAccountsModel::CurrentAccountsModel(CurrentAccounts accounts, QObject* parent) : MovementModel(std::move(accounts), kColumns, parent) {}

QVariant CurrentAccountsModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a row rowAt cannot give yields an empty value for every role.
    const CurrentEntry* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    // Column 2, the amount, is right-aligned and column 3 is centred; the others are left-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() == 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                   : index.column() == 3 ? QVariant(Qt::AlignCenter)
                                                         : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Only display and accessible text carry values; every other role is empty.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return r->adi;
    case 1:
        return r->stokkodu;
    case 2:
        // Whole amounts grouped; goods keep their decimals.
        return trade::formatQuantity(r->miktar);
    case 3:
        return r->yer;
    case 4:
        return core::formatDate(r->tarih1);
    case 5:
        return core::formatDate(r->tarih2);
    case 6:
        // A missing description shows as an empty string.
        return r->aciklama.value_or(QString());
    }
    return {};
}

QVariant CurrentAccountsModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Sections outside 0-6, vertical headers and other roles go to the base class.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, o, role);
    switch (section) {
    case 0:
        return QStringLiteral("Adı (Firma adı)");
    case 1:
        return QStringLiteral("Kur");
    case 2:
        return QStringLiteral("Miktar");
    case 3:
        // Column 3 has an empty caption.
        return QString();
    case 4:
        return QStringLiteral("İşlem tarihi");
    case 5:
        return QStringLiteral("Vade tarihi");
    case 6:
        return QStringLiteral("Açıklama");
    }
    return {};
}

} // namespace ajanda::accounts
