/*
 * Draws one column of an analysis grid as twelve monthly bars. setGrid and clear store or drop the
 * grid, and setColumn or the unit box picks the column; all of them end in redraw. redraw rebuilds
 * the single bar set from scratch, fits the value axis around the values and writes a spoken
 * description of every month for screen readers. With no grid the chart has no bars and a 0 to 1
 * axis.
 */
#include "accounts/gui/AnalysisChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace ajanda::accounts {

using namespace analysis;

namespace {

// A short month name for the category axis: "Ocak :" gives "Ocak".
QString shortMonth(int m)
{
    QString s = monthCaption(m);
    s.remove(QLatin1Char(':'));
    return s.trimmed();
}

} // namespace

AnalysisChart::AnalysisChart(QWidget* parent) : QWidget(parent)
{
    m_caption = new QLabel(QStringLiteral("Gra&fik :"), this);
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("grafikbirim"));
    for (int c = 0; c < kColumns; ++c)
        m_column->addItem(columnCaption(c));
    m_column->setAccessibleName(QStringLiteral("Grafik birimi"));
    m_column->setToolTip(QStringLiteral("Grafikte gösterilecek birim"));
    m_caption->setBuddy(m_column);

    // The series and both axes are created as children of the chart, and the view built below is
    // handed the chart.
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_series = new QBarSeries(m_chart);
    m_chart->addSeries(m_series);
    m_months = new QBarCategoryAxis(m_chart);
    QStringList months;
    for (int m = 0; m < kMonths; ++m)
        months << shortMonth(m);
    m_months->append(months);
    QFont small = m_months->labelsFont();
    // Axis labels are 80 percent of the default size but never under 6 points, so that twelve
    // month names fit; for example, 9 points becomes 7.2.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    m_months->setLabelsFont(small);
    m_axis = new QValueAxis(m_chart);
    m_axis->setLabelsFont(small);
    m_axis->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(m_months, Qt::AlignBottom);
    m_chart->addAxis(m_axis, Qt::AlignLeft);
    m_series->attachAxis(m_months);
    m_series->attachAxis(m_axis);

    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("grafik"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(190);
    m_view->setMinimumWidth(740); // room for every month name
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setAccessibleName(QStringLiteral("Aylık analiz grafiği"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_caption);
    top->addWidget(m_column);
    top->addStretch(1);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(top);
    root->addWidget(m_view, 1);

    // Connected before the first redraw, which draws the empty state because no grid is set yet.
    connect(m_column, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    redraw();
}

void AnalysisChart::setGrid(const Grid& grid)
{
    m_grid = grid;
    redraw();
}

void AnalysisChart::clear()
{
    m_grid.reset();
    redraw();
}

int AnalysisChart::column() const { return m_column->currentIndex(); }
void AnalysisChart::setColumn(int column) { m_column->setCurrentIndex(column); }

// Reads back the first and only bar set that redraw creates; empty when redraw drew nothing.
QList<double> AnalysisChart::values() const
{
    QList<double> out;
    const auto sets = m_series->barSets();
    if (sets.isEmpty())
        return out;
    for (int i = 0; i < sets.first()->count(); ++i)
        out << sets.first()->at(i);
    return out;
}

QStringList AnalysisChart::categories() const { return m_months->categories(); }
double AnalysisChart::axisMinimum() const { return m_axis->min(); }
double AnalysisChart::axisMaximum() const { return m_axis->max(); }

void AnalysisChart::redraw()
{
    m_series->clear();
    // A box with no selection gives -1, and column 0 is used then.
    const int c = std::max(0, column());
    const QString unit = columnCaption(c);
    if (!m_grid) {
        m_axis->setRange(0, 1);
        m_view->setAccessibleDescription(QStringLiteral("Hesaplama yapılmadı; grafik boş."));
        return;
    }
    auto* set = new QBarSet(unit);
    set->setColor(QColor(0xc0, 0x30, 0x30));
    // Both bounds start at 0, so the range always takes in 0 even when every value is above it or
    // below it.
    double lo = 0, hi = 0;
    QStringList spoken;
    for (int m = 0; m < kMonths; ++m) {
        // Empty cells are drawn as 0 but are spoken as cellText renders them, so the description
        // keeps the grid's own text.
        const double v = shown(c, m_grid->at(m, c).value_or(0));
        set->append(v);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        spoken << shortMonth(m) + QStringLiteral(" ") + cellText(c, m_grid->at(m, c));
    }
    m_series->append(set);
    // Room above the highest and below the lowest bar; the axis always
    // holds 0, so negative bars stand below it.
    if (hi == lo)
        hi = lo + 1;
    // Worked example: values from -10 to 50 give a pad of 3 and a range of -13 to 53 before
    // applyNiceNumbers rounds it. All-zero values become 0 to 1 first, which gives a range of 0 to
    // 1.05.
    const double pad = (hi - lo) * 0.05;
    m_axis->setRange(lo < 0 ? lo - pad : 0, hi > 0 ? hi + pad : 0);
    m_axis->applyNiceNumbers();
    // TL is labelled in whole numbers; the other units get two decimals.
    m_axis->setLabelFormat(c == TL ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    m_view->setAccessibleDescription(unit + QStringLiteral(" aylık değerler: ") + spoken.join(QStringLiteral(", ")));
}

} // namespace ajanda::accounts
