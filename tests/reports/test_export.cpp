// The pages of a report, its PDF (read back with pdftotext: real text,
// Turkish letters intact) and its CSV (read back as data), and exports that
// cannot be written leave no file behind.

#include "core/AppState.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "reports/ReportLayout.h"
#include "support/AgendaFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::reports;

class TestExport : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database& d() { return core::app().jetDatabase; }

    // Builds a result by hand, without touching the database. It has three columns with Turkish
    // captions, a given number of identical rows whose text mixes Turkish letters, and a total
    // only under the money column.
    ReportResult sample(int rows)
    {
        ReportResult r;
        r.title = QStringLiteral("Kasa kayıtları - Tüm kayıtlar");
        r.heading = QStringLiteral("Kasa kayıtları - Şubat ayı İğdır Ümraniye çalışması");
        r.columns = {{QStringLiteral("Tarih"), CellFormat::Date, Qt::AlignLeft, 22},
                     {QStringLiteral("Açıklama"), CellFormat::Text, Qt::AlignLeft, 80},
                     {QStringLiteral("Giren (TL)"), CellFormat::Money, Qt::AlignRight, 30}};
        for (int i = 0; i < rows; ++i)
            r.rows.push_back({QStringLiteral("15.03.2001"), QStringLiteral("Satır %1 ğüşıöç").arg(i + 1),
                              QStringLiteral("1.250.000")});
        r.totals = {QString(), QString(), QStringLiteral("9.999")};
        return r;
    }
    // Runs pdftotext with -layout and sends the text to stdout. On failure or a 60-second timeout
    // it returns a marker with stderr, so the QVERIFY2 messages show why the check failed.
    QString pdfText(const QString& path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The whole test case fails at once when pdftotext is missing, instead of each PDF test
        // failing on its own.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed");
    }
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    // Pages are counted from the lines alone.
    void pageCount_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("pages");
        // portrait: (297 - 30 - 14) / 5 = 50 lines; landscape: (210 - 44) / 5 = 33
        QTest::newRow("empty") << 0 << false << 1;
        // 49 rows plus the totals line fill exactly the 50 lines of a portrait page.
        QTest::newRow("one page, totals on it") << 49 << false << 1;
        // With 50 rows the page is full, so the totals line alone moves to page 2.
        QTest::newRow("totals move on") << 50 << false << 2;
        // 66 rows fill two landscape pages of 33 lines, and the totals line makes a third page.
        QTest::newRow("landscape") << 66 << true << 3;
    }
    void pageCount()
    {
        QFETCH(int, rows);
        QFETCH(bool, landscape);
        QFETCH(int, pages);
        ReportResult r = sample(rows);
        r.landscape = landscape;
        const ReportLayout l(r);
        QCOMPARE(l.pageCount(), pages);
        // Landscape swaps the A4 dimensions in millimetres.
        QCOMPARE(l.pageSizeMm(), landscape ? QSizeF(297, 210) : QSizeF(210, 297));
    }

    // The PDF holds the heading, the captions, the rows and the totals as
    // text, Turkish letters intact, and "Sayfa n / m" on every page.
    void pdfReadsBack()
    {
        const QString path = fx->home().root() + QStringLiteral("/rapor.pdf");
        // 60 rows exceed the 50 portrait lines, so the PDF should have two pages.
        exportPdf(sample(60), path);
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Kasa kayıtları - Şubat ayı İğdır Ümraniye çalışması")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Açıklama")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Satır 1 ğüşıöç")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Satır 60 ğüşıöç")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("9.999")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Sayfa 1 / 2")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Sayfa 2 / 2")), qPrintable(text));
        // pdftotext ends each page with a form feed, so two form feeds mean exactly two pages.
        QCOMPARE(text.count(QChar(0x0c)), 2); // form feeds: two pages
    }

    // A real report from the agenda, through the template, into the PDF.
    void reportToPdf()
    {
        // A kasa row with Turkish text and a money amount, which rcash.rpt must show after going
        // through the template.
        d().execute(QStringLiteral("INSERT INTO kasa (tarih, giren, aciklama, dosya) VALUES (?, ?, ?, ?)"),
                    {QDate(2001, 3, 2), 1500, QStringLiteral("Çiçekçi Şükrü"), QStringLiteral("Ekstra kasa kaydı")});
        ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("rcash.rpt");
        e.formulas[0] = QStringLiteral("yaz = \"Kasa kayıtları - Tüm kayıtlar\"");
        const QString path = fx->home().root() + QStringLiteral("/kasa.pdf");
        exportPdf(e.evaluate(d()), path);
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Çiçekçi Şükrü")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("02.03.2001")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1.500")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Kasa kayıtları - Tüm kayıtlar")), qPrintable(text));
    }

    // CSV: BOM, a caption line, one line per row, ";" separated, quotes
    // doubled, formula-looking text cells defused, numbers left alone.
    void csvReadsBack()
    {
        ReportResult r = sample(0);
        // The rows mix formula-like text starting with =, @, + and -, a cell with quotes and a
        // semicolon, an empty money cell, and numbers that include a negative one.
        r.rows = {{QStringLiteral("01.03.2001"), QStringLiteral("=SUM(A1)"), QStringLiteral("-1.250")},
                  {QStringLiteral("02.03.2001"), QStringLiteral("Ali \"Usta\"; ek"), QStringLiteral("7")},
                  {QStringLiteral("03.03.2001"), QStringLiteral("@x"), QString()},
                  {QStringLiteral("04.03.2001"), QStringLiteral("+90 212"), QStringLiteral("0")},
                  {QStringLiteral("05.03.2001"), QStringLiteral("-eksi"), QStringLiteral("1")}};
        const QString path = fx->home().root() + QStringLiteral("/rapor.csv");
        exportCsv(r, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file starts with the UTF-8 byte order mark, and the text is decoded only after
        // skipping those three bytes.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // Lines end with CRLF. The final line ending leaves one empty piece after the split.
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7); // captions, five rows, the empty end
        QCOMPARE(lines[0], QStringLiteral("Tarih;Açıklama;Giren (TL)"));
        // In the text column a leading = gets an apostrophe so it is not read as a formula. The
        // -1.250 in the money column keeps its minus sign.
        QCOMPARE(lines[1], QStringLiteral("01.03.2001;'=SUM(A1);-1.250"));
        // The cell contains quotes and a separator, so it is wrapped in quotes and each inner
        // quote is doubled.
        QCOMPARE(lines[2], QStringLiteral("02.03.2001;\"Ali \"\"Usta\"\"; ek\";7"));
        QCOMPARE(lines[3], QStringLiteral("03.03.2001;'@x;"));
        QCOMPARE(lines[4], QStringLiteral("04.03.2001;'+90 212;0"));
        // A leading minus in text is defused just like =, @ and +.
        QCOMPARE(lines[5], QStringLiteral("05.03.2001;'-eksi;1"));
        QCOMPARE(lines[6], QString());
    }

    // A folder that is not there, or a "folder" that is a file: the export
    // error, and no file is left behind.
    void unwritableFolder_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("pdf") << true;
        QTest::newRow("csv") << false;
    }
    void unwritableFolder()
    {
        QFETCH(bool, pdf);
        const QString root = fx->home().root();
        {
            // Creates an empty regular file. It serves both as a "folder" that cannot hold files
            // and as a witness that its own size must not change.
            QFile f(root + QStringLiteral("/dosya"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const auto attempt = [&](const QString& path) {
            try {
                // A successful export returns 0 and a failed one returns the ReportError number,
                // so one QCOMPARE checks both the failure and its kind.
                pdf ? exportPdf(sample(3), path) : exportCsv(sample(3), path);
                return 0;
            } catch (const ReportError& e) {
                return e.number();
            }
        };
        QCOMPARE(attempt(root + QStringLiteral("/dosya/yeni.rapor")), int(ExportFailed));
        QCOMPARE(attempt(root + QStringLiteral("/yok/yeni.rapor")), int(ExportFailed));
        // The export must not create the missing folder.
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/yok")));
        QCOMPARE(QFileInfo(root + QStringLiteral("/dosya")).size(), 0);
    }

    // A page drawn alone on an image: the heading band is not blank.
    void drawsOnePage()
    {
        ReportResult r = sample(120);
        r.coloured = true;
        const ReportLayout l(r);
        // At 4 pixels per millimetre the image is exactly one A4 portrait page. 4000 dots per
        // metre equals 101.6 per inch, which is the value passed to scaleToTenthMm.
        QImage img(210 * 4, 297 * 4, QImage::Format_RGB32);
        img.setDotsPerMeterX(4000);
        img.setDotsPerMeterY(4000);
        // The grey fill makes any area the page does not paint easy to spot.
        img.fill(Qt::gray);
        QPainter p(&img);
        ReportLayout::scaleToTenthMm(p, 101.6);
        l.paintPage(p, 2);
        p.end();
        // The page's white background must cover the grey, even in the corner.
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::white));
        // The coloured caption band.
        QCOMPARE(img.pixelColor(60, 24 * 4 + 2), QColor(0x1f, 0x4e, 0x79));
    }
};

QTEST_MAIN(TestExport)
#include "test_export.moc"
