/*
 * Presents the cheques and notes held by MovementModel as a twelve-column table. Each row comes
 * from rowAt, and data turns its fields into display text and a per-column alignment. headerData
 * supplies the captions for the same columns.
 */
#include "accounts/gui/ChequesModel.h"

#include "core/Formats.h"
#include "trade/StockLedger.h"

namespace ajanda::accounts {

namespace {

// Column count handed to MovementModel; it must agree with the captions array and with the cases
// in data's switch.
constexpr int kColumns = 12;

} // namespace

ChequesModel::ChequesModel(Cheques cheques, QObject* parent) : MovementModel(std::move(cheques), kColumns, parent) {}

QVariant ChequesModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or a row for which rowAt gives nothing, yields an empty variant for every
    // role.
    const Cheque* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    const int c = index.column();
    // The amount (column 2) is right-aligned, the one-letter columns 0 and 4 and the done mark in
    // column 11 are centred, and the text columns are left-aligned.
    if (role == Qt::TextAlignmentRole)
        return c == 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                      : (c == 0 || c == 4 || c == 11) ? QVariant(Qt::AlignCenter)
                                                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Accessible text repeats the display text; all other roles get nothing.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (c) {
    case 0:
        return r->ceksenet;
    case 1:
        return r->adi;
    case 2:
        // Whole amounts grouped; goods keep their decimals.
        return trade::formatQuantity(r->miktar);
    case 3:
        return r->stokkodu;
    case 4:
        return r->yer;
    case 5:
        return core::formatDate(r->tarih);
    case 6:
        return core::formatDate(r->tarih2);
    case 7:
        return r->banka.value_or(QString());
    case 8:
        return r->cekno.value_or(QString());
    case 9:
        return r->ciro.value_or(QString());
    case 10:
        return r->aciklama.value_or(QString());
    case 11:
        // A settled paper shows "+" in the last column; an open one shows a blank cell.
        return r->done ? QStringLiteral("+") : QString();
    }
    return {};
}

QVariant ChequesModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers, other roles and out-of-range sections fall back to the base class.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, o, role);
    // Columns 0 and 4 have empty captions because their one-letter values explain themselves.
    static const char* const captions[kColumns] = {"",        "Adı (Firma adı)", "Miktar", "Kur",  "",         "İşlem tarihi",
                                                   "Vade tarihi", "Banka",       "Çek no", "Ciro", "Açıklama", "Tahsilat/ödeme"};
    return QString::fromUtf8(captions[section]);
}

} // namespace ajanda::accounts
