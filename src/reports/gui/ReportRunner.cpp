/*
 * Runs a prepared report engine from start to finish. raporson may first ask for a printer, then
 * evaluates the engine on the application's database and either opens a preview or prints. It
 * throws ReportError when it cannot do so. hata turns such an error into a message, and runReport
 * joins the two so callers never see an exception. showPreview hands each new preview to the host
 * callback when one is set, then shows it.
 */
#include "reports/gui/ReportRunner.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "reports/gui/PrintSetup.h"
#include "reports/gui/ReportPreview.h"

#include <QGuiApplication>
#include <QPrinter>

namespace ajanda::reports {

namespace {
std::function<void(QWidget*)>& host()
{
    // One callback for the whole program, held in a function-local static so it exists on first
    // use; it stays empty until setPreviewHost is called.
    static std::function<void(QWidget*)> h;
    return h;
}
} // namespace

void setPreviewHost(std::function<void(QWidget*)> h) { host() = std::move(h); }

ReportPreview* showPreview(const ReportResult& result)
{
    auto* w = new ReportPreview(result);
    // The host gets the window before show, so it can place it, for example inside another frame,
    // first.
    if (host())
        host()(w);
    w->show();
    w->setFocus();
    return w;
}

ReportPreview* raporson(ReportEngine& engine, QWidget* owner)
{
    QPrinter printer;
    // The printer dialog comes before evaluation, so with ChoosePrinter on even a preview needs
    // the dialog accepted.
    if (core::Settings().isOn(core::keys::ChoosePrinter) && !printSetup().choosePrinter(owner, printer))
        throw ReportError(Cancelled, QStringLiteral("Yazıcı seçimi iptal edildi"));
    const ReportResult result = engine.evaluate(core::app().jetDatabase);
    if (engine.destination == Destination::Preview)
        return showPreview(result);
    if (!printSetup().hasPrinter())
        throw ReportError(NoPrinter, QStringLiteral("Yazıcı bulunamadı"));
    if (!printSetup().print(printer, result))
        throw ReportError(NoPrinter, QStringLiteral("Yazıcı raporu basamadı"));
    return nullptr;
}

void hata(const ReportError& e)
{
    // Override cursors stack, so each one pushed during the run is popped until none is left.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    switch (e.number()) {
    case Cancelled:
        return;
    case ReportFileError:
        core::showReportFileError(e.number(), e.description());
        return;
    default:
        core::showReportPrintError(e.number(), e.description());
    }
}

ReportPreview* runReport(ReportEngine& engine, QWidget* owner) noexcept
{
    try {
        return raporson(engine, owner);
    } catch (const ReportError& e) {
        hata(e);
    } catch (const db::DbError& e) {
        hata(ReportError(e.number(), e.description()));
    } catch (const std::exception& e) {
        hata(ReportError(DataError, QString::fromUtf8(e.what())));
    }
    return nullptr;
}

} // namespace ajanda::reports
