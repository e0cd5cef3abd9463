/*
 * Preview window for one report. It builds a ReportLayout from its own ReportResult and shows one
 * page at a time in a PageView placed in a scroll area, with paging, zoom, printing and PDF and
 * CSV export. The current page index and the zoom combo are the shared state. Every page move goes
 * through sayfaGit to showPage, which clamps the index, updates the page box and buttons, and
 * redraws. Every zoom change reaches applyZoom through the combo's signal. Commands that may throw
 * run inside guarded, which shows the error in a message box instead, and the fitted zooms are
 * recomputed when the viewport is resized.
 */
#include "reports/gui/ReportPreview.h"

#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/SharedRoutines.h"
#include "core/gui/Dialogs.h"
#include "core/gui/widgets/Fields.h"
#include "reports/ReportError.h"
#include "reports/gui/PrintSetup.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace ajanda::reports {

namespace {

constexpr int kGap = 12; // pixels of grey around the page
// The zoom combo's fixed percentages; the combo indices from Z50 to Z200 map to kPercents[index -
// Z50].
const double kPercents[] = {50, 75, 100, 125, 150, 200};

// Runs a command of the window; a failure is shown, never thrown on.
template <typename F>
void guarded(F&& f) noexcept
{
    // ReportError is caught first so that its own description is shown; any other std::exception
    // shows its what() text.
    try {
        f();
    } catch (const ReportError& e) {
        core::PelkYardimci(QStringLiteral("Surprised"), e.description(), QStringLiteral("16"), QStringLiteral("Hata"));
    } catch (const std::exception& e) {
        core::PelkYardimci(QStringLiteral("Surprised"), QString::fromUtf8(e.what()), QStringLiteral("16"),
                           QStringLiteral("Hata"));
    }
}

} // namespace

// The page on show, drawn at the preview's scale.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }
    void set(const ReportLayout* layout, int page, double pxPerMm)
    {
        m_layout = layout;
        m_page = page;
        m_pxPerMm = pxPerMm;
        const QSizeF mm = layout->pageSizeMm();
        // The widget is the page in pixels plus the gap on each side; for example, a 210 mm wide
        // page at 3 px/mm gives 630 + 24 = 654 px.
        setFixedSize(int(mm.width() * pxPerMm) + 2 * kGap, int(mm.height() * pxPerMm) + 2 * kGap);
        update();
    }
    int paints = 0; // pages drawn, for the tests

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Filled first because the widget is marked opaque-painted; with no layout only the grey
        // shows.
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!m_layout)
            return;
        try {
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.translate(kGap, kGap);
            // The layout draws in its own units, kUnitsPerMm per millimetre, so this scale turns
            // those units into screen pixels.
            const double s = m_pxPerMm / ReportLayout::kUnitsPerMm;
            p.scale(s, s);
            m_layout->paintPage(p, m_page);
            ++paints;
        } catch (...) {
            // a page that cannot be drawn stays grey
        }
    }

private:
    const ReportLayout* m_layout = nullptr;
    int m_page = 0;
    double m_pxPerMm = 1;
};

ReportPreview::ReportPreview(ReportResult result, QWidget* parent)
    : QWidget(parent), m_result(std::move(result)), m_layout(std::make_unique<ReportLayout>(m_result))
{
    setObjectName(QString::fromLatin1(core::WindowRegistry::ReportPreview));
    // Any close, whether by the button or by Escape, destroys the window.
    setAttribute(Qt::WA_DeleteOnClose);
    m_registration.openCopy(QString::fromLatin1(core::WindowRegistry::ReportPreview), this);
    setWindowTitle(m_result.title.isEmpty() ? QStringLiteral("Rapor") : m_result.title);

    m_first = gui::commandButton(QStringLiteral("İ&lk sayfa"), "ilksayfa", this);
    m_prev = gui::commandButton(QStringLiteral("Ö&nceki"), "onceki", this);
    m_next = gui::commandButton(QStringLiteral("S&onraki"), "sonraki", this);
    m_last = gui::commandButton(QStringLiteral("Son say&fa"), "sonsayfa", this);
    m_pageBox = new QLineEdit(this);
    m_pageBox->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000 / 0000")) + 16);
    m_pageBox->setAlignment(Qt::AlignCenter);
    QLabel* pageLabel = gui::labelledField(QStringLiteral("&Sayfa :"), m_pageBox,
                                           {"sayfa", QStringLiteral("Sayfa"), QStringLiteral("Gösterilen sayfa ve sayfa sayısı; bir sayfa numarası yazıp Enter'a basın")});
    m_zoom = new QComboBox(this);
    m_zoom->addItems({QStringLiteral("Sayfaya sığdır"), QStringLiteral("Genişliğe sığdır"), QStringLiteral("%50"),
                      QStringLiteral("%75"), QStringLiteral("%100"), QStringLiteral("%125"), QStringLiteral("%150"),
                      QStringLiteral("%200")});
    QLabel* zoomLabel = gui::labelledField(QStringLiteral("Yakınlaş&tır :"), m_zoom,
                                           {"yakinlastir", QStringLiteral("Yakınlaştır"), {}});
    auto* print = gui::commandButton(QStringLiteral("&Yazdır"), "yazdir", this, QStringLiteral("Raporu yazıcıya gönder (Ctrl+P)"));
    auto* pdf = gui::commandButton(QStringLiteral("&PDF olarak kaydet"), "pdfkaydet", this);
    auto* csv = gui::commandButton(QStringLiteral("&CSV olarak kaydet"), "csvkaydet", this);
    auto* close = gui::commandButton(QStringLiteral("&Kapat"), "kapat", this);

    m_view = new PageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sayfalar"));
    m_scroll->setAccessibleName(QStringLiteral("Rapor sayfası"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    // The viewport is watched so that the fitted zooms follow its size (see eventFilter).
    m_scroll->viewport()->installEventFilter(this);
    // Fitting to the width, the vertical scroll bar is always there, so
    // that fitting does not turn it on and off.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_prev)})
        bar->addWidget(w);
    bar->addWidget(pageLabel);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(12);
    bar->addWidget(zoomLabel);
    bar->addWidget(m_zoom);
    bar->addStretch(1);
    auto* bar2 = new QHBoxLayout;
    bar2->addWidget(print);
    bar2->addWidget(pdf);
    bar2->addWidget(csv);
    bar2->addStretch(1);
    bar2->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(bar);
    top->addLayout(bar2);
    top->addWidget(m_scroll, 1);
    // Tab in the visual order: the first row, then the second, then the page.
    QWidget::setTabOrder(m_first, m_prev);
    QWidget::setTabOrder(m_prev, m_pageBox);
    QWidget::setTabOrder(m_pageBox, m_next);
    QWidget::setTabOrder(m_next, m_last);
    QWidget::setTabOrder(m_last, m_zoom);
    QWidget::setTabOrder(m_zoom, print);
    QWidget::setTabOrder(print, pdf);
    QWidget::setTabOrder(pdf, csv);
    QWidget::setTabOrder(csv, close);
    QWidget::setTabOrder(close, m_scroll);

    connect(m_first, &QPushButton::clicked, this, &ReportPreview::ilkSayfa);
    connect(m_prev, &QPushButton::clicked, this, &ReportPreview::onceki);
    connect(m_next, &QPushButton::clicked, this, &ReportPreview::sonraki);
    connect(m_last, &QPushButton::clicked, this, &ReportPreview::sonSayfa);
    connect(m_pageBox, &QLineEdit::returnPressed, this, &ReportPreview::pageBoxEntered);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportPreview::applyZoom);
    connect(print, &QPushButton::clicked, this, &ReportPreview::yazdir);
    connect(pdf, &QPushButton::clicked, this, &ReportPreview::pdfKaydet);
    connect(csv, &QPushButton::clicked, this, &ReportPreview::csvKaydet);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // Each shortcut fires only while focus is inside this window, so shortcuts in several open
    // previews do not clash.
    const auto key = [this](const QKeySequence& k, void (ReportPreview::*slot)()) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::Key_PageUp), &ReportPreview::onceki);
    key(QKeySequence(Qt::Key_PageDown), &ReportPreview::sonraki);
    key(QKeySequence(Qt::Key_Home), &ReportPreview::ilkSayfa);
    key(QKeySequence(Qt::Key_End), &ReportPreview::sonSayfa);
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), &ReportPreview::yakinlastir);
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), &ReportPreview::yakinlastir);
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), &ReportPreview::uzaklastir);
    key(QKeySequence(Qt::CTRL | Qt::Key_P), &ReportPreview::yazdir);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    // Sizing comes first so that the fit-to-width scale is computed from the starting size.
    // applyZoom is called directly because setCurrentIndex emits a signal only when the index
    // changes. showPage then fills the page box and enables the buttons.
    resize(900, 700);
    m_zoom->setCurrentIndex(FitWidth);
    applyZoom();
    showPage();
    m_scroll->setFocus();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return m_layout->pageCount(); }
int ReportPreview::zoomChoice() const { return m_zoom->currentIndex(); }

double ReportPreview::pixelsPerMm() const
{
    const QSizeF mm = m_layout->pageSizeMm();
    // The room is the viewport less the grey gap on both sides.
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kGap, 2 * kGap);
    const double screen = logicalDpiX() / 25.4;
    switch (m_zoom->currentIndex()) {
    case FitPage:
        // The smaller of the two ratios, never below 0.2 px/mm; a room of 800×600 px and a page of
        // 210×297 mm give min(3.81, 2.02) = 2.02.
        return std::max(0.2, std::min(room.width() / mm.width(), room.height() / mm.height()));
    case FitWidth:
        return std::max(0.2, room.width() / mm.width());
    default:
        // The percentages are relative to true size on screen; at 96 dpi that is 3.78 px/mm, so
        // 150% gives about 5.67 px/mm.
        return screen * kPercents[m_zoom->currentIndex() - Z50] / 100.0;
    }
}

void ReportPreview::applyZoom() { m_view->set(m_layout.get(), m_page, pixelsPerMm()); }

void ReportPreview::showPage()
{
    // Keeps the index between the first and last page, so paging past either end is harmless.
    m_page = std::clamp(m_page, 0, pageCount() - 1);
    // Numbering shown to the user is 1-based, as in "3 / 12".
    m_pageBox->setText(QStringLiteral("%1 / %2").arg(m_page + 1).arg(pageCount()));
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < pageCount() - 1);
    m_last->setEnabled(m_page < pageCount() - 1);
    m_view->set(m_layout.get(), m_page, pixelsPerMm());
    // Every page change scrolls back to the top of the page.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::sayfaGit(int page)
{
    m_page = page;
    showPage();
}
void ReportPreview::ilkSayfa() { sayfaGit(0); }
void ReportPreview::onceki() { sayfaGit(m_page - 1); }
void ReportPreview::sonraki() { sayfaGit(m_page + 1); }
void ReportPreview::sonSayfa() { sayfaGit(pageCount() - 1); }

void ReportPreview::pageBoxEntered()
{
    bool ok = false;
    // Only the text before any slash is read, so both "5" and an edited "5 / 12" go to index 4.
    // Text that is not a number re-shows the current page and so restores the box; a number out of
    // range is clamped by showPage.
    const int n = m_pageBox->text().section(QLatin1Char('/'), 0, 0).trimmed().toInt(&ok);
    sayfaGit(ok ? n - 1 : m_page);
}

void ReportPreview::yakinlastir()
{
    // From a fitted view, the next percentage above the current scale.
    if (m_zoom->currentIndex() < Z50) {
        // Expresses the fitted scale as a percentage of true size, then takes the first preset
        // more than one point above it, so 99.5% goes to 125, not to 100. A fitted view at 112%
        // goes to 125, and one above 199% goes to 200.
        const double now = pixelsPerMm() / (logicalDpiX() / 25.4) * 100;
        for (int i = Z50; i <= Z200; ++i)
            if (kPercents[i - Z50] > now + 1) {
                m_zoom->setCurrentIndex(i);
                return;
            }
        m_zoom->setCurrentIndex(Z200);
        return;
    }
    // From a preset, one step up, capped at Z200; changing the index redraws through the combo's
    // signal.
    m_zoom->setCurrentIndex(std::min<int>(Z200, m_zoom->currentIndex() + 1));
}

void ReportPreview::uzaklastir()
{
    if (m_zoom->currentIndex() < Z50) {
        // The mirror of yakinlastir: the largest preset more than one point below, so 112% goes to
        // 100 and anything under 51% goes to 50.
        const double now = pixelsPerMm() / (logicalDpiX() / 25.4) * 100;
        for (int i = Z200; i >= Z50; --i)
            if (kPercents[i - Z50] < now - 1) {
                m_zoom->setCurrentIndex(i);
                return;
            }
        m_zoom->setCurrentIndex(Z50);
        return;
    }
    m_zoom->setCurrentIndex(std::max<int>(Z50, m_zoom->currentIndex() - 1));
}

void ReportPreview::yazdir()
{
    guarded([this] {
        QPrinter printer;
        // Cancelling the dialog prints nothing and shows no message.
        if (!printSetup().choosePrinter(this, printer))
            return;
        // A missing printer and a failed print both end in the same printer error message.
        if (!printSetup().hasPrinter() || !printSetup().print(printer, m_result))
            core::showPrinterError();
    });
}

namespace {
QString withSuffix(QString path, const QString& suffix)
{
    // The suffix is added unless the path already ends in it, ignoring case: "rapor" becomes
    // "rapor.pdf", and "RAPOR.PDF" stays as it is.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}
} // namespace

void ReportPreview::pdfKaydet()
{
    guarded([this] {
        const QString path = gui::dialogs().saveFileName(this, QStringLiteral("PDF olarak kaydet"), core::Paths::homeDir(),
                                                         QStringLiteral("PDF belgeleri (*.pdf)"));
        // An empty path exports nothing.
        if (!path.isEmpty())
            exportPdf(m_result, withSuffix(path, QStringLiteral(".pdf")));
    });
}

void ReportPreview::csvKaydet()
{
    guarded([this] {
        const QString path = gui::dialogs().saveFileName(this, QStringLiteral("CSV olarak kaydet"), core::Paths::homeDir(),
                                                         QStringLiteral("CSV dosyaları (*.csv)"));
        if (!path.isEmpty())
            exportCsv(m_result, withSuffix(path, QStringLiteral(".csv")));
    });
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The fitted views follow the room the page has.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom->currentIndex() < Z50)
        applyZoom();
    return QWidget::eventFilter(watched, event);
}

} // namespace ajanda::reports
