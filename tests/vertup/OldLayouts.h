/*
 * Builds the table layouts that older agenda files had, by starting from today's definitions and
 * taking back the updates in reverse order, then writes them to a new database file. Each older
 * builder starts from the next newer one: first() from before7(), and before7() from before8().
 * version6() stands apart and only narrows one field and drops one index. The editing helpers look
 * a table up by its current name, so the order of edits matters wherever a table is renamed.
 * write() builds its SQL from the definitions by hand, while writeVersion6() goes through the
 * engine's own table creation.
 */
#pragma once

// Agenda files as earlier versions of the program left them, built from
// today's definition by taking back what each update brought. They are
// written the way the older engine wrote them: declared types and widths,
// required fields and defaults, the primary keys, and no field checks,
// collations or further indexes.
#include "core/schema/AgendaSchema.h"
#include "engine/Connection.h"
#include "engine/Database.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace oldlayouts {

using ajanda::db::FieldDef;
using ajanda::db::FieldType;
using ajanda::db::TableDef;
using Layout = std::vector<TableDef>;

// Linear search by exact name that returns the first match or nullptr. The helpers below use the
// result directly, so each needs the table to exist under the name it is given at the moment of
// the call.
inline TableDef* find(Layout& l, const QString& name)
{
    for (TableDef& t : l)
        if (t.name == name)
            return &t;
    return nullptr;
}

inline void dropTable(Layout& l, const QString& name)
{
    // Removes every table with that name. A name that is not present leaves the layout unchanged.
    std::erase_if(l, [&](const TableDef& t) { return t.name == name; });
}

inline void dropFields(Layout& l, const QString& table, const QStringList& fields)
{
    TableDef* t = find(l, table);
    // Removes each field whose name is in the list and ignores names the table does not have. The
    // table itself must exist.
    std::erase_if(t->fields, [&](const FieldDef& f) { return fields.contains(f.name); });
}

inline void setWidth(Layout& l, const QString& table, const QString& field, int width)
{
    // Sets the width on every field with that name. An unknown field name changes nothing.
    for (FieldDef& f : find(l, table)->fields)
        if (f.name == field)
            f.size = width;
}

// The width defaults to 0, which oldColumnSql writes for Text as a plain TEXT with no width. For
// the other types the width is not written at all.
inline void setType(Layout& l, const QString& table, const QString& field, FieldType type, int width = 0)
{
    for (FieldDef& f : find(l, table)->fields)
        if (f.name == field) {
            f.type = type;
            f.size = width;
        }
}

inline void renameField(Layout& l, const QString& table, const QString& from, const QString& to)
{
    TableDef* t = find(l, table);
    for (FieldDef& f : t->fields)
        if (f.name == from)
            f.name = to;
    // The primary key is renamed along with the field, so the unique index that write() builds
    // from primaryKey names the new column.
    for (QString& k : t->primaryKey)
        if (k == from)
            k = to;
}

// Only the name changes, so every later call must use the new name.
inline void renameTable(Layout& l, const QString& from, const QString& to) { find(l, from)->name = to; }

// The range includes both ends: ("hat", 5, 8) gives hat5, hat6, hat7 and hat8. When first is
// greater than last the list is empty.
inline QStringList numbered(const QString& base, int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << base + QString::number(i);
    return out;
}

// A "6" file of the previous version: the identity number had 10 characters
// and the sales table no index on its direction (written by today's engine).
inline Layout version6()
{
    Layout l = ajanda::schema::agendaTables();
    setWidth(l, QStringLiteral("adres"), QStringLiteral("kimlikno"), 10);
    // The other indexes of today's definition stay, because writeVersion6 creates the tables
    // through the engine, which writes them.
    std::erase_if(find(l, QStringLiteral("satis"))->indexes,
                  [](const ajanda::db::IndexDef& ix) { return ix.name == QLatin1String("ix_satis_yer"); });
    return l;
}

// Before update 8.
inline Layout before8()
{
    Layout l = ajanda::schema::agendaTables();
    // The older engine wrote no further indexes. The primary keys survive this clearing because
    // write() builds them from primaryKey, not from indexes.
    for (TableDef& t : l)
        t.indexes.clear();
    dropTable(l, QStringLiteral("unutkategori"));
    dropFields(l, QStringLiteral("unutma"), {QStringLiteral("kategori")});
    dropFields(l, QStringLiteral("gizlinot"), {QStringLiteral("gizlinot7")});
    QStringList adres = {"burc", "takim", "kimlikno", "cinsiyet", "babaadi", "anaadi", "dogumyeri", "dogumtarihi",
                         "nil", "nilce", "nmahkoy", "cilt", "aile", "sayfa", "uyruk", "ogrenim", "medeni"};
    // These add tarih5–tarih8, hat5–hat8 and ozelgun3–ozelgun6 to the named adres fields.
    adres << numbered(QStringLiteral("tarih"), 5, 8) << numbered(QStringLiteral("hat"), 5, 8)
          << numbered(QStringLiteral("ozelgun"), 3, 6);
    dropFields(l, QStringLiteral("adres"), adres);
    dropFields(l, QStringLiteral("satis"), {QStringLiteral("yer")});
    dropFields(l, QStringLiteral("giris"), {QStringLiteral("yer")});
    // The six tables still exist at this point, even cek, which before7 drops later.
    for (const char* t : {"banka", "cari", "cek", "kodlar", "satis", "giris"})
        setWidth(l, QString::fromLatin1(t), QStringLiteral("stokkodu"), 10);
    // gizlinot0 to gizlinot6 become Text of width 75. gizlinot7 has already been dropped above, so
    // the loop ends at 6.
    for (int i = 0; i <= 6; ++i)
        setType(l, QStringLiteral("gizlinot"), QStringLiteral("gizlinot%1").arg(i), FieldType::Text, 75);
    for (const char* f : {"OP1", "sifre", "yetsifre"})
        setWidth(l, QStringLiteral("OPT"), QString::fromLatin1(f), 10);
    dropFields(l, QStringLiteral("OPT"), {QStringLiteral("VER4"), QStringLiteral("anahtar")});
    return l;
}

// Before update 7.
inline Layout before7()
{
    // Starts from before8, so the result lacks what both update 8 and update 7 added.
    Layout l = before8();
    setWidth(l, QStringLiteral("adres"), QStringLiteral("email"), 45);
    setWidth(l, QStringLiteral("adres"), QStringLiteral("email2"), 45);
    dropTable(l, QStringLiteral("gizlinot"));
    dropTable(l, QStringLiteral("cek"));
    dropTable(l, QStringLiteral("ozeletiket"));
    // sifre and yetsifre were narrowed to 10 in before8 and are removed entirely here.
    dropFields(l, QStringLiteral("OPT"), {QStringLiteral("sifre"), QStringLiteral("yetsifre"), QStringLiteral("newajfile")});
    QStringList adres = {"otonumara", "numara", "tarih", "icq1", "kangrubu", "meslek", "ozelgun", "ozelgun2"};
    // Adds tarih1–tarih4, hat1–hat4 and ozelnot0–ozelnot5 to the list.
    adres << numbered(QStringLiteral("tarih"), 1, 4) << numbered(QStringLiteral("hat"), 1, 4)
          << numbered(QStringLiteral("ozelnot"), 0, 5);
    dropFields(l, QStringLiteral("adres"), adres);
    dropFields(l, QStringLiteral("doviz"), {QStringLiteral("borsa"), QStringLiteral("digerkur")});
    dropFields(l, QStringLiteral("kodlar"), {QStringLiteral("ilkmevcut")});
    return l;
}

// The first layout: before update 1, with the Turkish-lettered names.
inline Layout first()
{
    // Takes back updates 6 down to 1 on top of before7. The Turkish-letter renames come last
    // because every call before them still uses today's names.
    Layout l = before7();
    // update 6
    dropFields(l, QStringLiteral("kodlar"), {QStringLiteral("grup")});
    dropFields(l, QStringLiteral("satis"), {QStringLiteral("grup")});
    dropFields(l, QStringLiteral("giris"), {QStringLiteral("grup")});
    dropFields(l, QStringLiteral("adres"), numbered(QStringLiteral("kategori"), 1, 4));
    // updates 5, 4, 3
    dropFields(l, QStringLiteral("adres"), {QStringLiteral("hitap"), QStringLiteral("resim")});
    dropFields(l, QStringLiteral("masrafadi"), {QStringLiteral("gidgrup")});
    dropFields(l, QStringLiteral("masraf"), {QStringLiteral("gidgrup")});
    dropFields(l, QStringLiteral("gelir"), {QStringLiteral("gelgrup")});
    dropFields(l, QStringLiteral("kodlar"), {QStringLiteral("tur"), QStringLiteral("miktar"), QStringLiteral("al"), QStringLiteral("sat")});
    for (const char* t : {"satis", "giris"})
        dropFields(l, QString::fromLatin1(t), {QStringLiteral("iscilik"), QStringLiteral("birim"), QStringLiteral("maliyet"),
                                               QStringLiteral("kartl"), QStringLiteral("kargr"), QStringLiteral("karusd"),
                                               QStringLiteral("kardm")});
    // update 2: the notes were a plain memo field
    renameField(l, QStringLiteral("adres"), QStringLiteral("notlar2"), QStringLiteral("notlar"));
    // update 1
    dropTable(l, QStringLiteral("geliradi"));
    // The income item field goes together with the geliradi table it refers to.
    dropFields(l, QStringLiteral("gelir"), {QStringLiteral("geliradi")});
    for (const char* t : {"cari", "banka", "kredi", "kartlar"})
        dropTable(l, QString::fromLatin1(t));
    // Turkish letters
    renameField(l, QStringLiteral("adres"), QStringLiteral("adi"), QStringLiteral("adı"));
    renameField(l, QStringLiteral("adres"), QStringLiteral("soyadi"), QStringLiteral("soyadı"));
    renameField(l, QStringLiteral("adres"), QStringLiteral("birlestir"), QStringLiteral("birleştir"));
    renameField(l, QStringLiteral("adres"), QStringLiteral("sehir"), QStringLiteral("şehir"));
    renameField(l, QStringLiteral("adres"), QStringLiteral("sehir2"), QStringLiteral("şehir2"));
    renameField(l, QStringLiteral("unutma"), QStringLiteral("birlestir"), QStringLiteral("birleştir"));
    for (const char* t : {"gelir", "masraf", "satis", "giris"}) {
        renameField(l, QString::fromLatin1(t), QStringLiteral("yil"), QStringLiteral("yıl"));
        renameField(l, QString::fromLatin1(t), QStringLiteral("aciklama"), QStringLiteral("açıklama"));
    }
    renameField(l, QStringLiteral("masraf"), QStringLiteral("masrafadi"), QStringLiteral("masrafadı"));
    // The field is renamed while its table still has the unaccented name. After the next line the
    // table can only be found as masrafadı.
    renameField(l, QStringLiteral("masrafadi"), QStringLiteral("masrafadi"), QStringLiteral("masrafadı"));
    renameTable(l, QStringLiteral("masrafadi"), QStringLiteral("masrafadı"));
    // From here on satis and giris can be found only by their new names, so no later call names
    // them.
    renameTable(l, QStringLiteral("satis"), QStringLiteral("satış"));
    renameTable(l, QStringLiteral("giris"), QStringLiteral("giriş"));
    renameField(l, QStringLiteral("kasa"), QStringLiteral("cikan"), QStringLiteral("çıkan"));
    renameField(l, QStringLiteral("kasa"), QStringLiteral("aciklama"), QStringLiteral("açıklama"));
    renameField(l, QStringLiteral("kodlar"), QStringLiteral("sira"), QStringLiteral("sıra"));
    return l;
}

inline QString oldColumnSql(const FieldDef& f)
{
    // The column is the quoted name followed by a type word. For example, Text with size 75 gives
    // TEXT(75), and Text with size 0 gives TEXT.
    QString s = ajanda::db::quoteIdentifier(f.name) + QLatin1Char(' ');
    switch (f.type) {
    case FieldType::Text: s += f.size > 0 ? QStringLiteral("TEXT(%1)").arg(f.size) : QStringLiteral("TEXT"); break;
    case FieldType::Memo: s += QStringLiteral("MEMO"); break;
    case FieldType::Double: s += QStringLiteral("DOUBLE"); break;
    case FieldType::Long: s += QStringLiteral("LONG"); break;
    case FieldType::DateTime: s += QStringLiteral("DATETIME"); break;
    // Returns at once, so a counter column never gets NOT NULL or a DEFAULT.
    case FieldType::Counter: return s + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    if (f.required)
        s += QStringLiteral(" NOT NULL");
    // The engine's marker for "now" is replaced by its SQL form. Any other non-empty default is
    // pasted in as written, so it must already be valid SQL.
    if (f.defaultValue == QLatin1String(ajanda::db::kNowDefault))
        s += QStringLiteral(" DEFAULT ") + ajanda::db::nowDefaultSql();
    else if (!f.defaultValue.isEmpty())
        s += QStringLiteral(" DEFAULT ") + f.defaultValue;
    return s;
}

// Writes `layout` into a new file the way the older engine did.
inline void write(const QString& path, const Layout& layout)
{
    using ajanda::db::quoteIdentifier;
    ajanda::db::Database d = ajanda::db::Database::create(path);
    // Every table and index is created inside one transaction, which is committed only after the
    // last table.
    auto tx = d.transaction();
    for (const TableDef& t : layout) {
        QStringList cols;
        for (const FieldDef& f : t.fields)
            cols << oldColumnSql(f);
        d.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(t.name), cols.join(QStringLiteral(", "))));
        // The primary key is written as a unique index named by TableDef::primaryIndexName, with
        // its columns in key order. A table with no key gets no index.
        if (!t.primaryKey.isEmpty()) {
            QStringList keys;
            for (const QString& k : t.primaryKey)
                keys << quoteIdentifier(k);
            d.execute(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                          .arg(quoteIdentifier(TableDef::primaryIndexName(t.name)), quoteIdentifier(t.name),
                               keys.join(QStringLiteral(", "))));
        }
    }
    tx.commit();
}

// A "6" file: today's engine wrote it, the running totals included.
inline void writeVersion6(const QString& path)
{
    ajanda::db::Database d = ajanda::db::Database::create(path);
    auto tx = d.transaction();
    // createTable writes the engine's full definition, and ensureCashTotals adds the running
    // totals. Both happen inside the same transaction.
    for (const TableDef& t : version6())
        d.createTable(t);
    ajanda::schema::ensureCashTotals(d);
    tx.commit();
}

} // namespace oldlayouts
