/*
 * Presents the card movements that MovementModel loads as an eight-column table for the card
 * page's list. data finds each row through rowAt and answers only the alignment, display and
 * accessible-text roles: it right-aligns the amount, centres column 4 and gives the stored fields
 * as text, with money and dates through core formatting. headerData captions only horizontal
 * display requests in range and hands all others to the base table model.
 */
#include "accounts/gui/CardModel.h"

#include "core/Formats.h"

namespace ajanda::accounts {

namespace {

// Passed to the base as the column count and used as the size of the caption array, so it must
// match the eight captions and the switch cases 0 to 7.
constexpr int kColumns = 8;

} // namespace

CardModel::CardModel(Cards cards, QObject* parent) : MovementModel(std::move(cards), kColumns, parent) {}

QVariant CardModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or a row rowAt cannot supply, yields an empty variant for every role.
    const CardMovement* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == 3 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                   : index.column() == 4 ? QVariant(Qt::AlignCenter)
                                                         : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Edit, tooltip and every other role get nothing, so the cells are read-only text.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return r->kartno;
    case 1:
        return r->kartcins;
    case 2:
        return r->firmaadi;
    case 3:
        return core::formatMoney(r->miktar);
    case 4:
        return r->yer;
    case 5:
        return core::formatDate(r->tarih);
    case 6:
        return r->gideradi;
    case 7:
        return r->aciklama.value_or(QString());
    }
    return {};
}

QVariant CardModel::headerData(int section, Qt::Orientation o, int role) const
{
    // The section test keeps the caption index within 0 to 7 before the array is read.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, o, role);
    static const char* const captions[kColumns] = {"Kart no", "Cinsi", "Firma", "Tutar", "", "Tarih",
                                                   "Ödenen gider adı", "Açıklama"};
    return QString::fromUtf8(captions[section]);
}

} // namespace ajanda::accounts
