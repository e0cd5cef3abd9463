/*
 * Turns a report template and the engine's settings (report file, selection formula, named
 * formulas, sort fields, optional rows held in memory) into a ReportResult of formatted rows,
 * groups, sums and footers. evaluate finds and loads the template, then takes the raw rows either
 * from the memory rows, sorted here, or from a SELECT that buildQuery assembles. Every field a
 * formula or sort names passes through the resolver from resolverFor, which checks it against the
 * schema. The rows are then formatted column by column and split into groups on the group key
 * while group sums and grand totals run. reset clears the settings between reports, and anyRecord
 * tells whether a selection matches any row of one table.
 */
#include "reports/ReportEngine.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "engine/TurkishText.h"
#include "reports/ReportError.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ajanda::reports {

namespace {

// Selection formulas work with only three kinds; every type other than text, memo and date-time
// counts as a number.
FieldKind kindOf(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return FieldKind::Text;
    case db::FieldType::DateTime:
        return FieldKind::Date;
    default:
        return FieldKind::Number;
    }
}

// Table and field are quoted separately, giving table.field with each part quoted.
QString fieldSql(const FieldRef& f)
{
    return db::quoteIdentifier(f.table) + QLatin1Char('.') + db::quoteIdentifier(f.field);
}

// Both parts are matched ignoring case, so a sort field, group field or memory-row name written in
// another case still finds its column.
bool sameField(const FieldRef& a, const FieldRef& b)
{
    return a.table.compare(b.table, Qt::CaseInsensitive) == 0 && a.field.compare(b.field, Qt::CaseInsensitive) == 0;
}

// Null, invalid, non-numeric and infinite or NaN values all give 0, so sums never turn into NaN;
// for example "abc" adds 0.
double number(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

// Nulls sort before everything else. If either side is a string, both are compared as Turkish
// text; dates compare as date-times; anything else compares as numbers through number().
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return text::trCompare(a.toString(), b.toString());
    if (a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    const double x = number(a), y = number(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

// A null or invalid value gives an empty cell in every format. Date text that does not parse is
// shown unchanged.
QString formatCell(const QVariant& value, CellFormat format)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (format) {
    case CellFormat::Text:
        return value.toString();
    case CellFormat::Date: {
        if (value.typeId() == QMetaType::QDate)
            return core::formatDate(value.toDate());
        if (value.typeId() == QMetaType::QDateTime)
            return core::formatDate(value.toDateTime().date());
        const QDate d = core::parseDate(value.toString());
        return d.isValid() ? core::formatDate(d) : value.toString();
    }
    case CellFormat::Time: {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().time().toString(QStringLiteral("HH:mm"));
        const QString s = value.toString();
        // The first h:mm found anywhere in the text is used, with the hour padded: "9:05:30" gives
        // "09:05". Text without one is shown unchanged.
        static const QRegularExpression re(QStringLiteral("(\\d{1,2}):(\\d{2})"));
        const QRegularExpressionMatch m = re.match(s);
        return m.hasMatch() ? m.captured(1).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') + m.captured(2) : s;
    }
    case CellFormat::Money:
        return core::formatMoney(number(value));
    case CellFormat::Decimal:
        return core::formatDecimal(number(value));
    case CellFormat::Rate:
        return core::formatCross(number(value));
    case CellFormat::Quantity:
        // Thousands separators with up to six decimals, trailing zeros dropped by the pattern.
        return core::formatNumber(number(value), u"#,##0.######");
    }
    // Reached only for a format value outside the cases above.
    return value.toString();
}

// Replaces each {@name} or {@name|default} with the named formula's value, matching the name
// ignoring case. An empty or missing value falls back to the text after the bar, or to nothing:
// "{@Firma|Yok}" with no Firma gives "Yok". Text outside the placeholders is copied unchanged.
QString substituteFormulas(const QString& text, const QHash<QString, QString>& formulas)
{
    static const QRegularExpression re(QStringLiteral("\\{@([A-Za-z_][A-Za-z0-9_]*)(?:\\|([^}]*))?\\}"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        QString value;
        // Every key is checked, so when two keys differ only in case, the one met last in hash
        // order wins.
        for (auto f = formulas.cbegin(); f != formulas.cend(); ++f)
            if (f.key().compare(m.captured(1), Qt::CaseInsensitive) == 0)
                value = f.value();
        out += value.isEmpty() ? m.captured(2) : value;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// The resolver keeps a reference to db, so db must outlive it. A field whose table is not in
// `tables`, or whose table or field does not exist, raises a FormulaError. The SQL uses the names
// as the schema spells them.
FieldResolver resolverFor(const db::Database& db, const QStringList& tables)
{
    return [&db, tables](const FieldRef& f) {
        bool known = false;
        for (const QString& t : tables)
            known = known || t.compare(f.table, Qt::CaseInsensitive) == 0;
        if (!known)
            throw ReportError(FormulaError, QStringLiteral("Formül hatası: raporun tablolarında olmayan alan {") + f.text() +
                                                QLatin1Char('}'));
        db::TableDef def;
        try {
            def = db.tableDef(f.table);
        } catch (const db::DbError&) {
            throw ReportError(FormulaError, QStringLiteral("Formül hatası: tablo yok ") + f.table);
        }
        const db::FieldDef* fd = def.field(f.field);
        if (!fd)
            throw ReportError(FormulaError, QStringLiteral("Formül hatası: alan yok {") + f.text() + QLatin1Char('}'));
        return ResolvedField{fieldSql(FieldRef{def.name, fd->name}), kindOf(fd->type)};
    };
}

// The data file returns to the application's database path, and the memory rows are dropped so the
// next evaluate queries the database.
void ReportEngine::reset()
{
    reportFile.clear();
    selectionFormula.clear();
    for (QString& f : formulas)
        f.clear();
    for (QString& s : sortFields)
        s.clear();
    dataFile = core::app().databasePath;
    m_memory.reset();
}

void ReportEngine::setMemoryRows(MemoryRows rows) { m_memory = std::move(rows); }

// Entries that parseNamedFormula gives no name for are skipped; a later entry with the same name
// replaces an earlier one.
QHash<QString, QString> ReportEngine::namedFormulas() const
{
    QHash<QString, QString> out;
    for (const QString& f : formulas) {
        const auto [name, value] = parseNamedFormula(f);
        if (!name.isEmpty())
            out.insert(name, value);
    }
    return out;
}

// Sort texts that do not parse to a valid field are dropped, so only valid sort entries can
// replace the template's sort order.
QList<FieldRef> ReportEngine::givenSortFields() const
{
    QList<FieldRef> out;
    for (const QString& s : sortFields) {
        const FieldRef f = parseSortField(s);
        if (f.isValid())
            out.push_back(f);
    }
    return out;
}

ReportEngine::Query ReportEngine::buildQuery(const db::Database& db, const ReportTemplate& t) const
{
    QStringList tables{t.table};
    if (t.hasJoin())
        tables.push_back(t.joinTable);
    const FieldResolver resolve = resolverFor(db, tables);

    Query q;
    // The order: the group key first, then the sort fields given, else the
    // template's own.
    QList<FieldRef> order;
    if (t.hasGroup())
        order.push_back(t.groupField);
    const QList<FieldRef> given = givenSortFields();
    for (const FieldRef& f : given.isEmpty() ? t.sort : given)
        order.push_back(f);

    // Each ordering field not already read is appended, compared ignoring case, so evaluate can
    // find the group key in every row.
    q.fields = t.fieldsRead();
    for (const FieldRef& f : order) {
        bool have = false;
        for (const FieldRef& g : q.fields)
            have = have || sameField(f, g);
        if (!have)
            q.fields.push_back(f);
    }
    QStringList select, orderSql;
    // resolve throws for an unknown field, so a bad column or sort field stops the report before
    // any SQL runs.
    for (const FieldRef& f : q.fields)
        select.push_back(resolve(f).sql);
    for (const FieldRef& f : order)
        orderSql.push_back(resolve(f).sql);

    // The selection is parsed against today's date, so relative date conditions follow the clock.
    // Its parameters are bound in order.
    const SqlCondition where = parseSelection(selectionFormula, resolve, core::Clock::today());
    q.sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
            db::quoteIdentifier(t.table);
    if (t.hasJoin())
        q.sql += QStringLiteral(" LEFT JOIN %1 ON %2.%3 = %1.%3")
                     .arg(db::quoteIdentifier(t.joinTable), db::quoteIdentifier(t.table), db::quoteIdentifier(t.joinField));
    if (!where.sql.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + where.sql;
    if (!orderSql.isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + orderSql.join(QStringLiteral(", "));
    q.params = where.params;
    return q;
}

ReportResult ReportEngine::evaluate(const db::Database& db) const
{
    const QString path = findTemplate(reportFile);
    // An empty field name asks for the table itself, and a database error counts as "absent", so
    // loadTemplate gets false instead of an exception.
    const ColumnCheck hasColumn = [&db](const QString& table, const QString& field) {
        try {
            return field.isEmpty() ? db.hasTable(table) : db.hasField(table, field);
        } catch (const db::DbError&) {
            return false;
        }
    };
    if (path.isEmpty())
        throw ReportError(ReportFileError, reportFile + QStringLiteral(": dosya bulunamadı"));
    const ReportTemplate t = loadTemplate(path, hasColumn);
    const QHash<QString, QString> named = namedFormulas();

    // The raw rows, one value per field of `fields`.
    QList<FieldRef> fields;
    QList<QVariantList> raw;
    // A selection cannot be applied to memory rows, so a non-empty formula is an error instead of
    // being ignored.
    if (m_memory) {
        if (!selectionFormula.trimmed().isEmpty())
            throw ReportError(FormulaError, QStringLiteral("Formül hatası: bellekteki kayıtlar seçilemez"));
        for (const QString& name : m_memory->fields) {
            const FieldRef f = parseFieldRef(name);
            if (!f.isValid())
                throw ReportError(FormulaError, QStringLiteral("Formül hatası: geçersiz alan adı ") + name);
            fields.push_back(f);
        }
        raw = m_memory->rows;
        // Every row must have exactly one value per field; this keeps the indices in orderIdx and
        // colIdx in range.
        for (const QVariantList& r : raw)
            if (r.size() != fields.size())
                throw ReportError(DataError, QStringLiteral("Bellekteki kayıtların alan sayısı tutmuyor"));
        QList<int> orderIdx;
        QList<FieldRef> order;
        if (t.hasGroup())
            order.push_back(t.groupField);
        const QList<FieldRef> given = givenSortFields();
        order += given.isEmpty() ? t.sort : given;
        // Order fields not among the memory fields are skipped without error.
        for (const FieldRef& o : order)
            for (int i = 0; i < fields.size(); ++i)
                if (sameField(o, fields[i]))
                    orderIdx.push_back(i);
        // The stable sort keeps the rows' given order among rows whose keys are all equal.
        std::stable_sort(raw.begin(), raw.end(), [&orderIdx](const QVariantList& a, const QVariantList& b) {
            for (int i : orderIdx) {
                const int c = compareValues(a[i], b[i]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    } else {
        const Query q = buildQuery(db, t);
        fields = q.fields;
        // Any database error from preparing, binding or stepping becomes a DataError carrying the
        // numbered message.
        try {
            db::Statement st = db.prepare(q.sql);
            st.bind(q.params);
            while (st.next()) {
                QVariantList r;
                r.reserve(fields.size());
                // Values are read by position, which relies on the SELECT list following `fields`
                // in order.
                for (int i = 0; i < fields.size(); ++i)
                    r.push_back(st.value(i));
                raw.push_back(std::move(r));
            }
        } catch (const db::DbError& e) {
            throw ReportError(DataError, e.numbered());
        }
    }

    const auto indexOf = [&fields](const FieldRef& f) {
        for (int i = 0; i < fields.size(); ++i)
            if (sameField(f, fields[i]))
                return i;
        return -1;
    };
    QList<int> colIdx;
    // Each template column must be among the fields read. With memory rows a missing column
    // surfaces here as a report-file error.
    for (const TemplateColumn& c : t.columns) {
        const int i = indexOf(c.field);
        if (i < 0)
            throw ReportError(ReportFileError, t.fileName + QStringLiteral(": alan yok: ") + c.field.text());
        colIdx.push_back(i);
    }

    ReportResult r;
    r.title = windowTitle;
    r.formulas = named;
    r.heading = substituteFormulas(t.heading, named);
    r.landscape = t.landscape;
    r.coloured = t.coloured;
    r.showDetails = t.details;
    for (const TemplateColumn& c : t.columns)
        r.columns.push_back({substituteFormulas(c.caption, named), c.format, c.alignment, c.widthMm});
    const int ncols = t.columns.size();

    // Gives one cell per column, filled only where that column's field is in `summed`. A summed
    // field that is not shown as a column yields nothing.
    const auto sumsLine = [&](const QList<FieldRef>& summed, const QList<double>& values) {
        QStringList out;
        for (int c = 0; c < ncols; ++c) {
            bool on = false;
            for (const FieldRef& f : summed)
                on = on || sameField(f, t.columns[c].field);
            out.push_back(on ? formatCell(values[c], t.columns[c].format) : QString());
        }
        return out;
    };

    QList<double> totals(ncols, 0.0), groupSums(ncols, 0.0);
    const int groupIdx = t.hasGroup() ? indexOf(t.groupField) : -1;
    QVariant currentKey;
    bool inGroup = false;
    // Writes the open group's sums into its entry and zeroes the accumulator; before the first
    // group it does nothing.
    const auto closeGroup = [&] {
        if (!inGroup)
            return;
        r.groups.back().sums = sumsLine(t.groupSums, groupSums);
        groupSums.fill(0.0);
    };
    for (const QVariantList& row : raw) {
        if (groupIdx >= 0) {
            const QVariant key = row[groupIdx];
            // The rows arrive sorted on the group key, so only adjacent rows are merged. A change
            // in either the compared value or its formatted caption starts a new group. For
            // example, two date-times on the same day compare unequal and open two groups with the
            // same caption.
            const bool same = inGroup && compareValues(key, currentKey) == 0 &&
                              formatCell(key, t.groupFormat) == formatCell(currentKey, t.groupFormat);
            if (!same) {
                closeGroup();
                ReportResult::Group g;
                g.caption = substituteFormulas(t.groupCaption, named) + formatCell(key, t.groupFormat);
                // firstRow indexes into r.rows, and rowCount counts the rows from there.
                g.firstRow = r.rows.size();
                r.groups.push_back(g);
                currentKey = key;
                inGroup = true;
            }
            ++r.groups.back().rowCount;
        }
        QStringList cells;
        cells.reserve(ncols);
        for (int c = 0; c < ncols; ++c) {
            const QVariant& v = row[colIdx[c]];
            cells.push_back(formatCell(v, t.columns[c].format));
            // Every column is summed, text included, which number() turns into 0; sumsLine later
            // shows only the requested columns.
            totals[c] += number(v);
            groupSums[c] += number(v);
        }
        r.rows.push_back(std::move(cells));
    }
    // The last group is closed after the loop. With no rows there are no groups and the totals
    // stay at zero.
    closeGroup();
    // The totals line is filled only when the template names fields to total.
    if (!t.totals.isEmpty())
        r.totals = sumsLine(t.totals, totals);
    for (const QString& f : t.footers)
        r.footers.push_back(substituteFormulas(f, named));
    return r;
}

// The table must exist, and the selection is resolved against that table alone. The query stops at
// the first match, and a valid scalar means some row matched.
bool ReportEngine::anyRecord(const db::Database& db, const QString& table, const QString& selection)
{
    if (!db.hasTable(table))
        throw ReportError(FormulaError, QStringLiteral("Formül hatası: tablo yok ") + table);
    const SqlCondition where = parseSelection(selection, resolverFor(db, {table}), core::Clock::today());
    QString sql = QStringLiteral("SELECT 1 FROM ") + db::quoteIdentifier(table);
    if (!where.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    sql += QStringLiteral(" LIMIT 1");
    try {
        return db.scalar(sql, where.params).isValid();
    } catch (const db::DbError& e) {
        throw ReportError(DataError, e.numbered());
    }
}

} // namespace ajanda::reports
