// Labels, envelopes and pictures printed to PDF: one file with a page per
// label sheet or envelope, the envelope's paper and orientation, the text
// where the layout puts it, and failures reported as failures.

#include "contacts/gui/AddressPrinting.h"
#include "support/AgendaFixture.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::contacts;

namespace {

// Each call gives a fresh printer that writes a PDF to the given file instead of a device; the
// caller owns it through the unique_ptr.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    return p;
}

QByteArray readAll(const QString& file)
{
    QFile f(file);
    // A missing or unreadable file gives an empty array, so the page count comes out 0 and the
    // MediaBox size comes out invalid, and the comparisons fail instead of the test crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int pageCount(const QByteArray& pdf)
{
    // Latin-1 maps every byte to one character, so binary streams cannot break the search. "[^s]"
    // skips the "/Type /Pages" tree node; for example, a two-page file holds two "/Type /Page"
    // entries and one "/Type /Pages", which counts as 2.
    return static_cast<int>(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// The first page's MediaBox in millimetres.
QSizeF mediaBoxMm(const QByteArray& pdf)
{
    // Only the first MediaBox in the file is read, and only when its origin is written as "0 0".
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0 0 ([0-9.]+) ([0-9.]+)")).match(QString::fromLatin1(pdf));
    if (!m.hasMatch())
        return {};
    // PDF sizes are in points, 72 to the inch, and an inch is 25.4 mm. For example, 623.6 pt ×
    // 25.4 / 72 ≈ 220 mm. With no match, an invalid QSizeF is returned and every size check fails.
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

QString pdfText(const QString& file)
{
    // Text checks depend on pdftotext being on PATH; without it an empty string comes back and the
    // callers skip those checks.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    // "-layout" keeps the words where they sit on the page, and "-" sends the text to standard
    // output.
    p.start(tool, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // The wait is capped at 30 seconds, and whatever output exists by then is returned.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

PostalRecord person(int i)
{
    // Record i has the first name "Ad<i>", so each label is distinct and a test can look for one
    // particular record. The fourth field is left empty.
    return {QStringLiteral("Sn."), QStringLiteral("Ad%1").arg(i), QStringLiteral("Soyad"), {},
            QStringLiteral("Adres %1").arg(i), QStringLiteral("06100"), QStringLiteral("Ankara")};
}

} // namespace

// All PDFs from every test function go into one temporary directory, which is removed when the
// test object is destroyed.
class TestAddressPrinting : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void labelsToPdf_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        // The template below holds 3 across by 8 down, which is 24 labels per sheet. So 24 records
        // fill one page and the 25th starts a second page.
        QTest::newRow("24 on one page") << 24 << 1;
        QTest::newRow("25 on two pages") << 25 << 2;
    }
    void labelsToPdf()
    {
        QFETCH(int, records);
        QFETCH(int, pages);
        reports::labels::LabelTemplate t;
        t.across = 3;
        t.down = 8;
        t.width = 70;
        t.height = 37;
        t.top = 10;
        t.left = 5;
        QList<PostalRecord> list;
        for (int i = 0; i < records; ++i)
            list << person(i + 1);
        // The record count goes into the file name, so each data row writes its own file.
        const QString file = dir.filePath(QStringLiteral("labels%1.pdf").arg(records));
        auto printer = pdfPrinter(file);
        printer->setPageSize(QPageSize(QPageSize::A4));
        int labels = 0;
        // printLabels reports through the last argument how many labels it placed, and that must
        // equal the number of records.
        QCOMPARE(printLabels(*printer, t, list, QFont(QStringLiteral("Sans"), 8), &labels), PrintOutcome::Printed);
        QCOMPARE(labels, records);
        const QByteArray pdf = readAll(file);
        QCOMPARE(pageCount(pdf), pages);
        const QString text = pdfText(file);
        // These checks run only when pdftotext was found.
        if (!text.isEmpty()) {
            QVERIFY(text.contains(QStringLiteral("Sn. Ad1 Soyad")));
            // This checks that the last record was printed as well as the first.
            QVERIFY(text.contains(QStringLiteral("Ad%1").arg(records)));
        }
    }

    void envelopesToPdf()
    {
        // The default settings are expected to give a 220 × 110 mm page, so a landscape envelope
        // is written with its long side as the page width.
        EnvelopeSettings s; // DL, landscape
        s.sender = true;
        // Only the first of the four return-address lines is filled in, and sender turns their
        // printing on.
        s.returnLines = {QStringLiteral("Gönderen Kişi"), {}, {}, {}};
        const QString file = dir.filePath(QStringLiteral("zarf.pdf"));
        auto printer = pdfPrinter(file);
        QCOMPARE(printEnvelopes(*printer, s, {person(1), person(2), person(3)}), PrintOutcome::Printed);
        const QByteArray pdf = readAll(file);
        // Each record gets one page: three records give three pages.
        QCOMPARE(pageCount(pdf), 3);
        const QSizeF box = mediaBoxMm(pdf);
        // A 1 mm tolerance absorbs rounding of the point values. On failure, the message shows the
        // size that was actually found.
        QVERIFY2(qAbs(box.width() - 220) < 1 && qAbs(box.height() - 110) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
        const QString text = pdfText(file);
        if (!text.isEmpty()) {
            QVERIFY(text.contains(QStringLiteral("Gönderen Kişi")));
            QVERIFY(text.contains(QStringLiteral("Sn. Ad3 Soyad")));
        }
    }
    void portraitCustomEnvelope()
    {
        EnvelopeSettings s;
        // A custom 230 × 120 size with landscape off must come out 120 wide and 230 high, so
        // portrait puts the short side across.
        s.standard = false;
        s.widthMm = 230;
        s.heightMm = 120;
        s.landscape = false;
        const QString file = dir.filePath(QStringLiteral("ozel.pdf"));
        auto printer = pdfPrinter(file);
        QCOMPARE(printEnvelopes(*printer, s, {person(1)}), PrintOutcome::Printed);
        const QSizeF box = mediaBoxMm(readAll(file));
        QVERIFY2(qAbs(box.width() - 120) < 1 && qAbs(box.height() - 230) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
    }
    void refusedAndFailed()
    {
        EnvelopeSettings s;
        s.sizeIndex = 40; // no such envelope
        auto printer = pdfPrinter(dir.filePath(QStringLiteral("yok.pdf")));
        // An envelope size that does not exist is refused before anything is painted, and the next
        // line checks that no file was created.
        QCOMPARE(printEnvelopes(*printer, s, {person(1)}), PrintOutcome::PaperRefused);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("yok.pdf"))));
        // A file that cannot be written is a printer failure.
        auto broken = pdfPrinter(QStringLiteral("/nonexistent-folder/x.pdf"));
        // The same unwritable path gives Failed for envelopes and for pictures alike.
        QCOMPARE(printEnvelopes(*broken, EnvelopeSettings{}, {person(1)}), PrintOutcome::Failed);
        QCOMPARE(printPicture(*broken, QImage(10, 10, QImage::Format_RGB32), true), PrintOutcome::Failed);
    }

    void picture_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::newRow("colour") << true;
        QTest::newRow("grey") << false;
    }
    void picture()
    {
        QFETCH(bool, colour);
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(QColor(255, 0, 0));
        const QString file = dir.filePath(QStringLiteral("resim%1.pdf").arg(colour));
        auto printer = pdfPrinter(file);
        QCOMPARE(printPicture(*printer, img, colour), PrintOutcome::Printed);
        // printPicture sets the printer's colour mode from its flag.
        QCOMPARE(printer->colorMode(), colour ? QPrinter::Color : QPrinter::GrayScale);
        const QByteArray pdf = readAll(file);
        QCOMPARE(pageCount(pdf), 1);
        // The picture goes in with three colour components or one grey one.
        static const QRegularExpression rgb(QStringLiteral("/ColorSpace\\s*/DeviceRGB"));
        // A DeviceRGB colour space must appear in the colour file and must not appear in the grey
        // one.
        QCOMPARE(QString::fromLatin1(pdf).contains(rgb), colour);
        // An empty image fails even on a printer that has just worked.
        QCOMPARE(printPicture(*printer, QImage(), colour), PrintOutcome::Failed);
    }
};

QTEST_MAIN(TestAddressPrinting)
#include "test_addressprinting.moc"
