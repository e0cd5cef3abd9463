// The income and expense analyses without windows: month sums from the
// stored month and year, filters by item and group with awkward names, the
// trade profits, the profit grid, totals from the shown values and the
// printed lines of both windows.

#include "accounts/Analysis.h"
#include "accounts/Ledger.h"
#include "core/Formats.h"
#include "support/AgendaFixture.h"

#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;
using namespace ajanda::accounts::analysis;

namespace {

// Fixed clock for every fixture; the "Rapor tarihi : 20.06.2001" lines in both printouts come from
// this date.
const QDate kToday(2001, 6, 20);

// Any side other than Expenses maps to the income ledger kind.
const LedgerKind& kindOf(Side s) { return s == Side::Expenses ? LedgerKind::expenses() : LedgerKind::incomes(); }

} // namespace

// Each test function and each data row gets a fresh fixture from init and drops it in cleanup, so
// entries never leak between rows.
class TestAnalysis : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Database handle copied from the fixture in init; cleanup clears it before the fixture is
    // reset.
    db::Database db;

    // A new Ledger is built on each call over the shared handle, so helpers hold no ledger state.
    Ledger ledger(Side s) const { return Ledger(kindOf(s), db); }
    // Saves one entry and returns its id. The default rates divide the amount: 1000 TL gives Has
    // 1000/1000 = 1, Usd 1000/500 = 2 and Dm 1000/250 = 4, as the first test checks.
    qint64 enter(Side s, const QString& item, double amount, QDate d, EntryRates rates = {1000, 500, 250}) const
    {
        return ledger(s).save(EntryInput{item, d, amount, rates, {}});
    }
    // Writes a trade row straight into the satis table with fixed stock code, count and total.
    // Month and year are stored as text taken from the date. An empty QVariant binds as a Null
    // profit.
    void trade(const QString& yer, QDate d, const QVariant& tl, const QVariant& gr = {}, const QVariant& usd = {},
               const QVariant& dm = {}) const
    {
        auto st = db.prepare(QStringLiteral("INSERT INTO satis (tarih, ay, yil, stokkodu, adet, tutar, kartl, kargr, "
                                            "karusd, kardm, yer) VALUES (?, ?, ?, 'USD', 1, 1, ?, ?, ?, ?, ?)"));
        // Bind order must follow the placeholders: date, month, year, the four profits, then yer.
        st.bind({d, QString::number(d.month()), QString::number(d.year()), tl, gr, usd, dm, yer});
        st.exec();
    }

private Q_SLOTS:
    // Seeds the same three items in both ledgers: a plain one in group EV, one with a quote,
    // double quotes and "%" in group "EV'%_", and YOL with no group.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 0))});
        db = fx->db();
        for (Side s : {Side::Expenses, Side::Incomes}) {
            ledger(s).addItem(QStringLiteral("KIRA"), QStringLiteral("EV"));
            ledger(s).addItem(QStringLiteral("O'NUN \"%50\""), QStringLiteral("EV'%_"));
            ledger(s).addItem(QStringLiteral("YOL"), {});
        }
    }
    // Clearing the handle first means no copy of it outlives the fixture that owns the database.
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    // A March expense lands in March in TL and its equivalents; with a rate
    // missing that column stays Null; other years and months are not read.
    void monthCellsFromTheStoredMonth_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("expenses") << int(Side::Expenses);
        QTest::newRow("incomes") << int(Side::Incomes);
    }
    // Months are zero-based in Grid, so March is row 2.
    void monthCellsFromTheStoredMonth()
    {
        QFETCH(int, side);
        const Side s = Side(side);
        enter(s, QStringLiteral("KIRA"), 1000, QDate(2001, 3, 15));
        // A zero rate leaves that equivalent Null: this entry adds 250/500 = 0.5 to Usd but
        // nothing to Has or Dm, giving Usd 2.5 and Dm 4 for March.
        enter(s, QStringLiteral("YOL"), 250, QDate(2001, 3, 31), {0, 500, 0}); // no gold or mark rate
        enter(s, QStringLiteral("KIRA"), 7777, QDate(2000, 3, 15));            // another year
        enter(s, QStringLiteral("KIRA"), 3, QDate(2002, 1, 1));
        const Grid g = monthSums(db, s, 2001);
        QCOMPARE(g.at(2, TL), Cell(1250));
        QCOMPARE(g.at(2, Has), Cell(1)); // 1000 / 1000; the second entry's gold is Null and adds nothing
        QCOMPARE(g.at(2, Usd), Cell(2.5));
        QCOMPARE(g.at(2, Dm), Cell(4));
        // A cell that tests false is empty, so every month but March must have no value in any
        // column.
        for (int m = 0; m < kMonths; ++m)
            if (m != 2)
                for (int c = 0; c < kColumns; ++c)
                    QVERIFY2(!g.at(m, c), qPrintable(QString::number(m)));
        QCOMPARE(monthSums(db, s, 2000).at(2, TL), Cell(7777));
        // A year with no entries yields a grid equal to a default Grid.
        QCOMPARE(monthSums(db, s, 1999), Grid{});
    }

    // A correction rewrites the month and the year, so the entry moves.
    void correctedEntryMovesAcrossMonthsAndYears()
    {
        const qint64 id = enter(Side::Expenses, QStringLiteral("KIRA"), 1000, QDate(2001, 3, 15));
        // Moving the date to April shifts the sum from row 2 to row 3 in the same year.
        QVERIFY(ledger(Side::Expenses).correct(id, EntryInput{QStringLiteral("KIRA"), QDate(2001, 4, 2), 1000,
                                                               {1000, 500, 250}, {}}));
        Grid g = monthSums(db, Side::Expenses, 2001);
        QVERIFY(!g.at(2, TL));
        QCOMPARE(g.at(3, TL), Cell(1000));
        // After the move to 2002, the 2001 grid must be fully empty, which shows the stored year
        // is rewritten as well.
        QVERIFY(ledger(Side::Expenses).correct(id, EntryInput{QStringLiteral("KIRA"), QDate(2002, 4, 2), 1000,
                                                               {1000, 500, 250}, {}}));
        QCOMPARE(monthSums(db, Side::Expenses, 2001), Grid{});
        QCOMPARE(monthSums(db, Side::Expenses, 2002).at(3, TL), Cell(1000));
    }

    // By item, by group and over all; quotes, "%" and "_" are plain text,
    // and an item that merely looks like another is not taken.
    void filtersWithAwkwardNames_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("march");
        // Every filter case runs once for each ledger.
        for (int s : {int(Side::Expenses), int(Side::Incomes)}) {
            const char* n = s == int(Side::Expenses) ? "expense " : "income ";
            QTest::newRow(QByteArray(n).append("item").constData())
                << s << int(Scope::Item) << QStringLiteral("O'NUN \"%50\"") << 40.0;
            // "yol" finds YOL's 5, so item matching ignores case.
            QTest::newRow(QByteArray(n).append("item other case").constData())
                << s << int(Scope::Item) << QStringLiteral("yol") << 5.0;
            // Turkish casing: "kira" is "KİRA", another name than "KIRA".
            QTest::newRow(QByteArray(n).append("dotted i").constData())
                << s << int(Scope::Item) << QStringLiteral("kira") << 0.0;
            // A lone "%" finds nothing, so it is not treated as a wildcard.
            QTest::newRow(QByteArray(n).append("wildcard item").constData())
                << s << int(Scope::Item) << QStringLiteral("%") << 0.0;
            // Group "EV'%_" takes only the 40 entry and not KIRA in EV.
            QTest::newRow(QByteArray(n).append("group").constData())
                << s << int(Scope::Group) << QStringLiteral("EV'%_") << 40.0;
            // Group "EV" takes only KIRA's 1000, not the "EV'%_" group.
            QTest::newRow(QByteArray(n).append("plain group").constData())
                << s << int(Scope::Group) << QStringLiteral("EV") << 1000.0;
            // All scope sums the three entries: 1000 + 40 + 5 = 1045.
            QTest::newRow(QByteArray(n).append("all").constData()) << s << int(Scope::All) << QString() << 1045.0;
        }
    }
    void filtersWithAwkwardNames()
    {
        QFETCH(int, side);
        QFETCH(int, scope);
        QFETCH(QString, value);
        QFETCH(double, march);
        const Side s = Side(side);
        enter(s, QStringLiteral("KIRA"), 1000, QDate(2001, 3, 1));
        enter(s, QStringLiteral("O'NUN \"%50\""), 40, QDate(2001, 3, 2));
        enter(s, QStringLiteral("YOL"), 5, QDate(2001, 3, 3));
        // The other ledger's entries never count.
        enter(s == Side::Expenses ? Side::Incomes : Side::Expenses, QStringLiteral("KIRA"), 99999, QDate(2001, 3, 1));
        const Grid g = monthSums(db, s, 2001, Filter{Scope(scope), value});
        // value_or(0) lets an empty cell match the expected 0.0.
        QCOMPARE(g.at(2, TL).value_or(0), march);
    }

    // Sales plus purchases per month; a month with only sales shows them;
    // a Null profit adds nothing; other years stay out.
    void tradeProfitsAddSalesAndPurchases()
    {
        // May rows: TL 200 + 100 - 50 = 250, Has only 0.5 since the others are Null, Usd 1.25 + 1
        // = 2.25, Dm 2 + 1 = 3.
        trade(QStringLiteral("-"), QDate(2001, 5, 3), 200, 0.5, 1.25, 2);
        trade(QStringLiteral("-"), QDate(2001, 5, 9), 100, QVariant(), 1, 1);
        trade(QStringLiteral("+"), QDate(2001, 5, 10), -50, QVariant(), QVariant(), QVariant());
        // July has only a TL profit, so its other columns stay empty.
        trade(QStringLiteral("-"), QDate(2001, 7, 1), 80);
        trade(QStringLiteral("+"), QDate(2001, 8, 1), QVariant()); // a Null profit only
        // A 2000 row must not reach the 2001 grid.
        trade(QStringLiteral("-"), QDate(2000, 5, 3), 5000);
        const Grid t = tradeProfits(db, 2001);
        QCOMPARE(t.at(4, TL), Cell(250));
        QCOMPARE(t.at(4, Has), Cell(0.5));
        QCOMPARE(t.at(4, Usd), Cell(2.25));
        QCOMPARE(t.at(4, Dm), Cell(3));
        QCOMPARE(t.at(6, TL), Cell(80));
        QVERIFY(!t.at(6, Has));
        QVERIFY(!t.at(7, TL));
        QVERIFY(!t.at(0, TL));

        // Added to the incomes they reach the profit; off, they do not.
        enter(Side::Incomes, QStringLiteral("KIRA"), 1000, QDate(2001, 5, 1));
        enter(Side::Expenses, QStringLiteral("KIRA"), 300, QDate(2001, 5, 1));
        const Grid income = monthSums(db, Side::Incomes, 2001);
        const Grid expense = monthSums(db, Side::Expenses, 2001);
        // Without trades May's profit is 1000 - 300 = 700.
        QCOMPARE(profit(income, expense).at(4, TL), Cell(700));
        const Grid withTrade = added(income, t);
        // May income plus trade: 1000 + 250 = 1250.
        QCOMPARE(withTrade.at(4, TL), Cell(1250));
        // July has no income, so the trade's 80 appears alone.
        QCOMPARE(withTrade.at(6, TL), Cell(80));
        QVERIFY(!withTrade.at(7, TL)); // still an empty month
        // With trades May's profit becomes 1250 - 300 = 950.
        QCOMPARE(profit(withTrade, expense).at(4, TL), Cell(950));
        // January is empty on both sides yet its profit is Cell(0), so profit fills empty months
        // while added leaves them empty.
        QCOMPARE(profit(withTrade, expense).at(0, TL), Cell(0));
    }

    // Totals add what the cells show, not the unrounded sums.
    void totalsAddTheShownValues()
    {
        Grid g;
        for (int m = 0; m < 3; ++m) {
            // Three TL cells of 0.6 each add 1 to the total, giving 3 rather than 1.8.
            g.at(m, TL) = 0.6;     // each shows "1"
            // Three Usd cells of 0.333 add 0.33 each, giving 0.99.
            g.at(m, Usd) = 0.333;  // each shows "0,33"
        }
        // The test expects this cell to add -1.01 to the Has total.
        g.at(5, Has) = -1.005;
        const auto t = totals(g);
        QCOMPARE(t[TL], 3.0);
        QCOMPARE(t[Usd], 0.99);
        QCOMPARE(t[Has], -1.01);
        QCOMPARE(t[Dm], 0.0);
        QCOMPARE(totalText(TL, t[TL]), QStringLiteral("3"));
        QCOMPARE(totalText(Usd, t[Usd]), QStringLiteral("0,99"));
        // TL shows no decimals with dots between thousands, while the other columns show two
        // decimals after a comma.
        QCOMPARE(cellText(TL, Cell(1250000)), QStringLiteral("1.250.000"));
        // An empty cell shows "0,00" by default; the Plain and Decimal styles both show "0".
        QCOMPARE(cellText(Has, Cell()), QStringLiteral("0,00"));
        QCOMPARE(cellText(Has, Cell(), EmptyStyle::Plain), QStringLiteral("0"));
        QCOMPARE(cellText(TL, Cell(), EmptyStyle::Decimal), QStringLiteral("0"));
        QCOMPARE(cellText(Dm, Cell(2)), QStringLiteral("2,00"));
        // The profit takes the shown values too: 1 - 1, not 0.6 - 0.4.
        Grid a, b;
        a.at(0, TL) = 0.6;
        b.at(0, TL) = 0.5;
        // Here b holds 0.5, so the expected 0 means 0.5 also shows as 1 in TL.
        QCOMPARE(profit(a, b).at(0, TL), Cell(0));
    }

    // Four heading lines come first, then five lines per month, then the totals block.
    void incomeExpensePrintout()
    {
        IncomeExpenseSheet s;
        s.year = 2001;
        s.today = kToday;
        s.expenses.at(2, TL) = 1000;
        s.expenses.at(2, Has) = 1;
        s.incomes.at(4, TL) = 200;
        // Profits are taken from the grids here, so March's net line shows -1000 and -1 Has.
        s.profits = profit(s.incomes, s.expenses);
        const QList<PrintLine> lines = incomeExpenseLines(s);
        QStringList text;
        for (const PrintLine& l : lines)
            text << plainText(l);
        QCOMPARE(text.mid(0, 4), (QStringList{QStringLiteral("KAR-ZARAR ANALİZİ 2001"), QString(),
                                              QStringLiteral("Rapor tarihi : 20.06.2001"), QString()}));
        const int march = 4 + 2 * 5;
        QCOMPARE(text[march], QStringLiteral("MART"));
        QCOMPARE(text[march + 1], QStringLiteral("GİDERLER : TL : 1.000 HAS : 1,00 USD : 0,00 DM : 0,00"));
        // Income for March is empty and its line shows bare zeros in every column.
        QCOMPARE(text[march + 2], QStringLiteral("KAR : TL : 0 HAS : 0 USD : 0 DM : 0"));
        QCOMPARE(text[march + 3], QStringLiteral("NET KAR : TL : -1.000 HAS : -1,00 USD : 0,00 DM : 0,00"));
        // Each print line is split into parts placed at twip offsets; the Has part of the expense
        // line starts at 3000.
        QCOMPARE(lines[march + 1][1], (PrintPart{3000, QStringLiteral("HAS : 1,00")}));
        QCOMPARE(lines[march + 1][3].twips, 7000);
        // After 4 + 60 month lines, the expense total heading sits two lines into the totals
        // block.
        QCOMPARE(text[4 + 12 * 5 + 2], QStringLiteral("GİDERLER TOPLAMI:"));
        // The net total is 200 - 1000 = -800 TL.
        QCOMPARE(text.last(), QStringLiteral("        TL : -800 HAS : -1,00 USD : 0,00 DM : 0,00"));
        QCOMPARE(text[text.size() - 3], QStringLiteral("        TL : 200 HAS : 0,00 USD : 0,00 DM : 0,00"));
    }

    // Each tab and scope gives its own title and second heading; All scope shows "Tümü", and the
    // trade tab shows bare zeros for empty cells.
    void unitPrintoutHeadings_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("january");
        QTest::newRow("expense item") << int(UnitTab::Expenses) << int(Scope::Item) << QStringLiteral("O'NUN \"%50\"")
                                      << QStringLiteral("BİRİM GİDER ANALİZİ 2001")
                                      << QStringLiteral("GİDER ADI : O'NUN \"%50\"")
                                      << QStringLiteral("OCAK TL : 0 HAS : 0,00 USD : 0,00 DM : 0,00");
        QTest::newRow("expense group") << int(UnitTab::Expenses) << int(Scope::Group) << QStringLiteral("EV")
                                       << QStringLiteral("BİRİM GİDER ANALİZİ 2001")
                                       << QStringLiteral("GİDER GRUBU : EV")
                                       << QStringLiteral("OCAK TL : 0 HAS : 0,00 USD : 0,00 DM : 0,00");
        QTest::newRow("every expense") << int(UnitTab::Expenses) << int(Scope::All) << QString()
                                       << QStringLiteral("BİRİM GİDER ANALİZİ 2001")
                                       << QStringLiteral("GİDER ADI : Tümü")
                                       << QStringLiteral("OCAK TL : 0 HAS : 0,00 USD : 0,00 DM : 0,00");
        QTest::newRow("income group") << int(UnitTab::Incomes) << int(Scope::Group) << QStringLiteral("EV")
                                      << QStringLiteral("BİRİM GELİR ANALİZİ 2001")
                                      << QStringLiteral("GELİR GRUBU : EV")
                                      << QStringLiteral("OCAK TL : 0 HAS : 0,00 USD : 0,00 DM : 0,00");
        QTest::newRow("every income") << int(UnitTab::Incomes) << int(Scope::All) << QString()
                                      << QStringLiteral("BİRİM GELİR ANALİZİ 2001")
                                      << QStringLiteral("GELİR ADI : Tümü")
                                      << QStringLiteral("OCAK TL : 0 HAS : 0,00 USD : 0,00 DM : 0,00");
        QTest::newRow("trade") << int(UnitTab::Trade) << int(Scope::All) << QString()
                               << QStringLiteral("MAL SATIŞ ANALİZİ 2001")
                               << QStringLiteral("Döviz ve mal satış karları")
                               << QStringLiteral("OCAK TL : 0 HAS : 0 USD : 0 DM : 0");
    }
    void unitPrintoutHeadings()
    {
        QFETCH(int, tab);
        QFETCH(int, scope);
        QFETCH(QString, value);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, january);
        // Grid starts empty, so only December carries values.
        UnitSheet s{2001, kToday, UnitTab(tab), Filter{Scope(scope), value}, {}};
        // 1234.4 TL shows as "1.234" in December's line and in the TL total.
        s.grid.at(11, TL) = 1234.4;
        // 2.345 Dm is expected as "2,35" in the Dm total.
        s.grid.at(11, Dm) = 2.345;
        const QList<PrintLine> lines = unitLines(s);
        QStringList text;
        for (const PrintLine& l : lines)
            text << plainText(l);
        QCOMPARE(text[0], first);
        QCOMPARE(text[1], second);
        QCOMPARE(text[2], QStringLiteral("Rapor tarihi : 20.06.2001"));
        // January is the fifth line, after the title, heading, date and one more line.
        QCOMPARE(text[4], january);
        // Within a month line the third part starts at 2000 twips and the fifth at 5000.
        QCOMPARE(lines[4][2].twips, 2000);
        QCOMPARE(lines[4][4].twips, 5000);
        QCOMPARE(text[15].left(23), QStringLiteral("ARALIK TL : 1.234 HAS :"));
        // The last four lines hold one total per column, taken from the single December values.
        QCOMPARE(text.mid(text.size() - 4),
                 (QStringList{QStringLiteral("TOPLAM (TL)    : 1.234"), QStringLiteral("TOPLAM (HAS) : 0,00"),
                              QStringLiteral("TOPLAM (USD) : 0,00"), QStringLiteral("TOPLAM (DM)   : 2,35")}));
    }
};

// Builds a main that runs every private slot, each row of a _data function becoming a separate run
// between init and cleanup.
QTEST_MAIN(TestAnalysis)
#include "test_analysis.moc"
