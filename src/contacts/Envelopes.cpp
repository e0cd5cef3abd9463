/*
 * Computes, without drawing, where each line of an envelope or a sheet of address labels lands, in
 * millimetres. Settings are read once into EnvelopeSettings; envelopePaper turns them into a page
 * size, postalRecord picks a record's work or home fields, recipientLines shapes them and
 * envelopeLayout places the sender and recipient blocks. For labels, chosenTemplate loads the
 * template named in the settings from the label database, listRecords collects a query's records
 * and labelSheet spreads them over pages in template order.
 */
#include "contacts/Envelopes.h"

#include "core/Settings.h"

#include <QSizeF>

#include <cmath>

namespace ajanda::contacts {

namespace {

QString field(const AddressValues& v, const char* name)
{
    // Every field read goes through here, so a missing value gives an empty string and blanks
    // around the text are dropped.
    return v.value(QLatin1String(name)).toString().trimmed();
}

} // namespace

EnvelopeSettings EnvelopeSettings::fromSettings()
{
    const core::Settings st;
    EnvelopeSettings s;
    // Only the exact text "1" selects a standard size; anything else, an empty setting included,
    // means the custom width and height.
    s.standard = st.text(core::keys::EnvelopeOption).trimmed() == QLatin1String("1");
    s.sizeIndex = st.integer(core::keys::EnvelopeSize);
    s.widthMm = st.integer(core::keys::EnvelopeWidth);
    s.heightMm = st.integer(core::keys::EnvelopeHeight);
    // Landscape is the default: only "2" gives portrait.
    s.landscape = st.text(core::keys::EnvelopeOrientation).trimmed() != QLatin1String("2");
    s.sender = st.text(core::keys::Envelope).trimmed() == QLatin1String("1");
    s.sendLeft = st.integer(core::keys::EnvelopeSendLeft);
    s.sendTop = st.integer(core::keys::EnvelopeSendTop);
    s.receiveLeft = st.integer(core::keys::EnvelopeReceiveLeft);
    s.receiveTop = st.integer(core::keys::EnvelopeReceiveTop);
    s.returnLines = {st.text(core::keys::ReturnAddress1), st.text(core::keys::ReturnAddress2),
                     st.text(core::keys::ReturnAddress3), st.text(core::keys::ReturnAddress4)};
    s.senderFont = core::prefs::readFont(core::prefs::FontSlot::Sender);
    s.receiverFont = core::prefs::readFont(core::prefs::FontSlot::Receiver);
    return s;
}

const QStringList& standardEnvelopeNames()
{
    // The order must match the ids table in envelopePaper, since sizeIndex indexes both.
    static const QStringList names{
        QStringLiteral("DL, 110 x 220 mm"),          QStringLiteral("C3, 324 x 458 mm"),
        QStringLiteral("C4, 229 x 324 mm"),          QStringLiteral("C5, 162 x 229 mm"),
        QStringLiteral("C6, 114 x 162 mm"),          QStringLiteral("C65, 114 x 229 mm"),
        QStringLiteral("B4, 250 x 353 mm"),          QStringLiteral("B5, 176 x 250 mm"),
        QStringLiteral("B6, 176 x 125 mm"),          QStringLiteral("İtalyan, 110 x 230 mm"),
        QStringLiteral("Monarch, 3 7/8 x 7 inç"),    QStringLiteral("No 9,  3 7/8 x 8 7/8 inç"),
        QStringLiteral("No 10, 4 1/8 x 9 1/2 inç"),  QStringLiteral("No 11, 4 1/2 x 10 3/8 inç"),
        QStringLiteral("No 12, 4 1/2 x 11 inç")};
    return names;
}

std::optional<QPageSize> envelopePaper(const EnvelopeSettings& s)
{
    if (!s.standard) {
        // A custom size needs both sides positive; otherwise there is no paper.
        if (s.widthMm <= 0 || s.heightMm <= 0)
            return std::nullopt;
        // Kept upright: the orientation turns it.
        const double w = std::min(s.widthMm, s.heightMm), h = std::max(s.widthMm, s.heightMm);
        // A custom 220 x 110 becomes a page 110 wide and 220 high; ExactMatch keeps the size as
        // given rather than snapping it to a near standard one.
        return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QStringLiteral("Zarf"), QPageSize::ExactMatch);
    }
    static const QPageSize::PageSizeId ids[] = {
        QPageSize::EnvelopeDL,      QPageSize::EnvelopeC3,  QPageSize::EnvelopeC4,  QPageSize::EnvelopeC5,
        QPageSize::EnvelopeC6,      QPageSize::EnvelopeC65, QPageSize::EnvelopeB4,  QPageSize::EnvelopeB5,
        QPageSize::EnvelopeB6,      QPageSize::EnvelopeItalian, QPageSize::EnvelopeMonarch, QPageSize::Envelope9,
        QPageSize::Envelope10,      QPageSize::Envelope11,  QPageSize::Envelope12};
    // The index comes straight from the settings, so anything outside 0 .. 14 gives no paper
    // instead of reading past the table.
    if (s.sizeIndex < 0 || s.sizeIndex >= static_cast<int>(std::size(ids)))
        return std::nullopt;
    return QPageSize(ids[s.sizeIndex]);
}

PostalRecord postalRecord(const AddressValues& v, Place place)
{
    // hitap, adi, soyadi and firma are the same for both places; only address, postcode and city
    // depend on place.
    PostalRecord r{field(v, "hitap"), field(v, "adi"), field(v, "soyadi"), field(v, "firma"), {}, {}, {}};
    if (place == Place::Work) {
        r.address = field(v, "adres");
        r.postcode = field(v, "postakodu");
        r.city = field(v, "sehir");
    } else {
        r.address = field(v, "adres2");
        r.postcode = field(v, "postakodu2");
        r.city = field(v, "sehir2");
    }
    return r;
}

bool enoughForEnvelope(const AddressValues& v, Place place, bool single)
{
    const PostalRecord r = postalRecord(v, place);
    const bool named = !r.adi.isEmpty() || !r.soyadi.isEmpty() || !r.firma.isEmpty();
    const bool placed = !r.address.isEmpty() || !r.city.isEmpty();
    // Only a single home envelope needs both a name and a place: a record with a company but no
    // address passes for work or a list, but fails here.
    if (single && place == Place::Home)
        return named && placed;
    return named || placed;
}

QStringList recipientLines(const PostalRecord& r)
{
    QStringList lines;
    // Parts are joined even when empty, so a record with only a surname gives a line starting with
    // two blanks.
    lines << r.hitap + QLatin1Char(' ') + r.adi + QLatin1Char(' ') + r.soyadi;
    if (!r.firma.isEmpty())
        lines << r.firma;
    // Split once only: a 120-character address gives a line of 50 and a line of 70.
    if (r.address.size() > 50)
        lines << r.address.left(50) << r.address.mid(50);
    else
        lines << r.address;
    // The address and postcode lines are always added, even when empty.
    lines << r.postcode + QLatin1Char(' ') + r.city;
    return lines;
}

EnvelopeLayout envelopeLayout(const EnvelopeSettings& s, const QPageSize& paper, const PostalRecord& r,
                              double senderLineMm, double receiverLineMm)
{
    EnvelopeLayout out;
    out.paper = paper;
    out.orientation = s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The sender block always has four lines from sendTop down; value(i) gives an empty string
    // when fewer return lines are stored.
    if (s.sender) {
        double y = s.sendTop;
        for (int i = 0; i < 4; ++i) {
            out.texts << PlacedText{0, double(s.sendLeft), y, s.returnLines.value(i), 1};
            y += senderLineMm;
        }
    }
    double y = s.receiveTop;
    // With receiveTop 50 and receiverLineMm 5, the lines start at 50, 55, 60 and so on.
    for (const QString& line : recipientLines(r)) {
        out.texts << PlacedText{0, double(s.receiveLeft), y, line, 0};
        y += receiverLineMm;
    }
    return out;
}

LabelSheet labelSheet(const reports::labels::LabelTemplate& t, const QList<PostalRecord>& records, double lineMm)
{
    LabelSheet sheet;
    const int per = t.perPage();
    const int n = static_cast<int>(records.size());
    // Rounded up: 25 records at 10 per page give 3 pages, and no records still give 1.
    sheet.pages = std::max(1, (n + per - 1) / per);
    int index = 0;
    // index runs across all pages; rows and columns count from 1 as labelPosition takes them, and
    // a zero count in the template is treated as one.
    for (int page = 0; index < n; ++page) {
        for (int row = 1; row <= std::max(1, t.down) && index < n; ++row) {
            for (int col = 1; col <= std::max(1, t.across) && index < n; ++col, ++index) {
                const PostalRecord& r = records[index];
                const QPointF at = reports::labels::labelPosition(t, row, col);
                const QStringList lines = reports::labels::labelLines(
                    {r.hitap, r.adi, r.soyadi, r.firma, r.address, r.postcode, r.city, {}}, false);
                double y = at.y();
                for (const QString& line : lines) {
                    sheet.texts << PlacedText{page, at.x(), y, line, 0};
                    y += lineMm;
                }
                // Counts the labels placed, one per record.
                ++sheet.labels;
            }
        }
    }
    return sheet;
}

QString labelQuestion(int pages, int labels)
{
    return QStringLiteral("Listede yer alan tüm kayıtlar için Toplam ") + QString::number(pages) +
           QStringLiteral(" sayfa ") + QString::number(labels) + QStringLiteral(" adet etiket basılacak...") +
           QStringLiteral("\n\n") +
           QStringLiteral("Lütfen etiketleri yazıcınıza yerleştirin ve Evet butonunu tıklayın...");
}

std::optional<reports::labels::LabelTemplate> chosenTemplate(const db::Database& labelFile, TemplateProblem* problem)
{
    const core::Settings st;
    const QString name = st.text(core::keys::LabelTemplate);
    *problem = TemplateProblem::None;
    // Both the check flag "1" and a non-blank name are needed; otherwise NotChosen.
    if (st.text(core::keys::LabelCheck).trimmed() != QLatin1String("1") || name.trimmed().isEmpty()) {
        *problem = TemplateProblem::NotChosen;
        return std::nullopt;
    }
    // When several rows share the name, the one with the lowest otono is used.
    db::Statement q = labelFile.prepare(
        QStringLiteral("SELECT yataysayi, dikeysayi, genislik, yukseklik, ustbosluk, solbosluk, yatayaralik, dikeyaralik "
                       "FROM etiket WHERE etiketadi = ? ORDER BY otono LIMIT 1"));
    q.bind({name});
    if (!q.next()) {
        *problem = TemplateProblem::Missing;
        return std::nullopt;
    }
    reports::labels::LabelTemplate t;
    t.name = name;
    // Columns are read by position in the SELECT order: the two counts, then sizes, margins and
    // gaps, each scaled by 10.
    t.across = q.value(0).toInt();
    t.down = q.value(1).toInt();
    t.width = 10 * q.value(2).toDouble();
    t.height = 10 * q.value(3).toDouble();
    t.top = 10 * q.value(4).toDouble();
    t.left = 10 * q.value(5).toDouble();
    t.hGap = 10 * q.value(6).toDouble();
    t.vGap = 10 * q.value(7).toDouble();
    return t;
}

QList<PostalRecord> listRecords(const AddressBook& book, const ListQuery& q, Place place)
{
    QList<PostalRecord> out;
    const ListRow* after = nullptr;
    ListRow last;
    bool more = true;
    while (more) {
        // The same paged walk as listEmails, here 1000 rows a page, with last keeping a copy of
        // the final row for the next page.
        const QList<ListRow> rows = book.page(q, after, 1000, &more);
        for (const ListRow& r : rows)
            out << postalRecord(book.load(r.rowid), place);
        if (rows.isEmpty())
            break;
        last = rows.last();
        after = &last;
    }
    return out;
}

} // namespace ajanda::contacts
