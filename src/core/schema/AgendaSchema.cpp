/*
 * Builds the table definitions of the agenda, label and address-bank files from small field and
 * index builders, and checks an open database against them. The per-table functions fill a
 * TableDef with fields, an optional primary key and indexes, and each public list builds its
 * tables once on first call and keeps them for the rest of the run. Verification walks the wanted
 * tables in list order: for each one it compares fields, then the primary key, then the indexes
 * against the file's own definition. Every difference is appended as one line to a single list.
 */
#include "core/schema/AgendaSchema.h"

namespace ajanda::schema {

using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::TableDef;

namespace {

// Field builders. Only text columns carry a collation; the flag keeps its
// default elsewhere, as the engine reads it back.
FieldDef text(const QString& name, int size, bool required = false)
{
    // The size argument is the declared text width. Text is the only builder that can mark a field
    // required, and every builder leaves the default empty except number and moment.
    return FieldDef{name, FieldType::Text, size, required, {}, true};
}

FieldDef memo(const QString& name)
{
    // Memo fields get size 0 and are never required.
    return FieldDef{name, FieldType::Memo, 0, false, {}, true};
}

FieldDef number(const QString& name, const QString& defaultValue = {})
{
    // Only kasa.giren and kodlar.stok pass a default ("0"). Every other number field has none, and
    // verification reports it if a file gives one.
    return FieldDef{name, FieldType::Double, 0, false, defaultValue, true};
}

FieldDef integer(const QString& name)
{
    return FieldDef{name, FieldType::Long, 0, false, {}, true};
}

FieldDef counter(const QString& name)
{
    return FieldDef{name, FieldType::Counter, 0, false, {}, true};
}

FieldDef date(const QString& name)
{
    return FieldDef{name, FieldType::DateTime, 0, false, {}, true};
}

// `saat` of the money and stock tables: the moment the row was written.
FieldDef moment()
{
    // The default is the text of db::kNowDefault, so an insert that leaves out saat gets its value
    // from that default.
    return FieldDef{QStringLiteral("saat"), FieldType::DateTime, 0, false, QString::fromLatin1(db::kNowDefault), true};
}

// base + first .. last ("tel", 1, 4 -> tel1 .. tel4).
template <typename Make>
void numbered(std::vector<FieldDef>& out, const QString& base, int first, int last, Make make)
{
    // Both ends are included, and first > last adds nothing. For example, ("ozelnot", 0, 5) adds
    // the six fields ozelnot0 to ozelnot5.
    for (int i = first; i <= last; ++i)
        out.push_back(make(base + QString::number(i)));
}

// Telephone, fax and mobile numbers: room for a country code, spaces,
// dashes and an extension.
constexpr int kPhone = 30;

IndexDef index(const QString& table, const QString& suffix, const QStringList& fields)
{
    // The name is ix_<table>_<suffix>, for example ix_adres_soyadi, and no index built here is
    // unique. Verification finds a file's index by this name, so changing a suffix makes existing
    // files report that index as missing.
    return IndexDef{QStringLiteral("ix_%1_%2").arg(table, suffix), fields, false};
}

// Movement tables: date (and moment of entry) for the lists, month and
// year for the monthly and yearly sums.
IndexDef byDate(const QString& table, const QString& dateField = QStringLiteral("tarih"))
{
    // byDate("cari", "tarih1") gives ix_cari_tarih1 over (tarih1, saat). Every table passed here
    // has a saat field from moment().
    return index(table, dateField, {dateField, QStringLiteral("saat")});
}

IndexDef byMonth(const QString& table)
{
    // Year comes before month, so the rows of one year sit together in the index, ordered by
    // month.
    return index(table, QStringLiteral("yilay"), {QStringLiteral("yil"), QStringLiteral("ay")});
}

TableDef adres()
{
    // Verification looks fields up by name, so the order in which they are pushed here does not
    // affect its result.
    TableDef t;
    t.name = QStringLiteral("adres");
    auto& f = t.fields;
    f.push_back(text(QStringLiteral("birlestir"), 80, true));
    f.push_back(text(QStringLiteral("adi"), 15));
    f.push_back(text(QStringLiteral("soyadi"), 20));
    f.push_back(text(QStringLiteral("firma"), 50));
    f.push_back(text(QStringLiteral("hitap"), 10));
    f.push_back(text(QStringLiteral("adres"), 255));
    f.push_back(text(QStringLiteral("adres2"), 255));
    f.push_back(text(QStringLiteral("sehir"), 25));
    f.push_back(text(QStringLiteral("sehir2"), 25));
    f.push_back(text(QStringLiteral("postakodu"), 10));
    f.push_back(text(QStringLiteral("postakodu2"), 10));
    // Every phone, home phone, mobile and fax field shares the kPhone width.
    const auto phone = [](const QString& n) { return text(n, kPhone); };
    numbered(f, QStringLiteral("tel"), 1, 4, phone);
    numbered(f, QStringLiteral("evtel"), 1, 4, phone);
    // The first mobile field has no digit: the fields are cep, cep2, cep3 and cep4. The fax fields
    // follow the same pattern.
    f.push_back(phone(QStringLiteral("cep")));
    numbered(f, QStringLiteral("cep"), 2, 4, phone);
    f.push_back(phone(QStringLiteral("fax")));
    numbered(f, QStringLiteral("fax"), 2, 4, phone);
    // hat1 to hat8 are one-character fields.
    numbered(f, QStringLiteral("hat"), 1, 8, [](const QString& n) { return text(n, 1); });
    f.push_back(text(QStringLiteral("email"), 255));
    f.push_back(text(QStringLiteral("email2"), 255));
    f.push_back(text(QStringLiteral("web"), 255));
    f.push_back(text(QStringLiteral("web2"), 255));
    f.push_back(text(QStringLiteral("icq1"), 15));
    f.push_back(text(QStringLiteral("vd"), 30));
    f.push_back(text(QStringLiteral("vn"), 30));
    f.push_back(memo(QStringLiteral("notlar2")));
    f.push_back(text(QStringLiteral("resim"), 150));
    f.push_back(integer(QStringLiteral("kart")));
    f.push_back(text(QStringLiteral("kategori"), 50));
    numbered(f, QStringLiteral("kategori"), 1, 4, [](const QString& n) { return text(n, 15); });
    f.push_back(counter(QStringLiteral("otonumara")));
    f.push_back(text(QStringLiteral("numara"), 25));
    // A plain tarih followed by tarih1 to tarih8 makes nine date fields.
    f.push_back(date(QStringLiteral("tarih")));
    numbered(f, QStringLiteral("tarih"), 1, 8, date);
    // The special-day fields are ozelgun and ozelgun2 to ozelgun6; no ozelgun1 is defined.
    f.push_back(text(QStringLiteral("ozelgun"), 20));
    numbered(f, QStringLiteral("ozelgun"), 2, 6, [](const QString& n) { return text(n, 20); });
    // These notes start at 0, giving ozelnot0 to ozelnot5.
    numbered(f, QStringLiteral("ozelnot"), 0, 5, [](const QString& n) { return text(n, 255); });
    f.push_back(text(QStringLiteral("meslek"), 25));
    f.push_back(text(QStringLiteral("kangrubu"), 6));
    f.push_back(text(QStringLiteral("burc"), 7));
    f.push_back(text(QStringLiteral("takim"), 20));
    f.push_back(text(QStringLiteral("kimlikno"), 11));
    f.push_back(text(QStringLiteral("cinsiyet"), 5));
    f.push_back(text(QStringLiteral("babaadi"), 15));
    f.push_back(text(QStringLiteral("anaadi"), 15));
    f.push_back(text(QStringLiteral("dogumyeri"), 25));
    f.push_back(date(QStringLiteral("dogumtarihi")));
    f.push_back(text(QStringLiteral("nil"), 25));
    f.push_back(text(QStringLiteral("nilce"), 25));
    f.push_back(text(QStringLiteral("nmahkoy"), 25));
    f.push_back(text(QStringLiteral("cilt"), 10));
    f.push_back(text(QStringLiteral("aile"), 10));
    f.push_back(text(QStringLiteral("sayfa"), 10));
    f.push_back(text(QStringLiteral("uyruk"), 15));
    f.push_back(text(QStringLiteral("ogrenim"), 20));
    f.push_back(text(QStringLiteral("medeni"), 10));
    // birlestir is the key and also the only required field in adres.
    t.primaryKey = {QStringLiteral("birlestir")};
    t.indexes = {index(t.name, QStringLiteral("soyadi"), {QStringLiteral("soyadi"), QStringLiteral("adi")}),
                 index(t.name, QStringLiteral("firma"), {QStringLiteral("firma")})};
    return t;
}

TableDef unutma()
{
    TableDef t;
    t.name = QStringLiteral("unutma");
    // Here saat is a five-character text, not the DateTime from moment(), and the table has no
    // primary key.
    t.fields = {date(QStringLiteral("tarih")),
                text(QStringLiteral("saat"), 5),
                text(QStringLiteral("notlar"), 255),
                text(QStringLiteral("birlestir"), 255),
                integer(QStringLiteral("kategori"))};
    // Reminders are indexed by (tarih, saat) and separately by category.
    t.indexes = {index(t.name, QStringLiteral("tarih"), {QStringLiteral("tarih"), QStringLiteral("saat")}),
                 index(t.name, QStringLiteral("kategori"), {QStringLiteral("kategori")})};
    return t;
}

TableDef unutkategori()
{
    TableDef t;
    t.name = QStringLiteral("unutkategori");
    // This table has no key or index.
    t.fields = {integer(QStringLiteral("imajno")), text(QStringLiteral("kategori"), 25)};
    return t;
}

// Purchases and sales; `giris` is the purchases table of older files with
// the same fields, so that its rows copy over column for column.
std::vector<FieldDef> stockMovementFields()
{
    // Both stock tables get this same list, with ay, yil and stokkodu required. Any change here
    // alters satis and giris alike.
    return {date(QStringLiteral("tarih")),
            moment(),
            text(QStringLiteral("ay"), 2, true),
            text(QStringLiteral("yil"), 4, true),
            text(QStringLiteral("stokkodu"), 20, true),
            text(QStringLiteral("cinsi"), 25),
            number(QStringLiteral("adet")),
            number(QStringLiteral("tutar")),
            text(QStringLiteral("aciklama"), 255),
            text(QStringLiteral("kasa"), 1),
            number(QStringLiteral("iscilik")),
            number(QStringLiteral("birim")),
            number(QStringLiteral("maliyet")),
            number(QStringLiteral("kartl")),
            number(QStringLiteral("kargr")),
            number(QStringLiteral("karusd")),
            number(QStringLiteral("kardm")),
            text(QStringLiteral("grup"), 10),
            text(QStringLiteral("yer"), 1)};
}

TableDef satis()
{
    TableDef t;
    t.name = QStringLiteral("satis");
    t.fields = stockMovementFields();
    // Four indexes: date with saat, year with month, stock code, and yer with tarih and saat,
    // which keeps each yer value's rows in date order.
    t.indexes = {byDate(t.name), byMonth(t.name), index(t.name, QStringLiteral("stokkodu"), {QStringLiteral("stokkodu")}),
                 // the sales and the purchases lists, each read from its end
                 index(t.name, QStringLiteral("yer"), {QStringLiteral("yer"), QStringLiteral("tarih"), QStringLiteral("saat")})};
    return t;
}

TableDef giris()
{
    TableDef t;
    t.name = QStringLiteral("giris");
    // giris gets no key and no indexes, so for this table verification checks fields only.
    t.fields = stockMovementFields();
    return t;
}

// gelir and masraf: the same layout around their item name, amount and group.
TableDef ledger(const QString& table, const QString& itemField, const QString& amountField, const QString& groupField)
{
    TableDef t;
    t.name = table;
    // Unlike the stock tables, ay is optional here while yil and the item name are required. The
    // item name has width 25, the same as the name column of itemNames.
    t.fields = {date(QStringLiteral("tarih")),
                moment(),
                text(QStringLiteral("ay"), 2),
                text(QStringLiteral("yil"), 4, true),
                text(itemField, 25, true),
                number(amountField),
                number(QStringLiteral("hastl")),
                number(QStringLiteral("usd")),
                number(QStringLiteral("dm")),
                number(QStringLiteral("musd")),
                number(QStringLiteral("mdm")),
                number(QStringLiteral("mhas")),
                text(QStringLiteral("aciklama"), 255),
                text(groupField, 10)};
    // The third index is named after the item field, for example ix_gelir_geliradi over geliradi.
    t.indexes = {byDate(table), byMonth(table), index(table, itemField, {itemField})};
    return t;
}

TableDef itemNames(const QString& table, const QString& groupField)
{
    TableDef t;
    t.name = table;
    // The table name is also its one required column and its primary key: the geliradi table has a
    // key column geliradi and a group column.
    t.fields = {text(table, 25, true), text(groupField, 10)};
    t.primaryKey = {table};
    return t;
}

TableDef cari()
{
    TableDef t;
    t.name = QStringLiteral("cari");
    // adi and stokkodu are required. The date field is tarih1, which is why byDate is given its
    // name below.
    t.fields = {text(QStringLiteral("adi"), 25, true),
                text(QStringLiteral("stokkodu"), 20, true),
                number(QStringLiteral("miktar")),
                date(QStringLiteral("tarih1")),
                moment(),
                date(QStringLiteral("tarih2")),
                text(QStringLiteral("sec"), 1),
                text(QStringLiteral("aciklama"), 255),
                text(QStringLiteral("yer"), 1)};
    // The last index lists miktar after stokkodu, adi and yer.
    t.indexes = {byDate(t.name, QStringLiteral("tarih1")), index(t.name, QStringLiteral("adi"), {QStringLiteral("adi")}),
                 // a person's balance in one unit, and every person's, read
                 // from the index alone
                 index(t.name, QStringLiteral("stokkodu"),
                       {QStringLiteral("stokkodu"), QStringLiteral("adi"), QStringLiteral("yer"),
                        QStringLiteral("miktar")})};
    return t;
}

TableDef cek()
{
    TableDef t;
    t.name = QStringLiteral("cek");
    // This table has no saat, so it gets single-field indexes on both dates instead of byDate.
    t.fields = {text(QStringLiteral("ceksenet"), 1, true),
                text(QStringLiteral("adi"), 25, true),
                text(QStringLiteral("banka"), 50),
                text(QStringLiteral("cekno"), 25),
                date(QStringLiteral("tarih")),
                date(QStringLiteral("tarih2")),
                number(QStringLiteral("miktar")),
                text(QStringLiteral("stokkodu"), 20, true),
                text(QStringLiteral("aciklama"), 255),
                text(QStringLiteral("ciro"), 25),
                text(QStringLiteral("yer"), 1, true),
                text(QStringLiteral("durum"), 1)};
    t.indexes = {index(t.name, QStringLiteral("tarih2"), {QStringLiteral("tarih2")}),
                 index(t.name, QStringLiteral("tarih"), {QStringLiteral("tarih")}),
                 index(t.name, QStringLiteral("adi"), {QStringLiteral("adi")}),
                 index(t.name, QStringLiteral("banka"), {QStringLiteral("banka")})};
    return t;
}

TableDef banka()
{
    TableDef t;
    t.name = QStringLiteral("banka");
    // banka and stokkodu are required. The last index orders currency, bank, yer and miktar.
    t.fields = {text(QStringLiteral("banka"), 50, true),
                date(QStringLiteral("tarih")),
                moment(),
                number(QStringLiteral("miktar")),
                text(QStringLiteral("stokkodu"), 20, true),
                text(QStringLiteral("sec"), 1),
                text(QStringLiteral("aciklama"), 255),
                text(QStringLiteral("yer"), 1)};
    t.indexes = {byDate(t.name), index(t.name, QStringLiteral("banka"), {QStringLiteral("banka")}),
                 // the balance of a currency, in one bank or in all, read from the index alone
                 index(t.name, QStringLiteral("stokkodu"),
                       {QStringLiteral("stokkodu"), QStringLiteral("banka"), QStringLiteral("yer"), QStringLiteral("miktar")})};
    return t;
}

TableDef kartlar()
{
    TableDef t;
    t.name = QStringLiteral("kartlar");
    // Card numbers are the key; kredi repeats kartno and kartcins as required fields but declares
    // no link to this table.
    t.fields = {text(QStringLiteral("kartno"), 50, true), text(QStringLiteral("kartcins"), 20), number(QStringLiteral("limit"))};
    t.primaryKey = {QStringLiteral("kartno")};
    return t;
}

TableDef kredi()
{
    TableDef t;
    t.name = QStringLiteral("kredi");
    // Card movements are indexed by date, card number and firm name.
    t.fields = {text(QStringLiteral("kartno"), 50, true),
                text(QStringLiteral("kartcins"), 20, true),
                text(QStringLiteral("firmaadi"), 50),
                date(QStringLiteral("tarih")),
                moment(),
                number(QStringLiteral("miktar")),
                text(QStringLiteral("aciklama"), 255),
                text(QStringLiteral("gideradi"), 25),
                text(QStringLiteral("yer"), 1)};
    t.indexes = {byDate(t.name), index(t.name, QStringLiteral("kartno"), {QStringLiteral("kartno")}),
                 // the firm list, one seek per firm
                 index(t.name, QStringLiteral("firmaadi"), {QStringLiteral("firmaadi")})};
    return t;
}

TableDef kasa()
{
    TableDef t;
    t.name = QStringLiteral("kasa");
    // giren defaults to "0" and cikan has no default, and verification checks each as written.
    t.fields = {date(QStringLiteral("tarih")),
                moment(),
                number(QStringLiteral("giren"), QStringLiteral("0")),
                number(QStringLiteral("cikan")),
                text(QStringLiteral("aciklama"), 255),
                text(QStringLiteral("dosya"), 50)};
    t.indexes = {byDate(t.name)};
    return t;
}

TableDef kodlar()
{
    TableDef t;
    t.name = QStringLiteral("kodlar");
    // stokkodu is the key; sira gets its own index, and stok defaults to "0".
    t.fields = {text(QStringLiteral("stokkodu"), 20, true),
                text(QStringLiteral("cinsi"), 25),
                integer(QStringLiteral("sira")),
                text(QStringLiteral("tur"), 1),
                number(QStringLiteral("stok"), QStringLiteral("0")),
                number(QStringLiteral("miktar")),
                number(QStringLiteral("al")),
                number(QStringLiteral("sat")),
                text(QStringLiteral("grup"), 10),
                number(QStringLiteral("ilkmevcut"))};
    t.primaryKey = {QStringLiteral("stokkodu")};
    t.indexes = {index(t.name, QStringLiteral("sira"), {QStringLiteral("sira")})};
    return t;
}

TableDef doviz()
{
    TableDef t;
    t.name = QStringLiteral("doviz");
    // The field list is tarih, saat, one number field per entry of standardCurrencies() in that
    // list's order, then the five extra fields.
    t.fields = {date(QStringLiteral("tarih")), moment()};
    for (const Currency& c : standardCurrencies())
        t.fields.push_back(number(c.code));
    // The extra names are plain ASCII literals, converted with fromLatin1.
    for (const char* extra : {"HAS", "cum", "ons", "borsa", "digerkur"})
        t.fields.push_back(number(QString::fromLatin1(extra)));
    t.indexes = {byDate(t.name)};
    return t;
}

TableDef gizlinot()
{
    TableDef t;
    t.name = QStringLiteral("gizlinot");
    // The key gizli is required; the memo fields that follow are gizlinot0 to gizlinot7.
    t.fields = {text(QStringLiteral("gizli"), 75, true)};
    // The seven lines are typed with at most 75 characters but stored
    // encrypted (nonce, tag and base64 make them several times longer).
    numbered(t.fields, QStringLiteral("gizlinot"), 0, 6, [](const QString& n) { return memo(n); });
    t.fields.push_back(memo(QStringLiteral("gizlinot7")));
    t.primaryKey = {QStringLiteral("gizli")};
    return t;
}

TableDef ozeletiket()
{
    TableDef t;
    t.name = QStringLiteral("ozeletiket");
    // The fourteen fields ozeletiket0 to ozeletiket13 each have width 90, and the table has no
    // key.
    numbered(t.fields, QStringLiteral("ozeletiket"), 0, 13, [](const QString& n) { return text(n, 90); });
    return t;
}

// The three passwords hold a crypto_pwhash_str digest (at most 127
// characters) or, in files of earlier versions, the typed password.
constexpr int kPasswordDigest = 128;

TableDef opt()
{
    TableDef t;
    t.name = QStringLiteral("OPT");
    // The table name is upper-case OPT; findTable and verification match names case-insensitively,
    // so a lower-case name in a file still matches.
    t.fields = {text(QStringLiteral("OP1"), kPasswordDigest),
                text(QStringLiteral("yetsifre"), kPasswordDigest),
                text(QStringLiteral("sifre"), kPasswordDigest),
                text(QStringLiteral("newajfile"), 1),
                text(QStringLiteral("VER4"), 1),
                // the secret-information data key, wrapped by a key derived
                // from the secret-information password
                text(QStringLiteral("anahtar"), 255)};
    return t;
}

TableDef etiket()
{
    TableDef t;
    t.name = QStringLiteral("etiket");
    // The label template table starts with a counter column and has no key or index.
    t.fields = {counter(QStringLiteral("otono")),
                text(QStringLiteral("etiketadi"), 30),
                integer(QStringLiteral("yataysayi")),
                integer(QStringLiteral("dikeysayi")),
                number(QStringLiteral("genislik")),
                number(QStringLiteral("yukseklik")),
                number(QStringLiteral("solbosluk")),
                number(QStringLiteral("ustbosluk")),
                number(QStringLiteral("yatayaralik")),
                number(QStringLiteral("dikeyaralik"))};
    return t;
}

TableDef urlbank()
{
    TableDef t;
    t.name = QStringLiteral("urlbank");
    // A title left blank is stored as the address itself (up to 150
    // characters), so the title is as wide as an address.
    t.fields = {integer(QStringLiteral("sirano")),
                integer(QStringLiteral("tab")),
                text(QStringLiteral("baslik"), 150),
                text(QStringLiteral("url"), 255, true),
                text(QStringLiteral("urlaciklama"), 255),
                integer(QStringLiteral("simge"))};
    // Not unique: renumbering pages and swapping buttons pass through
    // states where two rows share a place for a moment.
    t.indexes = {index(t.name, QStringLiteral("tab"), {QStringLiteral("tab"), QStringLiteral("sirano")})};
    return t;
}

TableDef tabsec()
{
    TableDef t;
    t.name = QStringLiteral("tabsec");
    // The tab table has only a non-unique index on tabno.
    t.fields = {integer(QStringLiteral("tabno")), text(QStringLiteral("tabadi"), 50)};
    t.indexes = {index(t.name, QStringLiteral("tabno"), {QStringLiteral("tabno")})};
    return t;
}

} // namespace

const std::vector<TableDef>& agendaTables()
{
    // A function-local static is built once, on the first call, and then kept, so the references
    // returned here and the pointers from findTable stay valid for the rest of the run.
    static const std::vector<TableDef> tables = {
        adres(),
        unutma(),
        unutkategori(),
        satis(),
        giris(),
        ledger(QStringLiteral("gelir"), QStringLiteral("geliradi"), QStringLiteral("gelir"), QStringLiteral("gelgrup")),
        itemNames(QStringLiteral("geliradi"), QStringLiteral("gelgrup")),
        ledger(QStringLiteral("masraf"), QStringLiteral("masrafadi"), QStringLiteral("gider"), QStringLiteral("gidgrup")),
        itemNames(QStringLiteral("masrafadi"), QStringLiteral("gidgrup")),
        cari(),
        cek(),
        banka(),
        kartlar(),
        kredi(),
        kasa(),
        kodlar(),
        doviz(),
        gizlinot(),
        ozeletiket(),
        opt(),
    };
    return tables;
}

const std::vector<TableDef>& labelTables()
{
    // The label file has the single table etiket.
    static const std::vector<TableDef> tables = {etiket()};
    return tables;
}

const std::vector<TableDef>& urlBankTables()
{
    // The address bank has tabsec and urlbank, in that order.
    static const std::vector<TableDef> tables = {tabsec(), urlbank()};
    return tables;
}

const TableDef* findTable(const std::vector<TableDef>& tables, const QString& name)
{
    // The first table whose name matches regardless of case wins; "opt" finds OPT. The pointer
    // points into the given vector and is valid only while that vector lives.
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// ------------------------------------------------------------ verification

namespace {

QString describeType(const FieldDef& f)
{
    // Text types show their width through effectiveSize, for example TEXT(30), so that width
    // mismatches can be read. Other types use the engine's name.
    if (f.type == FieldType::Text)
        return QStringLiteral("TEXT(%1)").arg(f.effectiveSize());
    return db::fieldTypeName(f.type);
}

bool isText(const FieldDef& f)
{
    // Memo counts as text here, so collation is compared for memo fields as well.
    return f.type == FieldType::Text || f.type == FieldType::Memo;
}

bool sameFields(const QStringList& a, const QStringList& b)
{
    // Order matters: (yil, ay) against (ay, yil) is a mismatch. Each name is compared without
    // regard to case.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

QString fieldList(const QStringList& fields)
{
    return QLatin1Char('(') + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString shownDefault(const QString& d)
{
    // An empty default is shown as a fixed word rather than a blank, so the line still reads
    // clearly.
    return d.isEmpty() ? QStringLiteral("yok") : d;
}

void compareField(const QString& table, const FieldDef& want, const FieldDef& have, QStringList& out)
{
    // Every message for this field starts with "table.field: ".
    const QString where = table + QLatin1Char('.') + want.name + QStringLiteral(": ");
    // A width-only mismatch gives one line and the checks go on. A type mismatch gives one line
    // and stops, since the later checks would only repeat it.
    if (want.type != have.type || want.effectiveSize() != have.effectiveSize()) {
        out << where + QStringLiteral("türü %1 olmalı, dosyada %2").arg(describeType(want), describeType(have));
        if (want.type != have.type)
            return; // the rest follows from the type
    }
    if (want.required != have.required)
        out << where + (want.required ? QStringLiteral("zorunlu olmalı, dosyada boş bırakılabiliyor")
                                      : QStringLiteral("boş bırakılabilmeli, dosyada zorunlu"));
    // Defaults are compared trimmed and case-insensitively, so " 0" and "0" count as the same.
    if (want.defaultValue.trimmed().compare(have.defaultValue.trimmed(), Qt::CaseInsensitive) != 0)
        out << where + QStringLiteral("varsayılan değer %1 olmalı, dosyada %2")
                           .arg(shownDefault(want.defaultValue), shownDefault(have.defaultValue));
    // The collation flag is compared only for Text and Memo, since other fields keep the default
    // flag.
    if (isText(want) && want.turkishCollation != have.turkishCollation)
        out << where + (want.turkishCollation ? QStringLiteral("Türkçe sıralama (TR) ile karşılaştırılmıyor")
                                              : QStringLiteral("Türkçe sıralama (TR) ile karşılaştırılmamalı"));
}

void compareTable(const TableDef& want, const TableDef& have, QStringList& out)
{
    // Fields are looked up by name. A missing field gives one line and is skipped; fields that
    // exist only in the file are never examined.
    for (const FieldDef& f : want.fields) {
        const FieldDef* h = have.field(f.name);
        if (!h) {
            out << QStringLiteral("%1.%2: alan yok").arg(want.name, f.name);
            continue;
        }
        compareField(want.name, f, *h, out);
    }

    // The key is checked only when the definition has one, so a key in the file that the
    // definition lacks goes unreported.
    if (!want.primaryKey.isEmpty()) {
        if (have.primaryKey.isEmpty())
            out << QStringLiteral("%1: birincil anahtar %2 yok").arg(want.name, fieldList(want.primaryKey));
        else if (!sameFields(want.primaryKey, have.primaryKey))
            out << QStringLiteral("%1: birincil anahtar %2 olmalı, dosyada %3")
                       .arg(want.name, fieldList(want.primaryKey), fieldList(have.primaryKey));
    }

    for (const IndexDef& ix : want.indexes) {
        // The file's index is matched by name, regardless of case. Then its field list and its
        // unique flag are compared separately, each giving its own line.
        const auto found = std::find_if(have.indexes.begin(), have.indexes.end(), [&](const IndexDef& h) {
            return h.name.compare(ix.name, Qt::CaseInsensitive) == 0;
        });
        if (found == have.indexes.end()) {
            out << QStringLiteral("%1: dizin %2 %3 yok").arg(want.name, ix.name, fieldList(ix.fields));
            continue;
        }
        if (!sameFields(ix.fields, found->fields))
            out << QStringLiteral("%1: dizin %2 %3 olmalı, dosyada %4")
                       .arg(want.name, ix.name, fieldList(ix.fields), fieldList(found->fields));
        if (ix.unique != found->unique)
            out << QStringLiteral("%1: dizin %2 %3").arg(want.name, ix.name,
                                                         ix.unique ? QStringLiteral("benzersiz olmalı")
                                                                   : QStringLiteral("benzersiz olmamalı"));
    }
}

} // namespace

QStringList verifyAgainstDefinition(const db::Database& db, const std::vector<TableDef>& tables)
{
    QStringList out;
    for (const TableDef& want : tables) {
        // A missing table gives one line and none of its fields are checked. Lines follow the
        // order of the tables list, then field, key and index order.
        if (!db.hasTable(want.name)) {
            out << QStringLiteral("%1: tablo yok").arg(want.name);
            continue;
        }
        compareTable(want, db.tableDef(want.name), out);
    }
    return out;
}

} // namespace ajanda::schema
