/*
 * Draws labelled counts as one red bar series in a Qt chart, either flat or as 3D boxes in a room.
 * SetBars builds the bar set and both axes at once for up to EagerBars bars, and otherwise keeps
 * the bars aside until the next paint; BuildBars fills them and picks a rounded axis step, and
 * FitBarWidth keeps bars at CustomBarWidth pixels whenever the plot area changes. In 3D the
 * chart's own background, grid and value labels are off, and drawBackground paints the walls,
 * floor, grid, lids and sides around the bars' front faces while drawForeground writes the values
 * above the lids. RenderOnPage prints through a hidden copy with enlarged fonts, built on first
 * use and dropped whenever the bars change.
 */
#include "BarChart.h"

#include <QGraphicsLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// How far the boxes reach back into the 3D room.
constexpr QPointF Depth(12, -9);
const QColor BarRed(220, 20, 20);

// A round step for the value axis that gives about five whole-number intervals.
int AxisStep(int top) {
    // For example, top 230 gives rough 46 and magnitude 10, and the first factor reaching 46 is 5,
    // so the step is 50; any top up to 5 gives step 1.
    const double rough = std::max(1.0, top / 5.0);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= rough)
            return static_cast<int>(factor * magnitude);
    // Reached when rough exceeds five times its magnitude, e.g. top 400: rough 80, magnitude 10,
    // none of 10, 20 and 50 reach 80, so the step is 100.
    return static_cast<int>(10 * magnitude);
}

// The edge from a to b and the same edge pushed back by Depth, the face of a box or wall that runs
// into the room.
QPolygonF Parallelogram(QPointF a, QPointF b) {
    return QPolygonF({a, b, b + Depth, a + Depth});
}

} // namespace

TBarChart::TBarChart(const QString& title, bool threeD, QWidget* parent)
    : QChartView(parent), threeD(threeD) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setTitleBrush(Qt::black);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    // In 3D the right margin grows by Depth.x, so the back wall and box sides shifted right by
    // Depth stay inside the view.
    chart->setMargins(QMargins(threeD ? 6 : 4, 4, threeD ? 6 + int(Depth.x()) : 4, 4));
    if (threeD) {
        // The room is painted behind the chart (drawBackground).
        chart->setBackgroundVisible(false);
        chart->setPlotAreaBackgroundVisible(false);
    }

    values = new QBarSet(QString());
    // The gradient runs across each bar's own width (object bounding mode), lighter on the left
    // and darker on the right.
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, BarRed.lighter(125));
    gradient.setColorAt(1, BarRed.darker(130));
    values->setBrush(gradient);
    values->setColor(BarRed);
    values->setBorderColor(BarRed.darker(160));
    values->setLabelColor(Qt::black);

    series = new QBarSeries;
    series->append(values);
    // The values stand on top of the bars; in 3D above the boxes' lids (drawForeground).
    series->setLabelsVisible(!threeD);
    series->setLabelsFormat("@value");
    // A precision of 12 digits shows large counts whole instead of in exponent form.
    series->setLabelsPrecision(12);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);

    axisX = new QBarCategoryAxis;
    axisX->setGridLineVisible(false);
    axisY = new QValueAxis;
    axisY->setTitleText("# Individuals");
    axisY->setLabelFormat("%d");
    axisY->setTickType(QValueAxis::TicksDynamic);
    // With dynamic ticks anchored at 0, ticks fall on whole multiples of the step that BuildBars
    // sets.
    axisY->setTickAnchor(0);
    // In 3D the grid lies on the back wall (drawBackground).
    axisY->setGridLineVisible(!threeD);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    // An empty chart gets AxisStep(1) = 1 and a value range of 0 to 1.
    SetBars({});

    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    connect(chart, &QChart::plotAreaChanged, this, [this] { FitBarWidth(); });
}

void TBarChart::SetBars(const std::vector<std::pair<QString, int>>& bars) {
    // Any printed copy is dropped, so the next RenderOnPage rebuilds it from the new bars.
    pageCopy.reset();
    // Bars past EagerBars are only stored; paintEvent builds them, so several calls before one
    // paint build the chart once, with the last bars.
    if (bars.size() > EagerBars) {
        pendingBars = bars;
        viewport()->update();
        return;
    }
    pendingBars.reset();
    BuildBars(bars);
}

void TBarChart::BuildSetAsideBars() {
    if (!pendingBars)
        return;
    // The bars are moved out and pendingBars is cleared before building, so Bars and BarCount read
    // the built set from then on.
    const auto bars = std::move(*pendingBars);
    pendingBars.reset();
    BuildBars(bars);
    // Places the new bars and axes now, for this very drawing.
    if (QGraphicsLayout* layout = chart()->layout())
        layout->activate();
}

void TBarChart::RenderOnPage(QPainter& painter, const QRectF& target,
                             qreal pagePixelsPerScreenPixel) {
    // The copy is laid out at screen size, e.g. a 1200×600 page-pixel target at factor 2 gives a
    // 600×300 copy.
    const QSize screenSize = (target.size() / pagePixelsPerScreenPixel).toSize();
    if (screenSize.isEmpty())
        return;
    if (!pageCopy) {
        pageCopy = std::make_unique<TBarChart>(chart()->title(), threeD, nullptr);
        pageCopy->SetBars(Bars());
        // Built at once, not at its first paint, so the layout below already sees the bars.
        pageCopy->BuildSetAsideBars();
        // Point sizes are laid out at the screen's resolution, where a point is 4/3 of a pixel
        // and the page enlarges it by pagePixelsPerScreenPixel.
        const auto readable = [](QFont font) {
            const qreal points =
                font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
            font.setPointSizeF(std::max(points, MinimumPagePoints));
            return font;
        };
        QChart* page = pageCopy->chart();
        page->setTitleFont(readable(page->titleFont()));
        for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(pageCopy->axisX),
                                    static_cast<QAbstractAxis*>(pageCopy->axisY)}) {
            axis->setLabelsFont(readable(axis->labelsFont()));
            axis->setTitleFont(readable(axis->titleFont()));
        }
        pageCopy->values->setLabelFont(readable(pageCopy->values->labelFont()));
        // The copy is never shown on screen, though show() below still lets the chart lay itself
        // out.
        pageCopy->setAttribute(Qt::WA_DontShowOnScreen);
    }
    if (pageCopy->size() != screenSize || !pageCopy->isVisible()) {
        pageCopy->resize(screenSize);
        // Delivers the size to the chart, which lays itself out on a shown view only.
        pageCopy->show();
        if (QGraphicsLayout* layout = pageCopy->chart()->layout())
            layout->activate();
    }
    // Draws the copy's whole screen-sized area stretched into the target on the page.
    pageCopy->render(&painter, target, QRect(QPoint(), screenSize), Qt::IgnoreAspectRatio);
}

void TBarChart::paintEvent(QPaintEvent* event) {
    // Bars set aside by SetBars are built before the chart paints them.
    BuildSetAsideBars();
    QChartView::paintEvent(event);
}

void TBarChart::BuildBars(const std::vector<std::pair<QString, int>>& bars) {
    QStringList labels;
    QList<qreal> counts;
    int highest = 0;
    for (const auto& [label, count] : bars) {
        labels << label;
        counts << count;
        highest = std::max(highest, count);
    }
    // A changed number of bars refills the set; the same number replaces the values in place.
    if (values->count() != counts.size()) {
        values->remove(0, values->count());
        values->append(counts);
    } else {
        for (int i = 0; i < counts.size(); ++i)
            values->replace(i, counts[i]);
    }
    axisX->setCategories(labels);
    // Room above the highest bar for its value.
    const int step = AxisStep(highest + highest / 8 + 1);
    axisY->setTickInterval(step);
    axisY->setRange(0, step * std::ceil((highest + highest / 8.0 + 1) / step));
    FitBarWidth();
}

int TBarChart::BarCount() const {
    // Bars still set aside are counted before they are built.
    return pendingBars ? static_cast<int>(pendingBars->size()) : values->count();
}

std::vector<std::pair<QString, int>> TBarChart::Bars() const {
    if (pendingBars)
        return *pendingBars;
    std::vector<std::pair<QString, int>> bars;
    const QStringList labels = axisX->categories();
    for (int i = 0; i < values->count(); ++i)
        bars.emplace_back(labels.value(i), static_cast<int>(values->at(i)));
    return bars;
}

void TBarChart::FitBarWidth() {
    // Bars keep their width in pixels as long as there is room for it.
    const int count = std::max(1, values->count());
    // E.g. a 600-pixel plot with 10 bars gives 60-pixel slots; the width fraction is
    // CustomBarWidth / 60, capped at 0.8, and nothing changes while the plot has no width yet.
    const qreal slot = chart()->plotArea().width() / count;
    if (slot > 0)
        series->setBarWidth(std::min(0.8, CustomBarWidth / slot));
    viewport()->update();
}

QRectF TBarChart::BarRect(int index) const {
    const QPointF top = chart()->mapToPosition(QPointF(index, values->at(index)), series);
    const QPointF base = chart()->mapToPosition(QPointF(index, 0), series);
    // The same width in pixels that FitBarWidth's fraction gives each bar's slot.
    const qreal width = series->barWidth() * chart()->plotArea().width() / values->count();
    return QRectF(QPointF(top.x() - width / 2, top.y()), QPointF(top.x() + width / 2, base.y()));
}

void TBarChart::drawBackground(QPainter* painter, const QRectF& rect) {
    QChartView::drawBackground(painter, rect);
    if (!threeD)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Fills the whole scene white, because in 3D the chart's own background is hidden.
    painter->fillRect(sceneRect(), Qt::white);
    const QRectF plot = chart()->plotArea();
    const QPen edge(QColor(150, 150, 150), 1);
    painter->setPen(edge);
    // Back wall, then the silver left wall and the floor leading to it.
    painter->setBrush(QColor(246, 246, 250));
    // The back wall is the plot area moved back by Depth.
    painter->drawRect(plot.translated(Depth));
    painter->setBrush(QColor(192, 192, 192));
    painter->drawPolygon(Parallelogram(plot.topLeft(), plot.bottomLeft()));
    painter->setBrush(QColor(215, 215, 220));
    painter->drawPolygon(Parallelogram(plot.bottomLeft(), plot.bottomRight()));
    // Grid lines on the back wall.
    painter->setPen(QPen(QColor(205, 205, 215), 1, Qt::DotLine));
    // Grid lines run from the first tick up to just below the axis maximum, leaving out 0, where
    // the floor is, and the top.
    for (qreal value = axisY->tickInterval(); value < axisY->max();
         value += axisY->tickInterval()) {
        const qreal y = chart()->mapToPosition(QPointF(0, value), series).y();
        painter->drawLine(QPointF(plot.left(), y) + Depth, QPointF(plot.right(), y) + Depth);
    }
    // The top and side of every box; the bars themselves are their front faces.
    painter->setPen(QPen(BarRed.darker(170), 0.8));
    for (int i = 0; i < values->count(); ++i) {
        // Bars of zero count get no lid or side.
        if (values->at(i) <= 0)
            continue;
        const QRectF bar = BarRect(i);
        painter->setBrush(BarRed.lighter(140));
        painter->drawPolygon(Parallelogram(bar.topLeft(), bar.topRight()));
        painter->setBrush(BarRed.darker(150));
        painter->drawPolygon(Parallelogram(bar.topRight(), bar.bottomRight()));
    }
    painter->restore();
}

void TBarChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    if (!threeD)
        return;
    painter->save();
    painter->setPen(Qt::black);
    // In the view's pixels, as the chart's own texts are: the painter may be a printer's.
    QFont font = axisX->labelsFont();
    if (font.pointSizeF() > 0)
        font.setPixelSize(qRound(font.pointSizeF() * logicalDpiY() / 72.0));
    painter->setFont(font);
    const QFontMetricsF metrics(painter->font());
    for (int i = 0; i < values->count(); ++i) {
        const QRectF bar = BarRect(i);
        const QString text = QString::number(values->at(i));
        // The value sits centred over the middle of the lid, half of Depth back, and its descent
        // plus 4 pixels above it.
        const QPointF lid = QPointF(bar.center().x(), bar.top()) + Depth / 2;
        painter->drawText(
            QPointF(lid.x() - metrics.horizontalAdvance(text) / 2, lid.y() - metrics.descent() - 4),
            text);
    }
    painter->restore();
}
