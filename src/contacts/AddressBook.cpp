/*
 * Turns typed card values into rows of the `adres` table and reads them back as lists. Facts about
 * each field come from the schema's table definition and are cached in function-local statics:
 * which fields the form writes, which are trimmed, cut lengths and which are dates. normalised
 * uses these facts to shape values, check refuses records that cannot be written, and insert and
 * update write only the fields of switched-on sections that the open file has. The ListQuery
 * builders produce a where fragment with ? params, whereOf and orderOf add the view's own
 * condition and order, and page, count, forEach, groups and members splice these into SELECTs.
 * insert, update and remove run in a transaction and announce addressesChanged only after commit.
 */
#include "contacts/AddressBook.h"

#include "core/AgendaEvents.h"
#include "core/schema/AgendaSchema.h"
#include "engine/DbError.h"
#include "engine/TurkishText.h"

#include <QSet>

#include <stdexcept>

namespace ajanda::contacts {

namespace {

const QString kTable = QStringLiteral("adres");
// The key column: formFields never lists it, and paramsOf always binds it first as the value
// recordKey computes.
const QString kKey = QStringLiteral("birlestir");

// Names base+first through base+last inclusive; e.g. ("hat", 1, 8) gives hat1 .. hat8, and first
// greater than last gives an empty list.
QStringList numberedNames(const QString& base, int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << base + QString::number(i);
    return out;
}

// The six special-day name fields, ozelgun then ozelgun2 .. ozelgun6; check pairs position i of
// this list with the date tarih(i+3).
const QStringList& dayNameFields()
{
    static const QStringList f = QStringList{QStringLiteral("ozelgun")} + numberedNames(QStringLiteral("ozelgun"), 2, 6);
    return f;
}

const QHash<QString, int>& entryCuts()
{
    // The entry boxes' lengths where they are tighter than the field.
    static const QHash<QString, int> cuts{
        {QStringLiteral("adi"), 15},     {QStringLiteral("soyadi"), 20},  {QStringLiteral("firma"), 40},
        {QStringLiteral("hitap"), 10},   {QStringLiteral("sehir"), 25},   {QStringLiteral("sehir2"), 25},
        {QStringLiteral("meslek"), 25},  {QStringLiteral("ogrenim"), 20}, {QStringLiteral("takim"), 20},
        {QStringLiteral("medeni"), 10},  {QStringLiteral("kategori"), 15}, {QStringLiteral("kategori1"), 15},
        {QStringLiteral("kategori2"), 15}, {QStringLiteral("kategori3"), 15}, {QStringLiteral("kategori4"), 15},
    };
    return cuts;
}

// Looked up once and dereferenced without a test, so the schema must define the adres table before
// any field fact is asked for.
const db::TableDef& definition()
{
    static const db::TableDef* t = schema::findTable(schema::agendaTables(), kTable);
    return *t;
}

// The lists whose single blank means "none".
bool blankMeansNone(const QString& field)
{
    return field == QLatin1String("burc") || field == QLatin1String("cinsiyet") || field == QLatin1String("kangrubu");
}

// The column that letter, criterion and prefix searches match: the company in the company view,
// the key otherwise.
QString keyColumn(View v)
{
    return v == View::Company ? QStringLiteral("firma") : kKey;
}

// The view's own condition and the query's, joined.
QString whereOf(const ListQuery& q)
{
    // With neither condition the result is "1", so callers can always append it after WHERE;
    // company view with where "x = ?" gives "firma IS NOT NULL AND (x = ?)", the parentheses
    // keeping an OR in the query inside its own condition.
    QStringList parts;
    if (q.view == View::Company)
        parts << QStringLiteral("firma IS NOT NULL");
    if (q.filtered())
        parts << QLatin1Char('(') + q.where + QLatin1Char(')');
    return parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND "));
}

QString orderOf(View v)
{
    // The company order adds rowid so equal companies keep a fixed order; page resumes after the
    // pair (firma, rowid) and depends on this exact order.
    return v == View::Company ? QStringLiteral(" ORDER BY firma, rowid") : QStringLiteral(" ORDER BY birlestir");
}

// The columns come in the order rowOf reads them: 0 rowid, 1 birlestir, 2 firma.
const QString kRowColumns = QStringLiteral("SELECT rowid, birlestir, firma FROM adres WHERE ");

ListRow rowOf(const db::Statement& st)
{
    return ListRow{st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toString()};
}

// Field names are spliced into SQL text, not bound, so only form fields and the key pass; any
// other name throws std::invalid_argument.
void requireField(const QString& field)
{
    if (!formFields().contains(field) && field != kKey)
        throw std::invalid_argument("not a field of the address book");
}

ListQuery make(View v, QString where, QVariantList params)
{
    ListQuery q;
    q.view = v;
    q.where = std::move(where);
    q.params = std::move(params);
    return q;
}

ListQuery fromCondition(View v, const text::Condition& c)
{
    return make(v, c.sql, c.params);
}

// Slot 0 is kategori and slot n is kategori followed by n, so slot 3 gives kategori3.
QString categoryField(int slot)
{
    return slot == 0 ? QStringLiteral("kategori") : QStringLiteral("kategori") + QString::number(slot);
}

} // namespace

// ---------------------------------------------------------------- the key

QString recordKey(const QString& adi, const QString& soyadi, const QString& firma)
{
    // Nothing is trimmed here. For example, adi "Ali", soyadi "Kaya" and firma "Tekstil" give "Ali
    // Kaya /  Tekstil", soyadi alone gives "Kaya", and all three empty give an empty key, which
    // check refuses as NoName.
    QString name = adi;
    if (!soyadi.isEmpty())
        name = name.isEmpty() ? soyadi : name + QLatin1Char(' ') + soyadi;
    if (firma.isEmpty())
        return name;
    if (name.isEmpty())
        return firma;
    return name + QStringLiteral(" /  ") + firma;
}

QString recordKey(const AddressValues& v)
{
    // A missing field reads as a null variant and so as an empty string.
    return recordKey(v.value(QStringLiteral("adi")).toString(), v.value(QStringLiteral("soyadi")).toString(),
                     v.value(QStringLiteral("firma")).toString());
}

// ---------------------------------------------------------------- fields

QStringList sectionFields(Section s)
{
    // These names must match those formFields reports, because writtenFields drops them by name
    // when the section is off; DatesSection gives 22 names: tarih1..tarih8, the six day names and
    // hat1..hat8.
    switch (s) {
    case NotesSection:
        return {QStringLiteral("notlar2")};
    case PictureSection:
        return {QStringLiteral("resim")};
    case UserNotesSection:
        return numberedNames(QStringLiteral("ozelnot"), 0, 5);
    case DatesSection:
        return numberedNames(QStringLiteral("tarih"), 1, 8) + dayNameFields() + numberedNames(QStringLiteral("hat"), 1, 8);
    case PersonalSection:
        return {QStringLiteral("kimlikno"), QStringLiteral("cinsiyet"), QStringLiteral("babaadi"),
                QStringLiteral("anaadi"),   QStringLiteral("dogumyeri"), QStringLiteral("dogumtarihi"),
                QStringLiteral("nil"),      QStringLiteral("nilce"),    QStringLiteral("nmahkoy"),
                QStringLiteral("cilt"),     QStringLiteral("aile"),     QStringLiteral("sayfa"),
                QStringLiteral("uyruk"),    QStringLiteral("ogrenim"),  QStringLiteral("medeni"),
                QStringLiteral("kangrubu")};
    case NoSection:
        break;
    }
    return {};
}

const QStringList& formFields()
{
    // Built once in table order, without the key and any Counter field; writtenFields keeps this
    // order, and it becomes the column and parameter order of inserts and updates.
    static const QStringList fields = [] {
        QStringList out;
        for (const db::FieldDef& f : definition().fields)
            if (f.name != kKey && f.type != db::FieldType::Counter)
                out << f.name;
        return out;
    }();
    return fields;
}

bool isTrimmed(const QString& field)
{
    // Names starting with ozelnot, tel, evtel, cep or fax are matched by prefix so their numbered
    // forms count too; every other name, including one the table lacks, is trimmed.
    static const QSet<QString> untrimmed{
        QStringLiteral("hitap"), QStringLiteral("vd"),     QStringLiteral("vn"),    QStringLiteral("web"),
        QStringLiteral("web2"),  QStringLiteral("email"),  QStringLiteral("email2"), QStringLiteral("icq1"),
        QStringLiteral("notlar2"), QStringLiteral("resim"), QStringLiteral("numara")};
    if (untrimmed.contains(field) || field.startsWith(QLatin1String("ozelnot")) ||
        field.startsWith(QLatin1String("tel")) || field.startsWith(QLatin1String("evtel")) ||
        field.startsWith(QLatin1String("cep")) || field.startsWith(QLatin1String("fax")))
        return false;
    return true;
}

namespace {

// cut 0 means no cut, which is the case for non-text and unknown fields; date marks DateTime
// fields.
struct FieldInfo {
    int cut = 0;
    bool date = false;
};

// Text fields get the entry box length capped at the effective width: adi with width 30 gives 15,
// and a field absent from entryCuts with width 50 gives 50. An unknown field gives {0, false}.
FieldInfo computeFieldInfo(const QString& field)
{
    const db::FieldDef* f = definition().field(field);
    FieldInfo info;
    if (!f)
        return info;
    info.date = f->type == db::FieldType::DateTime;
    if (f->type == db::FieldType::Text) {
        const int width = f->effectiveSize();
        info.cut = std::min(entryCuts().value(field, width), width);
    }
    return info;
}

// Looked up once per field name as the table defines it: normalising a
// record asks for every field, and a file of cards normalises thousands.
FieldInfo fieldInfo(const QString& field)
{
    static const QHash<QString, FieldInfo> known = [] {
        QHash<QString, FieldInfo> out;
        for (const db::FieldDef& f : definition().fields)
            out.insert(f.name, computeFieldInfo(f.name));
        return out;
    }();
    const auto it = known.constFind(field);
    // A name without an exact match in the cache is looked up afresh on every call and is not
    // added to the cache.
    return it != known.constEnd() ? *it : computeFieldInfo(field);
}

} // namespace

int cutLength(const QString& field)
{
    return fieldInfo(field).cut;
}

bool isDateField(const QString& field)
{
    return fieldInfo(field).date;
}

// Walks formFields, so names in typed that are not form fields are dropped, and every form field
// appears in the result, as Null when absent.
AddressValues normalised(const AddressValues& typed)
{
    AddressValues out;
    for (const QString& field : formFields()) {
        const QVariant in = typed.value(field);
        // Accepts the int 1 or the text "1"; anything else, null included, becomes 0.
        if (field == QLatin1String("kart")) {
            out.insert(field, in.toInt() == 1 || in.toString() == QLatin1String("1") ? 1 : 0);
            continue;
        }
        // The size check keeps longer names beginning with hat out of this rule; the flags are
        // stored as the text "1" or "0", not as numbers.
        if (field.startsWith(QLatin1String("hat")) && field.size() == 4) {
            out.insert(field, in.toString() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            continue;
        }
        // A missing or invalid date becomes Null rather than an invalid QDate.
        if (isDateField(field)) {
            const QDate d = in.toDate();
            out.insert(field, d.isValid() ? QVariant(d) : QVariant());
            continue;
        }
        QString s = in.toString();
        if (isTrimmed(field) || blankMeansNone(field))
            s = s.trimmed();
        // kimlikno is never cut here, so an overlong number reaches check whole and fails
        // validIdentityNumber's length test instead of being stored shortened.
        const int cut = field == QLatin1String("kimlikno") ? 0 : cutLength(field);
        // For example, a 17-character adi whose 15th character is a blank is cut to 15 and
        // retrimmed to 14, so no trailing blank is stored.
        if (cut > 0 && s.size() > cut) {
            s.truncate(cut);
            if (isTrimmed(field))
                s = s.trimmed();
        }
        // Untrimmed fields keep their blanks, but a value made only of blanks still becomes Null.
        out.insert(field, s.trimmed().isEmpty() ? QVariant() : QVariant(s));
    }
    return out;
}

bool validIdentityNumber(const QString& number)
{
    // Only the ASCII digits 0-9 are accepted; any other character, including other Unicode digits,
    // fails.
    if (number.size() != 11 || number.at(0) == QLatin1Char('0'))
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        const QChar c = number.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        d[i] = c.unicode() - '0';
    }
    // Counting positions from one, odd sums positions 1, 3, 5, 7 and 9, and even sums positions 2,
    // 4, 6 and 8.
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // Adding 10 and taking the remainder again keeps the result in 0..9 when 7*odd is below even:
    // odd 5 and even 36 give (35-36)%10 = -1, then 9.
    const int tenth = ((7 * odd - even) % 10 + 10) % 10;
    if (tenth != d[9])
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    // The eleventh digit must be the last digit of the sum of the first ten.
    return sum % 10 == d[10];
}

// ---------------------------------------------------------------- queries

ListQuery ListQuery::all(View v)
{
    // An empty where makes whereOf add only the view's own condition.
    return make(v, {}, {});
}

ListQuery ListQuery::letter(View v, const QString& letter)
{
    // An empty letter counts as "*"; otherwise text::beginsWith builds the match on the view's
    // column.
    if (letter == QLatin1String("*") || letter.isEmpty())
        return all(v);
    return fromCondition(v, text::beginsWith(keyColumn(v), letter));
}

ListQuery ListQuery::equals(View v, const QString& field, const QVariant& value)
{
    // field goes into the SQL text, so it is checked first; dates are then bound as QDate, kart as
    // int and everything else as text.
    requireField(field);
    if (isDateField(field))
        return make(v, field + QStringLiteral(" = ?"), {value.toDate()});
    if (field == QLatin1String("kart"))
        return make(v, QStringLiteral("COALESCE(kart, 0) = ?"), {value.toInt()});
    return make(v, field + QStringLiteral(" = ?"), {value.toString()});
}

ListQuery ListQuery::contains(View v, const QString& field, const QString& text)
{
    requireField(field);
    return fromCondition(v, text::contains(field, text));
}

ListQuery ListQuery::criterion(View v, const QString& text)
{
    return fromCondition(v, text::contains(keyColumn(v), text));
}

ListQuery ListQuery::category(View v, int slot, const QString& value)
{
    // The value is bound as given, without the trimming that allCategories applies.
    return make(v, categoryField(slot) + QStringLiteral(" = ?"), {value});
}

ListQuery ListQuery::allCategories(View v, const QStringList& values)
{
    QStringList parts;
    QVariantList params;
    // Always covers all five slots, binding params in the order their ? appear; values {"A"} give
    // kategori = ? AND kategori1 IS NULL AND ... AND kategori4 IS NULL, with one param.
    for (int slot = 0; slot < 5; ++slot) {
        const QString value = values.value(slot).trimmed();
        if (value.isEmpty()) {
            parts << categoryField(slot) + QStringLiteral(" IS NULL");
        } else {
            parts << categoryField(slot) + QStringLiteral(" = ?");
            params << value;
        }
    }
    return make(v, parts.join(QStringLiteral(" AND ")), params);
}

ListQuery ListQuery::labelState(View v, bool ticked)
{
    // Goes through equals, so the COALESCE rule for a Null kart applies.
    return equals(v, QStringLiteral("kart"), ticked ? 1 : 0);
}

QString groupingField(Grouping g)
{
    // Category1..Category5 map to slots 0..4, so each maps to the field numbered one lower or, for
    // Category1, to the plain kategori.
    switch (g) {
    case Grouping::Letter:
        return {};
    case Grouping::Company:
        return QStringLiteral("firma");
    case Grouping::WorkCity:
        return QStringLiteral("sehir");
    case Grouping::HomeCity:
        return QStringLiteral("sehir2");
    case Grouping::Category1:
        return QStringLiteral("kategori");
    case Grouping::Category2:
        return QStringLiteral("kategori1");
    case Grouping::Category3:
        return QStringLiteral("kategori2");
    case Grouping::Category4:
        return QStringLiteral("kategori3");
    case Grouping::Category5:
        return QStringLiteral("kategori4");
    case Grouping::Profession:
        return QStringLiteral("meslek");
    }
    return {};
}

const QStringList& treeLetters()
{
    // Splitting on blanks gives 31 letters in Turkish alphabet order, Q, W and X included; groups
    // probes them in this order.
    static const QStringList letters = QString::fromUtf8("A B C Ç D E F G H I İ J K L M N O Ö P Q R S Ş T U Ü V W X Y Z")
                                           .split(QLatin1Char(' '));
    return letters;
}

// ---------------------------------------------------------------- the book

AddressBook::AddressBook(db::Database db) : m_db(std::move(db))
{
    // Column names and text widths are read from the open database rather than the schema, and
    // stored in lower case, so writtenFields and paramsOf follow the file's own layout whatever
    // the letter case.
    for (const db::FieldDef& f : m_db.tableDef(kTable).fields) {
        m_columns.insert(f.name.toLower());
        if (f.type == db::FieldType::Text)
            m_widths.insert(f.name.toLower(), f.effectiveSize());
    }
}

int AddressBook::fileWidth(const QString& field) const
{
    // 0 for a non-text or absent field, which paramsOf treats as no cut.
    return m_widths.value(field.toLower(), 0);
}

qint64 AddressBook::findKey(const QString& key, qint64 except) const
{
    // except leaves out the record being corrected; the default 0 excludes nothing unless a record
    // has rowid 0.
    const QVariant id =
        m_db.scalar(QStringLiteral("SELECT rowid FROM adres WHERE birlestir = ? AND rowid <> ? LIMIT 1"), {key, except});
    return id.isNull() ? 0 : id.toLongLong();
}

bool AddressBook::numberUsed(const QString& number, qint64 except) const
{
    // An empty number never counts as used, so any number of records may leave numara empty.
    if (number.isEmpty())
        return false;
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM adres WHERE numara = ? AND rowid <> ? LIMIT 1"), {number, except})
                .isNull();
}

Problem AddressBook::check(const AddressValues& v, Sections off, qint64 current, const AddressValues& stored) const
{
    const QString key = recordKey(v);
    // The checks run in the order of Refusal, and the first that fails is returned.
    if (key.isEmpty())
        return {Refusal::NoName, 0};
    if (findKey(key, current) != 0)
        return {Refusal::DuplicateKey, 0};
    // i runs 0..5: date tarih(i+3) pairs with names.at(i), so tarih3 goes with ozelgun and tarih8
    // with ozelgun6, and the problem reports i+1.
    if (!(off & DatesSection)) {
        const QStringList names = dayNameFields();
        for (int i = 0; i < 6; ++i) {
            const QDate d = v.value(QStringLiteral("tarih") + QString::number(i + 3)).toDate();
            if (d.isValid() && v.value(names.at(i)).toString().trimmed().isEmpty())
                return {Refusal::SpecialDayName, i + 1};
        }
    }
    if (!(off & PersonalSection)) {
        const QString id = v.value(QStringLiteral("kimlikno")).toString();
        // For a correction, a number equal to the stored one is accepted without validation,
        // whatever it holds.
        const bool unchanged = current != 0 && id == stored.value(QStringLiteral("kimlikno")).toString();
        if (!id.isEmpty() && !unchanged) {
            if (!validIdentityNumber(id))
                return {Refusal::BadIdentity, 0};
            // A valid 11-digit number is refused rather than cut when the file's kimlikno is
            // narrower.
            if (fileWidth(QStringLiteral("kimlikno")) < id.size())
                return {Refusal::IdentityTooWide, 0};
        }
    }
    return {};
}

QStringList AddressBook::writtenFields(Sections off) const
{
    // Keeps formFields order, dropping the fields of switched-off sections and any the open file
    // lacks.
    QStringList skip;
    for (Section s : {NotesSection, PictureSection, UserNotesSection, DatesSection, PersonalSection})
        if (off & s)
            skip += sectionFields(s);
    QStringList out;
    for (const QString& f : formFields())
        if (!skip.contains(f) && m_columns.contains(f.toLower()))
            out << f;
    return out;
}

void AddressBook::write(const QString& sql, const AddressValues& v, const QStringList& fields, const QVariantList& tail)
{
    // The params are the key, then the fields in order, then tail (an update's rowid), which is
    // the order of the ? in the statement.
    m_db.execute(sql, paramsOf(v, fields) + tail);
}

QVariantList AddressBook::paramsOf(const AddressValues& v, const QStringList& fields) const
{
    // The key is always the first parameter, matching birlestir listed first in both insert and
    // update.
    QVariantList params{recordKey(v)};
    for (const QString& f : fields) {
        QVariant value = v.value(f);
        // An older file may hold a narrower field than the entry box.
        const int width = fileWidth(f);
        // Only strings are cut; kimlikno is left whole because check refuses a number too wide for
        // the file.
        if (width > 0 && value.typeId() == QMetaType::QString && value.toString().size() > width &&
            f != QLatin1String("kimlikno"))
            value = value.toString().left(width);
        params << value;
    }
    return params;
}

qint64 AddressBook::insert(const AddressValues& v, Sections off)
{
    const QStringList fields = writtenFields(off);
    // The duplicate test runs inside the transaction, so the test and the insert see the same
    // rows.
    auto tx = m_db.transaction();
    if (findKey(recordKey(v)) != 0)
        throw db::DbError(db::DuplicateKey, db::describeError(db::DuplicateKey));
    QStringList marks;
    // <= adds the mark for birlestir: n fields give n+1 marks.
    for (int i = 0; i <= fields.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO adres (birlestir, %1) VALUES (%2)")
                            .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The statement is kept: an import appends thousands of records, and
    // preparing an insert of every field costs more than running it.
    if (!m_insert || m_insertSql != sql) {
        // The kept statement is replaced whenever the field list, and so the SQL, changes, e.g.
        // when a section is switched off.
        m_insert = std::make_shared<db::Statement>(m_db.prepare(sql));
        m_insertSql = sql;
    }
    m_insert->bind(paramsOf(v, fields));
    m_insert->exec();
    // Read right after the exec and before commit, so it belongs to this insert.
    const qint64 id = m_db.lastInsertRowId();
    // Registered before commit, so listeners hear of the change only once it is committed.
    core::events().notifyAfterCommit(m_db, &core::AgendaEvents::addressesChanged);
    tx.commit();
    return id;
}

bool AddressBook::update(qint64 rowid, const AddressValues& v, Sections off)
{
    const QStringList fields = writtenFields(off);
    auto tx = m_db.transaction();
    // The key is checked before anything is written.
    if (findKey(recordKey(v), rowid) != 0)
        return false;
    // birlestir comes first, then the fields, and the rowid is bound last as the tail.
    QStringList sets{QStringLiteral("birlestir = ?")};
    for (const QString& f : fields)
        sets << f + QStringLiteral(" = ?");
    write(QStringLiteral("UPDATE adres SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))), v, fields, {rowid});
    core::events().notifyAfterCommit(m_db, &core::AgendaEvents::addressesChanged);
    tx.commit();
    return true;
}

bool AddressBook::remove(qint64 rowid)
{
    auto tx = m_db.transaction();
    // n counts the deleted rows; 0 means the rowid was already gone, and then no change is
    // announced.
    const int n = m_db.execute(QStringLiteral("DELETE FROM adres WHERE rowid = ?"), {rowid});
    if (n > 0)
        core::events().notifyAfterCommit(m_db, &core::AgendaEvents::addressesChanged);
    tx.commit();
    return n > 0;
}

void AddressBook::forEach(const ListQuery& q, const std::function<bool(const AddressValues&)>& fn) const
{
    // Uses the same where and order as page, but reads every column with no limit, so fn sees the
    // records in list order.
    db::Statement st = m_db.prepare(QStringLiteral("SELECT * FROM adres WHERE ") + whereOf(q) + orderOf(q.view));
    st.bind(q.params);
    QStringList names;
    while (st.next()) {
        // Column names are read once, at the first row; a list with no rows never reads them.
        if (names.isEmpty())
            for (int i = 0; i < st.columnCount(); ++i)
                names << st.columnName(i);
        AddressValues v;
        for (int i = 0; i < names.size(); ++i)
            v.insert(names.at(i), st.value(i));
        if (!fn(v))
            return;
    }
}

AddressValues AddressBook::load(qint64 rowid) const
{
    AddressValues out;
    db::Statement st = m_db.prepare(QStringLiteral("SELECT * FROM adres WHERE rowid = ?"));
    st.bind({rowid});
    // A missing record gives an empty map.
    if (!st.next())
        return out;
    for (int i = 0; i < st.columnCount(); ++i)
        out.insert(st.columnName(i), st.value(i));
    return out;
}

// ---------------------------------------------------------------- lists

QList<ListRow> AddressBook::page(const ListQuery& q, const ListRow* after, int count, bool* more) const
{
    // Keyset paging: instead of an offset, the next page starts after the last row's sort key,
    // with params bound after q's own.
    QString sql = kRowColumns + whereOf(q);
    QVariantList params = q.params;
    if (after) {
        if (q.view == View::Company) {
            // The row-value comparison matches ORDER BY firma, rowid, so equal companies split
            // across pages are neither skipped nor repeated.
            sql += QStringLiteral(" AND (firma, rowid) > (?, ?)");
            params << after->firma << after->rowid;
        } else {
            // The key alone marks the position, since insert and update keep keys unique.
            sql += QStringLiteral(" AND birlestir > ?");
            params << after->key;
        }
    }
    sql += orderOf(q.view) + QStringLiteral(" LIMIT ?");
    // One row beyond count is fetched only to learn whether more exist: count 50 fetches up to 51,
    // and if 51 come back the last is dropped and more is set true.
    params << count + 1;
    db::Statement st = m_db.prepare(sql);
    st.bind(params);
    QList<ListRow> rows;
    while (st.next())
        rows << rowOf(st);
    const bool further = rows.size() > count;
    if (further)
        rows.removeLast();
    if (more)
        *more = further;
    return rows;
}

std::optional<ListRow> AddressBook::first(const ListQuery& q) const
{
    const QList<ListRow> rows = page(q, nullptr, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

qint64 AddressBook::count(const ListQuery& q) const
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM adres WHERE ") + whereOf(q), q.params).toLongLong();
}

qint64 AddressBook::total() const
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM adres")).toLongLong();
}

std::optional<ListRow> AddressBook::nextMatch(const ListQuery& q, const QString& afterKey) const
{
    // Always the standard order whatever q's view, which also drops the company view's firma IS
    // NOT NULL, because whereOf adds it only for that view.
    ListQuery standard = q;
    standard.view = View::Standard;
    // With an afterKey the row after it is sought; when none follows, or afterKey is empty, the
    // search wraps to the first row, so a single match returns the same row again.
    if (!afterKey.isEmpty()) {
        ListRow after;
        after.key = afterKey;
        const QList<ListRow> rows = page(standard, &after, 1);
        if (!rows.isEmpty())
            return rows.first();
    }
    return first(standard);
}

std::optional<ListRow> AddressBook::firstStartingWith(const ListQuery& q, const QString& prefix) const
{
    // The prefix condition is ANDed after q's where and its params appended after q's, keeping the
    // ? order; whereOf still adds the view's condition.
    const text::Condition c = text::beginsWith(keyColumn(q.view), prefix);
    ListQuery narrowed = q;
    narrowed.where = q.filtered() ? QLatin1Char('(') + q.where + QStringLiteral(") AND ") + c.sql : c.sql;
    narrowed.params += c.params;
    return first(narrowed);
}

QStringList AddressBook::groups(Grouping g, const ListQuery& filter) const
{
    // The filter's where follows the grouping condition, so its params are bound after that
    // condition's params.
    const QString where = filter.filtered() ? QStringLiteral(" AND (") + filter.where + QLatin1Char(')') : QString();
    QStringList out;
    if (g == Grouping::Letter) {
        // One LIMIT 1 probe per letter, 31 in all, keeping only the letters that match at least
        // one record.
        for (const QString& letter : treeLetters()) {
            const text::Condition c = text::beginsWith(kKey, letter);
            if (!m_db.scalar(QStringLiteral("SELECT 1 FROM adres WHERE ") + c.sql + where + QStringLiteral(" LIMIT 1"),
                             c.params + filter.params)
                     .isNull())
                out << letter;
        }
        return out;
    }
    const QString field = groupingField(g);
    // Null values form no group; field comes from groupingField, not from typed text.
    db::Statement st = m_db.prepare(QStringLiteral("SELECT DISTINCT %1 FROM adres WHERE %1 IS NOT NULL%2 ORDER BY %1")
                                        .arg(field, where));
    st.bind(filter.params);
    while (st.next())
        out << st.value(0).toString();
    return out;
}

QList<ListRow> AddressBook::members(Grouping g, const QString& group, const ListQuery& filter) const
{
    // A letter group matches keys beginning with the letter, other groups compare the grouping
    // field for equality, and every grouping orders by key.
    text::Condition c;
    if (g == Grouping::Letter)
        c = text::beginsWith(kKey, group);
    else
        c = {groupingField(g) + QStringLiteral(" = ?"), {group}};
    QString sql = kRowColumns + c.sql;
    if (filter.filtered())
        sql += QStringLiteral(" AND (") + filter.where + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY birlestir");
    db::Statement st = m_db.prepare(sql);
    st.bind(c.params + filter.params);
    QList<ListRow> rows;
    while (st.next())
        rows << rowOf(st);
    return rows;
}

QStringList AddressBook::distinctValues(const QString& field) const
{
    // field is spliced into the SQL text, so it is checked first; Null values are left out.
    requireField(field);
    db::Statement st =
        m_db.prepare(QStringLiteral("SELECT DISTINCT %1 FROM adres WHERE %1 IS NOT NULL ORDER BY %1").arg(field));
    QStringList out;
    while (st.next())
        out << st.value(0).toString();
    return out;
}

} // namespace ajanda::contacts
