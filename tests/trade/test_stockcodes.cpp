// The stock codes without windows: defining a code (with its opening
// purchase), changing it and carrying its group into its entries, deleting
// it, and the stock list's listings, against the rows they must write.

#include "core/AgendaEvents.h"
#include "core/SettingKeys.h"
#include "core/Settings.h"
#include "support/AgendaFixture.h"
#include "trade/StockCodes.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::trade;

namespace {

// The fixture's clock reads this day. addEntry dates its rows with it, and the opening purchase
// must come back as "2001-03-05", with ay "3" and yil "2001".
const QDate kToday(2001, 3, 5);

// Builds an input with only a code, a description and a group, so each test sets only the numeric
// fields it checks. The code is passed on untrimmed, so blanks and case reach StockCodes as the
// test wrote them.
CodeInput goods(const QString& code)
{
    CodeInput in;
    in.code = code;
    in.cinsi = QStringLiteral("22 ayar bilezik");
    in.grup = QStringLiteral("TAKI");
    return in;
}

} // namespace

// Each test function gets a new fixture database. It checks StockCodes' results against the kodlar
// and satis rows they leave and the AgendaEvents signals they emit.
class TestStockCodes : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Taken from the fixture in init and emptied in cleanup before fx.reset(), so the handle is
    // released before the fixture goes.
    db::Database db;

    // Counts the rows of whatever follows FROM. Callers pass a table name, optionally with a WHERE
    // clause and its bound values, e.g. count("satis WHERE tarih = ?", {kToday}).
    int count(const QString& sql, const QVariantList& params = {}) const
    {
        return db.scalar(QStringLiteral("SELECT count(*) FROM ") + sql, params).toInt();
    }
    // The column name is spliced into the SQL while the code is bound. The match on stokkodu is
    // exact, so callers give the stored upper-case form, such as "BİLEZİK" rather than "bilezik".
    QVariant field(const QString& code, const QString& f) const
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM kodlar WHERE stokkodu = ?").arg(f), {code});
    }
    // Writes a code straight into kodlar, past every StockCodes check, with cinsi 'mal' and sira
    // 100 unless given. Tests pass {} for a group or price that should be absent.
    void addCode(const QString& code, const QVariant& grup, double stok = 0, const QVariant& al = {}, int sira = 100)
    {
        db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok, grup, al) VALUES (?, 'mal', ?, ?, ?, ?)"),
                   {code, sira, stok, grup, al});
    }
    // One satis row on kToday: quantity 1, amount 0, kasa '1'. yer is "+" or "-", and the deletion
    // rows show these are told apart as purchases ("+") and sales ("-").
    void addEntry(const QString& code, const QString& yer, const QVariant& grup)
    {
        db.execute(QStringLiteral("INSERT INTO satis (tarih, ay, yil, stokkodu, grup, adet, tutar, kasa, yer) "
                                  "VALUES (?, '3', '2001', ?, ?, 1, 0, '1', ?)"),
                   {kToday, code, grup, yer});
    }
    // Groups of a code's entries in insertion order (rowid). Null comes back as "<Null>", so the
    // expected lists can tell a missing group from an empty one.
    QStringList entryGroups(const QString& code) const
    {
        db::Statement st = db.prepare(QStringLiteral("SELECT coalesce(grup, '<Null>') FROM satis WHERE stokkodu = ? ORDER BY rowid"));
        st.bind({code});
        QStringList out;
        while (st.next())
            out << st.value(0).toString();
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // The clock is fixed at kToday 10:30:15, so anything StockCodes dates "today" lands on
        // kToday.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30, 15))});
        db = fx->db();
    }
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    // ---------------------------------------------------------------- defining

    void badNewCodesAreRefusedInOrder_data()
    {
        // field holds -1 when a problem concerns no single input field, and otherwise the
        // offending field (Miktar, Al or IlkMevcut).
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("miktar");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("ilkmevcut");
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("field");
        // The quantity "x" is also bad here, yet NoCode is reported, so the code is checked before
        // any number.
        QTest::newRow("empty") << "   " << "x" << "" << "" << int(CodeProblem::NoCode) << -1;
        QTest::newRow("tl") << "tl" << "" << "" << "" << int(CodeProblem::TlCode) << -1;
        // The code is trimmed and compared without case before the tl check, so " Tl " is refused
        // like "tl".
        QTest::newRow("Tl with blanks") << " Tl " << "" << "" << "" << int(CodeProblem::TlCode) << -1;
        // The fixture already holds USD, and the check ignores case.
        QTest::newRow("usd in lower case") << "usd" << "" << "" << "" << int(CodeProblem::Exists) << -1;
        // "iğne" must match the İĞNE added below, which needs Turkish case rules (i with İ, ğ with
        // Ğ).
        QTest::newRow("own code, other case") << "iğne" << "" << "" << "" << int(CodeProblem::Exists) << -1;
        QTest::newRow("text as quantity") << "YENİ" << "iki" << "" << "" << int(CodeProblem::BadNumber) << int(Miktar);
        // The quantity "2" is valid, so the failure points at Al. "1.0x0" is rejected as a whole
        // rather than read up to the x.
        QTest::newRow("text as price") << "YENİ" << "2" << "1.0x0" << "" << int(CodeProblem::BadNumber) << int(Al);
        QTest::newRow("negative opening") << "YENİ" << "" << "" << "-5" << int(CodeProblem::BadNumber) << int(IlkMevcut);
        // A number that parses but is too big gets its own problem, TooLarge, still tied to
        // IlkMevcut.
        QTest::newRow("huge opening") << "YENİ" << "" << "" << "9999999999999999999" << int(CodeProblem::TooLarge)
                                      << int(IlkMevcut);
    }
    void badNewCodesAreRefusedInOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, miktar);
        QFETCH(QString, al);
        QFETCH(QString, ilkmevcut);
        QFETCH(int, problem);
        QFETCH(int, field);
        // The count is taken after İĞNE is added, so only define's own effect is compared.
        addCode(QStringLiteral("İĞNE"), {});
        const int codes = count(QStringLiteral("kodlar"));
        CodeInput in = goods(code);
        in.miktar = miktar;
        in.al = al;
        in.ilkmevcut = ilkmevcut;
        // checkNew and define must report the same problem. A refused define writes neither a code
        // nor an opening purchase.
        const StockCodes s(db);
        QCOMPARE(int(s.checkNew(in).problem), problem);
        const CodeResult r = s.define(in);
        QCOMPARE(int(r.problem), problem);
        QCOMPARE(r.field, field);
        QCOMPARE(count(QStringLiteral("kodlar")), codes);
        QCOMPARE(count(QStringLiteral("satis")), 0);
    }

    void aNewCodeIsStoredAfterTheLastOne()
    {
        // The new code's sira is one past the highest, here 40 + 1 = 41.
        addCode(QStringLiteral("ESKİ"), {}, 0, {}, 40);
        CodeInput in;
        // Blanks around the code are dropped and it is upper-cased in Turkish, giving "YÜZÜK".
        in.code = QStringLiteral("  yüzük ");
        // After trimming, the group is cut to its first ten characters, "mücevherat", with its
        // case kept.
        in.grup = QStringLiteral("  mücevheratlar ve takılar");
        in.cinsi = QStringLiteral("  pırlanta tektaş  ");
        // A comma is read as the decimal separator, giving 2.5.
        in.miktar = QStringLiteral("2,5");
        // Dots are thousands separators here, giving 1250000.
        in.al = QStringLiteral("1.250.000");
        // An empty price is stored as Null, not 0.
        in.sat = QString();
        in.ilkmevcut = QStringLiteral("0");
        // Defining a code emits stockCodesChanged. stockChanged must stay silent because no stock
        // moved. QTRY_COMPARE waits, since the signal may come through the event loop.
        QSignalSpy codes(&core::events(), &core::AgendaEvents::stockCodesChanged);
        QSignalSpy stock(&core::events(), &core::AgendaEvents::stockChanged);
        const CodeResult r = StockCodes(db).define(in);
        QVERIFY(r.ok());
        QCOMPARE(r.code, QStringLiteral("YÜZÜK"));
        QCOMPARE(r.opening, 0);
        QCOMPARE(field(r.code, QStringLiteral("sira")).toInt(), 41);
        QCOMPARE(field(r.code, QStringLiteral("grup")).toString(), QStringLiteral("mücevherat"));
        QCOMPARE(field(r.code, QStringLiteral("cinsi")).toString(), QStringLiteral("pırlanta tektaş"));
        QCOMPARE(field(r.code, QStringLiteral("miktar")).toDouble(), 2.5);
        QCOMPARE(field(r.code, QStringLiteral("al")).toDouble(), 1250000.0);
        QVERIFY(field(r.code, QStringLiteral("sat")).isNull());
        QCOMPARE(field(r.code, QStringLiteral("ilkmevcut")).toDouble(), 0.0);
        QVERIFY(field(r.code, QStringLiteral("tur")).isNull());
        QCOMPARE(field(r.code, QStringLiteral("stok")).toDouble(), 0.0);
        QCOMPARE(count(QStringLiteral("satis")), 0); // an opening quantity of 0 is none
        QTRY_COMPARE(codes.count(), 1);
        QCOMPARE(stock.count(), 0);
    }

    // The opening quantity is an ordinary purchase dated today (a date, so
    // that listings by date find it), for nothing paid and outside the cash
    // box, written with the code and its stock in one transaction.
    void anOpeningQuantityIsAPurchaseOfToday()
    {
        // The expectations below trace the row: quantity 5 becomes adet and the code's stok, while
        // the price 100 becomes both iscilik and birim.
        CodeInput in = goods(QStringLiteral("bilezik"));
        in.al = QStringLiteral("100");
        in.ilkmevcut = QStringLiteral("5");
        QSignalSpy stock(&core::events(), &core::AgendaEvents::stockChanged);
        const CodeResult r = StockCodes(db).define(in);
        QVERIFY(r.ok());
        // opening is non-zero once an opening purchase was written; the previous test shows 0 when
        // none was.
        QVERIFY(r.opening > 0);
        QCOMPARE(r.stock, 5.0);
        QCOMPARE(field(QStringLiteral("BİLEZİK"), QStringLiteral("stok")).toDouble(), 5.0);
        // tarih and saat are cast to text, so the date compares as the string "2001-03-05".
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT CAST(tarih AS TEXT), CAST(saat AS TEXT), ay, yil, stokkodu, cinsi, grup, adet, tutar, iscilik, birim, "
            "maliyet, kartl, kargr, karusd, kardm, aciklama, kasa, yer FROM satis"));
        QVERIFY(st.next());
        QCOMPARE(st.value(0).toString(), QStringLiteral("2001-03-05"));
        QVERIFY2(!st.value(1).toString().isEmpty(), "saat keeps the moment of insertion");
        QCOMPARE(st.value(2).toString(), QStringLiteral("3"));
        QCOMPARE(st.value(3).toString(), QStringLiteral("2001"));
        QCOMPARE(st.value(4).toString(), QStringLiteral("BİLEZİK"));
        QCOMPARE(st.value(5).toString(), QStringLiteral("22 ayar bilezik"));
        QCOMPARE(st.value(6).toString(), QStringLiteral("TAKI"));
        QCOMPARE(st.value(7).toDouble(), 5.0);
        QCOMPARE(st.value(8).toDouble(), 0.0);
        QCOMPARE(st.value(9).toDouble(), 100.0);
        QCOMPARE(st.value(10).toDouble(), 100.0);
        // Columns 11 to 15 (maliyet, kartl, kargr, karusd, kardm) are all 0.
        for (int i = 11; i <= 15; ++i)
            QCOMPARE(st.value(i).toDouble(), 0.0);
        QCOMPARE(st.value(16).toString(), QStringLiteral("İlk mevcut"));
        QCOMPARE(st.value(17).toString(), QStringLiteral("1"));
        QCOMPARE(st.value(18).toString(), QStringLiteral("+"));
        QVERIFY(!st.next());
        // kasa "1" on the row, yet no kasa row is written for it.
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        // Listed among the purchases of today.
        QCOMPARE(count(QStringLiteral("satis WHERE tarih = ?"), {kToday}), 1);
        QTRY_COMPARE(stock.count(), 1);
        // Now in use: it can no longer be deleted.
        QCOMPARE(StockCodes(db).checkRemove(QStringLiteral("bilezik")).problem, CodeProblem::HasPurchases);
    }

    void aFailedOpeningPurchaseLeavesNoCode()
    {
        // The trigger aborts every satis insert, so the opening purchase fails. The DbError must
        // escape define, and the code row written in the same transaction must be gone.
        db.execute(QStringLiteral("CREATE TRIGGER dur BEFORE INSERT ON satis BEGIN SELECT RAISE(ABORT, 'dur'); END"));
        CodeInput in = goods(QStringLiteral("BİLEZİK"));
        in.ilkmevcut = QStringLiteral("5");
        QVERIFY_THROWS_EXCEPTION(db::DbError, StockCodes(db).define(in));
        QCOMPARE(count(QStringLiteral("kodlar WHERE stokkodu = 'BİLEZİK'")), 0);
        QCOMPARE(count(QStringLiteral("satis")), 0);
    }

    // ---------------------------------------------------------------- changing

    void aChangeStoresTheFieldsOnly()
    {
        // The code is defined with an opening purchase of 5 so the change can be shown not to
        // touch it.
        CodeInput in = goods(QStringLiteral("BİLEZİK"));
        in.al = QStringLiteral("100");
        in.ilkmevcut = QStringLiteral("5");
        const StockCodes s(db);
        QVERIFY(s.define(in).ok());
        const int sira = field(QStringLiteral("BİLEZİK"), QStringLiteral("sira")).toInt();
        CodeInput ch;
        // Looked up without case, like the other StockCodes entry points.
        ch.code = QStringLiteral("bilezik");
        ch.grup = QStringLiteral("TAKI");
        ch.cinsi = QStringLiteral(" 14 ayar ");
        // Emptying a number stores Null, as the miktar check below shows.
        ch.miktar = QString();
        ch.al = QStringLiteral("150");
        ch.sat = QStringLiteral("1.800");
        // The new opening quantity is only stored: stok stays 5 and the existing purchase keeps
        // adet 5.
        ch.ilkmevcut = QStringLiteral("9");
        const CodeResult r = s.change(ch);
        QVERIFY(r.ok());
        // The group equals the stored one, so no entry is carried.
        QCOMPARE(r.carried, 0);
        QCOMPARE(field(QStringLiteral("BİLEZİK"), QStringLiteral("cinsi")).toString(), QStringLiteral("14 ayar"));
        QCOMPARE(field(QStringLiteral("BİLEZİK"), QStringLiteral("al")).toDouble(), 150.0);
        QCOMPARE(field(QStringLiteral("BİLEZİK"), QStringLiteral("sat")).toDouble(), 1800.0);
        QVERIFY(field(QStringLiteral("BİLEZİK"), QStringLiteral("miktar")).isNull());
        QCOMPARE(field(QStringLiteral("BİLEZİK"), QStringLiteral("ilkmevcut")).toDouble(), 9.0);
        // Neither the stock, the order nor the opening purchase follow.
        QCOMPARE(field(QStringLiteral("BİLEZİK"), QStringLiteral("stok")).toDouble(), 5.0);
        QCOMPARE(field(QStringLiteral("BİLEZİK"), QStringLiteral("sira")).toInt(), sira);
        QCOMPARE(db.scalar(QStringLiteral("SELECT adet FROM satis")).toDouble(), 5.0);
    }

    void aChangeOfAMissingCodeIsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("problem");
        // A blank code is NoCode, not Missing.
        QTest::newRow("empty") << " " << int(CodeProblem::NoCode);
        QTest::newRow("unknown") << "YOK" << int(CodeProblem::Missing);
    }
    void aChangeOfAMissingCodeIsRefused()
    {
        QFETCH(QString, code);
        QFETCH(int, problem);
        const CodeResult r = StockCodes(db).change(goods(code));
        QCOMPARE(int(r.problem), problem);
        // The fixture's codes have no group, so a count of 0 shows goods()'s group "TAKI" was
        // written nowhere.
        QCOMPARE(count(QStringLiteral("kodlar WHERE grup IS NOT NULL")), 0);
    }

    void theGroupIsCarriedIntoTheEntries_data()
    {
        // oldGroup is the group both codes hold, newGroup is what is entered, mode is the carry
        // checkChange must choose, and after is UN's entry groups afterwards.
        QTest::addColumn<QVariant>("oldGroup");
        QTest::addColumn<QString>("newGroup");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("after");
        const QVariant none;
        // The entries carry "A", "C", "A" and Null, in that order.
        QTest::newRow("renamed: only the old group's entries")
            << QVariant(QStringLiteral("A")) << " B " << int(GroupCarry::Matching)
            << QStringList{"B", "C", "B", "<Null>"};
        QTest::newRow("a group for a code without one: every entry")
            << none << "B" << int(GroupCarry::All) << QStringList{"B", "B", "B", "B"};
        QTest::newRow("the group emptied") << QVariant(QStringLiteral("A")) << "" << int(GroupCarry::Matching)
                                           << QStringList{"<Null>", "C", "<Null>", "<Null>"};
        QTest::newRow("unchanged") << QVariant(QStringLiteral("A")) << "A " << int(GroupCarry::None)
                                   << QStringList{"A", "C", "A", "<Null>"};
        // No group before or after, so nothing is carried.
        QTest::newRow("still none") << none << "" << int(GroupCarry::None) << QStringList{"A", "C", "A", "<Null>"};
    }
    void theGroupIsCarriedIntoTheEntries()
    {
        QFETCH(QVariant, oldGroup);
        QFETCH(QString, newGroup);
        QFETCH(int, mode);
        QFETCH(QStringList, after);
        addCode(QStringLiteral("UN"), oldGroup);
        // ŞEKER shares the old group and has an "A" entry, to show that only the changed code's
        // entries move.
        addCode(QStringLiteral("ŞEKER"), oldGroup);
        addEntry(QStringLiteral("UN"), QStringLiteral("-"), QStringLiteral("A"));
        addEntry(QStringLiteral("UN"), QStringLiteral("+"), QStringLiteral("C"));
        addEntry(QStringLiteral("UN"), QStringLiteral("+"), QStringLiteral("A"));
        addEntry(QStringLiteral("UN"), QStringLiteral("-"), {});
        addEntry(QStringLiteral("ŞEKER"), QStringLiteral("+"), QStringLiteral("A"));
        CodeInput in = goods(QStringLiteral("un"));
        in.grup = newGroup;
        // checkChange reports its choice here without writing. ask() must be true exactly in the
        // Matching rows.
        GroupCarry carry;
        const StockCodes s(db);
        QVERIFY(s.checkChange(in, &carry).ok());
        QCOMPARE(int(carry.mode), mode);
        QCOMPARE(carry.ask(), mode == GroupCarry::Matching);
        QVERIFY(s.change(in).ok());
        QCOMPARE(entryGroups(QStringLiteral("UN")), after);
        QCOMPARE(entryGroups(QStringLiteral("ŞEKER")), QStringList{QStringLiteral("A")}); // another code's entries
        // A Null stored group is read as an empty QString, which compares equal to "", so emptying
        // may store Null or "".
        const QVariant kept = field(QStringLiteral("UN"), QStringLiteral("grup"));
        QCOMPARE(kept.isNull() ? QString() : kept.toString(), newGroup.trimmed());
    }

    // The code and its entries change together or not at all.
    void aFailedCarryLeavesTheCodeAsItWas()
    {
        // cinsi is 'mal' here, unlike the "22 ayar bilezik" that goods() brings, so an unrolled
        // field change would show.
        addCode(QStringLiteral("UN"), QStringLiteral("A"));
        addEntry(QStringLiteral("UN"), QStringLiteral("-"), QStringLiteral("A"));
        addEntry(QStringLiteral("UN"), QStringLiteral("+"), QStringLiteral("A"));
        // The second entry cannot be changed.
        db.execute(QStringLiteral("CREATE TRIGGER dur BEFORE UPDATE ON satis WHEN OLD.yer = '+' "
                                  "BEGIN SELECT RAISE(ABORT, 'dur'); END"));
        CodeInput in = goods(QStringLiteral("UN"));
        in.grup = QStringLiteral("B");
        QVERIFY_THROWS_EXCEPTION(db::DbError, StockCodes(db).change(in));
        QCOMPARE(field(QStringLiteral("UN"), QStringLiteral("grup")).toString(), QStringLiteral("A"));
        QCOMPARE(field(QStringLiteral("UN"), QStringLiteral("cinsi")).toString(), QStringLiteral("mal"));
        // Both entries keep "A", so the first entry's update was undone as well.
        QCOMPARE(entryGroups(QStringLiteral("UN")), (QStringList{QStringLiteral("A"), QStringLiteral("A")}));
    }

    // ---------------------------------------------------------------- deleting

    void deletionsAreRefusedForCodesInUse_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("problem");
        // Checks run in the order of these rows: empty code, unknown code, standard currency, then
        // use.
        QTest::newRow("empty") << "" << int(CodeProblem::NoCode);
        QTest::newRow("unknown") << "YOK" << int(CodeProblem::Missing);
        // "dm" names a currency the fixture provides, given in lower case.
        QTest::newRow("standard currency") << "dm" << int(CodeProblem::Standard);
        // UN has both a "+" and a "-" entry, and the sale is the one reported.
        QTest::newRow("sold and bought: sales first") << "UN" << int(CodeProblem::HasSales);
        QTest::newRow("bought") << "ŞEKER" << int(CodeProblem::HasPurchases);
        // The unused code is deleted by its lower-case name.
        QTest::newRow("unused") << "tuz" << int(CodeProblem::None);
    }
    void deletionsAreRefusedForCodesInUse()
    {
        QFETCH(QString, code);
        QFETCH(int, problem);
        addCode(QStringLiteral("UN"), {});
        addCode(QStringLiteral("ŞEKER"), {});
        addCode(QStringLiteral("TUZ"), {});
        addEntry(QStringLiteral("UN"), QStringLiteral("+"), {});
        addEntry(QStringLiteral("UN"), QStringLiteral("-"), {});
        addEntry(QStringLiteral("ŞEKER"), QStringLiteral("+"), {});
        const int codes = count(QStringLiteral("kodlar"));
        QSignalSpy changed(&core::events(), &core::AgendaEvents::stockCodesChanged);
        const CodeResult r = StockCodes(db).remove(code);
        QCOMPARE(int(r.problem), problem);
        // A refused deletion leaves every code. A successful one removes exactly TUZ and emits
        // stockCodesChanged once.
        QCOMPARE(count(QStringLiteral("kodlar")), r.ok() ? codes - 1 : codes);
        if (r.ok()) {
            QCOMPARE(count(QStringLiteral("kodlar WHERE stokkodu = 'TUZ'")), 0);
            QTRY_COMPARE(changed.count(), 1);
        }
        // The three entries stay in every case, so a deletion never touches satis.
        QCOMPARE(count(QStringLiteral("satis")), 3);
    }

    // ---------------------------------------------------------------- listing

    void theStockListFollowsTheSetting_data()
    {
        QTest::addColumn<QString>("stocklist");
        QTest::addColumn<QStringList>("codes");
        // "0" lists every code and "1" only codes whose stok is not 0. The order follows sira: the
        // fixture's USD and DM, then UN (100) and ŞEKER (101).
        QTest::newRow("every code") << "0" << QStringList{"USD", "DM", "UN", "ŞEKER"};
        // ŞEKER's 0.25 counts as in stock; USD and UN, at 0, do not.
        QTest::newRow("those in stock") << "1" << QStringList{"DM", "ŞEKER"};
    }
    void theStockListFollowsTheSetting()
    {
        QFETCH(QString, stocklist);
        QFETCH(QStringList, codes);
        // Only the fixture codes in sira 1 and 2 remain; the expected lists show these are USD and
        // DM.
        db.execute(QStringLiteral("DELETE FROM kodlar WHERE sira > 2"));
        db.execute(QStringLiteral("UPDATE kodlar SET stok = 3 WHERE stokkodu = 'DM'"));
        addCode(QStringLiteral("UN"), {}, 0);
        addCode(QStringLiteral("ŞEKER"), {}, 0.25, {}, 101);
        // list and pageBefore read this setting through CodeFilter::bySetting().
        core::Settings().set(core::keys::StockListRemainingOnly, stocklist);
        const StockCodes s(db);
        QStringList got;
        for (const StockCode& c : s.list(CodeFilter::bySetting()))
            got << c.stokkodu;
        QCOMPARE(got, codes);
        // Read page by page from the end, the same list.
        bool more = true;
        // With no anchor, pageBefore starts from the end: a page of one gives the last code, and
        // more says earlier rows exist.
        const QList<CodeRow> last = s.pageBefore(CodeFilter::bySetting(), nullptr, 1, &more);
        QCOMPARE(last.size(), 1);
        QCOMPARE(last.first().code.stokkodu, codes.last());
        QVERIFY(more);
        QStringList paged{last.first().code.stokkodu};
        CodeRow at = last.first();
        // Each call anchored at the row just read returns the one before it. An empty page ends
        // the walk, and prepending rebuilds the forward order.
        for (;;) {
            const QList<CodeRow> p = s.pageBefore(CodeFilter::bySetting(), &at, 1, &more);
            if (p.isEmpty())
                break;
            paged.prepend(p.first().code.stokkodu);
            at = p.first();
        }
        QCOMPARE(paged, codes);
    }

    void nothingInStockListsNothing()
    {
        const StockCodes s(db);
        // The fixture's codes all have zero stock, yet it has codes.
        QVERIFY(!s.any(CodeFilter::inStock()));
        QVERIFY(s.any(CodeFilter::all()));
    }

    void listingsTakeTheTextAsAValue_data()
    {
        QTest::addColumn<int>("kind"); // 0 group equals, 1 description equals, 2 description contains
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        // Group equality ignores case: "takı" matches both TAKI and takı.
        QTest::newRow("group in another case") << 0 << "takı" << QStringList{"A", "B"};
        // The quote is bound as data, so it neither breaks the SQL nor matches anything else.
        QTest::newRow("group with a quote") << 0 << "O'NUN" << QStringList{"C"};
        // "%50 pamuk" must equal the whole description, so pamuklu is not found.
        QTest::newRow("description equal") << 1 << "%50 pamuk" << QStringList{"D"};
        // In "contains", % and _ match only themselves, not any text as in a LIKE pattern.
        QTest::newRow("percent is a character") << 2 << "%" << QStringList{"D"};
        QTest::newRow("quote is a character") << 2 << "'" << QStringList{"C"};
        // "Contains" ignores case: "PAMUK" finds "%50 pamuk" and "pamuklu".
        QTest::newRow("contains") << 2 << "PAMUK" << QStringList{"D", "E"};
        QTest::newRow("underscore is a character") << 2 << "_" << QStringList{};
    }
    void listingsTakeTheTextAsAValue()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        // Codes go in with sira 50 and no stock, so only the text filter decides what is listed.
        const auto add = [this](const char* code, const QString& cinsi, const QString& grup) {
            db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, grup) VALUES (?, ?, 50, ?)"),
                       {QString::fromLatin1(code), cinsi, grup});
        };
        add("A", QStringLiteral("bilezik"), QStringLiteral("TAKI"));
        add("B", QStringLiteral("küpe"), QStringLiteral("takı"));
        add("C", QStringLiteral("o'nun malı"), QStringLiteral("O'NUN"));
        add("D", QStringLiteral("%50 pamuk"), QStringLiteral("GİYİM"));
        add("E", QStringLiteral("pamuklu"), QStringLiteral("GİYİM"));
        const CodeFilter f = kind == 0   ? CodeFilter::groupIs(text)
                             : kind == 1 ? CodeFilter::descriptionIs(text)
                                         : CodeFilter::descriptionContains(text);
        QStringList got;
        for (const StockCode& c : StockCodes(db).list(f))
            got << c.stokkodu;
        QCOMPARE(got, codes);
        // any must agree with list, which is false when nothing matches (the underscore row).
        QCOMPARE(StockCodes(db).any(f), !codes.isEmpty());
    }

    void groupsAreInTurkishOrder()
    {
        // Each group gets its own code, named after the group with "1" added.
        for (const char* g : {"ŞEKER", "SU", "ÇİÇEK", "CAM", "İP", "IŞIK", "DAL"})
            addCode(QString::fromUtf8(g) + QStringLiteral("1"), QString::fromUtf8(g));
        // "cam" must fold into CAM, so CAM appears once in the groups.
        addCode(QStringLiteral("X"), QStringLiteral("cam")); // the same group in another case
        QCOMPARE(StockCodes(db).ledger().groups(),
                 (QStringList{"CAM", "ÇİÇEK", "DAL", "IŞIK", "İP", "SU", "ŞEKER"}));
    }
};

// Runs the tests on a core application without a GUI. Its event loop still turns, so QTRY_COMPARE
// can wait for queued signals.
QTEST_GUILESS_MAIN(TestStockCodes)
#include "test_stockcodes.moc"
