// New data files and their first rows.
#include "core/schema/AgendaSchema.h"

#include <QFile>

namespace ajanda::schema {

// Built once on first call. A name's position decides its slot in seedAgenda: index 0 goes to
// imajno 1, so the 38 names fill slots 1 to 38.
const QStringList& reminderCategoryNames()
{
    static const QStringList names = {
        QStringLiteral("<Kategori dışı>"),
        QStringLiteral("Yapıldı"),
        QStringLiteral("Ödeme"),
        QStringLiteral("Tahsilat"),
        QStringLiteral("Yıldönümü"),
        QStringLiteral("Doğum günü"),
        QStringLiteral("Evlenme yıldönümü"),
        QStringLiteral("Periyodik hatırlatma"),
        QStringLiteral("Uyarı"),
        QStringLiteral("Bilgi"),
        QStringLiteral("Özel"),
        QStringLiteral("Randevu"),
        QStringLiteral("Kontakt kurulacak"),
        QStringLiteral("Aranacak"),
        QStringLiteral("Mektup yazılacak"),
        QStringLiteral("Bilgi verilecek"),
        QStringLiteral("E-posta gönderilecek"),
        QStringLiteral("Otomobil ile seyahat"),
        QStringLiteral("Uçak ile seyahat"),
        QStringLiteral("Tatil"),
        QStringLiteral("Resmi tatil"),
        QStringLiteral("Alışveriş"),
        QStringLiteral("Yemek"),
        QStringLiteral("Spor"),
        QStringLiteral("Mola"),
        QStringLiteral("Sağlık"),
        QStringLiteral("Kişisel"),
        QStringLiteral("Olumlu"),
        QStringLiteral("Olumsuz"),
        QStringLiteral("Mutlu haber"),
        QStringLiteral("Mutsuz haber"),
        QStringLiteral("Belirsiz haber"),
        QStringLiteral("1.derecede önemli"),
        QStringLiteral("2.derecede önemli"),
        QStringLiteral("3.derecede önemli"),
        QStringLiteral("Çok önemli"),
        QStringLiteral("Fikir"),
        QStringLiteral("Umut"),
    };
    return names;
}

// The order matters: seedAgenda numbers these 14 entries as sira 1 to 14, from USD to ECU.
const std::vector<Currency>& standardCurrencies()
{
    static const std::vector<Currency> currencies = {
        {QStringLiteral("USD"), QStringLiteral("Amerikan Doları")},
        {QStringLiteral("DM"), QStringLiteral("Alman Markı")},
        {QStringLiteral("STRL"), QStringLiteral("İngiliz Sterlini")},
        {QStringLiteral("JPY"), QStringLiteral("Japon Yeni")},
        {QStringLiteral("FFR"), QStringLiteral("Fransız Frangı")},
        {QStringLiteral("SFR"), QStringLiteral("İsviçre Frangı")},
        {QStringLiteral("AD"), QStringLiteral("Avustralya Doları")},
        {QStringLiteral("HFL"), QStringLiteral("Hollanda Florini")},
        {QStringLiteral("DK"), QStringLiteral("Danimarka Kronu")},
        {QStringLiteral("KD"), QStringLiteral("Kanada Doları")},
        {QStringLiteral("ASL"), QStringLiteral("Avusturya Şilini")},
        {QStringLiteral("IL"), QStringLiteral("İtalyan Lireti")},
        {QStringLiteral("BFR"), QStringLiteral("Belçika Frangı")},
        {QStringLiteral("ECU"), QStringLiteral("EURO")},
    };
    return currencies;
}

// Index i fills column ozeletiket<i>. Six copies of the generic prompt (indices 0 to 5) come
// first, then eight named labels (indices 6 to 13), 14 texts in all.
const QStringList& defaultLabelTexts()
{
    static const QStringList texts = [] {
        QStringList t;
        for (int i = 0; i <= 5; ++i)
            t << QStringLiteral("Tıklayın bu notun etiketini siz belirleyin...");
        t << QStringLiteral("Kullanıcı tanımlı kur :") << QStringLiteral("Hesap adı :")
          << QStringLiteral("Hesap numarası :") << QStringLiteral("Kullanıcı adı :")
          << QStringLiteral("Kullanıcı şifresi :") << QStringLiteral("Özel #1:") << QStringLiteral("Özel #2:")
          << QStringLiteral("Özel #3:");
        return t;
    }();
    return texts;
}

// Writes the first rows into tables that are already created, in its own transaction committed at
// the end.
void seedAgenda(const db::Database& db)
{
    auto tx = db.transaction();

    const QStringList& categories = reminderCategoryNames();
    {
        // One prepared statement is re-bound and executed for each row.
        db::Statement st = db.prepare(QStringLiteral("INSERT INTO unutkategori (imajno, kategori) VALUES (?, ?)"));
        // Every slot up to kReminderCategorySlots gets a row. Slots past the 38 names get a NULL
        // category, so slot 38 holds the last name and any later slot is empty.
        for (int slot = 1; slot <= kReminderCategorySlots; ++slot) {
            st.bind({slot, slot <= categories.size() ? QVariant(categories[slot - 1]) : QVariant()});
            st.exec();
        }
    }
    {
        // Every currency row gets tur 'D' and stok 0; only code, name and sira vary.
        db::Statement st = db.prepare(
            QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, tur, stok) VALUES (?, ?, ?, 'D', 0)"));
        int sira = 0;
        for (const Currency& c : standardCurrencies()) {
            // Pre-increment numbers from 1: USD gets sira 1, ECU gets 14.
            st.bind({c.code, c.name, ++sira});
            st.exec();
        }
    }
    {
        const QStringList& labels = defaultLabelTexts();
        QStringList fields, marks;
        QVariantList values;
        // Builds the column list and the placeholders in step so that one INSERT writes a single
        // row. With the 14 texts this gives (ozeletiket0, …, ozeletiket13) VALUES (?, …, ?).
        for (int i = 0; i < labels.size(); ++i) {
            fields << QStringLiteral("ozeletiket%1").arg(i);
            marks << QStringLiteral("?");
            values << labels[i];
        }
        db.execute(QStringLiteral("INSERT INTO ozeletiket (%1) VALUES (%2)")
                       .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    }
    // Records kSchemaVersion in the VER4 column of the single OPT row.
    db.execute(QStringLiteral("INSERT INTO \"OPT\" (VER4) VALUES (?)"), {QString::fromLatin1(kSchemaVersion)});
    // Income and expense names each start with the one general item kGeneralItem.
    db.execute(QStringLiteral("INSERT INTO geliradi (geliradi) VALUES (?)"), {QString::fromLatin1(kGeneralItem)});
    db.execute(QStringLiteral("INSERT INTO masrafadi (masrafadi) VALUES (?)"), {QString::fromLatin1(kGeneralItem)});

    tx.commit();
}

namespace {

// A4 label sheets most often sold in Turkish shops, in centimetres. The
// margins centre the labels on a 21 x 29.7 cm sheet.
struct LabelSheet {
    // Shown to the user as the template's name.
    const char* name;
    // Number of labels per row and per column.
    int across, down;
    // Label size, left and top margins, and the gaps between neighbouring labels, all in
    // centimetres.
    double width, height, left, top, gapAcross, gapDown;
};

// Example, third sheet: 3 × 6.35 + 2 × 0.25 gap + 2 × 0.725 margin = 21.0 wide, and 7 × 3.81 + 2 ×
// 1.515 = 29.7 high.
constexpr LabelSheet kLabelSheets[] = {
    {"A4 3x7 (7 x 4,23 cm)", 3, 7, 7.0, 4.23, 0.0, 0.045, 0.0, 0.0},
    {"A4 3x8 (7 x 3,7 cm)", 3, 8, 7.0, 3.7, 0.0, 0.05, 0.0, 0.0},
    {"A4 3x7 (6,35 x 3,81 cm)", 3, 7, 6.35, 3.81, 0.725, 1.515, 0.25, 0.0},
    {"A4 3x8 (6,35 x 3,39 cm)", 3, 8, 6.35, 3.39, 0.725, 1.29, 0.25, 0.0},
    {"A4 2x7 (9,91 x 3,81 cm)", 2, 7, 9.91, 3.81, 0.465, 1.515, 0.25, 0.0},
    {"A4 3x11 (6,4 x 2,43 cm)", 3, 11, 6.4, 2.43, 0.7, 1.485, 0.2, 0.0},
    {"A4 4x10 (4,85 x 2,54 cm)", 4, 10, 4.85, 2.54, 0.8, 2.15, 0.0, 0.0},
    {"A4 2x4 (10,5 x 7,4 cm)", 2, 4, 10.5, 7.4, 0.0, 0.05, 0.0, 0.0},
};

// Writes one etiket row per entry of kLabelSheets, field for field. It has no transaction of its
// own and relies on createFile's.
void seedLabels(const db::Database& db)
{
    db::Statement st = db.prepare(QStringLiteral(
        "INSERT INTO etiket (etiketadi, yataysayi, dikeysayi, genislik, yukseklik, solbosluk, ustbosluk, "
        "yatayaralik, dikeyaralik) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const LabelSheet& s : kLabelSheets) {
        st.bind({QString::fromUtf8(s.name), s.across, s.down, s.width, s.height, s.left, s.top, s.gapAcross,
                 s.gapDown});
        st.exec();
    }
}

// The first page of the standard address bank: public services a Turkish
// user reaches for every week. Icons are numbers of the window's icon set.
struct Link {
    const char* title;
    const char* url;
    const char* description;
    int icon;
};

// Stored in this order as sirano 1 to 10, all on tab 1.
constexpr Link kFirstPage[] = {
    {"TCMB döviz kurları", "https://www.tcmb.gov.tr",
     "Türkiye Cumhuriyet Merkez Bankası: gösterge niteliğindeki döviz kurları", 1},
    {"e-Devlet Kapısı", "https://www.turkiye.gov.tr", "Kamu hizmetlerine tek noktadan erişim", 3},
    {"Gelir İdaresi", "https://www.gib.gov.tr", "Vergi beyannameleri, vergi takvimi ve ödemeler", 4},
    {"Hava durumu", "https://www.mgm.gov.tr", "Meteoroloji Genel Müdürlüğü hava tahminleri", 5},
    {"TDK Sözlük", "https://sozluk.gov.tr", "Türk Dil Kurumu güncel Türkçe sözlük", 6},
    {"PTT", "https://www.ptt.gov.tr", "Posta, kargo gönderi takibi ve posta kodları", 7},
    {"Namaz vakitleri", "https://namazvakitleri.diyanet.gov.tr", "Diyanet İşleri Başkanlığı namaz vakitleri", 8},
    {"Resmî Gazete", "https://www.resmigazete.gov.tr", "Günün Resmî Gazetesi ve arşivi", 9},
    {"Nüfus ve Vatandaşlık", "https://www.nvi.gov.tr", "Nüfus ve Vatandaşlık İşleri Genel Müdürlüğü", 10},
    {"MHRS randevu", "https://www.mhrs.gov.tr", "Merkezi Hekim Randevu Sistemi", 11},
};

// The tab row is written first so that every link below can point at tab 1.
void seedUrlBank(const db::Database& db)
{
    db.execute(QStringLiteral("INSERT INTO tabsec (tabno, tabadi) VALUES (1, ?)"), {QStringLiteral("Genel")});
    db::Statement st = db.prepare(QStringLiteral(
        "INSERT INTO urlbank (sirano, tab, baslik, url, urlaciklama, simge) VALUES (?, 1, ?, ?, ?, ?)"));
    int sirano = 0;
    // Pre-increment numbers the links from 1.
    for (const Link& l : kFirstPage) {
        st.bind({++sirano, QString::fromUtf8(l.title), QString::fromUtf8(l.url), QString::fromUtf8(l.description),
                 l.icon});
        st.exec();
    }
}

// Creates `path` with `tables` and lets `seed` write the first rows, all in
// one transaction. A file that could not be completed is removed again;
// an existing file is refused by the engine before anything is touched.
template <typename Seed>
void createFile(const QString& path, const std::vector<db::TableDef>& tables, Seed seed)
{
    // Fails before the try when the file cannot be created, so an existing file is never removed
    // by the cleanup below.
    db::Database db = db::Database::create(path);
    try {
        auto tx = db.transaction();
        for (const db::TableDef& t : tables)
            db.createTable(t);
        // Seed runs inside the same transaction as table creation, so an exception from either
        // leaves nothing committed.
        seed(db);
        tx.commit();
    } catch (...) {
        const QString file = db.path();
        db.close();
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
        throw;
    }
    // Closed explicitly on success as well.
    db.close();
}

} // namespace

// Nothing is written to kasa while seeding, so when agendaTables includes kasa, ensureCashTotals
// adds kasatoplam, its triggers and a (0, 0) row.
void createAgenda(const QString& path)
{
    createFile(path, agendaTables(), [](const db::Database& db) {
        seedAgenda(db);
        ensureCashTotals(db);
    });
}

void createLabelFile(const QString& path)
{
    // The seed functions are passed directly as createFile's Seed callable.
    createFile(path, labelTables(), seedLabels);
}

void createUrlBank(const QString& path)
{
    createFile(path, urlBankTables(), seedUrlBank);
}

} // namespace ajanda::schema
