#pragma once

#include "accounts/Analysis.h"

#include <QWidget>

class QBarSet;
class QBarSeries;
class QBarCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QValueAxis;

namespace ajanda::accounts {

// The bar chart below an analysis grid: the twelve months of the grid in
// view in one of its columns, chosen in the "Grafik :" box ("TL" first,
// then "ALTIN", "USD", "DM"). Negative values stand below the axis; the
// months are captioned by their names. The chart shows what it was given
// and is empty when the grid is.
class AnalysisChart : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisChart(QWidget* parent = nullptr);

    // The grid in view; its cells as the grid shows them (nothing: empty).
    void setGrid(const analysis::Grid& grid);
    void clear();
    bool isEmpty() const { return !m_grid; }

    int column() const;
    void setColumn(int column);
    // The values drawn, January first (empty when nothing is drawn).
    QList<double> values() const;
    QStringList categories() const;
    double axisMinimum() const;
    double axisMaximum() const;

    QComboBox* columnBox() const { return m_column; }
    QChartView* view() const { return m_view; }

private:
    void redraw();

    std::optional<analysis::Grid> m_grid;
    QComboBox* m_column = nullptr;
    QLabel* m_caption = nullptr;
    QChartView* m_view = nullptr;
    QChart* m_chart = nullptr;
    QBarSeries* m_series = nullptr;
    QBarCategoryAxis* m_months = nullptr;
    QValueAxis* m_axis = nullptr;
};

} // namespace ajanda::accounts
