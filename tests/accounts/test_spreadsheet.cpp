// The cash box, expense and income lists as spreadsheet files, and
// expenses or incomes read from one: the exported rows are the list's
// (its filter and order), a failed write leaves the older file; every row
// of an import gets its verdict, the accepted rows go in with their cash
// postings in one transaction, and a failure or a stop leaves the agenda
// untouched.

#include "accounts/CashBox.h"
#include "accounts/Ledger.h"
#include "accounts/Spreadsheet.h"
#include "core/AgendaEvents.h"
#include "core/Csv.h"
#include "support/AgendaFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QtTest>

#include <unistd.h>

using namespace ajanda;
using namespace ajanda::accounts;

namespace {

// Drives the spreadsheet export functions and the LedgerCsvImport class against a fresh agenda per
// test, with the clock fixed at 10:30 on kToday. An import is used in a set order. The constructor
// reads the caption line, guesses separator, charset and mapping, and throws db::DbError for a
// file that is no spreadsheet. scan() judges every row and fills counts(), and rows(first, n)
// returns verdicts by page. A change through setMapping() or setCreateItems() needs another
// scan(). importAccepted() writes the accepted rows and can take a progress callback that stops
// it. state() fingerprints the money tables so a failed or stopped import can be compared with the
// agenda before it.
const QDate kToday(2024, 4, 10);

// Reads a written file back through the program's own CSV reader, one string list per record with
// the caption first. A file that cannot be opened gives an empty list, so a missing export fails
// the size checks that follow.
QList<QStringList> readCsv(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    core::csv::Reader r(f);
    QList<QStringList> out;
    core::csv::Record rec;
    while (r.next(rec))
        out << rec.cells;
    return out;
}

} // namespace

class TestSpreadsheet : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Holds the fixture's connection. cleanup() clears it before the fixture that owns the agenda
    // is reset.
    db::Database db;

    QString file(const QString& name) const { return fx->home().root() + QLatin1Char('/') + name; }
    // Writes the given bytes unchanged and returns the full path for the importer, so each test
    // sets separators, line ends and charset exactly.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    int count(const QString& table) const { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    Ledger expenses() const { return Ledger(LedgerKind::expenses(), db); }
    Ledger incomes() const { return Ledger(LedgerKind::incomes(), db); }
    // A fingerprint of the money tables, to see that nothing changed.
    QString state() const
    {
        // Takes the counts of both ledgers, the cash table and both item tables, joined with the
        // cash net. SQLite's total() gives 0.0 on an empty table, so even an empty agenda gives a
        // comparable string.
        QStringList parts;
        for (const char* t : {"masraf", "gelir", "kasa", "masrafadi", "geliradi"})
            parts << QString::number(count(QString::fromLatin1(t)));
        parts << db.scalar(QStringLiteral("SELECT total(giren) - total(cikan) FROM kasa")).toString();
        return parts.join(QLatin1Char('/'));
    }

private Q_SLOTS:
    void init()
    {
        // The clock makes "today" kToday, and verdicts that compare dates with today, such as
        // notToday, depend on it.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30))});
        db = fx->db();
        // Adds expense items KİRA and ELEKTRİK in group EV and the income item MAAŞ without a
        // group. Imports naming other items are refused unless new items are allowed.
        expenses().addItem(QStringLiteral("KİRA"), QStringLiteral("EV"));
        expenses().addItem(QStringLiteral("ELEKTRİK"), QStringLiteral("EV"));
        incomes().addItem(QStringLiteral("MAAŞ"), {});
    }
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    // ---------------------------------------------------------------- export

    // The list's filter and order; the shown columns; numbers a spreadsheet
    // reads as numbers; texts with the formula guard.
    void ledgerExport()
    {
        const Ledger l = expenses();
        // Only the nonzero rate, 30.32, gives a value: 12500 / 30.32 = 412.27, exported with a
        // decimal comma as 412,27. The other rate columns stay empty.
        l.save({QStringLiteral("KİRA"), QDate(2024, 3, 15), 12500, {0, 30.32, 0}, QStringLiteral("Mart; \"ev\"")});
        l.save({QStringLiteral("ELEKTRİK"), QDate(2024, 3, 1), 845, {}, QStringLiteral("=fatura")});
        l.save({QStringLiteral("KİRA"), QDate(2024, 4, 15), 12500, {}, {}});
        const QString path = file(QStringLiteral("giderler.csv"));
        // The filter matches the masrafadi column against lower-case "kira", so both KİRA rows
        // pass and ELEKTRİK does not. The return value is the number of data rows written.
        QCOMPARE(exportLedgerCsv(l, LedgerFilter::textIs(QStringLiteral("masrafadi"), QStringLiteral("kira")),
                                 LedgerSort::ByDate, path),
                 2);
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The file starts with a UTF-8 byte order mark and puts ';' between cells. Three CRLF line
        // ends mean the caption line plus two records.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFTarih;Gider ad\xC4\xB1;Gider TL;"));
        QCOMPARE(bytes.count("\r\n"), 3);
        const QList<QStringList> rows = readCsv(path);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], ledgerCaptions(LedgerKind::expenses()));
        // The description holding ';' and double quotes reads back unchanged through the quoting.
        // The last column is the item's group.
        QCOMPARE(rows[1], (QStringList{"15.03.2024", "KİRA", "12500", "412,27", "", "", "Mart; \"ev\"", "EV"}));
        QCOMPARE(rows[2], (QStringList{"15.04.2024", "KİRA", "12500", "", "", "", "", "EV"}));

        // Every entry, by amount: the formula guard on the description.
        QCOMPARE(exportLedgerCsv(l, LedgerFilter::all(), LedgerSort::ByAmount, path), 3);
        // By amount, ELEKTRİK's 845 comes before the two 12500 rows. Its description starts with
        // '=', so it is written with a leading apostrophe and a spreadsheet keeps it as text.
        const QList<QStringList> all = readCsv(path);
        QCOMPARE(all[1].at(1), QStringLiteral("ELEKTRİK"));
        QCOMPARE(all[1].at(6), QStringLiteral("'=fatura"));
    }

    void cashExport()
    {
        CashBox box(db);
        // A manual entry with true as its second field lands in the incoming column: 1500 there
        // and the outgoing cell empty.
        ManualEntry in{1500, true, QStringLiteral("açılış")};
        box.addManual(QDate(2024, 1, 2), in);
        incomes().save({QStringLiteral("MAAŞ"), QDate(2024, 1, 5), 30000, {}, {}});
        expenses().save({QStringLiteral("KİRA"), QDate(2024, 1, 6), 12500, {}, {}});
        const QString path = file(QStringLiteral("kasa.csv"));
        // One manual entry plus the postings made by saving an income and an expense give three
        // rows, listed 2, 5 and 6 January.
        QCOMPARE(exportCashCsv(box, CashFilter::all(), path), 3);
        const QList<QStringList> rows = readCsv(path);
        QCOMPARE(rows[0], cashCaptions());
        QCOMPARE(rows[1].mid(2), (QStringList{"1500", "", "açılış", "Ekstra kasa kaydı"}));
        QCOMPARE(rows[2].mid(2), (QStringList{"30000", "", "MAAŞ gelir kalemi ile elde edilen gelir.", "Gelir kayıtları"}));
        // The expense posting shows 0, not an empty cell, in the incoming column. Its description
        // and source are generated by the ledger that made it.
        QCOMPARE(rows[3].mid(2), (QStringList{"0", "12500", "KİRA gider kalemi için ödenen.", "Gider kayıtları"}));
        QCOMPARE(rows[1].at(0), QStringLiteral("02.01.2024"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(rows[1].at(1)).hasMatch());
        // A filter: only the source's rows.
        QCOMPARE(exportCashCsv(box, CashFilter::source(QStringLiteral("Gider kayıtları")), path), 1);
    }

    // A write that cannot happen is an error, and the older file stays whole.
    void failedExportKeepsTheOlderFile()
    {
        // A device that takes nothing.
        QByteArray none;
        // A buffer opened read-only rejects every write and QIODevice prints the warning that
        // ignoreMessage expects. writeCashCsv reports the failure through ok instead of throwing.
        QBuffer full(&none);
        full.open(QIODevice::ReadOnly);
        bool ok = true;
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        writeCashCsv(CashBox(db), CashFilter::all(), full, &ok);
        QVERIFY(!ok);
        // A folder that is not there.
        QVERIFY_THROWS_EXCEPTION(db::DbError, exportCashCsv(CashBox(db), CashFilter::all(),
                                                            file(QStringLiteral("yok/kasa.csv"))));

        // An older file is written first, then the folder loses its write permission, so the
        // export cannot write there.
        const QString dir = file(QStringLiteral("kapali"));
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/giderler.csv");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("eski");
        }
        // Owner read and execute only: the folder can be listed but not written.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        bool threw = false;
        try {
            exportLedgerCsv(expenses(), LedgerFilter::all(), LedgerSort::ByDate, path);
        } catch (const db::DbError& e) {
            // Either of the two write-failure numbers counts as the expected error.
            threw = e.number() == db::ReadOnlyDatabase || e.number() == db::DiskFull;
        }
        // Write permission comes back before any check, so the folder is writable again whatever
        // the outcome.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Root ignores permission bits, so there the export may succeed. The test is skipped only
        // in that case.
        if (!threw && QFileInfo(path).isWritable() && ::geteuid() == 0)
            QSKIP("running as root: the folder cannot be closed for writing");
        QVERIFY(threw);
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("eski"));
    }

    // What is exported reads back into another agenda field for field.
    void roundTrip()
    {
        const Ledger l = expenses();
        // ÇAY-ŞEKER is a new item in a new group, GIDA, so the round trip also carries the group
        // column.
        l.addItem(QStringLiteral("ÇAY-ŞEKER"), QStringLiteral("GIDA"));
        l.save({QStringLiteral("KİRA"), QDate(2024, 3, 15), 12500, {}, QStringLiteral("İğneada; ılık \"su\"")});
        // 29 February of a leap year and a description that starts with '-' and holds a line
        // break. Together with the KİRA row's Turkish letters, ';' and quotes, they exercise
        // dates, quoting and line ends.
        l.save({QStringLiteral("ÇAY-ŞEKER"), QDate(2024, 2, 29), 75, {}, QStringLiteral("-indirim\niki satır")});
        l.save({QStringLiteral("ELEKTRİK"), QDate(2023, 12, 31), 845, {}, {}});
        const QString path = file(QStringLiteral("giderler.csv"));
        exportLedgerCsv(l, LedgerFilter::all(), LedgerSort::ByDate, path);
        // The source rows are read in the list's order, and the target's rows are compared with
        // them position by position.
        const QList<LedgerEntry> before = l.rows(LedgerFilter::all());

        // The target is a second agenda with its own file in another folder. It has none of the
        // items, so createItems is needed and all three count as new.
        testkit::AgendaFixture other(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(11, 0)),
                                                                     .agendaFile = QStringLiteral("baska/ajanda.mdb")});
        const Ledger target(LedgerKind::expenses(), other.db());
        LedgerCsvImport imp(target, path);
        imp.setCreateItems(true);
        QVERIFY(imp.scan());
        QCOMPARE(imp.counts().accepted, 3);
        QCOMPARE(imp.counts().newItems, 3);
        QCOMPARE(imp.importAccepted(), 3);
        const QList<LedgerEntry> after = target.rows(LedgerFilter::all());
        QCOMPARE(after.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(after[i].tarih, before[i].tarih);
            QCOMPARE(after[i].item, before[i].item);
            QCOMPARE(after[i].group, before[i].group);
            QCOMPARE(after[i].amount, before[i].amount);
            QCOMPARE(after[i].aciklama, before[i].aciklama);
        }
    }

    // ---------------------------------------------------------------- import

    void guessedMapping_data()
    {
        // Each row gives a caption line and the field guessMapping should choose for each column.
        // The fields are ints so the lists compare directly.
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<int>>("fields");
        using F = ImportField;
        // The export's three rate columns map to Ignore. Only date, item, amount, description and
        // group are import fields.
        QTest::newRow("our own export")
            << ledgerCaptions(LedgerKind::expenses())
            << QList<int>{int(F::Date), int(F::Item), int(F::Amount), int(F::Ignore), int(F::Ignore), int(F::Ignore),
                          int(F::Description), int(F::Group)};
        // Matching ignores case and surrounding spaces and knows other words for a field. An
        // unknown caption such as "Not" is ignored.
        QTest::newRow("other words, other case")
            << QStringList{" AÇIKLAMA ", "tutar", "KALEM", "İşlem Tarihi", "Not"}
            << QList<int>{int(F::Description), int(F::Amount), int(F::Item), int(F::Date), int(F::Ignore)};
        // A field goes to the first column that names it, and the repeated Tarih is ignored.
        QTest::newRow("a field once") << QStringList{"Tarih", "Tarih", "Tutar"}
                                      << QList<int>{int(F::Date), int(F::Ignore), int(F::Amount)};
    }
    void guessedMapping()
    {
        QFETCH(QStringList, header);
        QFETCH(QList<int>, fields);
        QList<int> got;
        for (ImportField f : LedgerCsvImport::guessMapping(header))
            got << int(f);
        QCOMPARE(got, fields);
    }

    // Every row gets its verdict with its line; the reasons name the fault.
    void verdicts()
    {
        const QByteArray text = "Tarih;Gider adı;Tutar;Açıklama\r\n"
                                "15.03.2024;kira;12.500;Mart\r\n"       // 2 accepted (item in other case)
                                "31.02.2024;KİRA;100;\r\n"              // 3 no such day
                                "yarın;KİRA;100;\r\n"                   // 4 no date
                                "16.03.2024;KİRA;12 TL;\r\n"            // 5 amount with text
                                "17.03.2024;KİRA;0;\r\n"                // 6 no amount
                                "18.03.2024;KİRA;-5;\r\n"               // 7 negative
                                "19.03.2024;KİRA;12,5;\r\n"             // 8 kuruş
                                "20.03.2024;SU;100;\r\n"                // 9 unknown item
                                "21.03.2024;;100;\r\n"                  // 10 no item
                                "22.03.2024;KİRA;100;" + QByteArray(256, 'x') + "\r\n" // 11 too long
                                "23.03.2024;" + QByteArray(26, 'A') + ";100;\r\n"       // 12 item too long
                                ";;;\r\n"                               // 13 blank: no row
                                "24.03.2024;KİRA;100;a;b\r\n"           // 14 a cell too many
                                "25.03.2024;\"ELEKTRİK\";\"1.250,00\";\"iki\r\nsatır\"\r\n" // 15-16 accepted
                                "26.03.2024;KİRA;\"100\r\n";           // 17 quote never closed
        // Every caption is known, so the mapping has no problem and scan() can run at once.
        LedgerCsvImport imp(expenses(), write(QStringLiteral("v.csv"), text));
        QCOMPARE(imp.mappingProblem(), QString());
        QVERIFY(imp.scan());
        QCOMPARE(imp.counts().rows, 14);
        QCOMPARE(imp.counts().accepted, 2);
        QCOMPARE(imp.counts().refused, 12);
        QCOMPARE(imp.counts().notToday, 2);
        const QList<ImportRow> rows = imp.rows(0, 100);
        QCOMPARE(rows.size(), 14);
        const QList<std::pair<qint64, QString>> expected = {
            {2, {}},
            {3, QStringLiteral("böyle bir tarih yok")},
            {4, QStringLiteral("tarih okunamadı")},
            {5, QStringLiteral("tutar bir sayı değil")},
            {6, QStringLiteral("tutar yok")},
            {7, QStringLiteral("eksi")},
            {8, QStringLiteral("tam lira")},
            {9, QStringLiteral("SU gider adı programa tanıtılmamış")},
            {10, QStringLiteral("gider adı yok")},
            {11, QStringLiteral("açıklama 255 karakterden uzun")},
            {12, QStringLiteral("gider adı 25 karakterden uzun")},
            {14, QStringLiteral("fazla hücre")},
            {15, {}},
            {17, QStringLiteral("tırnak")},
        };
        QCOMPARE(rows.size(), expected.size());
        int i = 0;
        for (const auto& [line, reason] : expected) {
            const ImportRow& r = rows.at(i++);
            QCOMPARE(r.line, line);
            QCOMPARE(r.accepted, reason.isEmpty());
            // reason.contains with an empty string is true, so an accepted row passes on
            // r.accepted alone. A refused row must name its fault.
            QVERIFY2(r.reason.contains(reason), qPrintable(QString::number(line) + QLatin1Char(' ') + r.reason));
        }
        QCOMPARE(rows.at(12).input.amount, 1250.0);
        QCOMPARE(rows.at(12).input.description, QStringLiteral("iki\nsatır"));
        QCOMPARE(rows.at(0).input.amount, 12500.0);
        QCOMPARE(imp.problems().size(), 12);
        QCOMPARE(imp.problems().first().line, 3);

        // Pages read again from the file give the same verdicts.
        const QList<ImportRow> page = imp.rows(12, 2);
        QCOMPARE(page.size(), 2);
        QCOMPARE(page.at(0).line, 15);
        QCOMPARE(page.at(1).line, 17);

        // With new items allowed, SU is accepted as a new item.
        imp.setCreateItems(true);
        QVERIFY(imp.scan());
        QCOMPARE(imp.counts().accepted, 3);
        QCOMPARE(imp.counts().newItems, 1);
        QVERIFY(imp.rows(7, 1).first().newItem);
    }

    // The accepted rows go in with their postings and the rates of their
    // dates, once committed the windows hear of it; a refused row changes
    // nothing.
    void importWithPostings()
    {
        // Rates exist only for 15 March: HAS 2000, USD 32, DM 16.
        db.execute(QStringLiteral("INSERT INTO doviz (tarih, HAS, USD, DM) VALUES ('2024-03-15', 2000, 32, 16)"));
        const QByteArray text = "Tarih,Gelir adı,Gelir TL,Açıklama,Gelir grubu\n"
                                "2024-03-15,maaş,\"30,000.00\",Mart,\n"
                                "2024-03-16,PRİM,5000,yeni kalem,EK\n"
                                "2024-03-17,PRİM,2500,,EK\n"
                                "2024-03-18,MAAŞ,abc,,\n";
        LedgerCsvImport imp(incomes(), write(QStringLiteral("gelir.csv"), text));
        QCOMPARE(imp.separator(), QLatin1Char(','));
        imp.setCreateItems(true);
        QVERIFY(imp.scan());
        QCOMPARE(imp.counts().accepted, 3);
        QCOMPARE(imp.counts().refused, 1);
        // The spies start after the scan, so only signals from the import are counted.
        QSignalSpy incomesSpy(&core::events(), &core::AgendaEvents::incomesChanged);
        QSignalSpy cashSpy(&core::events(), &core::AgendaEvents::cashMoved);
        QCOMPARE(imp.importAccepted(), 3);
        // Three rows give one incomesChanged and one cashMoved, not one per row. processEvents
        // lets any queued emission arrive before the counts are read.
        QCoreApplication::processEvents();
        QCOMPARE(incomesSpy.count(), 1);
        QCOMPARE(cashSpy.count(), 1);

        const QList<LedgerEntry> rows = incomes().rows(LedgerFilter::all());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].item, QStringLiteral("MAAŞ"));
        // "30,000.00" has comma thousands and a dot decimal, giving 30000. With the 15 March rates
        // that is 30000 / 32 = 937.5 for USD and 30000 / 2000 = 15 for HAS.
        QCOMPARE(rows[0].amount, 30000.0);
        QCOMPARE(rows[0].rates.usd, 32.0);
        QCOMPARE(rows[0].musd.value_or(0), 937.5);
        QCOMPARE(rows[0].mhas.value_or(0), 15.0);
        QVERIFY(!rows[1].musd); // no rates of that date: none, as a typed entry without rates
        QCOMPARE(rows[1].item, QStringLiteral("PRİM"));
        QCOMPARE(rows[1].group, QStringLiteral("EK"));
        // The new item PRİM got EK, the group of its first row, and is found again by its
        // lower-case name.
        QCOMPARE(incomes().item(QStringLiteral("prim"))->second, QStringLiteral("EK"));

        const QList<CashRow> cash = CashBox(db).rows(CashFilter::all());
        QCOMPARE(cash.size(), 3);
        QCOMPARE(cash[0].giren, 30000.0);
        QCOMPARE(cash[0].tarih, QDate(2024, 3, 15));
        QCOMPARE(cash[0].dosya, QStringLiteral("Gelir kayıtları"));
        QCOMPARE(cash[0].aciklama, QStringLiteral("MAAŞ gelir kalemi ile elde edilen gelir."));
        // 30000 + 5000 + 2500 came in and nothing went out.
        QCOMPARE(CashBox(db).balance(), 37500.0);
    }

    // A checkpoint taken between the CR and the LF of a line end (the CR
    // the last byte of a read block) gives the preview the same rows and
    // lines as the first pass.
    void pageAfterASplitLineEnd()
    {
        // Each body line is 21 + 233 + 2 = 256 bytes, as İ takes two bytes in UTF-8, so 255 lines
        // make 65,280 bytes.
        const QByteArray header = "Tarih;Gider adı;Tutar;Açıklama\r\n";
        QByteArray body;
        const QByteArray head = "01.04.2024;KİRA;100;";
        for (int i = 0; i < 255; ++i)
            body += head + QByteArray(233, 'x') + "\r\n";
        // The 256th record's CR is byte 65,536 of the data: the end of the
        // first block read after the caption line.
        const qsizetype fill = 65536 - body.size() - head.size() - 1;
        // fill = 65536 - 65280 - 21 - 1 = 234, so the 256th record's CR is the block's last byte
        // and its LF starts the next block.
        QVERIFY(fill > 0 && fill < 255);
        body += head + QByteArray(fill, 'y') + "\r\n";
        for (int i = 0; i < 10; ++i)
            body += "02.04.2024;KİRA;" + QByteArray::number(200 + i) + ";son\r\n";
        LedgerCsvImport imp(expenses(), write(QStringLiteral("blok.csv"), header + body));
        QVERIFY(imp.scan());
        QCOMPARE(imp.counts().rows, 266);
        QCOMPARE(imp.counts().accepted, 266);
        const QList<ImportRow> page = imp.rows(256, 3);
        QCOMPARE(page.size(), 3);
        QCOMPARE(page.at(0).line, 258);
        QCOMPARE(page.at(0).input.amount, 200.0);
        QCOMPARE(imp.rows(255, 1).first().line, 257);
        QCOMPARE(imp.rows(255, 1).first().input.description, QString(QByteArray(fill, 'y')));
    }

    // All or nothing: a row the database refuses half-way, or a stop,
    // leaves the agenda as it was.
    void allOrNothing()
    {
        // LF line ends and three columns. All 3000 rows are accepted KİRA entries.
        QByteArray text = "Tarih;Gider adı;Tutar\n";
        for (int i = 0; i < 3000; ++i)
            text += "01.03.2024;KİRA;" + QByteArray::number(100 + i) + "\n";
        const QString path = write(QStringLiteral("cok.csv"), text);
        // The fingerprint before any import, compared after each failed or stopped attempt.
        const QString before = state();

        LedgerCsvImport imp(expenses(), path);
        QVERIFY(imp.scan());
        QCOMPARE(imp.counts().accepted, 3000);
        // The 2500th posting fails, as a full disk would.
        db.execute(QStringLiteral("CREATE TRIGGER kasa_fails BEFORE INSERT ON kasa WHEN (SELECT count(*) FROM kasa) "
                                  ">= 2500 BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        // The trigger aborts every cash insert once 2500 rows are in kasa, half-way through the
        // import. The whole import is undone, including the expense rows already written, so
        // state() is unchanged.
        QVERIFY_THROWS_EXCEPTION(db::DbError, imp.importAccepted());
        QCOMPARE(state(), before);
        db.execute(QStringLiteral("DROP TRIGGER kasa_fails"));

        // Stopped from the progress bar.
        qint64 calls = 0;
        // The callback returns false on its first call, as calls becomes 1, which stops the
        // import. The result -1 means stopped, and calls > 0 shows the callback was reached.
        QCOMPARE(imp.importAccepted([&calls](qint64, qint64) { return ++calls < 1; }), -1);
        QCOMPARE(state(), before);
        QVERIFY(calls > 0);

        // With the trigger gone and no callback, the same scan imports every row, each expense
        // with one cash row.
        QCOMPARE(imp.importAccepted(), 3000);
        QCOMPARE(count(QStringLiteral("masraf")), 3000);
        QCOMPARE(count(QStringLiteral("kasa")), 3000);
    }

    // Files that are no spreadsheet at all are one numbered message, and
    // nothing is read from them.
    void notASpreadsheet_data()
    {
        // The constructor rejects each file before any scan. Its description must contain the
        // reason given here.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        // A zip header: bytes that are not text.
        QTest::newRow("binary") << QByteArray("PK\x03\x04\x00\x00zip", 9) << "metin dosyası değil";
        QTest::newRow("empty") << QByteArray() << "dosya boş";
        // A file of line ends alone counts as empty too.
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n") << "dosya boş";
        // Text with no separator gives one column.
        QTest::newRow("one column") << QByteArray("sadece bir metin\nikinci satır\n") << "sütunlar yok";
        // A quote opened in the caption line is never closed.
        QTest::newRow("open quote in the caption") << QByteArray("\"Tarih;Tutar\n") << "tırnak";
    }
    void notASpreadsheet()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        try {
            // The constructor itself throws, so QFAIL is reached only if it does not.
            LedgerCsvImport imp(expenses(), write(QStringLiteral("x.csv"), bytes));
            QFAIL("no error");
        } catch (const db::DbError& e) {
            // Every kind gives the same numbered error, with the file name and the reason in its
            // description.
            QCOMPARE(e.number(), core::NotExpectedFormat);
            QVERIFY2(e.description().contains(QStringLiteral("x.csv dosyası beklenen biçimde değil")),
                     qPrintable(e.description()));
            QVERIFY2(e.description().contains(why), qPrintable(e.description()));
        }
        // A file that does not exist also throws from the constructor.
        QVERIFY_THROWS_EXCEPTION(db::DbError, LedgerCsvImport(expenses(), file(QStringLiteral("yok.csv"))));
    }

    // A mapping without the date, the item or the amount says so; Windows-
    // 1254 files read with their Turkish letters.
    void mappingAndCharset()
    {
        // The text is encoded as Windows-1254, so ü, ı and ş become single bytes that are not
        // valid UTF-8 and the charset has to be detected.
        QStringEncoder to1254("windows-1254");
        const QByteArray bytes = to1254.encode(QStringLiteral("Gün;Gider adı;Tutar;Açıklama\r\n"
                                                              "05.04.2024;ELEKTRİK;300;ışık faturası\r\n"));
        LedgerCsvImport imp(expenses(), write(QStringLiteral("eski.csv"), bytes));
        QCOMPARE(imp.charset(), QStringLiteral("windows-1254"));
        QCOMPARE(imp.header().at(0), QStringLiteral("Gün"));
        // "Gün" is no known caption, so the date field is unmapped and named in the problem.
        QCOMPARE(imp.mappingProblem(), QStringLiteral("Şu bilgilerin hangi sütunda olduğunu seçmediniz: Tarih."));
        // Mapping column 0 to Date by hand clears the problem, and the next scan() uses the new
        // mapping.
        QList<ImportField> m = imp.mapping();
        m[0] = ImportField::Date;
        imp.setMapping(m);
        QCOMPARE(imp.mappingProblem(), QString());
        QVERIFY(imp.scan());
        QCOMPARE(imp.counts().accepted, 1);
        QCOMPARE(imp.rows(0, 1).first().input.description, QStringLiteral("ışık faturası"));
    }

    // The sheets LibreOffice Calc saved, in both forms, give the same rows.
    void libreOfficeFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("semicolon, decimal comma") << "calc-giderler-noktalivirgul.csv";
        QTest::newRow("comma, decimal dot") << "calc-giderler-virgul.csv";
    }
    void libreOfficeFiles()
    {
        QFETCH(QString, name);
        // The two files are saved from Calc and kept with the test data.
        const QString path = testkit::testData(QStringLiteral("core/data/") + name);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        // ŞEKER and ÖĞLE YEMEĞİ are added so that ULAŞIM is the only unknown item.
        expenses().addItem(QStringLiteral("ŞEKER"), {});
        expenses().addItem(QStringLiteral("ÖĞLE YEMEĞİ"), {});
        LedgerCsvImport imp(expenses(), path);
        QVERIFY(imp.scan());
        QCOMPARE(imp.counts().rows, 5);
        // ULAŞIM is not an item; ŞEKER has kuruş.
        QCOMPARE(imp.counts().accepted, 3);
        const QList<ImportRow> rows = imp.rows(0, 5);
        QCOMPARE(rows[0].input.amount, 12500.0);
        QCOMPARE(rows[0].input.description, QStringLiteral("Mart kirası; İstanbul"));
        QCOMPARE(rows[1].input.description, QStringLiteral("Fatura \"Nisan\""));
        QVERIFY(rows[2].reason.contains(QStringLiteral("tam lira")));
        QCOMPARE(rows[3].input.amount, 1250.0);
        QCOMPARE(rows[3].input.tarih, QDate(2024, 4, 3));
        QCOMPARE(rows[3].line, 5);
        QVERIFY(rows[4].reason.contains(QStringLiteral("ULAŞIM")));
        QCOMPARE(imp.importAccepted(), 3);
        // Three accepted expenses, 12500 + 845 + 1250, all paid out of the cash box.
        QCOMPARE(CashBox(db).balance(), -(12500.0 + 845 + 1250));
    }
};

QTEST_MAIN(TestSpreadsheet)
#include "test_spreadsheet.moc"
