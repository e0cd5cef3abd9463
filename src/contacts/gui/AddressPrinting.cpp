/*
 * Prints address labels, envelopes and a record's picture on a QPrinter, turning layouts placed in
 * millimetres into device pixels. Printers come from makeAddressPrinter, which uses a replaceable
 * factory when one is set or else a high-resolution QPrinter, in both cases full-page. Labels and
 * envelopes are laid out as PlacedText lists by labelSheet and envelopeLayout, then drawn by
 * printPages. For PDF output every page goes into one document via newPage; for other printers
 * each page is begun and ended on its own, so each becomes a separate job.
 */
#include "contacts/gui/AddressPrinting.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace ajanda::contacts {

namespace {

AddressPrinterFactory& factorySlot()
{
    static AddressPrinterFactory f;
    return f;
}

bool toPdf(const QPrinter& p) { return p.outputFormat() == QPrinter::PdfFormat; }

// Draws text placed in millimetres; lines are placed by their top.
class MmPainter {
public:
    explicit MmPainter(QPrinter& printer) : m_printer(printer) {}
    ~MmPainter()
    {
        if (m_painter.isActive())
            m_painter.end();
    }
    bool begin()
    {
        if (!m_painter.begin(&m_printer))
            return false;
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        return true;
    }
    bool end() { return m_painter.isActive() && m_painter.end(); }
    bool newPage() { return m_printer.newPage(); }
    bool active() const { return m_painter.isActive(); }
    void abort()
    {
        m_printer.abort();
        if (m_painter.isActive())
            m_painter.end();
    }
    void draw(const PlacedText& t, const QFont& font, const QColor& colour)
    {
        // Dots per inch over 25.4 gives dots per millimetre: at 1200 dpi that is about 47.2, so 10
        // mm becomes about 472 device pixels.
        const double perMm = m_printer.resolution() / 25.4;
        m_painter.setFont(font);
        m_painter.setPen(colour);
        const QFontMetricsF fm(font, &m_printer);
        // drawText places the baseline, so the ascent is added to put the top of the line at yMm.
        m_painter.drawText(QPointF(t.xMm * perMm, t.yMm * perMm + fm.ascent()), t.text);
    }
    QPainter& painter() { return m_painter; }

private:
    QPrinter& m_printer;
    QPainter m_painter;
};

QColor colourOf(int bgr)
{
    // The low byte is red and the third byte blue: 0x0000FF gives red 255.
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

// Pages of placed text: page by page, one job each on a printer.
PrintOutcome printPages(QPrinter& printer, int pages, const QList<PlacedText>& texts,
                        const std::function<void(MmPainter&, const PlacedText&)>& draw)
{
    MmPainter p(printer);
    const bool pdf = toPdf(printer);
    qsizetype next = 0;
    for (int page = 0; page < pages; ++page) {
        if (page == 0 || !pdf) {
            if (!p.begin())
                return PrintOutcome::Failed;
        } else if (!p.newPage()) {
            // Once a newPage fails the job is aborted rather than left half written.
            p.abort();
            return PrintOutcome::Failed;
        }
        // Texts are consumed in order, so the list must be sorted by page for each page to get its
        // own texts.
        while (next < texts.size() && texts[next].page == page)
            draw(p, texts[next++]);
        if (!pdf && !p.end())
            return PrintOutcome::Failed;
    }
    if (pdf && !p.end())
        return PrintOutcome::Failed;
    return PrintOutcome::Printed;
}

} // namespace

std::unique_ptr<QPrinter> makeAddressPrinter()
{
    std::unique_ptr<QPrinter> p;
    // An empty std::function tests false, so the default printer is used until a factory is set.
    if (const AddressPrinterFactory& f = factorySlot())
        p = f();
    else
        p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setFullPage(true);
    return p;
}

AddressPrinterFactory setAddressPrinterFactory(AddressPrinterFactory f)
{
    // The previous factory is handed back so the caller can put it back later.
    AddressPrinterFactory old = std::move(factorySlot());
    factorySlot() = std::move(f);
    return old;
}

QFont fontOf(const core::prefs::FontChoice& c)
{
    QFont f(c.name);
    bool ok = false;
    // Accepts a comma decimal, so "10,5" becomes 10.5 points; text that does not parse, or a size
    // of zero or below, falls back to 10 points.
    const double size = QString(c.size).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    f.setPointSizeF(ok && size > 0 ? size : 10);
    f.setBold(c.bold);
    f.setItalic(c.italic);
    f.setUnderline(c.underline);
    f.setStrikeOut(c.strikethru);
    return f;
}

double lineHeightMm(const QFont& font, QPrinter& printer)
{
    const QFontMetricsF fm(font, &printer);
    // Line spacing in device pixels converted back to millimetres for the layout code.
    return fm.lineSpacing() * 25.4 / printer.resolution();
}

PrintOutcome printLabels(QPrinter& printer, const reports::labels::LabelTemplate& t,
                         const QList<PostalRecord>& records, const QFont& font, int* labels)
{
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Etiket"));
    const LabelSheet sheet = labelSheet(t, records, lineHeightMm(font, printer));
    if (labels)
        *labels = sheet.labels;
    // With no records no page is printed, whatever page count labelSheet reports.
    return printPages(printer, records.isEmpty() ? 0 : sheet.pages, sheet.texts,
                      [&font](MmPainter& p, const PlacedText& x) { p.draw(x, font, Qt::black); });
}

PrintOutcome printEnvelopes(QPrinter& printer, const EnvelopeSettings& s, const QList<PostalRecord>& records)
{
    const std::optional<QPageSize> paper = envelopePaper(s);
    if (!paper)
        return PrintOutcome::PaperRefused;
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Zarf"));
    // Either setter can refuse, and the next check catches a printer that reports success but
    // keeps another size.
    if (!printer.setPageSize(*paper) || !printer.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait))
        return PrintOutcome::PaperRefused;
    if (!printer.pageLayout().pageSize().isEquivalentTo(*paper))
        return PrintOutcome::PaperRefused;
    const QFont sender = fontOf(s.senderFont), receiver = fontOf(s.receiverFont);
    const QColor senderColour = colourOf(s.senderFont.color), receiverColour = colourOf(s.receiverFont.color);
    const double senderLine = lineHeightMm(sender, printer), receiverLine = lineHeightMm(receiver, printer);
    QList<PlacedText> texts;
    for (int i = 0; i < records.size(); ++i) {
        const EnvelopeLayout e = envelopeLayout(s, *paper, records[i], senderLine, receiverLine);
        for (PlacedText t : e.texts) {
            // One envelope per record: record i is drawn on page i.
            t.page = i;
            texts << t;
        }
    }
    return printPages(printer, static_cast<int>(records.size()), texts, [&](MmPainter& p, const PlacedText& t) {
        // Font 1 marks sender lines; every other value is drawn in the receiver font and colour.
        if (t.font == 1)
            p.draw(t, sender, senderColour);
        else
            p.draw(t, receiver, receiverColour);
    });
}

PrintOutcome printPicture(QPrinter& printer, const QImage& picture, bool colour)
{
    if (picture.isNull())
        return PrintOutcome::Failed;
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Resim"));
    printer.setColorMode(colour ? QPrinter::Color : QPrinter::GrayScale);
    // Black and white printing converts to 8-bit grayscale as well as setting the printer's colour
    // mode.
    const QImage image = colour ? picture : picture.convertToFormat(QImage::Format_Grayscale8);
    MmPainter p(printer);
    if (!p.begin())
        return PrintOutcome::Failed;
    const double perMm = printer.resolution() / 25.4;
    const QRectF page = printer.paperRect(QPrinter::DevicePixel);
    // A 20 mm margin on the top and left, also kept free on the right and bottom by the room
    // computed below.
    const QPointF at(20 * perMm, 20 * perMm);
    // The picture at its own size (screen pixels), shrunk when the page is smaller.
    const double screenToDevice = printer.resolution() / 96.0;
    QSizeF size = QSizeF(image.size()) * screenToDevice;
    const QSizeF room(page.width() - 2 * at.x(), page.height() - 2 * at.y());
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    p.painter().drawImage(QRectF(at, size), image);
    return p.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace ajanda::contacts
