// Cheques and promissory notes without windows: the `cek`, `kasa`, `satis`,
// `kodlar` and `unutma` rows of saves, corrections, collections, payments and
// deletions; the refusals; a failure between the posting and the done mark;
// the listings, searches and distinct lists; the indexes older files get.

#include "accounts/CashBox.h"
#include "accounts/Cheques.h"
#include "core/AgendaEvents.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "trade/StockLedger.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;

namespace {

// The fixture's clock date. Settlements are dated with it.
const QDate kToday(2001, 3, 5);
// The date every paper built by input() carries unless a test changes it.
const QDate kEarlier(2001, 2, 20);
// Due date used for papers and for the reminder rows.
const QDate kDue(2001, 4, 2);

} // namespace

class TestCheques : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Handle to the fixture's database. cleanup empties it before the fixture goes away.
    db::Database db;

    // A new Cheques over the same handle on each call, holding nothing between calls.
    Cheques cheques() const { return Cheques(db); }
    QList<CashRow> cash() const { return CashBox(db).rows(CashFilter::all()); }
    // The table name is pasted into the SQL, and every call passes a fixed literal.
    int count(const QString& table) const { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    double stock(const QString& code) const { return trade::StockLedger(db).stock(code); }
    void setStock(const QString& code, double v) const
    {
        // Writes the stock figure straight into `kodlar`, bypassing any movement, to set up a
        // shortage or a surplus.
        db.execute(QStringLiteral("UPDATE kodlar SET stok = ? WHERE stokkodu = ?"), {v, code});
    }
    // Builds a paper dated kEarlier with no bank, number, endorsement, due date or description.
    static ChequeInput input(const QString& name, const QString& unit, double amount, bool received, bool cheque = true)
    {
        ChequeInput in;
        in.adi = name;
        in.unit = unit;
        in.amount = amount;
        in.received = received;
        in.cheque = cheque;
        in.tarih = kEarlier;
        return in;
    }
    // qFatal ends the whole test run, not just the current test, if a setup save is refused.
    qint64 saved(const ChequeInput& in) const
    {
        const ChequeSaveResult r = cheques().save(in);
        if (r.problem != ChequeProblem::None)
            qFatal("save refused");
        return r.rowid;
    }
    // Twelve columns in a fixed order. Index 10 is `durum` and index 11 is `aciklama`. The list
    // comes back empty when no row has that rowid.
    QVariantList cekRow(qint64 rowid) const
    {
        db::Statement st = db.prepare(QStringLiteral("SELECT ceksenet, adi, banka, cekno, ciro, stokkodu, miktar, tarih, "
                                                     "tarih2, yer, durum, aciklama FROM cek WHERE rowid = ?"));
        st.bind({rowid});
        if (!st.next())
            return {};
        QVariantList out;
        for (int i = 0; i < 12; ++i)
            out << st.value(i);
        return out;
    }
    QStringList names(const QList<Cheque>& rows) const
    {
        QStringList out;
        for (const Cheque& c : rows)
            out << c.adi;
        return out;
    }
    // Makes every `what` (INSERT, UPDATE, DELETE) on `table` fail, as a full
    // disk would.
    void breakTable(const QString& table, const QString& what)
    {
        // The trigger is named after the table, as in cek_fails, which is the name the test drops
        // later.
        db.execute(QStringLiteral("CREATE TRIGGER %1_fails BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk'); END")
                       .arg(table, what));
    }

private Q_SLOTS:
    void init()
    {
        // Every test starts from a new fixture with the clock at 10:30 today.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30))});
        db = fx->db();
        // One goods code, ALTIN, with stock 0, so papers in a unit other than TL and USD have a
        // code to settle against.
        db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, tur, stok) VALUES ('ALTIN', 'Bilezik', 50, "
                                  "NULL, 0)"));
    }
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    // A save writes exactly the boxes: trimmed, cut, Null when empty, the
    // endorsement only for a received paper, `durum` Null; nothing moves.
    void saveWritesTheRow_data()
    {
        QTest::addColumn<bool>("received");
        QTest::addColumn<bool>("cheque");
        QTest::newRow("received cheque") << true << true;
        QTest::newRow("given cheque") << false << true;
        QTest::newRow("received note") << true << false;
        QTest::newRow("given note") << false << false;
    }
    void saveWritesTheRow()
    {
        QFETCH(bool, received);
        QFETCH(bool, cheque);
        QSignalSpy heard(&core::events(), &core::AgendaEvents::chequesChanged);
        // The expected row shows what the save does to the boxes: outer spaces trimmed, the name
        // cut after "Limited", and the unit "usd" stored as "USD".
        ChequeInput in = input(QStringLiteral("  Ali Veli Ticaret Limited Şirketi  "), QStringLiteral("usd"), 20, received,
                               cheque);
        in.banka = QStringLiteral("  Yapı Bankası - Kadıköy ");
        in.cekno = QStringLiteral(" 12345 ");
        in.ciro = QStringLiteral(" Ahmet ");
        in.tarih2 = kDue;
        in.description = QStringLiteral("   ");
        const qint64 id = saved(in);
        QCOMPARE(cekRow(id),
                 (QVariantList{cheque ? QStringLiteral("Ç") : QStringLiteral("S"), QStringLiteral("Ali Veli Ticaret Limited"),
                               QStringLiteral("Yapı Bankası - Kadıköy"), QStringLiteral("12345"),
                               received ? QVariant(QStringLiteral("Ahmet")) : QVariant(), QStringLiteral("USD"), 20.0,
                               kEarlier, kDue, received ? QStringLiteral("+") : QStringLiteral("-"), QVariant(),
                               QVariant()}));
        // A save writes only to `cek`: no cash posting, no stock movement, and the USD stock stays
        // 0.
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QCOMPARE(count(QStringLiteral("satis")), 0);
        QCOMPARE(stock(QStringLiteral("USD")), 0.0);
        // QTRY waits, so the signal may arrive through the event loop rather than during save().
        QTRY_COMPARE(heard.size(), 1);

        // Empty boxes store Null; no due date is Null.
        ChequeInput bare = input(QStringLiteral("Ayşe"), QStringLiteral("TL"), 500, received, cheque);
        const qint64 id2 = saved(bare);
        const QVariantList row = cekRow(id2);
        // banka, cekno, ciro, tarih2, durum and aciklama, by their places in cekRow().
        for (int i : {2, 3, 4, 8, 10, 11})
            QVERIFY2(row.at(i).isNull(), qPrintable(QString::number(i)));
    }

    // Every refusal of a save, and nothing written.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("problem");
        QTest::newRow("no name") << "   " << "TL" << 10.0 << int(ChequeProblem::NoName);
        QTest::newRow("zero") << "Ali" << "TL" << 0.0 << int(ChequeProblem::NoAmount);
        QTest::newRow("negative") << "Ali" << "TL" << -5.0 << int(ChequeProblem::NoAmount);
        // A huge amount is refused the same way as zero or a negative one.
        QTest::newRow("too large") << "Ali" << "TL" << 1e18 << int(ChequeProblem::NoAmount);
        QTest::newRow("unknown unit") << "Ali" << "XYZ" << 10.0 << int(ChequeProblem::UnknownUnit);
        // An empty unit is an unknown unit, not a default TL.
        QTest::newRow("empty unit") << "Ali" << "" << 10.0 << int(ChequeProblem::UnknownUnit);
    }
    void saveRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(double, amount);
        QFETCH(int, problem);
        const ChequeSaveResult r = cheques().save(input(name, unit, amount, true));
        QCOMPARE(int(r.problem), problem);
        QCOMPARE(count(QStringLiteral("cek")), 0);
    }

    // Collecting a received paper or paying a given one in TL: one posting
    // dated today with source "Çek senet", then the done mark or the
    // deletion; a second time is refused and moves nothing.
    void settleInTl_data()
    {
        QTest::addColumn<bool>("received");
        QTest::addColumn<bool>("deleteWhenDone");
        QTest::newRow("collect, mark") << true << false;
        QTest::newRow("collect, delete") << true << true;
        QTest::newRow("pay, mark") << false << false;
        QTest::newRow("pay, delete") << false << true;
    }
    void settleInTl()
    {
        QFETCH(bool, received);
        QFETCH(bool, deleteWhenDone);
        ChequeInput in = input(QStringLiteral("Ali Veli"), QStringLiteral("TL"), 500, received);
        in.banka = QStringLiteral("Ziraat");
        in.cekno = QStringLiteral("778");
        const qint64 id = saved(in);
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QSignalSpy cashHeard(&core::events(), &core::AgendaEvents::cashMoved);
        // The second argument asks for the money to move, and the third deletes the paper instead
        // of marking it done.
        const SettleResult r = cheques().settle(id, true, deleteWhenDone);
        QCOMPARE(r.problem, ChequeProblem::None);
        QCOMPARE(r.deleted, deleteWhenDone);
        const QList<CashRow> rows = cash();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].tarih, kToday);
        QCOMPARE(rows[0].amount(), 500.0);
        QCOMPARE(rows[0].isOutflow(), !received);
        QCOMPARE(rows[0].dosya, QStringLiteral("Çek senet"));
        // The posting text is name, bank and number joined by " - ", then the kind and "tahsilatı"
        // for a collection or "ödenmesi" for a payment.
        QCOMPARE(rows[0].aciklama, received ? QStringLiteral("Ali Veli - Ziraat - 778 Çekin tahsilatı")
                                            : QStringLiteral("Ali Veli - Ziraat - 778 Çekin ödenmesi"));
        QTRY_COMPARE(cashHeard.size(), 1);
        if (deleteWhenDone) {
            QVERIFY(cekRow(id).isEmpty());
            // Once the paper is deleted, settling it again reports Missing.
            QCOMPARE(cheques().settle(id, true, false).problem, ChequeProblem::Missing);
        } else {
            QCOMPARE(cekRow(id).at(10), QVariant(QStringLiteral("+")));
            QVERIFY(cheques().entry(id)->done);
            const SettleResult again = cheques().settle(id, true, false);
            // A paper already marked is refused with Done, and no second posting is written.
            QCOMPARE(again.problem, ChequeProblem::Done);
        }
        QCOMPARE(cash().size(), 1);
        // Deleting a done paper reverses nothing.
        if (!deleteWhenDone) {
            // remove() returns true and deletes only the `cek` row. The posting stays.
            QVERIFY(cheques().remove(id));
            QCOMPARE(count(QStringLiteral("cek")), 0);
            QCOMPARE(cash().size(), 1);
        }
    }

    // A clear box marks the paper done without moving anything.
    void settleWithoutMoving()
    {
        const qint64 tl = saved(input(QStringLiteral("Ali"), QStringLiteral("TL"), 500, true));
        const qint64 usd = saved(input(QStringLiteral("Ali"), QStringLiteral("USD"), 500, false));
        QCOMPARE(cheques().settle(tl, false, false).problem, ChequeProblem::None);
        // A given USD paper against a stock of 0 settles here because nothing is moved, so no
        // stock is checked.
        QCOMPARE(cheques().settle(usd, false, false).problem, ChequeProblem::None); // no stock: not asked
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QCOMPARE(count(QStringLiteral("satis")), 0);
        QVERIFY(cheques().entry(tl)->done);
        QVERIFY(cheques().entry(usd)->done);
    }

    // Another unit moves stock through `satis` and `kodlar`, dated today;
    // paying beyond the stock is refused with the stock held.
    void settleInStock()
    {
        ChequeInput in = input(QStringLiteral("Veli"), QStringLiteral("USD"), 20, false, false);
        in.cekno = QStringLiteral("S-9");
        const qint64 id = saved(in);
        setStock(QStringLiteral("USD"), 10);
        // For the given note of 20 with 10 in stock, moving reports the 10 held, while not moving
        // reports no shortage.
        QCOMPARE(cheques().stockShortage(*cheques().entry(id), true), std::optional<double>(10.0));
        QCOMPARE(cheques().stockShortage(*cheques().entry(id), false), std::nullopt);
        SettleResult r = cheques().settle(id, true, false);
        QCOMPARE(r.problem, ChequeProblem::StockShort);
        QCOMPARE(r.stock, 10.0);
        QCOMPARE(count(QStringLiteral("satis")), 0);
        QVERIFY(!cheques().entry(id)->done);

        setStock(QStringLiteral("USD"), 30);
        QSignalSpy stockHeard(&core::events(), &core::AgendaEvents::stockChanged);
        // With 30 in stock the payment goes through and leaves 30 − 20 = 10.
        r = cheques().settle(id, true, false);
        QCOMPARE(r.problem, ChequeProblem::None);
        QCOMPARE(stock(QStringLiteral("USD")), 10.0);
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT tarih, ay, yil, stokkodu, adet, cinsi, tutar, aciklama, kasa, yer FROM satis"));
        QVERIFY(st.next());
        QVariantList row;
        for (int i = 0; i < 10; ++i)
            row << st.value(i);
        // The movement is dated today with month and year as text. `cinsi` comes from the code's
        // row, `tutar` is 0, and the empty bank leaves two spaces inside "Veli -  - S-9".
        QCOMPARE(row, (QVariantList{kToday, QStringLiteral("3"), QStringLiteral("2001"), QStringLiteral("USD"), 20.0,
                                    QStringLiteral("Amerikan Doları"), 0.0, QStringLiteral("Veli -  - S-9 Senetin ödenmesi"),
                                    QStringLiteral("1"), QStringLiteral("-")}));
        QVERIFY(!st.next());
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QVERIFY(cheques().entry(id)->done);
        QTRY_COMPARE(stockHeard.size(), 1);

        // A received paper in goods adds to the stock; a code without a name
        // writes a Null `cinsi`.
        db.execute(QStringLiteral("UPDATE kodlar SET cinsi = NULL WHERE stokkodu = 'ALTIN'"));
        // The lowercase "altın" is accepted and matched to the code ALTIN.
        const qint64 gold = saved(input(QStringLiteral("Veli"), QStringLiteral("altın"), 2.5, true));
        QCOMPARE(cheques().settle(gold, true, true).problem, ChequeProblem::None);
        QCOMPARE(stock(QStringLiteral("ALTIN")), 2.5);
        QVERIFY(db.scalar(QStringLiteral("SELECT cinsi FROM satis WHERE stokkodu = 'ALTIN'")).isNull());
        QCOMPARE(db.scalar(QStringLiteral("SELECT yer FROM satis WHERE stokkodu = 'ALTIN'")).toString(),
                 QStringLiteral("+"));
        // The gold paper was deleted on settling, so only the USD note remains.
        QCOMPARE(count(QStringLiteral("cek")), 1);
    }

    // A unit whose code went away since the save is refused, nothing moved.
    void settleOfAVanishedCode()
    {
        const qint64 id = saved(input(QStringLiteral("Veli"), QStringLiteral("ALTIN"), 2, true));
        // The code is removed after the save, so the unit check fails only at settle time.
        db.execute(QStringLiteral("DELETE FROM kodlar WHERE stokkodu = 'ALTIN'"));
        QCOMPARE(cheques().settle(id, true, false).problem, ChequeProblem::UnknownUnit);
        QVERIFY(!cheques().entry(id)->done);
        QCOMPARE(count(QStringLiteral("satis")), 0);
    }

    // A failure after the posting or the stock movement, while marking or
    // deleting the paper, leaves nothing half-done: a retry moves once.
    void failureBetweenMoveAndMark_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("deleteWhenDone");
        QTest::newRow("TL, mark") << "TL" << false;
        QTest::newRow("TL, delete") << "TL" << true;
        QTest::newRow("goods, mark") << "ALTIN" << false;
        QTest::newRow("goods, delete") << "ALTIN" << true;
    }
    // The trigger makes the final write to `cek` throw. The posting or stock movement made before
    // it must not stay behind, and no change signal may be sent.
    void failureBetweenMoveAndMark()
    {
        QFETCH(QString, unit);
        QFETCH(bool, deleteWhenDone);
        const qint64 id = saved(input(QStringLiteral("Ali"), unit, 5, true));
        // Delivers the signals from the save before the spies start, so they count only what
        // settle() sends.
        QCoreApplication::processEvents(); // what earlier commits told
        QSignalSpy heard(&core::events(), &core::AgendaEvents::chequesChanged);
        QSignalSpy cashHeard(&core::events(), &core::AgendaEvents::cashMoved);
        breakTable(QStringLiteral("cek"), deleteWhenDone ? QStringLiteral("DELETE") : QStringLiteral("UPDATE"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, cheques().settle(id, true, deleteWhenDone));
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QCOMPARE(count(QStringLiteral("satis")), 0);
        // The ALTIN stock stays 0, so no part of a goods movement was kept.
        QCOMPARE(stock(QStringLiteral("ALTIN")), 0.0);
        QVERIFY(!cheques().entry(id)->done);
        QCoreApplication::processEvents();
        QCOMPARE(heard.size(), 0);
        QCOMPARE(cashHeard.size(), 0);

        db.execute(QStringLiteral("DROP TRIGGER cek_fails"));
        QCOMPARE(cheques().settle(id, true, deleteWhenDone).problem, ChequeProblem::None);
        // With the trigger gone, the retry writes exactly one movement: a `kasa` row for TL or a
        // `satis` row for ALTIN.
        QCOMPARE(count(QStringLiteral("kasa")) + count(QStringLiteral("satis")), 1);
    }

    // A correction runs the save's checks and rewrites every field of an
    // open paper; a done paper is refused, unchanged.
    void correction()
    {
        ChequeInput in = input(QStringLiteral("Ali"), QStringLiteral("TL"), 500, true);
        in.ciro = QStringLiteral("Ahmet");
        in.tarih2 = kDue;
        const qint64 id = saved(in);
        const QVariantList before = cekRow(id);

        ChequeInput bad = in;
        bad.amount = 0;
        QCOMPARE(cheques().correct(id, bad), ChequeProblem::NoAmount);
        bad = in;
        bad.adi = QStringLiteral("  ");
        QCOMPARE(cheques().correct(id, bad), ChequeProblem::NoName);
        bad = in;
        bad.unit = QStringLiteral("NOPE");
        QCOMPARE(cheques().correct(id, bad), ChequeProblem::UnknownUnit);
        // None of the three refused corrections changed the stored row.
        QCOMPARE(cekRow(id), before);

        // The correction turns the paper into a given note in ALTIN. With no due date set,
        // `tarih2` becomes Null.
        ChequeInput now = input(QStringLiteral("Veli"), QStringLiteral("ALTIN"), 1.5, false, false);
        now.banka = QStringLiteral("İş");
        now.cekno = QStringLiteral("9");
        now.ciro = QStringLiteral("Ahmet"); // hidden for a given paper: not kept
        now.tarih = kToday;
        now.description = QStringLiteral("düzeltildi");
        QCOMPARE(cheques().correct(id, now), ChequeProblem::None);
        QCOMPARE(cekRow(id), (QVariantList{QStringLiteral("S"), QStringLiteral("Veli"), QStringLiteral("İş"),
                                           QStringLiteral("9"), QVariant(), QStringLiteral("ALTIN"), 1.5, kToday,
                                           QVariant(), QStringLiteral("-"), QVariant(), QStringLiteral("düzeltildi")}));

        // Marks the paper done without moving anything, so the next correction meets a done paper.
        QCOMPARE(cheques().settle(id, false, false).problem, ChequeProblem::None);
        const QVariantList done = cekRow(id);
        QCOMPARE(cheques().correct(id, in), ChequeProblem::Done);
        QCOMPARE(cekRow(id), done);
        // A rowid with no paper behind it is reported as Missing.
        QCOMPARE(cheques().correct(id + 100, in), ChequeProblem::Missing);
    }

    // The sorts and lists of the pop-up and of the right clicks.
    void listings_data()
    {
        // Menu codes 0–9 are the pop-up entries. The negative codes stand for the right-click
        // listings described in the comment on this line.
        QTest::addColumn<int>("menu"); // -1, -2: right click on received, given; -3, -4: on cheque, note
        QTest::addColumn<QStringList>("expected");
        // Turkish order puts Ç after C and Ö after O, so Çetin comes before Ömer and Ömer before
        // Zeki.
        QTest::newRow("0 by name") << 0 << QStringList{"Ahmet", "Çetin", "Ömer", "Zeki"};
        // Ömer's empty bank comes first, then Garanti, Şekerbank and Ziraat. Ş sorts after S and
        // before Z.
        QTest::newRow("1 by bank") << 1 << QStringList{"Ömer", "Zeki", "Ahmet", "Çetin"};
        QTest::newRow("2 by amount") << 2 << QStringList{"Ahmet", "Ömer", "Zeki", "Çetin"};
        QTest::newRow("3 by unit") << 3 << QStringList{"Zeki", "Çetin", "Ahmet", "Ömer"};
        // Ömer and Çetin share 2001-01-05 and keep their save order.
        QTest::newRow("4 by date") << 4 << QStringList{"Zeki", "Ömer", "Çetin", "Ahmet"};
        // Ahmet has no due date and comes first.
        QTest::newRow("5 by due") << 5 << QStringList{"Ahmet", "Zeki", "Çetin", "Ömer"};
        QTest::newRow("6 received cheques") << 6 << QStringList{"Zeki"};
        QTest::newRow("7 given cheques") << 7 << QStringList{"Ahmet", "Çetin"};
        QTest::newRow("8 received notes") << 8 << QStringList{"Ömer"};
        QTest::newRow("9 given notes") << 9 << QStringList{};
        QTest::newRow("received") << -1 << QStringList{"Zeki", "Ömer"};
        QTest::newRow("given") << -2 << QStringList{"Çetin", "Ahmet"};
        QTest::newRow("cheques") << -3 << QStringList{"Ahmet", "Çetin", "Zeki"};
        QTest::newRow("notes") << -4 << QStringList{"Ömer"};
    }
    void listings()
    {
        QFETCH(int, menu);
        QFETCH(QStringList, expected);
        // name, kind, direction, unit, amount, date, due, bank
        struct Paper {
            const char* name;
            bool cheque, received;
            const char* unit;
            double amount;
            QDate date, due;
            const char* bank;
        };
        // Four papers that differ in every sorted field, saved in this order.
        const Paper papers[] = {
            {"Zeki", true, true, "ALTIN", 300, QDate(2001, 1, 1), QDate(2001, 2, 1), "Garanti"},
            {"Ömer", false, true, "USD", 100, QDate(2001, 1, 5), QDate(2001, 5, 1), ""},
            {"Çetin", true, false, "DM", 900, QDate(2001, 1, 5), QDate(2001, 3, 1), "Ziraat"},
            {"Ahmet", true, false, "TL", 50, QDate(2001, 2, 1), QDate(), "Şekerbank"},
        };
        for (const Paper& p : papers) {
            ChequeInput in = input(QString::fromUtf8(p.name), QString::fromLatin1(p.unit), p.amount, p.received, p.cheque);
            in.tarih = p.date;
            in.tarih2 = p.due;
            in.banka = QString::fromUtf8(p.bank);
            saved(in);
        }
        std::optional<ChequeListing> l;
        if (menu >= 0)
            l = chequeMenuListing(menu);
        else if (menu >= -2)
            l = chequeDirectionListing(menu == -1);
        else
            l = chequeKindListing(menu == -3);
        QVERIFY(l);
        QCOMPARE(names(cheques().rows(l->filter, l->sort)), expected);
        // Read from the end one row at a time, the same list.
        QStringList paged;
        std::optional<Cheque> at;
        // A null start reads the last row. Each later step reads the row before the previous one,
        // and prepending rebuilds the forward order.
        while (const auto prev = cheques().previous(l->filter, l->sort, at ? &*at : nullptr)) {
            paged.prepend(prev->adi);
            at = prev;
        }
        QCOMPARE(paged, expected);
        // Codes outside 0–9 give no listing.
        QVERIFY(!chequeMenuListing(10));
        QVERIFY(!chequeMenuListing(-1));
    }

    // Rows of one date keep their insertion order, across pages too.
    void sameDateInInsertionOrder()
    {
        // 300 papers K000–K299 on one date, plus one older paper, "Eski".
        for (int i = 0; i < 300; ++i)
            saved(input(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("TL"), 1, true));
        saved([&] {
            ChequeInput in = input(QStringLiteral("Eski"), QStringLiteral("TL"), 1, true);
            in.tarih = QDate(2000, 1, 1);
            return in;
        }());
        bool more = false;
        // The last 128 rows are K172–K299, and more is true because rows lie before them.
        const QList<Cheque> last = cheques().pageBefore(ChequeFilter::all(), ChequeSort::ByDate, nullptr, 128, &more);
        QVERIFY(more);
        QCOMPARE(last.last().adi, QStringLiteral("K299"));
        // Before K172 there are Eski and K000–K171, 1 + 172 = 173 rows, within the 200 asked for,
        // so more turns false.
        const QList<Cheque> before = cheques().pageBefore(ChequeFilter::all(), ChequeSort::ByDate, &last.first(), 200, &more);
        QVERIFY(!more);
        QCOMPARE(before.size(), 173);
        QCOMPARE(before.first().adi, QStringLiteral("Eski"));
        QCOMPARE(before.last().adi, QStringLiteral("K171"));
        QCOMPARE(last.first().adi, QStringLiteral("K172"));
    }

    // Searches take quotes, '%' and '_' as plain text, letter case the
    // Turkish way.
    void searches()
    {
        saved(input(QStringLiteral("O'Neil %50"), QStringLiteral("TL"), 10, true));
        saved(input(QStringLiteral("İSMAİL"), QStringLiteral("TL"), 20, true));
        saved(input(QStringLiteral("Ali_Veli"), QStringLiteral("TL"), 30, true));
        const Cheques c = cheques();
        // textIs matches the whole text without regard to case, with the quote and '%' taken
        // literally.
        QCOMPARE(names(c.rows(ChequeFilter::textIs(QStringLiteral("adi"), QStringLiteral("o'neil %50")))),
                 QStringList{"O'Neil %50"});
        QCOMPARE(names(c.rows(ChequeFilter::textContains(QStringLiteral("adi"), QStringLiteral("%")))),
                 QStringList{"O'Neil %50"});
        QCOMPARE(names(c.rows(ChequeFilter::textContains(QStringLiteral("adi"), QStringLiteral("_")))),
                 QStringList{"Ali_Veli"});
        // "ismail" finds "İSMAİL" because the Turkish i pairs with the dotted İ.
        QCOMPARE(names(c.rows(ChequeFilter::textIs(QStringLiteral("adi"), QStringLiteral("ismail")))),
                 QStringList{"İSMAİL"});
        QCOMPARE(names(c.rows(ChequeFilter::amountIs(20))), QStringList{"İSMAİL"});
        QCOMPARE(names(c.rows(ChequeFilter::onDate(QStringLiteral("tarih"), kEarlier))).size(), 3);
        // A text built like SQL matches nothing.
        QVERIFY(!c.any(ChequeFilter::textIs(QStringLiteral("adi"), QStringLiteral("' OR 1=1 --"))));
    }

    // The person and bank lists: each distinct value once, Turkish order,
    // Null and empty banks left out.
    void distinctLists()
    {
        // "veli" and "VELİ" are the same person, and "Ziraat" and "ziraat" the same bank, under
        // Turkish case. Ali's empty bank is stored as Null.
        const char* rows[][2] = {{"veli", "Ziraat"}, {"Ali", ""}, {"Çiğdem", "İş"}, {"VELİ", "ziraat"}, {"Ali", "Akbank"}};
        for (const auto& r : rows) {
            ChequeInput in = input(QString::fromUtf8(r[0]), QStringLiteral("TL"), 1, true);
            in.banka = QString::fromUtf8(r[1]);
            saved(in);
        }
        // A raw row with an empty-string bank, which the bank list must also leave out.
        db.execute(QStringLiteral("INSERT INTO cek (ceksenet, adi, banka, stokkodu, miktar, tarih, yer) "
                                  "VALUES ('Ç', 'Ali', '', 'TL', 1, '2001-01-01', '+')"));
        // One entry per person in Turkish order, with the first-saved spelling "veli" kept.
        QCOMPARE(cheques().persons(), (QStringList{"Ali", "Çiğdem", "veli"}));
        QCOMPARE(cheques().banks(), (QStringList{"Akbank", "İş", "Ziraat"}));
    }

    // The due-date reminder texts and categories.
    void reminders_data()
    {
        QTest::addColumn<bool>("received");
        QTest::addColumn<bool>("cheque");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("category");
        QTest::newRow("received cheque") << true << true
                                         << "Ali adlı kişi veya firmadan aldığınız 1.250  TL  Çeki tahsil edeceksiniz !!!"
                                         << 4;
        QTest::newRow("given note") << false << false
                                    << "Ali adlı kişi veya firmaya verdiğiniz 1.250  TL  Seneti ödeyeceksiniz !!!" << 3;
    }
    void reminders()
    {
        QFETCH(bool, received);
        QFETCH(bool, cheque);
        QFETCH(QString, text);
        QFETCH(int, category);
        // The amount is already formatted text, and it appears in the reminder as given.
        const DueReminder r =
            chequeReminder(received, cheque, QStringLiteral("Ali"), QStringLiteral("1.250"), QStringLiteral("TL"), kDue);
        QCOMPARE(r.notlar, text);
        QCOMPARE(r.kategori, category);
        // writeDueReminder returns 1 for the single `unutma` row it writes.
        QCOMPARE(writeDueReminder(db, r, reminders::WeekendRule{}), 1);
        db::Statement st = db.prepare(QStringLiteral("SELECT tarih, saat, notlar, birlestir, kategori FROM unutma"));
        QVERIFY(st.next());
        QCOMPARE(st.value(0).toDate(), kDue);
        QCOMPARE(st.value(1).toString(), QStringLiteral("11:00"));
        QCOMPARE(st.value(2).toString(), text);
        // `birlestir` is the date in dd.MM.yyyy, the time, and the text, joined by " - ".
        QCOMPARE(st.value(3).toString(), QStringLiteral("02.04.2001 - 11:00 - ") + text);
        QCOMPARE(st.value(4).toInt(), category);
    }

    // The texts built from the kind and the direction.
    void texts()
    {
        QCOMPARE(chequeKind(true), QStringLiteral("Çek"));
        QCOMPARE(chequeKind(false), QStringLiteral("Senet"));
        QCOMPARE(chequeDoneText(true), QStringLiteral("TAHSİL EDİLDİ !!!"));
        QCOMPARE(chequeDoneText(false), QStringLiteral("ÖDENDİ !!!"));
    }

    // An older file without the bank index or the unit index of the current
    // accounts differs from the definition, so start-up sends it through
    // the schema update, which adds them.
    void olderFilesLackTheIndexes()
    {
        // A newly created file matches the definition, so any difference after this point comes
        // from the dropped indexes.
        QVERIFY(schema::verifyAgainstDefinition(db, schema::agendaTables()).isEmpty());
        db.execute(QStringLiteral("DROP INDEX ix_cek_banka"));
        db.execute(QStringLiteral("DROP INDEX ix_cari_stokkodu"));
        const QStringList diff = schema::verifyAgainstDefinition(db, schema::agendaTables());
        // Exactly one difference per missing index, and each one names its index.
        QCOMPARE(diff.size(), 2);
        QVERIFY2(diff.join(QLatin1Char('|')).contains(QStringLiteral("ix_cek_banka")), qPrintable(diff.join('|')));
        QVERIFY2(diff.join(QLatin1Char('|')).contains(QStringLiteral("ix_cari_stokkodu")), qPrintable(diff.join('|')));
        // The lists read through the indexes, one seek per value.
        db.execute(QStringLiteral("CREATE INDEX ix_cek_banka ON cek (banka)"));
        db::Statement st = db.prepare(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT banka FROM cek WHERE banka > ? ORDER BY banka LIMIT 1"));
        st.bind({QStringLiteral("A")});
        QString plan;
        // Column 3 of an EXPLAIN QUERY PLAN row is SQLite's plan detail text, which names the
        // index used.
        while (st.next())
            plan += st.value(3).toString();
        QVERIFY2(plan.contains(QStringLiteral("ix_cek_banka")), qPrintable(plan));
    }
};

// No widgets are involved, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCheques)
#include "test_cheques.moc"
