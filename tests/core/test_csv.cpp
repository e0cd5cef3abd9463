// The spreadsheet codec: cells as written (quoting, the formula guard,
// numbers and dates in the Turkish convention), the streaming reader
// (quoted cells over lines, the separator and the character set found by
// themselves, bad records named by line), and files saved by LibreOffice
// Calc in both the ";"/decimal-comma and the ","/decimal-dot forms.
#include "core/Csv.h"

#include "support/TestKit.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace ajanda;
using namespace ajanda::core;

namespace {

// Collects everything one pass of csv::Reader yields over a byte buffer, so the data-driven tests
// can compare records, per-record problems, and the separator and character set the reader settled
// on.
struct Read {
    // Filled in step with problems, so problems.at(i) always belongs to records.at(i).
    QList<csv::Record> records;
    QStringList problems; // one per record, empty when fine
    QChar separator;
    QString charset;
};

// Runs csv::Reader over an in-memory QBuffer until next() returns false. maxRecord is passed to
// the reader as its record-size limit; only badRecords lowers it. Separator and charset are read
// after the loop, once the whole input has been seen.
Read readBytes(const QByteArray& bytes, qsizetype maxRecord = 1 << 20)
{
    // QBuffer needs a non-const QByteArray to point at, so the const input is copied first.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    csv::Reader reader(buffer, maxRecord);
    Read r;
    csv::Record rec;
    // problem() is read right after each next(), so it describes the record just returned. A
    // record with a problem is still appended, which lets badRecords check both its line and its
    // message.
    while (reader.next(rec)) {
        r.records << rec;
        r.problems << reader.problem();
    }
    r.separator = reader.separator();
    r.charset = reader.charset();
    return r;
}

// A file of tests/core/data; empty when it is missing.
QString dataFile(const QString& name)
{
    // A missing file becomes an empty string rather than a path, so callers can fail with
    // QVERIFY(!path.isEmpty()) before trying to open it.
    const QString path = testkit::testData(QStringLiteral("core/data/") + name);
    return QFileInfo::exists(path) ? path : QString();
}

// Drops the line numbers so record contents can be compared with one nested QStringList.
QList<QStringList> cellsOf(const Read& r)
{
    QList<QStringList> out;
    for (const csv::Record& rec : r.records)
        out << rec.cells;
    return out;
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a value, whether csv::cell treats it as text, and the exact cell expected. A
    // value holding ";", a quote, LF or CR is wrapped in quotes and its inner quotes are doubled,
    // so "a;b" becomes "\"a;b\"".
    void cells_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Kira" << true << "Kira";
        QTest::newRow("turkish letters") << "İĞÜŞÖÇ ığüşöç" << true << "İĞÜŞÖÇ ığüşöç";
        QTest::newRow("separator quoted") << "a;b" << true << "\"a;b\"";
        QTest::newRow("quotes doubled") << "Fatura \"Nisan\"" << true << "\"Fatura \"\"Nisan\"\"\"";
        QTest::newRow("line break quoted") << "iki\nsatır" << true << "\"iki\nsatır\"";
        QTest::newRow("cr quoted") << "a\rb" << true << "\"a\rb\"";
        // A comma is not the output separator, so "1,5 kilo" stays bare.
        QTest::newRow("comma left alone") << "1,5 kilo" << true << "1,5 kilo";
        // A text that a spreadsheet would run as a formula gets the apostrophe.
        QTest::newRow("formula =") << "=HYPERLINK(\"http://x\")" << true << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        QTest::newRow("formula +") << "+90 212" << true << "'+90 212";
        QTest::newRow("formula -") << "-indirim" << true << "'-indirim";
        QTest::newRow("formula @") << "@SUM(A1)" << true << "'@SUM(A1)";
        // The guard comes first and the quoting second: "=1;2" becomes "'=1;2", which holds the
        // separator and so is wrapped in quotes with the apostrophe inside them.
        QTest::newRow("formula and separator") << "=1;2" << true << "\"'=1;2\"";
        // With the text flag false, a leading minus gets no apostrophe, unlike the "formula -"
        // row. This is how negative numbers stay numbers.
        QTest::newRow("negative number untouched") << "-1250" << false << "-1250";
        QTest::newRow("empty") << "" << true << "";
    }
    void cells()
    {
        QFETCH(QString, value);
        QFETCH(bool, text);
        QFETCH(QString, expected);
        QCOMPARE(csv::cell(value, text), expected);
    }

    // A decimals value of -1 prints as many fraction digits as the value needs, with none at all
    // for whole numbers: 1250.5 gives "1250,5" and 0.000001 gives "0,000001". The decimal mark is
    // a comma and there is no grouping.
    void numbersAndDates_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 1250000.0 << -1 << "1250000";
        QTest::newRow("no grouping, comma") << 1250.5 << -1 << "1250,5";
        QTest::newRow("negative") << -3.25 << -1 << "-3,25";
        QTest::newRow("two decimals") << 0.1 << 2 << "0,10";
        QTest::newRow("rounded two") << 2.005 << 2 << "2,00"; // binary 2.00499..., as printf
        // -0.0001 rounds to zero at two places and is written "0,00", never "-0,00".
        QTest::newRow("no minus zero") << -0.0001 << 2 << "0,00";
        QTest::newRow("zero") << 0.0 << -1 << "0";
        QTest::newRow("small") << 0.000001 << -1 << "0,000001";
    }
    void numbersAndDates()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(csv::number(value, decimals), expected);
        // These date and time checks do not depend on the row and repeat for every one. Dates are
        // zero-padded dd.MM.yyyy, an invalid QDate gives an empty cell, and times are zero-padded
        // HH:mm:ss.
        QCOMPARE(csv::date(QDate(2001, 3, 5)), QStringLiteral("05.03.2001"));
        QCOMPARE(csv::date(QDate()), QString());
        QCOMPARE(csv::time(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    }

    // The mark once, ";" between cells, CRLF after every row, UTF-8.
    void writerBytes()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // text, date, num and empty each return the writer so calls chain within a row; endRow
        // ends the row.
        csv::Writer w(buffer);
        w.text(QStringLiteral("Tarih")).text(QStringLiteral("Açıklama")).text(QStringLiteral("Tutar"));
        w.endRow();
        // "Kira; Mart" holds the separator and is quoted; num(12500) is written bare with no
        // decimals.
        w.date(QDate(2024, 3, 15)).text(QStringLiteral("Kira; Mart")).num(12500);
        w.endRow();
        // empty() writes a blank first cell, so the row starts with ";". "=2+2" gets the
        // apostrophe but no quotes because it holds no separator or quote. num(-5.5) gives "-5,5"
        // with no guard.
        w.empty().text(QStringLiteral("=2+2")).num(-5.5);
        w.endRow();
        QVERIFY(!w.failed());
        // rows() counts the endRow calls, the caption row included.
        QCOMPARE(w.rows(), 3);
        // The mark appears once, before the caption only, and the non-ASCII letters of the caption
        // are written as UTF-8 bytes.
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                                   "Tarih;A\xC3\xA7\xC4\xB1klama;Tutar\r\n"
                                   "15.03.2024;\"Kira; Mart\";12500\r\n"
                                   ";'=2+2;-5,5\r\n"));
    }

    void writeFailureIsTold()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // A buffer opened read-only refuses every write, so the writer has to notice the failure
        // itself.
        buffer.open(QIODevice::ReadOnly); // refuses writes
        // Declares the warning QBuffer emits on the refused write, so it is expected rather than
        // reported as stray output.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        csv::Writer w(buffer);
        w.text(QStringLiteral("a"));
        w.endRow();
        // failed() is checked after endRow, so the failure of the first cell is still reported
        // after later calls.
        QVERIFY(w.failed());
    }

    // Each row gives raw bytes, the expected cells, the line each record starts on (counting from
    // 1) and the separator the reader must detect.
    void records_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("expected");
        QTest::addColumn<QList<qint64>>("lines");
        QTest::addColumn<QString>("separator");
        using C = QList<QStringList>;
        using L = QList<qint64>;
        QTest::newRow("semicolon crlf") << QByteArray("a;b\r\n1;2\r\n") << C{{"a", "b"}, {"1", "2"}} << L{1, 2} << ";";
        // A last record with no line end after it is still returned.
        QTest::newRow("comma lf, no last end") << QByteArray("a,b\n1,2") << C{{"a", "b"}, {"1", "2"}} << L{1, 2} << ",";
        QTest::newRow("tab") << QByteArray("a\tb\tc\n1\t2\t3\n") << C{{"a", "b", "c"}, {"1", "2", "3"}} << L{1, 2}
                             << "\t";
        // The caption line decides: more commas than semicolons.
        QTest::newRow("comma wins") << QByteArray("a,b,c;d\n") << C{{"a", "b", "c;d"}} << L{1} << ",";
        // Only the separators outside quotes are counted. The caption has one semicolon there and
        // no commas, so ";" is chosen and "a,b,c" stays one cell.
        QTest::newRow("separators inside quotes do not count")
            << QByteArray("\"a,b,c\";d\n") << C{{"a,b,c", "d"}} << L{1} << ";";
        QTest::newRow("quoted over lines") << QByteArray("a;b\r\n1;\"iki\r\nsatır\";x\r\n2;y\r\n")
                                           << C{{"a", "b"}, {"1", "iki\nsatır", "x"}, {"2", "y"}} << L{1, 2, 4} << ";";
        // Inside quotes, "" stands for one quote, so the second cell, four quotes in a row, holds
        // a single quote.
        QTest::newRow("escaped quotes") << QByteArray("\"a \"\"b\"\" c\";\"\"\"\"\n")
                                        << C{{"a \"b\" c", "\""}} << L{1} << ";";
        // Two separators on a line give three empty cells, none dropped.
        QTest::newRow("empty cells kept") << QByteArray(";;\n") << C{{"", "", ""}} << L{1} << ";";
        QTest::newRow("blank lines are no records") << QByteArray("a;b\n\n\r\n1;2\n") << C{{"a", "b"}, {"1", "2"}}
                                                    << L{1, 4} << ";";
        // A quote inside an unquoted cell is an ordinary character.
        QTest::newRow("stray quote") << QByteArray("5\" disk;x\n") << C{{"5\" disk", "x"}} << L{1} << ";";
        // Text after a closing quote is appended to the same cell: "\"a\"b" reads as "ab".
        QTest::newRow("text after a closing quote") << QByteArray("\"a\"b;c\n") << C{{"ab", "c"}} << L{1} << ";";
        // A caption with no separator at all falls back to ";" and reads as one column.
        QTest::newRow("single column") << QByteArray("yalnız\n") << C{{"yalnız"}} << L{1} << ";";
    }
    void records()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, expected);
        QFETCH(QList<qint64>, lines);
        QFETCH(QString, separator);
        const Read r = readBytes(bytes);
        QCOMPARE(cellsOf(r), expected);
        QList<qint64> got;
        for (const auto& rec : r.records)
            got << rec.line;
        QCOMPARE(got, lines);
        QCOMPARE(QString(r.separator), separator);
        // Every row here is well formed, so any problem fails the row and shows its text.
        for (const QString& p : r.problems)
            QVERIFY2(p.isEmpty(), qPrintable(p));
    }

    // A quote never closed takes the rest of the file with it and is named
    // by its first line; a record past the limit is named and the lines
    // after it are read again.
    void badRecords()
    {
        Read r = readBytes("a;b\n1;\"open\n2;x\n");
        QCOMPARE(r.records.size(), 2);
        QCOMPARE(r.records.at(1).line, 2);
        QVERIFY(r.problems.at(1).contains(QStringLiteral("tırnak")));

        QByteArray big = "a;b\n1;\"";
        big += QByteArray(300, 'x') + "\n" + QByteArray(300, 'y') + "\n";
        big += "3;z\n";
        r = readBytes(big, 400);
        QCOMPARE(r.records.size(), 3);
        QVERIFY(!r.problems.at(1).isEmpty());
        QCOMPARE(r.records.at(2).cells, (QStringList{"3", "z"}));
        QCOMPARE(r.records.at(2).line, 4);
        QVERIFY(r.problems.at(2).isEmpty());

        // A single line longer than the limit.
        r = readBytes("a;b\n" + QByteArray(500, 'q') + "\n4;w\n", 100);
        // The 500-character line is longer than the limit of 100. It comes back as its own record,
        // with a problem mentioning "uzun", and "4;w" is still read after it.
        QCOMPARE(r.records.size(), 3);
        QVERIFY(r.problems.at(1).contains(QStringLiteral("uzun")));
        QCOMPARE(r.records.at(2).cells, (QStringList{"4", "w"}));
    }

    // The same two lines are encoded as UTF-8 with and without the mark and as windows-1254. The
    // reader must report the matching charset name and decode the Turkish letters correctly.
    void charsets_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("charset");
        const QString text = QStringLiteral("Ad;Açıklama\r\nŞEKER;çay şekeri, İĞÜÖ\r\n");
        // Whether this codec exists depends on the Qt build; the QVERIFY stops the data function
        // when it cannot encode windows-1254.
        QStringEncoder to1254("windows-1254");
        QVERIFY(to1254.isValid());
        const QByteArray cp1254 = to1254.encode(text);
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << "UTF-8";
        QTest::newRow("utf-8 without mark") << text.toUtf8() << "UTF-8";
        QTest::newRow("windows-1254") << cp1254 << "windows-1254";
        // Plain ASCII lines first, the Turkish letters further down.
        QTest::newRow("windows-1254 late") << QByteArray("x;y\r\n1;2\r\n") + cp1254 << "windows-1254";
    }
    void charsets()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, charset);
        const Read r = readBytes(bytes);
        QCOMPARE(r.charset, charset);
        // In every row the last record is the ŞEKER line, decoded identically whatever the
        // encoding.
        QCOMPARE(r.records.last().cells, (QStringList{QStringLiteral("ŞEKER"), QStringLiteral("çay şekeri, İĞÜÖ")}));
        // The "late" row has two extra ASCII lines in front, giving four records instead of two.
        // Detection must therefore look past the opening lines to tell windows-1254 from UTF-8.
        QCOMPARE(r.records.size(), QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("late")) ? 4 : 2);
    }

    // Each row gives a cell, the decimal mark of its file, whether parseNumber accepts it and the
    // value it yields.
    void parseNumbers_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "1250" << "," << true << 1250.0;
        QTest::newRow("comma decimal") << "1250,50" << "," << true << 1250.5;
        // With "," as the mark, dots group thousands: "1.250.000,75" gives 1250000.75.
        QTest::newRow("grouped, comma") << "1.250.000,75" << "," << true << 1250000.75;
        QTest::newRow("grouping dots only") << "12.500" << "," << true << 12500.0;
        // With a comma mark, "12.500" is read as grouping (12500) but "12.5" as a decimal dot
        // (12.5).
        QTest::newRow("dot decimal in a comma file") << "12.5" << "," << true << 12.5;
        QTest::newRow("dot decimal") << "845.00" << "." << true << 845.0;
        QTest::newRow("grouped, dot") << "12,500.00" << "." << true << 12500.0;
        // With "." as the mark, "1,250,000" is read as grouping commas, while the lone comma in
        // the next row's "1,5" is read as a decimal: 1.5.
        QTest::newRow("grouping commas only") << "1,250,000" << "." << true << 1250000.0;
        QTest::newRow("dot file, one comma is decimal") << "1,5" << "." << true << 1.5;
        QTest::newRow("sign and blanks") << "  -60,00 " << "," << true << -60.0;
        QTest::newRow("plus") << "+7" << "," << true << 7.0;
        // A cell may start with the decimal mark: ",5" gives 0.5.
        QTest::newRow("leading mark") << ",5" << "," << true << 0.5;
        QTest::newRow("text") << "12 TL" << "," << false << 0.0;
        QTest::newRow("letters") << "on iki" << "," << false << 0.0;
        QTest::newRow("two decimal commas") << "1,2,3" << "," << false << 0.0;
        // Groups after the first must have exactly three digits, so "1.25.000,00" is refused.
        QTest::newRow("bad grouping") << "1.25.000,00" << "," << false << 0.0;
        QTest::newRow("exponent") << "1e5" << "," << false << 0.0;
        QTest::newRow("empty") << "" << "," << false << 0.0;
        QTest::newRow("only a sign") << "-" << "," << false << 0.0;
        // Only ASCII digits count; Arabic-Indic digits are refused.
        QTest::newRow("arabic-indic digits") << "١٢" << "," << false << 0.0;
    }
    void parseNumbers()
    {
        QFETCH(QString, cell);
        QFETCH(QString, mark);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // v starts at -99 so an accepting call must overwrite it; on refusal its value is not
        // checked.
        double v = -99;
        QCOMPARE(csv::parseNumber(cell, mark.at(0), &v), ok);
        if (ok)
            QCOMPARE(v, value);
    }

    // The shape column says whether the cell looks like a date, separately from whether that date
    // exists. "31.02.2024" has the shape but yields an invalid QDate.
    void parseDates_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("shape");
        QTest::addColumn<QDate>("date");
        QTest::newRow("turkish") << "15.03.2001" << true << QDate(2001, 3, 15);
        QTest::newRow("short parts") << "5.3.2001" << true << QDate(2001, 3, 5);
        QTest::newRow("slashes") << "15/03/2001" << true << QDate(2001, 3, 15);
        QTest::newRow("dashes") << "15-03-2001" << true << QDate(2001, 3, 15);
        QTest::newRow("iso") << "2001-03-15" << true << QDate(2001, 3, 15);
        QTest::newRow("with a time") << "15.03.2001 14:30:05" << true << QDate(2001, 3, 15);
        QTest::newRow("iso with T") << "2001-03-15T14:30" << true << QDate(2001, 3, 15);
        QTest::newRow("leap day") << "29.02.2024" << true << QDate(2024, 2, 29);
        QTest::newRow("no such day") << "31.02.2024" << true << QDate();
        QTest::newRow("no leap day") << "29.02.2023" << true << QDate();
        QTest::newRow("month 13") << "01.13.2024" << true << QDate();
        // Mixed separators or a two-digit year give no shape at all.
        QTest::newRow("mixed marks") << "15.03/2001" << false << QDate();
        QTest::newRow("two-digit year") << "15.03.01" << false << QDate();
        QTest::newRow("words") << "yarın" << false << QDate();
    }
    void parseDates()
    {
        QFETCH(QString, cell);
        QFETCH(bool, shape);
        QFETCH(QDate, date);
        // s starts as the opposite of the expected flag, so parseDate must set it in both cases.
        bool s = !shape;
        QCOMPARE(csv::parseDate(cell, &s), date);
        QCOMPARE(s, shape);
    }

    // What we write reads back cell for cell, the formula guard taken off.
    void roundTrip()
    {
        // The rows hold the separator, quotes, commas, a CRLF inside a cell, texts starting with
        // "=", "-" and "@", an empty first cell, and a text that already starts with an
        // apostrophe.
        const QList<QStringList> rows = {
            {QStringLiteral("Tarih"), QStringLiteral("Açıklama"), QStringLiteral("Not")},
            {QStringLiteral("01.01.2024"), QStringLiteral("Işık, ılık; \"süt\""), QStringLiteral("=1+1")},
            {QStringLiteral("02.01.2024"), QStringLiteral("iki\nsatır\r\nüç"), QStringLiteral("-eksi")},
            {QString(), QStringLiteral("@ad"), QStringLiteral("'zaten tırnaklı")},
        };
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        csv::Writer w(buffer);
        for (const QStringList& row : rows) {
            for (const QString& c : row)
                w.text(c);
            w.endRow();
        }
        const Read r = readBytes(bytes);
        QCOMPARE(r.records.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QStringList back;
            for (const QString& c : r.records.at(i).cells)
                back << csv::unprotect(c);
            QStringList want = rows.at(i);
            // A CRLF inside a cell reads back as "\n", so the expected rows are normalised the
            // same way.
            want.replaceInStrings(QStringLiteral("\r\n"), QStringLiteral("\n"));
            QCOMPARE(back, want);
        }
        // An apostrophe in front of ordinary text is kept, which is why "'zaten tırnaklı" in the
        // last row comes back unchanged.
        QCOMPARE(csv::unprotect(QStringLiteral("'abc")), QStringLiteral("'abc")); // not a guard
    }

    // Saved by LibreOffice Calc 7.4 from calc-giderler-tr.fods (Turkish
    // locale: ";", decimal comma, grouping dots, "dd.MM.yyyy") and from
    // calc-giderler-en.fods (US locale: ",", decimal dot, ISO dates): LF
    // line ends, no byte-order mark, a cell over two lines.
    void libreOfficeFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("separator");
        // Each row names a file under core/data and the separator the reader must find in it.
        QTest::newRow("semicolon, decimal comma") << "calc-giderler-noktalivirgul.csv" << ";";
        QTest::newRow("comma, decimal dot") << "calc-giderler-virgul.csv" << ",";
    }
    void libreOfficeFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, separator);
        const QString path = dataFile(file);
        // A missing data file fails here rather than being skipped.
        QVERIFY(!path.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        csv::Reader reader(f);
        QList<csv::Record> recs;
        csv::Record rec;
        while (reader.next(rec)) {
            // Every record of both files must read without a problem.
            QVERIFY2(reader.problem().isEmpty(), qPrintable(reader.problem()));
            recs << rec;
        }
        QCOMPARE(QString(reader.separator()), separator);
        QCOMPARE(reader.charset(), QStringLiteral("UTF-8"));
        // The caption plus five expense rows.
        QCOMPARE(recs.size(), 6);
        QCOMPARE(recs.at(0).cells, (QStringList{QStringLiteral("Tarih"), QStringLiteral("Gider adı"),
                                                QStringLiteral("Gider TL"), QStringLiteral("Açıklama"),
                                                QStringLiteral("Gider grubu")}));
        const QList<QDate> dates = {QDate(2024, 3, 15), QDate(2024, 4, 1), QDate(2024, 4, 2), QDate(2024, 4, 3),
                                    QDate(2024, 4, 4)};
        const QList<double> amounts = {12500, 845, 125.5, 1250, 60};
        const QStringList items = {QStringLiteral("KİRA"), QStringLiteral("ELEKTRİK"), QStringLiteral("ŞEKER"),
                                   QStringLiteral("ÖĞLE YEMEĞİ"), QStringLiteral("ULAŞIM")};
        const QStringList texts = {QStringLiteral("Mart kirası; İstanbul"), QStringLiteral("Fatura \"Nisan\""),
                                   QStringLiteral("çay şekeri"), QStringLiteral("iki satır\naçıklama"),
                                   QStringLiteral("-indirimli bilet")};
        // Records 1 to 5 each have five cells. Amounts are parsed with the decimal mark the reader
        // derived from the file, so the same list of amounts must come out of both the
        // decimal-comma file and the decimal-dot file.
        for (int i = 0; i < 5; ++i) {
            const QStringList& c = recs.at(i + 1).cells;
            QCOMPARE(c.size(), 5);
            QCOMPARE(csv::parseDate(c.at(0)), dates.at(i));
            QCOMPARE(c.at(1), items.at(i));
            double v = 0;
            QVERIFY2(csv::parseNumber(c.at(2), reader.decimalMark(), &v), qPrintable(c.at(2)));
            QCOMPARE(v, amounts.at(i));
            QCOMPARE(c.at(3), texts.at(i));
        }
        QCOMPARE(recs.at(5).line, 7); // after the cell of two lines
    }

    // Run by hand (AJANDA_SOFFICE_CHECK=1): LibreOffice Calc opens a file we
    // wrote with the columns and the numbers as numbers, and our formula
    // guard keeps a text a text. The sheet is converted headless to a flat
    // OpenDocument file whose cells carry their types.
    void libreOfficeOpensOurFile()
    {
        // Only the exact value 1 enables the check; any other value or an unset variable skips it.
        if (qEnvironmentVariableIntValue("AJANDA_SOFFICE_CHECK") != 1)
            QSKIP("run by hand with AJANDA_SOFFICE_CHECK=1 (needs LibreOffice)");
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        // The CSV, the LibreOffice profile and the converted file all live in this directory,
        // which is removed when the test ends.
        QTemporaryDir dir;
        const QString csvPath = dir.filePath(QStringLiteral("giderler.csv"));
        {
            QFile out(csvPath);
            QVERIFY(out.open(QIODevice::WriteOnly));
            csv::Writer w(out);
            w.text(QStringLiteral("Tarih")).text(QStringLiteral("Gider adı")).text(QStringLiteral("Gider TL"))
                .text(QStringLiteral("USD karşılığı")).text(QStringLiteral("Açıklama"));
            w.endRow();
            w.date(QDate(2024, 3, 15)).text(QStringLiteral("KİRA")).num(12500).num(412.25, 2)
                .text(QStringLiteral("=1+1; ılık"));
            w.endRow();
            QVERIFY(!w.failed());
        }
        QProcess p;
        // A profile inside the temporary directory keeps the conversion from using the user's own
        // LibreOffice settings. The output lands in the same directory, named after the CSV with a
        // .fods extension.
        p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profil")),
                          QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1,,1055"),
                          QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                          dir.path(), csvPath});
        // Waits at most 120000 ms (two minutes) for the headless conversion.
        QVERIFY(p.waitForFinished(120000));
        QFile fods(dir.filePath(QStringLiteral("giderler.fods")));
        QVERIFY(fods.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(fods.readAll());
        // The typed attributes show that the date and both amounts, 12500 and 412.25, arrived as
        // values rather than text.
        QVERIFY(xml.contains(QStringLiteral("office:value-type=\"date\" office:date-value=\"2024-03-15\"")));
        QVERIFY(xml.contains(QStringLiteral("office:value-type=\"float\" office:value=\"12500\"")));
        QVERIFY(xml.contains(QStringLiteral("office:value-type=\"float\" office:value=\"412.25\"")));
        QVERIFY(xml.contains(QStringLiteral("<text:p>KİRA</text:p>")));
        // The guarded cell may be written with the apostrophe as an XML entity or as a plain
        // character; both are accepted.
        QVERIFY(xml.contains(QStringLiteral("<text:p>&apos;=1+1; ılık</text:p>"))
                || xml.contains(QStringLiteral("<text:p>'=1+1; ılık</text:p>")));
        // No cell in the sheet may have become a formula.
        QVERIFY(!xml.contains(QStringLiteral("table:formula")));
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
