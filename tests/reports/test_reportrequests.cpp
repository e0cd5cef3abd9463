// The requests of the reports window's pages: template, titles, heading,
// selection, sort fields and formulas for the combinations of options; the
// refusals; and the records each report then holds against hand-made rows
// (periods around today, quotes in names, Turkish order), with the
// existence check always agreeing with the report.

#include "core/AppState.h"
#include "reports/ReportEngine.h"
#include "reports/ReportLists.h"
#include "reports/ReportRequests.h"
#include "support/AgendaFixture.h"

#include <QtTest>

using namespace ajanda;
using namespace ajanda::reports;

// Declaring the metatype lets BuiltRequest be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(ajanda::reports::BuiltRequest)

namespace {

// Matches the fixture clock set in init. Every period in the expected selections is derived from
// this date.
const QDate kToday(2001, 3, 15);

// The first and last dates default to invalid and matter only for Period::Range.
PeriodChoice period(Period k, QDate first = {}, QDate last = {}) { return PeriodChoice{k, first, last}; }

// The rows a request's report holds, by one column's text.
QStringList reportColumn(const db::Database& db, const ReportRequest& r, int column)
{
    // A fresh, reset engine means only the request's own fields are set before evaluation.
    ReportEngine e;
    e.reset();
    r.applyTo(e);
    const ReportResult res = e.evaluate(db);
    QStringList out;
    for (const QStringList& row : res.rows)
        out << row.value(column);
    return out;
}

} // namespace

// Each test runs on a fresh fixture whose clock is kToday at 10:00. Rows are inserted by hand
// through the helpers, and requests are built with the same functions the reports window uses.
class TestReportRequests : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database& d() { return core::app().jetDatabase; }

    // Time is fixed at 9:00, and the source text goes into the dosya column that the source
    // selection compares.
    void cash(const QDate& day, double in, double out, const QString& source, const QString& text = {})
    {
        d().execute(QStringLiteral("INSERT INTO kasa (tarih, saat, giren, cikan, aciklama, dosya) VALUES (?, ?, ?, ?, ?, ?)"),
                    {day, QDateTime(day, QTime(9, 0)), in, out, text, source});
    }
    // The direction goes into yer, which the selections compare with "+" or "-". The due date is
    // 30 days after the entry date, and the name is also stored as the description.
    void current(const QString& name, const QDate& day, const QString& dir, double amount = 100)
    {
        d().execute(QStringLiteral("INSERT INTO cari (adi, stokkodu, miktar, tarih1, saat, tarih2, sec, aciklama, yer) "
                                   "VALUES (?, 'TL', ?, ?, ?, ?, '1', ?, ?)"),
                    {name, amount, day, QDateTime(day, QTime(9, 0)), day.addDays(30), name, dir});
    }
    // The text fills both notlar and birlestir. A null QVariant leaves kategori NULL, which
    // reminderCategories relies on.
    void reminder(const QDate& day, const QString& text, const QVariant& category)
    {
        d().execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, '10:00', ?, ?, ?)"),
                    {day, text, text, category});
    }
    // The existence check runs on the request's table and selection, the same inputs the report
    // gets.
    bool any(const ReportRequest& r) { return ReportEngine::anyRecord(d(), r.table, r.selection); }

private Q_SLOTS:
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(kToday, QTime(10, 0));
        fx.emplace(std::move(o));
    }
    void cleanup() { fx.reset(); }

    // Every page: the template (plain and coloured), the window title, the
    // heading formula, the selection and the sort fields.
    void requests_data()
    {
        // Each row gives the built request and everything expected from it after applyTo.
        QTest::addColumn<BuiltRequest>("built");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("sorts");

        // The form today takes inside a selection formula.
        const QString today = QStringLiteral("Date (2001,03,15)");
        LedgerOptions l;
        // Default ledger options: expenses, all records and by-day layout, with no selection and
        // three sort fields.
        QTest::newRow("expenses, all, by day") << ledgerRequest(l, kToday) << "gid.rpt" << "Giderler - Tüm giderler - Tüm kayıtlar"
                                               << "baslik = \"Giderler - Tüm giderler - Tüm kayıtlar\"" << ""
                                               << QStringList{"+{masraf.tarih}", "+{masraf.saat}", "+{masraf.masrafadi}"};
        l.subject = LedgerOptions::Name;
        l.name = QStringLiteral("Çay \"demli\"");
        l.period = period(Period::Today);
        l.layout = LedgerOptions::Plain;
        l.order = LedgerOptions::ByAmount;
        l.coloured = true;
        // Double quotes inside the name are doubled in the heading and the selection. For example,
        // Çay "demli" becomes "Çay ""demli""", while the window title keeps the name as typed.
        QTest::newRow("expenses, name, today, plain by amount, coloured")
            << ledgerRequest(l, kToday) << "rgid2.rpt" << "Giderler - Çay \"demli\" - Bugün"
            << "baslik = \"Giderler - Çay \"\"demli\"\" - Bugün\""
            << "{masraf.masrafadi} = \"Çay \"\"demli\"\"\" and {masraf.tarih} = " + today
            << QStringList{"+{masraf.gider}", "+{masraf.tarih}", "+{masraf.saat}"};
        l.layout = LedgerOptions::Totals;
        // The totals layout keeps the selection but drops every sort field, even with an order
        // chosen.
        QTest::newRow("expenses, totals take no order") << ledgerRequest(l, kToday) << "rgidsm1.rpt"
                                                        << "Giderler - Çay \"demli\" - Bugün"
                                                        << "baslik = \"Giderler - Çay \"\"demli\"\" - Bugün\""
                                                        << "{masraf.masrafadi} = \"Çay \"\"demli\"\"\" and {masraf.tarih} = " + today
                                                        << QStringList{};
        LedgerOptions g;
        g.incomes = true;
        g.subject = LedgerOptions::Group;
        g.group = QStringLiteral("Maaş");
        g.layout = LedgerOptions::Totals;
        g.period = period(Period::Week);
        // A week period is written as "in Last7Days" rather than as a date bound.
        QTest::newRow("incomes, group totals, week") << ledgerRequest(g, kToday) << "gelsum2.rpt"
                                                     << "Gelirler - Maaş gelir grubu - Son 1 hafta"
                                                     << "baslik = \"Gelirler - Maaş gelir grubu - Son 1 hafta\""
                                                     << "{gelir.gelgrup} = \"Maaş\" and {gelir.tarih} in Last7Days" << QStringList{};
        g.layout = LedgerOptions::ByDay;
        g.order = LedgerOptions::ByGroup;
        g.coloured = true;
        g.period = period(Period::Range, QDate(2001, 1, 1), kToday);
        // A range is written as "in Date (...) to Date (...)" with both ends included; ordering by
        // group puts the group field first.
        QTest::newRow("incomes, group by day, range") << ledgerRequest(g, kToday) << "rgel.rpt"
                                                      << "Gelirler - Maaş gelir grubu - 01.01.2001 ile 15.03.2001 arası"
                                                      << "baslik = \"Gelirler - Maaş gelir grubu - 01.01.2001 ile 15.03.2001 arası\""
                                                      << "{gelir.gelgrup} = \"Maaş\" and {gelir.tarih} in Date (2001,01,01) to Date (2001,03,15)"
                                                      << QStringList{"+{gelir.gelgrup}", "+{gelir.tarih}", "+{gelir.saat}"};

        CashOptions c;
        c.subject = CashOptions::Source;
        c.source = QStringLiteral("Bankalar");
        c.period = period(Period::Month);
        // The cash month bound is today minus 30 days: 15 March minus 30 is 13 February 2001.
        QTest::newRow("cash, source, month") << cashRequest(c, kToday) << "cash.rpt"
                                             << "Kasa kayıtları - Bankalar dosyasından kaynaklanan kayıtlar - Son 1 ay"
                                             << "yaz = \"Kasa kayıtları - Bankalar dosyasından kaynaklanan kayıtlar - Son 1 ay\""
                                             << "{kasa.dosya} = \"Bankalar\" and {kasa.tarih} >= Date (2001,02,13)" << QStringList{};
        c.subject = CashOptions::In;
        c.period = period(Period::Today);
        c.coloured = true;
        // Choosing coloured moves this report from cash.rpt to rcash.rpt. An "In" subject selects
        // giren > 0.
        QTest::newRow("cash, in, today") << cashRequest(c, kToday) << "rcash.rpt" << "Kasa kayıtları - Sadece kasa girişleri - Bugün"
                                         << "yaz = \"Kasa kayıtları - Sadece kasa girişleri - Bugün\""
                                         << "{kasa.giren} > 0 and {kasa.tarih} = " + today << QStringList{};
        c.subject = CashOptions::All;
        c.period = period(Period::All);
        c.coloured = false;
        QTest::newRow("cash, all") << cashRequest(c, kToday) << "cash.rpt" << "Kasa kayıtları - Tüm kayıtlar"
                                   << "yaz = \"Kasa kayıtları - Tüm kayıtlar\"" << "" << QStringList{};

        RatesOptions ro;
        ro.period = period(Period::Week);
        QTest::newRow("rates, week") << ratesRequest(ro, kToday) << "currency.rpt" << "Altın ve döviz kurları - Son 1 hafta"
                                     << "yaz = \"Altın ve döviz kurları - Son 1 hafta\""
                                     << "{doviz.tarih} >= Date (2001,03,09)" << QStringList{};
        ro.period = period(Period::Month);
        ro.coloured = true;
        // The rates month bound is today minus 29 days, 14 February, one day later than the cash
        // month.
        QTest::newRow("rates, month") << ratesRequest(ro, kToday) << "rcurrenc.rpt" << "Altın ve döviz kurları - Son 1 ay"
                                      << "yaz = \"Altın ve döviz kurları - Son 1 ay\""
                                      << "{doviz.tarih} >= Date (2001,02,14)" << QStringList{};

        StockOptions s;
        // Default stock options select purchases, where yer is "+"; sales in the next row select
        // "-".
        QTest::newRow("purchases, all codes") << stockRequest(s, kToday) << "sale.rpt" << "Mal alışları - Tüm kodlar - Tüm kayıtlar"
                                              << "baslik = \"Mal alışları - Tüm kodlar - Tüm kayıtlar\""
                                              << "{satis.yer} = \"+\"" << QStringList{};
        s.kind = StockOptions::Sales;
        s.subject = StockOptions::Code;
        s.code = QStringLiteral("USD");
        s.period = period(Period::Today);
        QTest::newRow("sales, code, today") << stockRequest(s, kToday) << "sale.rpt" << "Mal satışları - USD - Bugün"
                                            << "baslik = \"Mal satışları - USD - Bugün\""
                                            << "{satis.yer} = \"-\" and {satis.stokkodu} = \"USD\" and {satis.tarih} = " + today
                                            << QStringList{};
        s.kind = StockOptions::Both;
        s.subject = StockOptions::Group;
        s.group = QStringLiteral("Altın");
        s.period = period(Period::Range, QDate(2001, 3, 1), kToday);
        s.coloured = true;
        // The "both" kind adds no yer condition, only the group and the period.
        QTest::newRow("both, group, range") << stockRequest(s, kToday) << "rsale2.rpt"
                                            << "Alışverişler - Altın stok grubu - 01.03.2001 ile 15.03.2001 arası"
                                            << "baslik = \"Alışverişler - Altın stok grubu - 01.03.2001 ile 15.03.2001 arası\""
                                            << "{satis.grup} = \"Altın\" and {satis.tarih} in Date (2001,03,01) to Date (2001,03,15)"
                                            << QStringList{};
        s.period = period(Period::Week);
        QTest::newRow("both, group, week") << stockRequest(s, kToday) << "rsale2.rpt" << "Alışverişler - Altın grubu - Son 1 hafta"
                                           << "baslik = \"Alışverişler - Altın grubu - Son 1 hafta\""
                                           << "{satis.grup} = \"Altın\" and {satis.tarih} in Last7Days" << QStringList{};
        StockOptions k;
        k.kind = StockOptions::Stocks;
        k.inStockOnly = true;
        // The window title and the heading text differ here. The selection's ">0" without a space
        // is expected exactly.
        QTest::newRow("stocks, in stock") << stockRequest(k, kToday) << "code.rpt" << "Stoklarım"
                                          << "baslik = \"DÖVİZ VE MAL STOKLARIM\"" << "{kodlar.stok} >0" << QStringList{};
        k.subject = StockOptions::Group;
        k.group = QStringLiteral("Altın");
        k.inStockOnly = false;
        k.coloured = true;
        QTest::newRow("stocks, group") << stockRequest(k, kToday) << "rcode.rpt" << "Stoklarım - Altın grubu..."
                                       << "baslik = \"DÖVİZ VE MAL STOKLARIM - Altın grubu..\"" << "{kodlar.grup} = \"Altın\""
                                       << QStringList{};

        CurrentOptions cu;
        cu.onePerson = true;
        cu.person = QStringLiteral("Ali");
        cu.kind = CurrentOptions::Borrowed;
        cu.period = period(Period::Range, QDate(2001, 1, 1), kToday);
        // One person plus Borrowed selects yer "-" and filters the range on tarih1.
        QTest::newRow("current, one, borrowed, range")
            << currentRequest(cu, kToday) << "alver.rpt" << "Cari işlemler - Ali - Sadece Borçlar - 01.01.2001 ile 15.03.2001 arası"
            << "baslik = \"Cari işlemler - Ali - Sadece Borçlar - 01.01.2001 ile 15.03.2001 arası\""
            << "{cari.adi} = \"Ali\" and {cari.yer} = \"-\" and {cari.tarih1} in Date (2001,01,01) to Date (2001,03,15)"
            << QStringList{"+{cari.tarih1}", "+{cari.adi}"};
        CurrentOptions ca;
        ca.kind = CurrentOptions::Lent;
        ca.order = CurrentOptions::ByDue;
        ca.coloured = true;
        QTest::newRow("current, all, lent, by due") << currentRequest(ca, kToday) << "ralver.rpt"
                                                    << "Cari işlemler - Sadece Alacaklar - Tüm kayıtlar"
                                                    << "baslik = \"Cari işlemler - Sadece Alacaklar - Tüm kayıtlar\""
                                                    << "{cari.yer} = \"+\"" << QStringList{"+{cari.tarih2}"};
        ca.order = CurrentOptions::ByName;
        ca.kind = CurrentOptions::AllAccounts;
        QTest::newRow("current, all, by name") << currentRequest(ca, kToday) << "ralver.rpt" << "Cari işlemler - Tüm kayıtlar"
                                               << "baslik = \"Cari işlemler - Tüm kayıtlar\"" << ""
                                               << QStringList{"+{cari.adi}", "+{cari.tarih1}"};

        ChequeOptions ch;
        // Default cheque options keep only unpaid papers, that is, those with durum NULL.
        QTest::newRow("papers, unpaid") << chequeRequest(ch, kToday) << "cek.rpt" << "Çek ve Senet - Tüm kayıtlar"
                                        << "baslik = \"Çek ve Senet - Tüm kayıtlar\"" << "isnull({cek.durum})"
                                        << QStringList{"+{cek.tarih}", "+{cek.adi}"};
        ch.kind = ChequeOptions::Cheques;
        ch.onePerson = true;
        ch.person = QStringLiteral("Ay'lin");
        ch.unpaidOnly = false;
        ch.byDueDate = true;
        ch.period = period(Period::Month);
        // Only double quotes are doubled, so the apostrophe in Ay'lin goes into the formula
        // unchanged.
        QTest::newRow("cheques, one, all, by due, month")
            << chequeRequest(ch, kToday) << "cek.rpt" << "Çek - Ay'lin - Son 1 ay" << "baslik = \"Çek - Ay'lin - Son 1 ay\""
            << "{cek.ceksenet} = \"Ç\" and {cek.adi} = \"Ay'lin\" and {cek.tarih} >= Date (2001,02,13)"
            << QStringList{"+{cek.tarih2}", "+{cek.adi}"};
        ch.kind = ChequeOptions::Notes;
        ch.onePerson = false;
        ch.coloured = true;
        ch.period = period(Period::All);
        QTest::newRow("notes") << chequeRequest(ch, kToday) << "rcek.rpt" << "Senet - Tüm kayıtlar"
                               << "baslik = \"Senet - Tüm kayıtlar\"" << "{cek.ceksenet} = \"S\""
                               << QStringList{"+{cek.tarih2}", "+{cek.adi}"};
        // The third argument asks for paid papers, which select durum "+".
        QTest::newRow("paid papers") << chequeRequest(ch, kToday, true) << "rcek.rpt" << "Ödenmiş çek ve senetler"
                                     << "baslik = \"Ödenmiş çek ve senetler\"" << "{cek.durum} = \"+\""
                                     << QStringList{"+{cek.tarih2}", "+{cek.adi}"};

        BankOptions b;
        QTest::newRow("banks, all") << bankRequest(b, kToday) << "bank.rpt" << "Bankalar - Tüm kayıtlar"
                                    << "baslik = \"Bankalar - Tüm kayıtlar\"" << ""
                                    << QStringList{"+{banka.banka}", "+{banka.tarih}", "+{banka.saat}"};
        b.oneBank = true;
        b.bank = QStringLiteral("Ziraat");
        b.kind = BankOptions::Withdrawals;
        b.order = BankOptions::ByDate;
        b.period = period(Period::Today);
        QTest::newRow("bank, withdrawals, today, by date")
            << bankRequest(b, kToday) << "bank.rpt" << "Bankalar - Ziraat - Sadece Çekilenler - Bugün"
            << "baslik = \"Bankalar - Ziraat - Sadece Çekilenler - Bugün\""
            << "{banka.banka} = \"Ziraat\" and {banka.yer} = \"-\" and {banka.tarih} = " + today
            << QStringList{"+{banka.tarih}", "+{banka.saat}"};
        b.kind = BankOptions::Deposits;
        b.coloured = true;
        b.oneBank = false;
        b.period = period(Period::All);
        QTest::newRow("banks, deposits") << bankRequest(b, kToday) << "rbank.rpt" << "Bankalar - Sadece Yatırılanlar - Tüm kayıtlar"
                                         << "baslik = \"Bankalar - Sadece Yatırılanlar - Tüm kayıtlar\"" << "{banka.yer} = \"+\""
                                         << QStringList{"+{banka.tarih}", "+{banka.saat}"};

        ReminderOptions re;
        re.period = period(Period::Week);
        QTest::newRow("reminders, week") << reminderRequest(re, kToday) << "remind.rpt" << "Yapılacak işler - Son 1 hafta"
                                         << "baslik = \"Yapılacak işler - Son 1 hafta\"" << "{unutma.tarih} in Last7Days"
                                         << QStringList{};
        re.subject = ReminderOptions::Category;
        re.category = 7;
        re.categoryName = QStringLiteral("Doğum günü");
        re.period = period(Period::All);
        // Category 7 is a plain equality on kategori.
        QTest::newRow("reminders, category") << reminderRequest(re, kToday) << "remind.rpt"
                                             << "Yapılacak işler - Kategori : Doğum günü - Tüm kayıtlar"
                                             << "baslik = \"Yapılacak işler - Kategori : Doğum günü - Tüm kayıtlar\""
                                             << "{unutma.kategori} = 7" << QStringList{};
        re.category = 1;
        re.categoryName = QStringLiteral("Genel");
        // Category 1 also takes reminders whose category is NULL.
        QTest::newRow("reminders, category 1 takes the unset ones")
            << reminderRequest(re, kToday) << "remind.rpt" << "Yapılacak işler - Kategori : Genel - Tüm kayıtlar"
            << "baslik = \"Yapılacak işler - Kategori : Genel - Tüm kayıtlar\""
            << "({unutma.kategori} = 1 or isnull({unutma.kategori}))" << QStringList{};
        re.subject = ReminderOptions::Done;
        re.coloured = true;
        // Done reminders are category 2, whatever period was left set.
        QTest::newRow("reminders, done") << reminderRequest(re, kToday) << "rremind.rpt" << "Yapılan işler"
                                         << "baslik = \"Yapılan işler\"" << "{unutma.kategori} = 2" << QStringList{};

        AddressOptions a;
        QTest::newRow("addresses, all") << addressRequest(a) << "adr.rpt" << "Tüm adres-Telefon kayıtları"
                                        << "yaz = \"Tüm adres Telefon kayıtları\"" << "" << QStringList{};
        a.detail = AddressOptions::Detailed;
        a.subject = AddressOptions::City;
        a.city = QStringLiteral("İzmir");
        QTest::newRow("addresses, city") << addressRequest(a) << "adr2.rpt" << "İzmir" << "yaz = \"İzmir\""
                                         << "{adres.sehir} = \"İzmir\"" << QStringList{};
        a.subject = AddressOptions::Letter;
        a.letter = QStringLiteral("Ş");
        a.letterPart = AddressOptions::Surname;
        a.coloured = true;
        // A surname letter becomes a like pattern on soyadi with a trailing *.
        QTest::newRow("addresses, letter") << addressRequest(a) << "radr2.rpt" << "Soyadı Ş harfi ile başlayan kayıtlar"
                                           << "yaz = \"Soyadı Ş harfi ile başlayan kayıtlar\"" << "{adres.soyadi} like \"Ş*\""
                                           << QStringList{};
        a.subject = AddressOptions::Category;
        a.detail = AddressOptions::Simple;
        a.coloured = false;
        a.slot = 2;
        a.categoryText = QStringLiteral("Dost");
        // Slot 2 compares the kategori2 column.
        QTest::newRow("addresses, category") << addressRequest(a) << "adr.rpt" << "Tüm adres-Telefon kayıtları ( Kategori = Dost )"
                                             << "yaz = \"Tüm adres-Telefon kayıtları ( Kategori = Dost )\""
                                             << "{adres.kategori2} = \"Dost\"" << QStringList{};
        a.detail = AddressOptions::Notes;
        a.categoryText.clear();
        a.slot = 0;
        // Slot 0 with an empty text compares the kategori column, with no number, against "".
        QTest::newRow("notes, no category") << addressRequest(a) << "adr3.rpt" << "Özel tanımlı notlar(Kategori harici kayıtlar)"
                                            << "yaz = \"Özel tanımlı notlar(Kategori harici kayıtlar)\""
                                            << "{adres.kategori} = \"\"" << QStringList{};
        PersonOptions p;
        p.name = QStringLiteral("Yılmaz Ayşe");
        QTest::newRow("one person") << personRequest(p) << "adr4.rpt" << "Yılmaz Ayşe" << "yaz = \"Yılmaz Ayşe\""
                                    << "{adres.birlestir} = \"Yılmaz Ayşe\"" << QStringList{};
        p.byNumber = true;
        p.number = QStringLiteral("12");
        p.coloured = true;
        // The record number is compared as a string, "12", and coloured gives radr4.rpt.
        QTest::newRow("one record number") << personRequest(p) << "radr4.rpt" << "Kayıt no : 12" << "yaz = \"Kayıt no : 12\""
                                           << "{adres.numara} = \"12\"" << QStringList{};
    }
    void requests()
    {
        QFETCH(BuiltRequest, built);
        QFETCH(QString, file);
        // On failure, the refusal's text is shown in the test output.
        QVERIFY2(built.ok(), qPrintable(built.refusal.text));
        const ReportRequest& r = built.request;
        QCOMPARE(r.reportFile, file);
        QTEST(r.windowTitle, "title");
        ReportEngine e;
        e.reset();
        r.applyTo(e);
        QTEST(e.formulas[0], "heading");
        QTEST(e.selectionFormula, "selection");
        QFETCH(QStringList, sorts);
        // All kSortFieldCount slots are compared, so sorts.value(i) requires every slot past the
        // list to be empty.
        for (int i = 0; i < ReportEngine::kSortFieldCount; ++i)
            QCOMPARE(e.sortFields[size_t(i)], sorts.value(i));
        // Every selection and sort field is one the engine reads.
        e.givenSortFields();
        // Nothing is inserted in this test, so the check must find no record for any request.
        QVERIFY(ReportEngine::anyRecord(d(), r.table, r.selection) == false);
        // The template exists and the engine accepts the whole request.
        QVERIFY(e.evaluate(d()).rows.isEmpty());
    }

    // The refusals: a list option with nothing picked or an empty list, a
    // reversed range, a category slot without values.
    void refusals_data()
    {
        QTest::addColumn<BuiltRequest>("built");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // The expected refusal style; only 16 and 48 occur here.
        QTest::addColumn<int>("style");

        // One text is shared by every reversed-range refusal.
        const QString reversed = QStringLiteral("Son tarih kutucuğuna, ilk tarihten daha eski bir tarihi girdiniz...");
        LedgerOptions l;
        l.subject = LedgerOptions::Group;
        // Each refusal names the widget to focus, such as gidgrup for the expense group list.
        QTest::newRow("expense group not picked") << ledgerRequest(l, kToday) << "Lütfen gider grubunu listeden seçin..."
                                                  << "gidgrup" << 16;
        l.incomes = true;
        // Switching to incomes changes both the wording and the widget to focus.
        QTest::newRow("income group not picked") << ledgerRequest(l, kToday) << "Lütfen gelir grubunu listeden seçin..."
                                                 << "gelgrup" << 16;
        l.subject = LedgerOptions::Name;
        l.namesEmpty = true;
        // An empty name list gives its own text and style 48, where an unpicked group gave 16.
        QTest::newRow("no income names") << ledgerRequest(l, kToday) << "Kayıtlı gelir adı yok..." << "geliradi" << 48;
        LedgerOptions lr;
        // From today to yesterday, so the last date is before the first.
        lr.period = period(Period::Range, kToday, kToday.addDays(-1));
        QTest::newRow("reversed range") << ledgerRequest(lr, kToday) << reversed << "sontarih" << 48;
        CashOptions c;
        c.period = lr.period;
        QTest::newRow("cash reversed") << cashRequest(c, kToday) << reversed << "sontarih" << 48;
        RatesOptions ro;
        ro.period = lr.period;
        QTest::newRow("rates reversed") << ratesRequest(ro, kToday) << reversed << "sontarih" << 48;
        StockOptions s;
        s.subject = StockOptions::Code;
        // The code is cleared explicitly, so the code subject has nothing picked.
        s.code.clear();
        QTest::newRow("no code picked") << stockRequest(s, kToday) << "Lütfen mal kodunu listeden seçin..." << "kur" << 48;
        s.kind = StockOptions::Stocks;
        s.subject = StockOptions::Group;
        QTest::newRow("stocks without group") << stockRequest(s, kToday)
                                              << "Grup kodunu seçmediniz veya gruba dahil ettiğiniz mal yok..." << "grup" << 16;
        CurrentOptions cu;
        cu.onePerson = true;
        QTest::newRow("no person picked") << currentRequest(cu, kToday) << "Lütfen cari adını listeden seçin..." << "adi" << 48;
        cu.personsEmpty = true;
        // Once the list is marked empty, the empty-list text replaces the pick-one text.
        QTest::newRow("no persons") << currentRequest(cu, kToday) << "Kayıtlı cari adı yok..." << "adi" << 48;
        ChequeOptions ch;
        ch.onePerson = true;
        QTest::newRow("no counterpart picked") << chequeRequest(ch, kToday) << "Lütfen çek senet muhatabını listeden seçin..."
                                               << "adi2" << 48;
        ch.personsEmpty = true;
        QTest::newRow("no counterparts") << chequeRequest(ch, kToday) << "Kayıtlı çek senet muhatabı yok..." << "adi2" << 48;
        BankOptions b;
        b.oneBank = true;
        QTest::newRow("no bank picked") << bankRequest(b, kToday) << "Lütfen banka adını listeden seçin..." << "banka" << 48;
        b.banksEmpty = true;
        QTest::newRow("no banks") << bankRequest(b, kToday) << "Kayıtlı banka adı yok..." << "banka" << 48;
        CardOptions k;
        k.oneCard = true;
        // cardRequest also takes the database, since it computes the limit and balance sums (see
        // cardFormulas).
        QTest::newRow("no card picked") << cardRequest(d(), k, kToday) << "Lütfen kredi kartı adını listeden seçin..." << "kart" << 48;
        k.cardsEmpty = true;
        QTest::newRow("no cards") << cardRequest(d(), k, kToday) << "Kayıtlı kredi kartı adı yok..." << "kart" << 48;
        ReminderOptions re;
        re.subject = ReminderOptions::Category;
        QTest::newRow("no category picked") << reminderRequest(re, kToday) << "Lütfen listeden bir kategori seçin..." << "kategori" << 48;
        re.subject = ReminderOptions::All;
        re.period = lr.period;
        QTest::newRow("reminders reversed") << reminderRequest(re, kToday) << reversed << "sontarih" << 48;
        AddressOptions a;
        a.subject = AddressOptions::City;
        a.city = QStringLiteral("  ");
        // A city of only spaces is refused like an empty one.
        QTest::newRow("no city") << addressRequest(a) << "Lütfen bir şehir seçin" << "sehir" << 48;
        a.subject = AddressOptions::Letter;
        // The letter subject with no letter set is refused and focuses harf.
        QTest::newRow("no letter") << addressRequest(a) << "Lütfen bir harf seçin" << "harf" << 48;
        a.subject = AddressOptions::Category;
        a.slotHasValues = false;
        // The refusal text is built once and used as its own expected text; only its opening is
        // pinned, by the check below.
        BuiltRequest noValues = addressRequest(a);
        QTest::newRow("slot without values") << noValues << noValues.refusal.text << "kategori" << 48;
        // A check inside the data function fails the test before any row runs.
        QVERIFY(noValues.refusal.text.startsWith(QStringLiteral("Adres Telefon dosyasına kategori eklenmemiş.\n\n")));
        PersonOptions p;
        QTest::newRow("no person") << personRequest(p) << "Lütfen listeden bir kayıt seçin..." << "kisi" << 48;
    }
    void refusals()
    {
        QFETCH(BuiltRequest, built);
        // Every row must be refused, with exact text, focus name and style.
        QVERIFY(!built.ok());
        QTEST(built.refusal.text, "text");
        QTEST(built.refusal.focus, "focus");
        QTEST(built.refusal.style, "style");
    }

    // Periods around today: the check is the report's own condition, so a
    // row the check finds is a row the report shows, and the other way
    // round (also for a future-dated row and the week's and month's
    // boundaries).
    void periodsAgreeWithChecks_data()
    {
        QTest::addColumn<int>("offset"); // days from today of the only row
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("rates");
        QTest::addColumn<bool>("found");
        QTest::newRow("today, today") << 0 << int(Period::Today) << false << true;
        QTest::newRow("yesterday, today") << -1 << int(Period::Today) << false << false;
        QTest::newRow("6 days ago, week") << -6 << int(Period::Week) << false << true;
        QTest::newRow("7 days ago, week") << -7 << int(Period::Week) << false << false;
        QTest::newRow("tomorrow, week") << 1 << int(Period::Week) << false << false;
        QTest::newRow("30 days ago, month") << -30 << int(Period::Month) << false << true;
        QTest::newRow("31 days ago, month") << -31 << int(Period::Month) << false << false;
        QTest::newRow("rates, 6 days ago, week") << -6 << int(Period::Week) << true << true;
        QTest::newRow("rates, 7 days ago, week") << -7 << int(Period::Week) << true << false;
        QTest::newRow("rates, 29 days ago, month") << -29 << int(Period::Month) << true << true;
        // The week covers today and the 6 days before, not tomorrow. The cash month reaches 30
        // days back, but the rates month only 29, matching the bounds in requests_data.
        QTest::newRow("rates, 30 days ago, month") << -30 << int(Period::Month) << true << false;
    }
    void periodsAgreeWithChecks()
    {
        QFETCH(int, offset);
        QFETCH(int, period);
        QFETCH(bool, rates);
        QFETCH(bool, found);
        // The single row sits offset days from kToday.
        const QDate day = kToday.addDays(offset);
        ReportRequest r;
        if (rates) {
            // A rates row with USD 1, dated and timed on that day.
            d().execute(QStringLiteral("INSERT INTO doviz (tarih, saat, USD) VALUES (?, ?, 1)"), {day, QDateTime(day, QTime(9, 0))});
            RatesOptions o;
            o.period.kind = Period(period);
            r = ratesRequest(o, kToday).request;
        } else {
            cash(day, 100, 0, QStringLiteral("Ekstra kasa kaydı"));
            CashOptions o;
            o.period.kind = Period(period);
            // Only the period kind is set; every other option stays at its default.
            r = cashRequest(o, kToday).request;
        }
        QCOMPARE(any(r), found);
        // The check and the report must agree on the same row.
        QCOMPARE(reportColumn(d(), r, 0).size(), found ? 1 : 0);
    }

    // Names with quotes, apostrophes and wildcard characters select exactly
    // themselves, in the check and in the report.
    void namesSelectThemselves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote") << QStringLiteral("Ali \"Usta\"");
        QTest::newRow("apostrophe") << QStringLiteral("O'Neil");
        QTest::newRow("percent") << QStringLiteral("%50");
        QTest::newRow("star") << QStringLiteral("A*");
        QTest::newRow("underscore") << QStringLiteral("a_b");
    }
    void namesSelectThemselves()
    {
        QFETCH(QString, name);
        // Each target has a near twin that wildcard or unescaped matching would also catch: %50
        // and 150, A* and AB, a_b and axb, O'Neil and O'Neill, and the quoted and unquoted Usta.
        const QStringList all{QStringLiteral("Ali \"Usta\""), QStringLiteral("Ali Usta"), QStringLiteral("O'Neil"),
                              QStringLiteral("O'Neill"), QStringLiteral("%50"), QStringLiteral("150"),
                              QStringLiteral("A*"), QStringLiteral("AB"), QStringLiteral("a_b"), QStringLiteral("axb")};
        for (const QString& n : all)
            current(n, kToday, QStringLiteral("+"));
        CurrentOptions o;
        o.onePerson = true;
        o.person = name;
        const ReportRequest r = currentRequest(o, kToday).request;
        QVERIFY(any(r));
        // Exactly one record means the twins were not matched.
        QCOMPARE(reportColumn(d(), r, 0).size(), 1);
        // The name is a bound value, never part of the statement.
        const SqlCondition c = parseSelection(r.selection, resolverFor(d(), {QStringLiteral("cari")}), kToday);
        QVERIFY(!c.sql.contains(name));
        QVERIFY(c.params.contains(name));
    }

    // Reminders without a category count as category 1; done ones are 2.
    void reminderCategories()
    {
        // Four reminders: one without a category, one each in categories 1 and 2 today, and one in
        // category 7 ten days ago.
        reminder(kToday, QStringLiteral("unset"), QVariant());
        reminder(kToday, QStringLiteral("one"), 1);
        reminder(kToday, QStringLiteral("done"), 2);
        reminder(kToday.addDays(-10), QStringLiteral("seven"), 7);
        ReminderOptions o;
        o.subject = ReminderOptions::Category;
        o.category = 1;
        o.categoryName = QStringLiteral("Genel");
        ReportRequest r = reminderRequest(o, kToday).request;
        QVERIFY(any(r));
        ReportEngine e;
        e.reset();
        r.applyTo(e);
        // Category 1 finds the unset one and "one", so 2 rows; "done" stays out.
        QCOMPARE(e.evaluate(d()).rows.size(), 2);
        o.category = 7;
        o.period.kind = Period::Week;
        // The category 7 row is 10 days old, outside the week.
        QVERIFY(!any(reminderRequest(o, kToday).request));
        o.subject = ReminderOptions::Done;
        o.period.kind = Period::All;
        r = reminderRequest(o, kToday).request;
        e.reset();
        r.applyTo(e);
        // Done selects category 2 alone, so 1 row.
        QCOMPARE(e.evaluate(d()).rows.size(), 1);
    }

    // An empty category choice matches a slot that is Null or empty.
    void emptyCategoryMatchesUnset()
    {
        // Uses the same key for birlestir and adi, and sets only kategori1.
        auto add = [&](const QString& key, const QVariant& cat) {
            d().execute(QStringLiteral("INSERT INTO adres (birlestir, adi, kategori1) VALUES (?, ?, ?)"), {key, key, cat});
        };
        add(QStringLiteral("Ahmet"), QVariant());
        add(QStringLiteral("Burcu"), QStringLiteral("Dost"));
        add(QStringLiteral("Cemil"), QStringLiteral("dost"));
        AddressOptions o;
        o.subject = AddressOptions::Category;
        o.slot = 1;
        // Slot 1 with no category text matches only Ahmet, whose kategori1 is NULL.
        ReportRequest r = addressRequest(o).request;
        QVERIFY(any(r));
        QCOMPARE(reportColumn(d(), r, 0).size(), 1);
        // The request carries the title used when a report has no record.
        QCOMPARE(r.noRecords.title, QStringLiteral("Kayıt yok"));
        o.categoryText = QStringLiteral("Dost");
        r = addressRequest(o).request;
        QCOMPARE(reportColumn(d(), r, 0).size(), 2); // Turkish comparison ignores letter case
        o.categoryText = QStringLiteral("Aile");
        r = addressRequest(o).request;
        QVERIFY(!any(r));
        // The no-records text names the chosen category.
        QCOMPARE(r.noRecords.text, QStringLiteral("Adres dosyasında Aile kategorisine ait raporlanacak kayıt yok..."));
    }

    // The card report's limit and balance: every movement of the chosen
    // cards whatever the period or kind; empty sums are 0.
    void cardFormulas()
    {
        CardOptions o;
        BuiltRequest b = cardRequest(d(), o, kToday);
        QVERIFY(b.ok());
        // With no cards, both sums are written as "0".
        QCOMPARE(b.request.formulas, (QList<QPair<QString, QString>>{{"toplimit", "0"}, {"topbakiye", "0"}}));
        // Limits are 1,500,000 and 250,000, so the total limit is 1.750.000, with dots grouping
        // thousands.
        d().execute(QStringLiteral("INSERT INTO kartlar (kartno, kartcins, \"limit\") VALUES ('1111', 'Visa', 1500000), ('2222', 'Master', 250000)"));
        auto move = [&](const QString& card, const QDate& day, const QString& dir, double amount) {
            d().execute(QStringLiteral("INSERT INTO kredi (kartno, kartcins, tarih, saat, miktar, yer) VALUES (?, 'Visa', ?, ?, ?, ?)"),
                        {card, day, QDateTime(day, QTime(9, 0)), amount, dir});
        };
        // Spending of 400,000 and 50,000 today and a payment of 100,000 a hundred days ago. The
        // balance is 1,750,000 - 450,000 + 100,000 = 1,400,000, so the old payment counts even
        // though the period is Today and the kind is Spending.
        move(QStringLiteral("1111"), kToday, QStringLiteral("-"), 400000);
        move(QStringLiteral("1111"), kToday.addDays(-100), QStringLiteral("+"), 100000);
        move(QStringLiteral("2222"), kToday, QStringLiteral("-"), 50000);
        o.period.kind = Period::Today;
        o.kind = CardOptions::Spending;
        b = cardRequest(d(), o, kToday);
        QCOMPARE(b.request.formulas,
                 (QList<QPair<QString, QString>>{{"toplimit", "1.750.000"}, {"topbakiye", "1.400.000"}}));
        QCOMPARE(b.request.windowTitle, QStringLiteral("Kredi kartları - Tüm Kredi kartları - Sadece Harcama - Bugün"));
        // The selection still limits the listed rows to today's spending.
        QCOMPARE(b.request.selection, QStringLiteral("{kredi.yer} = \"-\" and {kredi.tarih} = Date (2001,03,15)"));
        o.oneCard = true;
        o.card = QStringLiteral("1111");
        b = cardRequest(d(), o, kToday);
        QCOMPARE(b.request.reportFile, QStringLiteral("credit.rpt"));
        // For card 1111 alone: 1,500,000 - 400,000 + 100,000 = 1,200,000.
        QCOMPARE(b.request.formulas,
                 (QList<QPair<QString, QString>>{{"toplimit", "1.500.000"}, {"topbakiye", "1.200.000"}}));
        ReportEngine e;
        e.reset();
        b.request.applyTo(e);
        // The two sums go into formula slots 1 and 2, after the heading in slot 0.
        QCOMPARE(e.formulas[1], QStringLiteral("toplimit = \"1.500.000\""));
        QCOMPARE(e.formulas[2], QStringLiteral("topbakiye = \"1.200.000\""));
        // The single row is 1111's spending today.
        QCOMPARE(e.evaluate(d()).rows.size(), 1);
    }

    // The lists: distinct names in Turkish order, each spelling once,
    // empty values left out.
    void lists()
    {
        for (const QString& n : {QStringLiteral("Çelik"), QStringLiteral("cem"), QStringLiteral("Cem"), QStringLiteral("Dal"),
                                 QStringLiteral("İnci"), QStringLiteral("Ilgaz"), QStringLiteral("Cem")})
            current(n, kToday, QStringLiteral("+"));
        QCOMPARE(lists::currentNames(d()), (QStringList{"cem", "Çelik", "Dal", "Ilgaz", "İnci"}));
        // Emptied first, so only the four rows inserted here are listed.
        d().execute(QStringLiteral("DELETE FROM masrafadi"));
        d().execute(QStringLiteral("INSERT INTO masrafadi (masrafadi, gidgrup) VALUES ('Şeker', 'Mutfak'), ('Su', NULL), "
                                   "('Çay', 'Mutfak'), ('Otobüs', 'Ulaşım')"));
        // Su appears among the names although its group is NULL, and the groups leave that NULL
        // out.
        QCOMPARE(lists::expenseNames(d()), (QStringList{"Çay", "Otobüs", "Su", "Şeker"}));
        QCOMPARE(lists::expenseGroups(d()), (QStringList{"Mutfak", "Ulaşım"}));
        // The first three stock codes come from the fixture's own data.
        QCOMPARE(lists::stockCodes(d()).mid(0, 3), (QStringList{"USD", "DM", "STRL"}));
        // The letter list has 31 entries and no Ğ.
        QCOMPARE(lists::letters().size(), 31);
        QVERIFY(!lists::letters().contains(QStringLiteral("Ğ")));
        QVERIFY(lists::bankNames(d()).isEmpty());
    }

    // Titles join their non-empty parts.
    void titles()
    {
        // Empty parts are dropped, surrounding spaces trimmed, and the rest joined with " - ".
        QCOMPARE(joinTitle({"Kasa kayıtları", "", " Bugün"}), QStringLiteral("Kasa kayıtları - Bugün"));
        // A part's leading dash is removed and its double spaces collapse, so " -  Kategori :
        // Genel" becomes "Kategori : Genel".
        QCOMPARE(joinTitle({"Yapılacak işler", " -  Kategori :  Genel", "Tüm kayıtlar"}),
                 QStringLiteral("Yapılacak işler - Kategori : Genel - Tüm kayıtlar"));
        // A part that is only a dash counts as empty.
        QCOMPARE(joinTitle({"", "-", "A"}), QStringLiteral("A"));
    }
};

// QTEST_GUILESS_MAIN runs these tests with no widget application, since none is shown.
QTEST_GUILESS_MAIN(TestReportRequests)
#include "test_reportrequests.moc"
