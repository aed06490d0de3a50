#pragma once

// The bar chart of a chart generation: one red bar per phenotype with its count on top, drawn
// flat or, with the "3D charts" setting, as boxes standing in a room with walls and a floor.

#include <QString>
#include <QtCharts/QChartView>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QValueAxis;

class TBarChart : public QChartView {
    Q_OBJECT
public:
    TBarChart(const QString& title, bool threeD, QWidget* parent);

    // Width of one bar in pixels.
    static constexpr int CustomBarWidth = 40;
    // Shows these bars, labels and values, in order. Up to EagerBars bars are built at once;
    // more are built when the chart is first drawn: thousands of bars take the chart a second or
    // more, and an experiment may hold several such charts out of sight.
    void SetBars(const std::vector<std::pair<QString, int>>& bars);
    static constexpr std::size_t EagerBars = 200;
    int BarCount() const;
    // The bars shown, as (label, value) pairs, also those not built yet.
    std::vector<std::pair<QString, int>> Bars() const;
    // Builds the bars set aside. Drawing on screen does it; whoever renders the chart elsewhere
    // (render() passes by the chart's own drawing) calls it first.
    void BuildSetAsideBars();
    bool IsThreeD() const { return threeD; }

    // Draws the chart as vector graphics into `target` of a painter whose pixels are
    // `pagePixelsPerScreenPixel` times finer than the screen's (a printed page, a PDF), laid out
    // afresh for that size, with its texts never less than MinimumPagePoints high on the page.
    // The chart on the screen stays as it is.
    void RenderOnPage(QPainter& painter, const QRectF& target, qreal pagePixelsPerScreenPixel);
    static constexpr qreal MinimumPagePoints = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void BuildBars(const std::vector<std::pair<QString, int>>& bars);
    void FitBarWidth();
    QRectF BarRect(int index) const;

    bool threeD;
    QBarSet* values;
    QBarSeries* series;
    QBarCategoryAxis* axisX;
    QValueAxis* axisY;
    // Bars not built yet.
    std::optional<std::vector<std::pair<QString, int>>> pendingBars;
    // The chart as last laid out for a page, kept while its bars stay the same: a preview draws
    // it again at every paint.
    std::unique_ptr<TBarChart> pageCopy;
};
