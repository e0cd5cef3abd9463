#pragma once

#include "core/WindowRegistry.h"
#include "reports/ReportEngine.h"
#include "reports/ReportLayout.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace ajanda::reports {

class PageView;

// The preview window of a produced report: a working window titled with
// the report's title that pages, zooms, prints and saves the report as PDF
// or CSV. Only the page on show is drawn. Every preview is a copy of the
// registry's kind "raporonizleme", so closing every window (a new agenda,
// the end of the program) closes the previews too.
//
// Keys: PageUp / PageDown, Home / End, Ctrl++ / Ctrl+-, Ctrl+P, Esc.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(ReportResult result, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const ReportResult& result() const { return m_result; }
    int pageCount() const;
    int currentPage() const { return m_page; } // 0-based
    // The zoom choices in the list's order: fit page, fit width, then percentages.
    enum Zoom { FitPage, FitWidth, Z50, Z75, Z100, Z125, Z150, Z200 };
    int zoomChoice() const;
    // Pixels per millimetre at the current zoom.
    double pixelsPerMm() const;

public Q_SLOTS:
    void ilkSayfa();
    void onceki();
    void sonraki();
    void sonSayfa();
    void sayfaGit(int page); // 0-based, kept within the pages
    void yakinlastir();      // one step larger
    void uzaklastir();       // one step smaller
    void yazdir();
    void pdfKaydet();
    void csvKaydet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage();
    void applyZoom();
    void pageBoxEntered();

    ReportResult m_result;
    std::unique_ptr<ReportLayout> m_layout;
    int m_page = 0;
    QPushButton* m_first = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QLineEdit* m_pageBox = nullptr;
    QComboBox* m_zoom = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::reports
