/*
 * Turns a report template's JSON text into a checked ReportTemplate, and finds template files on
 * disk. loadTemplate opens the file, refuses anything over a megabyte and passes the bytes to
 * parseTemplate. parseTemplate fills the struct key by key and throws a ReportError naming the
 * file at the first thing it rejects. Field references are checked in two stages. While parsing,
 * each must name the template's own table or join table; afterwards, when a ColumnCheck is given,
 * every table, the join field and each field from fieldsRead are checked against the real tables.
 * findTemplate only resolves a file name to an existing path and parses nothing.
 */
#include "reports/ReportTemplate.h"

#include "core/Paths.h"
#include "reports/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace ajanda::reports {

namespace {

// Every rejection goes through here, so each message starts with the file name, as in "a.rpt:
// sütun yok"; it never returns.
[[noreturn]] void bad(const QString& fileName, const QString& what)
{
    throw ReportError(ReportFileError, fileName + QStringLiteral(": ") + what);
}

// The match is anchored at both ends and needs at least one character, so an empty string fails; a
// missing or non-string JSON key, which reads as empty, is therefore rejected too.
bool isName(const QString& s)
{
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

} // namespace

bool ReportTemplate::knowsTable(const QString& t) const
{
    // Both comparisons ignore case, so "KREDI" matches table "kredi"; the join table counts only
    // when a join was declared.
    return t.compare(table, Qt::CaseInsensitive) == 0 || (hasJoin() && t.compare(joinTable, Qt::CaseInsensitive) == 0);
}

int ReportTemplate::columnOf(const FieldRef& f) const
{
    // Linear scan comparing table and field without case; a field shown twice reports the index of
    // its first column.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field.table.compare(f.table, Qt::CaseInsensitive) == 0 &&
            columns[i].field.field.compare(f.field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<FieldRef> ReportTemplate::fieldsRead() const
{
    QList<FieldRef> out;
    // Duplicates are dropped without case, keeping the first one seen. Columns come first, then
    // sort, then the group field; for example, columns [a.x, a.y] and sort [A.X, a.z] give [a.x,
    // a.y, a.z]. Group sums and totals are left out here because parseTemplate already requires
    // them to be shown columns.
    const auto add = [&out](const FieldRef& f) {
        for (const FieldRef& o : out)
            if (o.table.compare(f.table, Qt::CaseInsensitive) == 0 && o.field.compare(f.field, Qt::CaseInsensitive) == 0)
                return;
        out.push_back(f);
    };
    for (const TemplateColumn& c : columns)
        add(c.field);
    for (const FieldRef& f : sort)
        add(f);
    if (hasGroup())
        add(groupField);
    return out;
}

FieldRef parseFieldRef(const QString& text)
{
    // Exactly one dot is allowed: "a.b.c" and "a" both return an empty, invalid FieldRef. Only the
    // ends are trimmed, so "a . b" fails the name check.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 2 || !isName(parts[0]) || !isName(parts[1]))
        return {};
    return FieldRef{parts[0], parts[1]};
}

bool cellFormatFromName(const QString& name, CellFormat* out)
{
    // Names are compared exactly and with case, so "Money" is unknown; on failure *out is left
    // untouched.
    static const QList<QPair<QString, CellFormat>> names = {
        {QStringLiteral("text"), CellFormat::Text},       {QStringLiteral("date"), CellFormat::Date},
        {QStringLiteral("time"), CellFormat::Time},       {QStringLiteral("money"), CellFormat::Money},
        {QStringLiteral("decimal"), CellFormat::Decimal}, {QStringLiteral("rate"), CellFormat::Rate},
        {QStringLiteral("quantity"), CellFormat::Quantity}};
    for (const auto& [n, f] : names)
        if (n == name) {
            *out = f;
            return true;
        }
    return false;
}

ReportTemplate parseTemplate(const QByteArray& json, const QString& fileName, const ColumnCheck& hasColumn)
{
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
    // Rejects malformed JSON as well as valid JSON whose top level is an array or a scalar.
    if (perr.error != QJsonParseError::NoError || !doc.isObject())
        bad(fileName, QStringLiteral("geçerli bir rapor şablonu değil"));
    const QJsonObject o = doc.object();

    // The table and join are read before any field is parsed, because the field lambda asks
    // knowsTable, which needs both.
    ReportTemplate t;
    t.fileName = fileName;
    t.table = o.value(QLatin1String("table")).toString();
    if (!isName(t.table))
        bad(fileName, QStringLiteral("tablo adı yok"));
    // A "join" that is not an object reads as an empty object, so both names are empty and it is
    // rejected.
    if (o.contains(QLatin1String("join"))) {
        const QJsonObject j = o.value(QLatin1String("join")).toObject();
        t.joinTable = j.value(QLatin1String("table")).toString();
        t.joinField = j.value(QLatin1String("on")).toString();
        if (!isName(t.joinTable) || !isName(t.joinField))
            bad(fileName, QStringLiteral("bağlantı tanımı eksik"));
    }
    // Absent means portrait, and a non-string value also falls back to portrait; any other string,
    // "Landscape" included, is rejected.
    const QString orientation = o.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
    if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        bad(fileName, QStringLiteral("sayfa yönü ") + orientation);
    t.landscape = orientation == QLatin1String("landscape");
    // A missing or non-boolean "colour" or "details" takes its default: colour off, details on.
    t.coloured = o.value(QLatin1String("colour")).toBool(false);
    t.details = o.value(QLatin1String("details")).toBool(true);
    t.heading = o.value(QLatin1String("heading")).toString();

    // Parses one "table.field" and checks only that the table is one the template reads; whether
    // the column exists is left to hasColumn at the end.
    const auto field = [&](const QJsonValue& v) {
        const FieldRef f = parseFieldRef(v.toString());
        if (!f.isValid())
            bad(fileName, QStringLiteral("geçersiz alan adı ") + v.toString());
        if (!t.knowsTable(f.table))
            bad(fileName, QStringLiteral("şablonun tablolarında olmayan alan ") + f.text());
        return f;
    };
    // An absent key gives an empty list; a key that is present but not an array is an error; each
    // element must pass field().
    const auto fieldList = [&](const QString& key) {
        QList<FieldRef> out;
        const QJsonValue v = o.value(key);
        if (!v.isUndefined() && !v.isArray())
            bad(fileName, key + QStringLiteral(" bir liste olmalı"));
        for (const QJsonValue& e : v.toArray())
            out.push_back(field(e));
        return out;
    };
    // An absent format means Text. A present but unknown one is an error, and so is a non-string
    // one, which reads as an empty name.
    const auto format = [&](const QJsonValue& v) {
        CellFormat f = CellFormat::Text;
        if (!v.isUndefined() && !cellFormatFromName(v.toString(), &f))
            bad(fileName, QStringLiteral("bilinmeyen biçim ") + v.toString());
        return f;
    };

    // A non-array "columns" reads as empty and is rejected the same way as an empty list.
    const QJsonArray cols = o.value(QLatin1String("columns")).toArray();
    if (cols.isEmpty())
        bad(fileName, QStringLiteral("sütun yok"));
    for (const QJsonValue& cv : cols) {
        // A non-object entry becomes an empty object, and its missing "field" then fails in
        // field().
        const QJsonObject c = cv.toObject();
        TemplateColumn col;
        col.field = field(c.value(QLatin1String("field")));
        col.caption = c.value(QLatin1String("caption")).toString();
        col.format = format(c.value(QLatin1String("format")));
        // Numeric formats default to right alignment: "money" with no "align" gives AlignRight,
        // while "date" gives AlignLeft.
        const bool numeric = col.format == CellFormat::Money || col.format == CellFormat::Decimal ||
                             col.format == CellFormat::Rate || col.format == CellFormat::Quantity;
        const QString align = c.value(QLatin1String("align")).toString(numeric ? QStringLiteral("right") : QStringLiteral("left"));
        if (align == QLatin1String("left"))
            col.alignment = Qt::AlignLeft;
        else if (align == QLatin1String("right"))
            col.alignment = Qt::AlignRight;
        else if (align == QLatin1String("center"))
            col.alignment = Qt::AlignHCenter;
        else
            bad(fileName, QStringLiteral("bilinmeyen hizalama ") + align);
        // The width in millimetres defaults to 25 and must lie strictly between 0 and 400; the
        // error names the caption, not the field.
        col.widthMm = c.value(QLatin1String("width")).toDouble(25);
        if (!(col.widthMm > 0 && col.widthMm < 400))
            bad(fileName, QStringLiteral("sütun genişliği ") + col.caption);
        t.columns.push_back(col);
    }
    // Sort fields must name the template's tables, but they need not be shown columns.
    t.sort = fieldList(QStringLiteral("sort"));
    // When "group" is present its field is required, because field() rejects an empty one. "sums"
    // is read with toArray, so a non-array "sums" gives no sums instead of an error, unlike the
    // keys read through fieldList.
    if (o.contains(QLatin1String("group"))) {
        const QJsonObject g = o.value(QLatin1String("group")).toObject();
        t.groupField = field(g.value(QLatin1String("field")));
        t.groupFormat = format(g.value(QLatin1String("format")));
        t.groupCaption = g.value(QLatin1String("caption")).toString();
        for (const QJsonValue& e : g.value(QLatin1String("sums")).toArray())
            t.groupSums.push_back(field(e));
    }
    t.totals = fieldList(QStringLiteral("totals"));
    // Each group sum and each total must be a shown column, with group sums checked first; for
    // example, totals ["kredi.miktar"] with no such column throws.
    for (const FieldRef& f : t.groupSums + t.totals)
        if (t.columnOf(f) < 0)
            bad(fileName, QStringLiteral("toplanan alan sütunlarda yok: ") + f.text());
    // Footer entries that are not strings become empty lines.
    for (const QJsonValue& f : o.value(QLatin1String("footers")).toArray())
        t.footers.push_back(f.toString());

    // Every field against the real columns.
    if (hasColumn) {
        // Calling with an empty field asks only whether the table exists.
        for (const QString& tb : t.hasJoin() ? QStringList{t.table, t.joinTable} : QStringList{t.table})
            if (!hasColumn(tb, QString()))
                bad(fileName, QStringLiteral("tablo yok: ") + tb);
        // The join field must exist in both the main table and the joined table.
        if (t.hasJoin() && (!hasColumn(t.table, t.joinField) || !hasColumn(t.joinTable, t.joinField)))
            bad(fileName, QStringLiteral("bağlantı alanı yok: ") + t.joinField);
        for (const FieldRef& f : t.fieldsRead())
            if (!hasColumn(f.table, f.field))
                bad(fileName, QStringLiteral("alan yok: ") + f.text());
    }
    return t;
}

ReportTemplate loadTemplate(const QString& path, const ColumnCheck& hasColumn)
{
    // Used only in messages, so errors name the bare file name and not the full path.
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    // When the path has no file name part, for example when it is empty, the message falls back to
    // the whole path.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        bad(name.isEmpty() ? path : name, QStringLiteral("dosya açılamadı"));
    // Files over 1 MiB (1,048,576 bytes) are refused before any reading.
    if (f.size() > 1024 * 1024)
        bad(name, QStringLiteral("dosya çok büyük"));
    return parseTemplate(f.readAll(), name, hasColumn);
}

QString findTemplate(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    // Any slash means the caller gave a folder, so the path is only checked for existence and no
    // search is made.
    if (fileName.contains(QLatin1Char('/')))
        return QFileInfo::exists(fileName) ? fileName : QString();
    // Searched in this order, and the first that exists wins: the application folder, its
    // "reports" folder, then the shared "reports" folder.
    for (const QString& candidate :
         QStringList{core::Paths::appDir() + fileName, core::Paths::appDir() + QStringLiteral("reports/") + fileName,
          core::Paths::sharedDir() + QStringLiteral("reports/") + fileName})
        if (QFileInfo::exists(candidate))
            return candidate;
    return {};
}

} // namespace ajanda::reports
