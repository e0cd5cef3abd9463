/*
 * Brings an agenda database up to the shape that schema::agendaTables() defines, in numbered steps
 * run in the order plannedSteps gives. Each step function makes its changes through an Items
 * object. With apply, Items runs each needed change in its own transaction. In look-ahead mode,
 * Items stops at the first needed change by throwing Pending, which runStep turns into true.
 * tableIn and fieldIn find tables and fields under today's name or an older one, so steps that run
 * before the renaming step still work on older files. The final step compares every table with its
 * definition and re-indexes or rebuilds it, after filling required fields and refusing duplicate
 * keys.
 */
#include "vertup/SchemaSteps.h"

#include "core/RegistryPassword.h"
#include "core/schema/AgendaSchema.h"

#include <QHash>

namespace ajanda::vertup {

using db::Database;
using db::DbError;
using db::FieldDef;
using db::FieldType;
using db::TableDef;

namespace {

// Called with each item's name just before the item's work runs, inside its transaction. It is
// empty until setItemHook sets it, and every Items object shares it.
std::function<void(const QString&)> g_itemHook;

// ------------------------------------------------------------ old names

// Tables whose names earlier versions wrote with Turkish letters.
const QHash<QString, QString>& oldTableNames()
{
    // Keyed by today's name; the value is the name to look for when today's is absent. Built once,
    // on the first call, as a function-local static.
    static const QHash<QString, QString> names = {
        {QStringLiteral("geliradi"), QStringLiteral("geliradı")},
        {QStringLiteral("giris"), QStringLiteral("giriş")},
        {QStringLiteral("masrafadi"), QStringLiteral("masrafadı")},
        {QStringLiteral("satis"), QStringLiteral("satış")},
    };
    return names;
}

// One column rename: oldName is looked for in the file, and newName is the name the definition
// uses.
struct FieldRename {
    QString oldName;
    QString newName;
};

// Field renames per table (by today's table name), in the order they run.
const std::vector<std::pair<QString, std::vector<FieldRename>>>& fieldRenames()
{
    // Every key is a table's name today, including the four keys of oldTableNames. So fieldIn and
    // renaming match on the plain name even while the file still holds the table under its older
    // name. A vector keeps the renames in their running order.
    static const std::vector<std::pair<QString, std::vector<FieldRename>>> renames = {
        {QStringLiteral("adres"),
         {{QStringLiteral("adı"), QStringLiteral("adi")},
          {QStringLiteral("soyadı"), QStringLiteral("soyadi")},
          {QStringLiteral("birleştir"), QStringLiteral("birlestir")},
          {QStringLiteral("şehir"), QStringLiteral("sehir")},
          {QStringLiteral("şehir2"), QStringLiteral("sehir2")}}},
        {QStringLiteral("banka"),
         {{QStringLiteral("seç"), QStringLiteral("sec")}, {QStringLiteral("açıklama"), QStringLiteral("aciklama")}}},
        {QStringLiteral("cari"),
         {{QStringLiteral("adı"), QStringLiteral("adi")},
          {QStringLiteral("seç"), QStringLiteral("sec")},
          {QStringLiteral("açıklama"), QStringLiteral("aciklama")}}},
        {QStringLiteral("gelir"),
         {{QStringLiteral("yıl"), QStringLiteral("yil")},
          {QStringLiteral("açıklama"), QStringLiteral("aciklama")},
          {QStringLiteral("geliradı"), QStringLiteral("geliradi")}}},
        {QStringLiteral("geliradi"), {{QStringLiteral("geliradı"), QStringLiteral("geliradi")}}},
        {QStringLiteral("giris"),
         {{QStringLiteral("yıl"), QStringLiteral("yil")},
          {QStringLiteral("açıklama"), QStringLiteral("aciklama")},
          {QStringLiteral("işçilik"), QStringLiteral("iscilik")}}},
        {QStringLiteral("kasa"),
         {{QStringLiteral("çıkan"), QStringLiteral("cikan")}, {QStringLiteral("açıklama"), QStringLiteral("aciklama")}}},
        {QStringLiteral("kodlar"),
         {{QStringLiteral("sıra"), QStringLiteral("sira")}, {QStringLiteral("tür"), QStringLiteral("tur")}}},
        {QStringLiteral("kredi"),
         {{QStringLiteral("firmaadı"), QStringLiteral("firmaadi")},
          {QStringLiteral("açıklama"), QStringLiteral("aciklama")},
          {QStringLiteral("gideradı"), QStringLiteral("gideradi")}}},
        {QStringLiteral("masraf"),
         {{QStringLiteral("masrafadı"), QStringLiteral("masrafadi")},
          {QStringLiteral("yıl"), QStringLiteral("yil")},
          {QStringLiteral("açıklama"), QStringLiteral("aciklama")}}},
        {QStringLiteral("masrafadi"), {{QStringLiteral("masrafadı"), QStringLiteral("masrafadi")}}},
        {QStringLiteral("satis"),
         {{QStringLiteral("yıl"), QStringLiteral("yil")},
          {QStringLiteral("açıklama"), QStringLiteral("aciklama")},
          {QStringLiteral("işçilik"), QStringLiteral("iscilik")}}},
        {QStringLiteral("unutma"), {{QStringLiteral("birleştir"), QStringLiteral("birlestir")}}},
    };
    return renames;
}

// Every table and field name put into SQL text in this file goes through this quoting.
QString q(const QString& name) { return db::quoteIdentifier(name); }

// The table's name as the file has it: today's, else the older one; empty
// when the file has neither.
QString tableIn(const Database& db, const QString& table)
{
    // Today's name wins when the file has both; the renaming step later merges the older table
    // into it.
    if (db.hasTable(table))
        return table;
    // value() gives an empty string for a table with no older name, and the isEmpty check below
    // treats that as not found.
    const QString old = oldTableNames().value(table);
    if (!old.isEmpty() && db.hasTable(old))
        return old;
    return {};
}

// The field's name as the table has it: today's, else the older one.
QString fieldIn(const Database& db, const QString& actualTable, const QString& plainTable, const QString& field)
{
    // An empty actualTable is what tableIn returns for a missing table, so callers can chain the
    // two lookups without their own check.
    if (actualTable.isEmpty())
        return {};
    if (db.hasField(actualTable, field))
        return field;
    // plainTable, not actualTable, picks the rename list, because the lists are keyed by today's
    // names. Example: fieldIn(db, "giriş", "giris", "yil") finds no yil. It then searches the
    // giris list for a rename whose newName is yil, and returns "yıl" when the table has it.
    for (const auto& [t, renames] : fieldRenames()) {
        if (t != plainTable)
            continue;
        for (const FieldRename& r : renames)
            if (r.newName == field && db.hasField(actualTable, r.oldName))
                return r.oldName;
    }
    return {};
}

// Looks a table up in the agenda definition; the assert checks, in debug builds only, that the
// name is there.
const TableDef& definition(const QString& table)
{
    const TableDef* t = schema::findTable(schema::agendaTables(), table);
    Q_ASSERT(t);
    return *t;
}

// A field as the definition has it, but allowing Null: fields added to a
// table with rows are filled afterwards; the final step sets the rules.
FieldDef addable(const QString& table, const QString& field)
{
    const FieldDef* f = definition(table).field(field);
    Q_ASSERT(f);
    FieldDef out = *f;
    // Only the copy is changed; the definition's own FieldDef keeps its required flag for the
    // final step.
    out.required = false;
    return out;
}

// Wraps any SELECT in EXISTS, so the database can stop at the first row; the 1 or 0 result is read
// as a bool. sql must be a whole SELECT with no trailing semicolon.
bool exists(const Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.scalar(QStringLiteral("SELECT EXISTS (") + sql + QLatin1Char(')'), params).toLongLong() != 0;
}

qint64 rowCount(const Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(q(table))).toLongLong();
}

// Drops a field in place where SQLite can; otherwise the engine rebuilds
// the table.
void dropColumn(const Database& db, const QString& table, const QString& field)
{
    // The ALTER runs in its own transaction, so a failure is not committed before the fallback.
    // SQLite refuses DROP COLUMN in some cases, for example on a column used by an index or key.
    // The DbError then hands the work to db.dropField.
    try {
        auto tx = db.transaction();
        db.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(q(table), q(field)));
        tx.commit();
    } catch (const DbError&) {
        db.dropField(table, field);
    }
}

// ------------------------------------------------------------ items

struct Pending {};

// Passed to every step function. It carries the database, whether changes are applied, and whether
// any item was needed. runStep makes a new one for each call, so changed() reports on a single
// step.
class Items {
public:
    Items(const Database& db, bool apply) : m_db(db), m_apply(apply) {}

    // Runs `fn` as one item when `needed`. Without apply, the first needed
    // item ends the look-ahead.
    template <typename F>
    void item(const QString& name, bool needed, F&& fn)
    {
        // An item that is not needed does nothing and leaves changed() as it was.
        if (!needed)
            return;
        // Set before the look-ahead throw, so changed() is true in both modes once any item is
        // needed.
        m_changed = true;
        // Pending leaves the step function at once, so later items of the step are never checked
        // in look-ahead; runStep catches it.
        if (!m_apply)
            throw Pending{};
        try {
            // Each item opens its own transaction, which is committed only when fn returns without
            // throwing.
            auto tx = m_db.transaction();
            if (g_itemHook)
                g_itemHook(name);
            fn();
            tx.commit();
        } catch (const DbError& e) {
            // Keeps the number and detail and appends the item's name in brackets to the
            // description, so the message names the change that failed. Other exception types pass
            // through unchanged.
            throw DbError(e.number(), e.description() + QStringLiteral(" [") + name + QLatin1Char(']'), e.detail());
        }
    }

    // Adds a field of the definition unless the table has it (by today's or
    // its older name). Returns true when it was added.
    bool addField(const QString& table, const QString& field, const QString& step)
    {
        // Works on the table under its older name while the file still has one; the FieldDef
        // itself comes from the definition under today's name.
        const QString actual = tableIn(m_db, table);
        // A missing table is not created here: the field is skipped and false is returned.
        if (actual.isEmpty() || !fieldIn(m_db, actual, table, field).isEmpty())
            return false;
        // The item name is built from the step, table and field. Example: step "Güncelleme 3",
        // table kodlar and field tur give "Güncelleme 3: kodlar.tur ekle".
        item(step + QStringLiteral(": ") + table + QLatin1Char('.') + field + QStringLiteral(" ekle"), true,
             [&] { m_db.addField(actual, addable(table, field)); });
        // Without apply, item has already thrown, so this line is reached only after the field was
        // really added.
        return true;
    }

    // Creates a table of the definition when the file has it under neither name.
    bool createTable(const QString& table, const QString& step)
    {
        if (!tableIn(m_db, table).isEmpty())
            return false;
        item(step + QStringLiteral(": ") + table + QStringLiteral(" tablosu"), true, [&] {
            // The table starts with every field optional and with no indexes. The final step adds
            // the required rules and indexes once data has been filled.
            TableDef def = definition(table);
            for (FieldDef& f : def.fields)
                f.required = false;
            def.indexes.clear();
            m_db.createTable(def);
        });
        // As with addField, true is returned only after the table was created in apply mode.
        return true;
    }

    const Database& db() const { return m_db; }
    // True once any item of this step was needed, whether it ran or stopped the look-ahead.
    bool changed() const { return m_changed; }

private:
    const Database& m_db;
    bool m_apply;
    bool m_changed = false;
};

// ------------------------------------------------------------ updates

// Income item names, the new tables of the accounts.
void update1(Items& it)
{
    const Database& db = it.db();
    const QString step = QStringLiteral("Güncelleme 1");
    // namesCreated records that the names table is new in this run. That decides below whether the
    // general item goes in even when no gelir row uses it.
    const bool namesCreated = it.createTable(QStringLiteral("geliradi"), step);
    // Without a gelir table nothing is added here, because addField skips missing tables.
    it.addField(QStringLiteral("gelir"), QStringLiteral("geliradi"), step);

    // These lookups come after the create and add above, so in apply mode they see the new table
    // and field; each is empty while its table or field is still absent.
    const QString gelir = tableIn(db, QStringLiteral("gelir"));
    const QString names = tableIn(db, QStringLiteral("geliradi"));
    const QString item = fieldIn(db, gelir, QStringLiteral("gelir"), QStringLiteral("geliradi"));
    const QString nameField = fieldIn(db, names, QStringLiteral("geliradi"), QStringLiteral("geliradi"));
    // Rows whose item is Null or empty get schema::kGeneralItem, but only when gelir and its item
    // field exist.
    if (!gelir.isEmpty() && !item.isEmpty()) {
        it.item(step + QStringLiteral(": kalemsiz gelirler GENEL"),
                exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL OR %2 = ''").arg(q(gelir), q(item))), [&] {
                    db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL OR %2 = ''").arg(q(gelir), q(item)),
                               {QString::fromLatin1(schema::kGeneralItem)});
                });
    }
    if (!names.isEmpty() && !nameField.isEmpty()) {
        const QString general = QString::fromLatin1(schema::kGeneralItem);
        // used: some gelir row carries the general item, including rows set by the item above.
        const bool used = !gelir.isEmpty() && !item.isEmpty()
            && exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(q(gelir), q(item)), {general});
        // bothEmpty: the names table is new in this run, and gelir is absent or has no rows, so
        // the general item becomes the first name.
        const bool bothEmpty = namesCreated && (gelir.isEmpty() || rowCount(db, gelir) == 0);
        // missing keeps the insert to one row. Example: 3 gelir rows using the general item and an
        // older names table without it give used = true and missing = true, so the row is
        // inserted.
        const bool missing = !exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(q(names), q(nameField)), {general});
        it.item(step + QStringLiteral(": GENEL gelir kalemi"), (used || bothEmpty) && missing, [&] {
            db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(q(names), q(nameField)), {general});
        });
    }
    // Each account table is made only when absent, and createTable makes it with optional fields
    // and no indexes.
    for (const char* t : {"cari", "banka", "kredi", "kartlar"})
        it.createTable(QString::fromLatin1(t), step);
}

// The notes move to a memo field.
void update2(Items& it)
{
    const Database& db = it.db();
    // Without adres.notlar there is nothing to move, so a file where notlar is already gone skips
    // the step.
    if (!db.hasTable(QStringLiteral("adres")) || !db.hasField(QStringLiteral("adres"), QStringLiteral("notlar")))
        return;
    // Always needed at this point. Adding notlar2, copying and dropping notlar all run inside this
    // one item.
    it.item(QStringLiteral("Güncelleme 2: adres.notlar -> notlar2"), true, [&] {
        if (!db.hasField(QStringLiteral("adres"), QStringLiteral("notlar2")))
            db.addField(QStringLiteral("adres"), addable(QStringLiteral("adres"), QStringLiteral("notlar2")));
        // Only rows whose notlar2 is still Null are copied, so a value already in notlar2 is kept.
        db.execute(QStringLiteral("UPDATE adres SET notlar2 = notlar WHERE notlar IS NOT NULL AND notlar2 IS NULL"));
        dropColumn(db, QStringLiteral("adres"), QStringLiteral("notlar"));
    });
}

// Stock item kinds and the profit fields of purchases and sales.
void update3(Items& it)
{
    const Database& db = it.db();
    const QString step = QStringLiteral("Güncelleme 3");
    // kindAdded is true only in the run that adds tur, which limits the currency marking below to
    // that run.
    const bool kindAdded = it.addField(QStringLiteral("kodlar"), QStringLiteral("tur"), step);
    for (const char* f : {"miktar", "al", "sat"})
        it.addField(QStringLiteral("kodlar"), QString::fromLatin1(f), step);
    for (const char* t : {"satis", "giris"})
        for (const char* f : {"iscilik", "birim", "maliyet", "kartl", "kargr", "karusd", "kardm"})
            it.addField(QString::fromLatin1(t), QString::fromLatin1(f), step);
    // The first thirteen currencies, once, when the kind is new.
    if (kindAdded) {
        // kodlar is passed as both the actual and the plain table, so sira is found under that
        // name or as sıra.
        const QString order = fieldIn(db, QStringLiteral("kodlar"), QStringLiteral("kodlar"), QStringLiteral("sira"));
        it.item(step + QStringLiteral(": ilk 13 kod döviz"), !order.isEmpty(), [&] {
            // Rows are ordered by the order field, then by rowid, so ties and Null orders still
            // give a fixed set. At most 13 rows get 'D'.
            db.execute(QStringLiteral("UPDATE kodlar SET tur = 'D' WHERE rowid IN "
                                      "(SELECT rowid FROM kodlar ORDER BY %1, rowid LIMIT 13)")
                           .arg(q(order)));
        });
    }
}

void update4(Items& it)
{
    // Group fields go on both the name tables and the ledgers. addField finds masrafadi and
    // geliradi under their older names as well.
    const QString step = QStringLiteral("Güncelleme 4");
    it.addField(QStringLiteral("masrafadi"), QStringLiteral("gidgrup"), step);
    it.addField(QStringLiteral("masraf"), QStringLiteral("gidgrup"), step);
    it.addField(QStringLiteral("geliradi"), QStringLiteral("gelgrup"), step);
    it.addField(QStringLiteral("gelir"), QStringLiteral("gelgrup"), step);
}

void update5(Items& it)
{
    // Each field is added only where adres exists and lacks it.
    const QString step = QStringLiteral("Güncelleme 5");
    it.addField(QStringLiteral("adres"), QStringLiteral("hitap"), step);
    it.addField(QStringLiteral("adres"), QStringLiteral("resim"), step);
}

// Tables and fields with Turkish letters in their names get plain ones; a
// value already in a field of the new name is kept.
void renaming(Items& it)
{
    // Two items may run per table: one for a table still under its older name, then one for field
    // names left on today's table.
    const Database& db = it.db();
    for (const auto& [table, renames] : fieldRenames()) {
        const QString old = oldTableNames().value(table);
        // oldTable: the file still has this table under its older name.
        const bool oldTable = !old.isEmpty() && db.hasTable(old);
        // The item is named after the table as the file has it, so its message shows the older
        // name when that is the one found.
        const QString name = QStringLiteral("Alan adları: ") + (oldTable ? old : table);
        if (oldTable) {
            // Renames or merges the older table, then renames its fields, all in one item.
            it.item(name, true, [&] {
                if (!db.hasTable(table)) {
                    // The primary index keeps its name: it goes under the new one.
                    const QStringList key = db.tableDef(old).primaryKey;
                    db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(old), q(table)));
                    if (!key.isEmpty()) {
                        // The index named after the old table is dropped, and the key is set again
                        // on the renamed table, so the primary index takes a name built from
                        // today's table name.
                        db.dropIndex(TableDef::primaryIndexName(old));
                        db.setPrimaryKey(table, key);
                    }
                } else {
                    // Both tables: the rows of the old one join the new.
                    const TableDef from = db.tableDef(old);
                    const TableDef to = db.tableDef(table);
                    QStringList target, source;
                    for (const FieldDef& f : from.fields) {
                        QString dest = f.name;
                        // Each old field goes to its renamed field when the list has one, else to
                        // a field of the same name. Fields the new table lacks are left out.
                        // Example: giriş.yıl goes to giris.yil.
                        for (const FieldRename& r : renames)
                            if (r.oldName == f.name)
                                dest = r.newName;
                        if (to.field(dest)) {
                            target << q(dest);
                            source << q(f.name);
                        }
                    }
                    // INSERT OR IGNORE skips old rows that clash with a key or unique rule of the
                    // new table, so the rows already there are kept.
                    if (!target.isEmpty())
                        db.execute(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) SELECT %3 FROM %4")
                                       .arg(q(table), target.join(QStringLiteral(", ")), source.join(QStringLiteral(", ")),
                                            q(old)));
                    // After the copy the old table is dropped, leaving only today's name in the
                    // file.
                    db.dropTable(old);
                }
                // Runs after either branch. A rename is skipped when the new name already exists,
                // and the second item below handles that case.
                for (const FieldRename& r : renames)
                    if (db.hasField(table, r.oldName) && !db.hasField(table, r.newName))
                        db.execute(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(q(table), q(r.oldName), q(r.newName)));
            });
        }
        // Also reached after the item above has run, so the renames are checked again on today's
        // table.
        if (!db.hasTable(table))
            continue;
        // needed: at least one older field name is still on the table.
        bool needed = false;
        for (const FieldRename& r : renames)
            needed = needed || db.hasField(table, r.oldName);
        it.item(QStringLiteral("Alan adları: ") + table, needed, [&] {
            for (const FieldRename& r : renames) {
                if (!db.hasField(table, r.oldName))
                    continue;
                // The new name is free, so the field is simply renamed.
                if (!db.hasField(table, r.newName)) {
                    db.execute(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(q(table), q(r.oldName), q(r.newName)));
                } else {
                    // Both names exist, so values of the old field fill only the Null places of
                    // the new one before the old field goes. Example: new yil 2020 with old yıl
                    // 2019 keeps 2020; new Null with old 2019 gives 2019.
                    db.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(q(table), q(r.newName), q(r.oldName)));
                    dropColumn(db, table, r.oldName);
                }
            }
        });
    }
}

void update6(Items& it)
{
    const Database& db = it.db();
    const QString step = QStringLiteral("Güncelleme 6");
    // groupAdded is true only in the run that adds grup, so the ECU marking below happens once.
    const bool groupAdded = it.addField(QStringLiteral("kodlar"), QStringLiteral("grup"), step);
    // ECU is marked only when tur exists to hold the mark, and only where it is not 'D' already.
    if (groupAdded && db.hasField(QStringLiteral("kodlar"), QStringLiteral("tur"))) {
        it.item(step + QStringLiteral(": ECU döviz"),
                exists(db, QStringLiteral("SELECT 1 FROM kodlar WHERE stokkodu = 'ECU' AND (tur IS NULL OR tur <> 'D')")),
                [&] { db.execute(QStringLiteral("UPDATE kodlar SET tur = 'D' WHERE stokkodu = 'ECU'")); });
    }
    it.addField(QStringLiteral("satis"), QStringLiteral("grup"), step);
    it.addField(QStringLiteral("giris"), QStringLiteral("grup"), step);
    for (int i = 1; i <= 4; ++i)
        it.addField(QStringLiteral("adres"), QStringLiteral("kategori%1").arg(i), step);
}

void update7(Items& it, const StepOptions& o)
{
    const Database& db = it.db();
    const QString step = QStringLiteral("Güncelleme 7");
    // E-mail addresses widen in place; nothing passes through a narrower field.
    if (db.hasTable(QStringLiteral("adres"))) {
        for (const char* f : {"email", "email2"}) {
            const QString field = QString::fromLatin1(f);
            if (!db.hasField(QStringLiteral("adres"), field))
                continue;
            // The field is read from the file, not from the schema, so its current type and size
            // decide whether it is narrow.
            const TableDef def = db.tableDef(QStringLiteral("adres"));
            const FieldDef* have = def.field(field);
            // narrow: any type other than Text, or Text shorter than 255. have comes from the same
            // table whose hasField check passed above.
            const bool narrow = have->type != FieldType::Text || have->effectiveSize() < 255;
            it.item(step + QStringLiteral(": adres.") + field + QStringLiteral(" 255"), narrow, [&] {
                // The copy keeps the field's other properties and changes only type and size, so
                // alterField widens the field where it stands.
                FieldDef wide = *have;
                wide.type = FieldType::Text;
                wide.size = 255;
                db.alterField(QStringLiteral("adres"), wide);
            });
        }
    }
    // Each of the following adds is skipped where its table is absent; tables such as OPT and
    // doviz are not created here.
    it.createTable(QStringLiteral("gizlinot"), step);
    it.addField(QStringLiteral("OPT"), QStringLiteral("sifre"), step);
    it.addField(QStringLiteral("OPT"), QStringLiteral("yetsifre"), step);
    it.addField(QStringLiteral("adres"), QStringLiteral("otonumara"), step);
    it.addField(QStringLiteral("adres"), QStringLiteral("numara"), step);
    it.addField(QStringLiteral("adres"), QStringLiteral("tarih"), step);
    for (int i = 1; i <= 4; ++i)
        it.addField(QStringLiteral("adres"), QStringLiteral("tarih%1").arg(i), step);
    for (const char* f : {"icq1", "kangrubu", "meslek"})
        it.addField(QStringLiteral("adres"), QString::fromLatin1(f), step);
    for (int i = 1; i <= 4; ++i)
        it.addField(QStringLiteral("adres"), QStringLiteral("hat%1").arg(i), step);
    it.addField(QStringLiteral("adres"), QStringLiteral("ozelgun"), step);
    it.addField(QStringLiteral("adres"), QStringLiteral("ozelgun2"), step);
    it.addField(QStringLiteral("doviz"), QStringLiteral("borsa"), step);
    it.addField(QStringLiteral("doviz"), QStringLiteral("digerkur"), step);
    it.addField(QStringLiteral("kodlar"), QStringLiteral("ilkmevcut"), step);

    // The mapping needs both the table and the field.
    if (db.hasTable(QStringLiteral("cari")) && db.hasField(QStringLiteral("cari"), QStringLiteral("yer"))) {
        it.item(step + QStringLiteral(": cari.yer + / -"),
                exists(db, QStringLiteral("SELECT 1 FROM cari WHERE yer IN ('1', '2')")), [&] {
                    // '1' becomes '+', and '2' becomes '-'. The WHERE clause repeats the
                    // condition, so rows already holding + or - or any other value stay as they
                    // are.
                    db.execute(QStringLiteral("UPDATE cari SET yer = CASE yer WHEN '1' THEN '+' ELSE '-' END "
                                              "WHERE yer IN ('1', '2')"));
                });
    }

    // The authority password comes over only to a file that has none.
    if (db.hasTable(QStringLiteral("OPT")) && db.hasField(QStringLiteral("OPT"), QStringLiteral("yetsifre"))) {
        // A Null or empty value counts as no password.
        const bool fileHasNone = !exists(db, QStringLiteral("SELECT 1 FROM OPT WHERE yetsifre IS NOT NULL AND yetsifre <> ''"));
        if (fileHasNone && !o.registryAuthority.isEmpty()) {
            // The registry is read only when the file has no password and the options give a
            // location to read from.
            const core::RegistryPassword p = core::readRegistryPassword(o.registryAuthority);
            it.item(step + QStringLiteral(": yetki şifresi"), p.isSet(), [&] {
                const QString digest = core::registryPasswordDigest(p);
                // An OPT table with no rows gets one new row; otherwise every row gets the digest.
                if (rowCount(db, QStringLiteral("OPT")) == 0)
                    db.execute(QStringLiteral("INSERT INTO OPT (yetsifre) VALUES (?)"), {digest});
                else
                    db.execute(QStringLiteral("UPDATE OPT SET yetsifre = ?"), {digest});
            });
        }
    }

    it.createTable(QStringLiteral("cek"), step);
    // labelsCreated: the table is new in this run, which is one of the two cases where the
    // defaults below go in.
    const bool labelsCreated = it.createTable(QStringLiteral("ozeletiket"), step);
    for (int i = 1; i <= 13; ++i)
        it.addField(QStringLiteral("ozeletiket"), QStringLiteral("ozeletiket%1").arg(i), step);
    // Six note fields, ozelnot0 to ozelnot5.
    for (int i = 0; i <= 5; ++i)
        it.addField(QStringLiteral("adres"), QStringLiteral("ozelnot%1").arg(i), step);
    if (db.hasTable(QStringLiteral("ozeletiket"))) {
        // Default label texts go in as a single row when the table is new or has no rows, so
        // labels the user set are not replaced.
        it.item(step + QStringLiteral(": özel etiketler"), labelsCreated || rowCount(db, QStringLiteral("ozeletiket")) == 0, [&] {
            QStringList cols, marks;
            QVariantList values;
            const QStringList& texts = schema::defaultLabelTexts();
            // Text i goes to column ozeletiket<i>, starting at 0. Example: three texts give INSERT
            // INTO ozeletiket (ozeletiket0, ozeletiket1, ozeletiket2) VALUES (?, ?, ?).
            for (int i = 0; i < texts.size(); ++i) {
                cols << q(QStringLiteral("ozeletiket%1").arg(i));
                marks << QStringLiteral("?");
                values << texts[i];
            }
            db.execute(QStringLiteral("INSERT INTO ozeletiket (%1) VALUES (%2)")
                           .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       values);
        });
    }
    it.addField(QStringLiteral("OPT"), QStringLiteral("newajfile"), step);
}

void update8(Items& it)
{
    const Database& db = it.db();
    const QString step = QStringLiteral("Güncelleme 8");

    // Reminder categories: the named rows and the unnamed picture slots, only
    // into an empty table.
    it.createTable(QStringLiteral("unutkategori"), step);
    it.addField(QStringLiteral("unutkategori"), QStringLiteral("kategori"), step);
    if (db.hasTable(QStringLiteral("unutkategori"))) {
        // Runs only on an empty table, so categories already in the file are never overwritten.
        it.item(step + QStringLiteral(": hatırlatma kategorileri"), rowCount(db, QStringLiteral("unutkategori")) == 0, [&] {
            const QStringList& names = schema::reminderCategoryNames();
            db::Statement ins = db.prepare(QStringLiteral("INSERT INTO unutkategori (imajno, kategori) VALUES (?, ?)"));
            // One row per slot, from 1 to kReminderCategorySlots. Slot i takes names[i - 1] while
            // names last, then a Null name. Example: 3 names and 5 slots give rows 1 to 3 with
            // names and rows 4 and 5 with a Null kategori.
            for (int i = 1; i <= schema::kReminderCategorySlots; ++i) {
                ins.bind({i, i <= names.size() ? QVariant(names[i - 1]) : QVariant()});
                ins.exec();
            }
        });
    }

    // Reminders without a category: 1, or the category their text names.
    // Categories the user chose are never touched.
    it.addField(QStringLiteral("unutma"), QStringLiteral("kategori"), step);
    if (db.hasTable(QStringLiteral("unutma")) && db.hasField(QStringLiteral("unutma"), QStringLiteral("kategori"))) {
        // Only rows whose kategori is Null are touched.
        it.item(step + QStringLiteral(": hatırlatma kategorileri atanıyor"),
                exists(db, QStringLiteral("SELECT 1 FROM unutma WHERE kategori IS NULL")), [&] {
                    // Without notlar there is no text to read, so every uncategorised reminder
                    // gets 1.
                    if (!db.hasField(QStringLiteral("unutma"), QStringLiteral("notlar"))) {
                        db.execute(QStringLiteral("UPDATE unutma SET kategori = 1 WHERE kategori IS NULL"));
                        return;
                    }
                    // A later pattern wins over an earlier one.
                    db.execute(QStringLiteral("UPDATE unutma SET kategori = CASE "
                                              "WHEN tr_contains(notlar, ?) THEN 4 "
                                              "WHEN tr_contains(notlar, ?) THEN 3 "
                                              "WHEN tr_contains(notlar, ?) THEN 7 "
                                              "WHEN tr_contains(notlar, ?) THEN 6 "
                                              "ELSE 1 END WHERE kategori IS NULL"),
                               {QStringLiteral("tahsil"), QStringLiteral("ödeme"), QStringLiteral("evlenme yıldönümü"),
                                QStringLiteral("doğum günü")});
                });
    }

    it.addField(QStringLiteral("gizlinot"), QStringLiteral("gizlinot7"), step);
    for (const char* f : {"burc", "takim", "kimlikno", "cinsiyet", "babaadi", "anaadi", "dogumyeri", "dogumtarihi",
                          "nil", "nilce", "nmahkoy", "cilt", "aile", "sayfa", "uyruk", "ogrenim", "medeni"})
        it.addField(QStringLiteral("adres"), QString::fromLatin1(f), step);
    // tarih5 to tarih8 follow tarih1 to tarih4 from Güncelleme 7.
    for (int i = 5; i <= 8; ++i)
        it.addField(QStringLiteral("adres"), QStringLiteral("tarih%1").arg(i), step);
    for (int i = 5; i <= 8; ++i)
        it.addField(QStringLiteral("adres"), QStringLiteral("hat%1").arg(i), step);
    // ozelgun3 to ozelgun6 follow ozelgun and ozelgun2 from Güncelleme 7.
    for (int i = 3; i <= 6; ++i)
        it.addField(QStringLiteral("adres"), QStringLiteral("ozelgun%1").arg(i), step);

    // Purchases join the sales table, once: only a sales table that gets its
    // direction now has not had them.
    const QString sales = tableIn(db, QStringLiteral("satis"));
    // The sales table's yer field shows whether this has run. Once yer exists the item is never
    // needed again, so purchases are copied at most once.
    if (!sales.isEmpty() && !db.hasField(sales, QStringLiteral("yer"))) {
        it.item(step + QStringLiteral(": alışlar satis tablosuna"), true, [&] {
            // purchases is looked up inside the item, so the name the file has then, older or new,
            // is used.
            const QString purchases = tableIn(db, QStringLiteral("giris"));
            db.addField(sales, addable(QStringLiteral("satis"), QStringLiteral("yer")));
            // Every sales row already there is marked '-' before the purchases join, so yer keeps
            // the two kinds apart.
            db.execute(QStringLiteral("UPDATE %1 SET yer = '-'").arg(q(sales)));
            if (purchases.isEmpty())
                return;
            // giris may already have yer; it is added only when absent.
            if (!db.hasField(purchases, QStringLiteral("yer")))
                db.addField(purchases, addable(QStringLiteral("giris"), QStringLiteral("yer")));
            db.execute(QStringLiteral("UPDATE %1 SET yer = '+'").arg(q(purchases)));
            const TableDef to = db.tableDef(sales);
            // Only fields that both tables have are copied, under the same name in each. yer is
            // among them, so the copied rows carry '+'.
            QStringList cols;
            for (const FieldDef& f : db.tableDef(purchases).fields)
                if (to.field(f.name))
                    cols << q(f.name);
            // ORDER BY rowid copies the purchases in their stored order. The giris table itself
            // stays in the file.
            db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                           .arg(q(sales), cols.join(QStringLiteral(", ")), q(purchases)));
        });
    }
    // Gives giris its yer when the item above did not run, for example when sales already had yer.
    it.addField(QStringLiteral("giris"), QStringLiteral("yer"), step);

    // Stock codes widen to 20 characters in place.
    for (const char* t : {"banka", "cari", "cek", "kodlar", "satis"}) {
        const QString table = tableIn(db, QString::fromLatin1(t));
        if (table.isEmpty() || !db.hasField(table, QStringLiteral("stokkodu")))
            continue;
        const TableDef def = db.tableDef(table);
        const FieldDef* have = def.field(QStringLiteral("stokkodu"));
        // Only a Text field shorter than 20 counts as narrow. Other types are left as they are,
        // unlike the e-mail widening, which also changes the type.
        const bool narrow = have->type == FieldType::Text && have->effectiveSize() < 20;
        it.item(step + QStringLiteral(": ") + table + QStringLiteral(".stokkodu 20"), narrow, [&] {
            // The copy keeps type and other properties, and only the size changes.
            FieldDef wide = *have;
            wide.size = 20;
            db.alterField(table, wide);
        });
    }
}

// ------------------------------------------------------------ final step

// The field's rules as the engine writes them, found in the table's
// catalogue text.
bool fieldWritten(const QString& tableSql, const FieldDef& f)
{
    // col is the field's column text as columnSql renders it. The field counts as written only
    // when that exact text appears in the table's CREATE statement.
    const QString col = db::columnSql(f);
    // Every occurrence is tried, because the same text can also appear inside a longer column's
    // text.
    for (qsizetype at = tableSql.indexOf(col); at >= 0; at = tableSql.indexOf(col, at + 1)) {
        const qsizetype end = at + col.size();
        const QChar before = at > 0 ? tableSql.at(at - 1) : QChar();
        const QChar after = end < tableSql.size() ? tableSql.at(end) : QChar();
        // The match must start after '(' or a space and end at ',' or ')', so it covers one whole
        // column entry. Example: for col "a TEXT" in "CREATE TABLE t (a TEXT, b INTEGER)", the
        // character before is '(' and the one after is ','.
        if ((before == QLatin1Char('(') || before == QLatin1Char(' ')) && (after == QLatin1Char(',') || after == QLatin1Char(')')))
            return true;
    }
    return false;
}

QString tableSql(const Database& db, const QString& table)
{
    // lower() on both sides makes the name match ignore case; an absent table gives an empty
    // string.
    return db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"), {table})
        .toString();
}

// What keeps one table from its definition; empty when it matches.
QStringList tableDifferences(const Database& db, const TableDef& want)
{
    // The definition check runs first. Field rules are compared by text only when it finds nothing
    // and the table exists.
    QStringList out = schema::verifyAgainstDefinition(db, {want});
    if (!out.isEmpty() || !db.hasTable(want.name))
        return out;
    const QString sql = tableSql(db, want.name);
    // Each field whose exact column text is missing adds one message.
    for (const FieldDef& f : want.fields)
        if (!fieldWritten(sql, f))
            out << QStringLiteral("%1.%2: alan kuralları güncel değil").arg(want.name, f.name);
    return out;
}

bool cashTotalsComplete(const Database& db)
{
    // Without kasa there is nothing to total, so the check passes.
    if (!db.hasTable(QStringLiteral("kasa")))
        return true;
    if (!db.hasTable(QString::fromLatin1(schema::kCashTotalsTable)))
        return false;
    const qint64 triggers = db.scalar(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN "
        "('kasatoplam_ekle', 'kasatoplam_sil', 'kasatoplam_degistir')")).toLongLong();
    // Complete means the totals table exists, all three named triggers exist, and kasatoplam holds
    // exactly one row.
    return triggers == 3 && db.scalar(QStringLiteral("SELECT count(*) FROM kasatoplam")).toLongLong() == 1;
}

// Required fields: a month or year is taken from the date, an item name
// left empty becomes GENEL; anything else empty stops the update.
void fillRequired(const Database& db, const TableDef& want, const TableDef& have)
{
    const QString t = q(have.name);
    const bool hasDate = have.field(QStringLiteral("tarih")) != nullptr;
    for (const FieldDef& f : want.fields) {
        // Only required fields that the table has are checked; a field it lacks is left to
        // reshapeTable.
        if (!f.required || !have.field(f.name))
            continue;
        const bool isText = f.type == FieldType::Text || f.type == FieldType::Memo;
        // For Text and Memo fields an empty string also counts as empty.
        const QString empty = isText ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(q(f.name))
                                     : QStringLiteral("%1 IS NULL").arg(q(f.name));
        if (!exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(t, empty)))
            continue;
        // ay takes the month of tarih as text without a leading zero: a March date gives '3', not
        // '03'. Rows whose tarih strftime cannot read stay empty.
        if (hasDate && f.name == QLatin1String("ay"))
            db.execute(QStringLiteral("UPDATE %1 SET ay = CAST(CAST(strftime('%m', tarih) AS INTEGER) AS TEXT) "
                                      "WHERE %2 AND strftime('%m', tarih) IS NOT NULL").arg(t, empty));
        else if (hasDate && f.name == QLatin1String("yil"))
            db.execute(QStringLiteral("UPDATE %1 SET yil = strftime('%Y', tarih) WHERE %2 AND strftime('%Y', tarih) IS NOT NULL")
                           .arg(t, empty));
        else if ((want.name == QLatin1String("gelir") && f.name == QLatin1String("geliradi"))
                 || (want.name == QLatin1String("masraf") && f.name == QLatin1String("masrafadi")))
            db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(t, q(f.name), empty),
                       {QString::fromLatin1(schema::kGeneralItem)});
        // Any empty place left, in a field with no fill rule or with an unreadable date, stops the
        // whole update with RequiredField naming the table and field.
        if (exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(t, empty)))
            throw DbError(db::RequiredField, db::describeError(db::RequiredField)
                                                 + QStringLiteral(" (%1.%2 boş kayıtlar var)").arg(want.name, f.name));
    }
}

// A primary key or unique index the table does not have yet: two rows with
// the same key stop the update, naming the key.
void refuseDuplicates(const Database& db, const TableDef& have, const QString& table, const QStringList& fields)
{
    QStringList cols;
    for (const QString& f : fields) {
        // A key field the table lacks means the key cannot be checked here, so the check is
        // skipped.
        if (!have.field(f))
            return;
        // COLLATE TR groups values by that collation, so values it treats as equal count as
        // duplicates.
        cols << q(f) + QStringLiteral(" COLLATE TR");
    }
    db::Statement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING count(*) > 1 LIMIT 1")
                                      .arg(cols.join(QStringLiteral(", ")), q(have.name)));
    // The statement has no parameters; it is bound with an empty list before stepping.
    st.bind(QVariantList{});
    // No group has more than one row, so the key can be set.
    if (!st.next())
        return;
    QStringList values;
    // The values come from the single duplicate group that LIMIT 1 lets through.
    for (int i = 0; i < fields.size(); ++i)
        values << st.value(i).toString();
    throw DbError(db::DuplicateKey,
                  QStringLiteral("%1 tablosunda \"%2\" değeri (%3) birden çok kayıtta var; anahtar kurulamıyor.")
                      .arg(table, values.join(QStringLiteral(", ")), fields.join(QStringLiteral(", "))));
}

void reshape(const Database& db, const TableDef& want)
{
    const TableDef have = db.tableDef(want.name);
    // Filling and the duplicate checks run before reshapeTable, so it does not fail midway on a
    // Null in a required field or on a clash in a new key.
    fillRequired(db, want, have);
    if (!want.primaryKey.isEmpty() && have.primaryKey != want.primaryKey)
        refuseDuplicates(db, have, want.name, want.primaryKey);
    for (const db::IndexDef& ix : want.indexes) {
        if (!ix.unique)
            continue;
        // A unique index equal by IndexDef's == is already in the table and needs no check.
        const bool present = std::any_of(have.indexes.begin(), have.indexes.end(),
                                         [&](const db::IndexDef& h) { return h == ix; });
        if (!present)
            refuseDuplicates(db, have, want.name, ix.fields);
    }
    // target starts as the definition and then gains what the file has that the definition lacks.
    TableDef target = want;
    // Fields and indexes the definition does not know stay as they are.
    for (const FieldDef& f : have.fields)
        if (!want.field(f.name))
            target.fields.push_back(f);
    // An extra index is kept only when the definition uses no index of that name and all its
    // fields remain in target.
    for (const db::IndexDef& ix : have.indexes) {
        const bool known = std::any_of(want.indexes.begin(), want.indexes.end(), [&](const db::IndexDef& w) {
            return w.name.compare(ix.name, Qt::CaseInsensitive) == 0;
        });
        const bool covered = std::all_of(ix.fields.begin(), ix.fields.end(), [&](const QString& f) { return target.field(f); });
        if (!known && covered)
            target.indexes.push_back(ix);
    }
    db.reshapeTable(target);
}

// Fields all right: only the primary key and the indexes are brought in
// line, without rebuilding the table.
void mendIndexes(const Database& db, const TableDef& want)
{
    const TableDef have = db.tableDef(want.name);
    // A key that differs is dropped first; duplicates are then checked and the wanted key set. An
    // empty wanted key leaves the table without one.
    if (have.primaryKey != want.primaryKey) {
        db.dropPrimaryKey(have.name);
        if (!want.primaryKey.isEmpty()) {
            refuseDuplicates(db, have, want.name, want.primaryKey);
            db.setPrimaryKey(have.name, want.primaryKey);
        }
    }
    // Indexes are matched by name, ignoring case. One with the same fields and uniqueness stays;
    // any other is dropped and made again. Indexes the definition does not name are left as they
    // are.
    for (const db::IndexDef& ix : want.indexes) {
        const auto found = std::find_if(have.indexes.begin(), have.indexes.end(), [&](const db::IndexDef& h) {
            return h.name.compare(ix.name, Qt::CaseInsensitive) == 0;
        });
        if (found != have.indexes.end() && found->fields == ix.fields && found->unique == ix.unique)
            continue;
        if (found != have.indexes.end())
            db.dropIndex(found->name);
        if (ix.unique)
            refuseDuplicates(db, have, want.name, ix.fields);
        db.createIndex(have.name, ix);
    }
}

void finalStep(Items& it)
{
    const Database& db = it.db();
    const QString step = QStringLiteral("Son adım");
    for (const TableDef& want : schema::agendaTables()) {
        // A table absent from the file is created straight from the definition, with its required
        // fields and indexes, because it has no rows to fill.
        if (!db.hasTable(want.name)) {
            it.item(step + QStringLiteral(": ") + want.name + QStringLiteral(" tablosu"), true, [&] { db.createTable(want); });
            continue;
        }
        // tableDifferences decides whether the item is needed; inside it, the column-text check
        // picks the lighter repair.
        it.item(step + QStringLiteral(": ") + want.name, !tableDifferences(db, want).isEmpty(), [&] {
            const QString sql = tableSql(db, want.name);
            const bool fieldsRight = std::all_of(want.fields.begin(), want.fields.end(),
                                                 [&](const FieldDef& f) { return fieldWritten(sql, f); });
            // fieldsRight: only the key or indexes differ, so mendIndexes works without a rebuild;
            // otherwise reshape rebuilds the table.
            if (fieldsRight)
                mendIndexes(db, want);
            else
                reshape(db, want);
        });
    }
    // An item name in use has its row in the names table.
    for (const auto& [ledger, names] : {std::pair{QStringLiteral("gelir"), QStringLiteral("geliradi")},
                                        std::pair{QStringLiteral("masraf"), QStringLiteral("masrafadi")}}) {
        // In both pairs the ledger's item field and the names table's field carry the names
        // table's name, so one template serves both lookups. Example: gelir gives gelir.geliradi
        // and geliradi.geliradi.
        const QString general = QString::fromLatin1(schema::kGeneralItem);
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?");
        it.item(step + QStringLiteral(": GENEL ") + names,
                exists(db, sql.arg(q(ledger), q(names)), {general}) && !exists(db, sql.arg(q(names), q(names)), {general}),
                [&] { db.execute(QStringLiteral("INSERT INTO %1 (%1) VALUES (?)").arg(q(names)), {general}); });
    }
    // This check runs after every table in the definition has been handled by the loop above.
    it.item(step + QStringLiteral(": kasa toplamları"), !cashTotalsComplete(db), [&] { schema::ensureCashTotals(db); });
}

} // namespace

// Each step function begins its item names with this same text.
QString stepName(Step step)
{
    switch (step) {
    case Step::Update1: return QStringLiteral("Güncelleme 1");
    case Step::Update2: return QStringLiteral("Güncelleme 2");
    case Step::Update3: return QStringLiteral("Güncelleme 3");
    case Step::Update4: return QStringLiteral("Güncelleme 4");
    case Step::Update5: return QStringLiteral("Güncelleme 5");
    case Step::Renaming: return QStringLiteral("Alan adları");
    case Step::Update6: return QStringLiteral("Güncelleme 6");
    case Step::Update7: return QStringLiteral("Güncelleme 7");
    case Step::Update8: return QStringLiteral("Güncelleme 8");
    case Step::Final: return QStringLiteral("Son adım");
    }
    // Reached only for a value outside the enumerators, and returns an empty string.
    return {};
}

// True when any older table name, or any older field name in a table under today's name, is still
// in the file. Fields of a table still under its older name are not looked at, because that table
// already makes the result true.
bool hasOldNames(const Database& db)
{
    for (const QString& old : oldTableNames())
        if (db.hasTable(old))
            return true;
    for (const auto& [table, renames] : fieldRenames()) {
        if (!db.hasTable(table))
            continue;
        for (const FieldRename& r : renames)
            if (db.hasField(table, r.oldName))
                return true;
    }
    return false;
}

std::vector<Step> plannedSteps(const Database& db, const StepOptions& o)
{
    std::vector<Step> steps;
    const Step updates[] = {Step::Update1, Step::Update2, Step::Update3, Step::Update4, Step::Update5};
    // done[0] to done[4] mark Update1 to Update5 as already run; done[5] to done[7] mark Update6
    // to Update8.
    for (int i = 0; i < 5; ++i)
        if (!o.done[i])
            steps.push_back(updates[i]);
    // Renaming comes after Update5 and before Update6. It is planned when the options ask for it
    // or the file still has an older name.
    if (o.renaming || hasOldNames(db))
        steps.push_back(Step::Renaming);
    const Step later[] = {Step::Update6, Step::Update7, Step::Update8};
    for (int i = 0; i < 3; ++i)
        if (!o.done[5 + i])
            steps.push_back(later[i]);
    // Final is always planned, so every file is checked against the definition.
    steps.push_back(Step::Final);
    return steps;
}

bool runStep(const Database& db, Step step, const StepOptions& o, bool apply)
{
    // A new Items for each call, so changed() covers this step only.
    Items it(db, apply);
    try {
        switch (step) {
        case Step::Update1: update1(it); break;
        case Step::Update2: update2(it); break;
        case Step::Update3: update3(it); break;
        case Step::Update4: update4(it); break;
        case Step::Update5: update5(it); break;
        case Step::Renaming: renaming(it); break;
        case Step::Update6: update6(it); break;
        case Step::Update7: update7(it, o); break;
        case Step::Update8: update8(it); break;
        case Step::Final: finalStep(it); break;
        }
    } catch (const Pending&) {
        return true;
    }
    // With apply, true when any item ran. Without apply, reaching this line means no item was
    // needed, so the result is false.
    return it.changed();
}

// Runs a look-ahead over the planned steps and stops at the first step that needs work. Each step
// is judged against the file as it is now, without the changes earlier steps would make.
bool needsUpdate(const Database& db, const std::vector<Step>& steps, const StepOptions& o)
{
    for (Step s : steps)
        if (runStep(db, s, o, false))
            return true;
    return false;
}

// Collects the messages for every table of the definition; the list is empty when the file
// matches.
QStringList layoutDifferences(const Database& db)
{
    QStringList out;
    for (const TableDef& want : schema::agendaTables())
        out << tableDifferences(db, want);
    return out;
}

// Replaces the hook for all later items; an empty function turns it off.
void setItemHook(std::function<void(const QString&)> hook) { g_itemHook = std::move(hook); }

} // namespace ajanda::vertup
