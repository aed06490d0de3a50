#include "tools/FittedWindow.h"

#include <QColor>
#include <QEvent>
#include <QLayout>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

// Before the window first appears, once every control has its geometry, gives the scroll area
// the pixels that the estimate left it short of its contents, within the screen's free area.
class FitOnShow : public QObject {
public:
    FitOnShow(QWidget* window, QScrollArea* area, int tallest)
        : QObject(window), area(area), tallest(tallest) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        QWidget* content = area->widget();
        const int needed = content->hasHeightForWidth()
                               ? content->heightForWidth(area->viewport()->width())
                               : content->sizeHint().height();
        const int shortBy = needed - area->viewport()->height();
        if (shortBy > 0 && window->height() < tallest) {
            const int height = std::min(tallest, window->height() + shortBy);
            window->move(window->x(), window->y() - (height - window->height()) / 2);
            window->resize(window->width(), height);
        }
        window->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QScrollArea* area;
    int tallest;
};

} // namespace

QScrollArea* ScrollingContent(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    return area;
}

void OpenFitted(QWidget* window, QScrollArea* area, int width) {
    const QRect free = window->screen()->availableGeometry();
    // What the window manager adds: a title bar about a line of text high, and thin borders.
    const int titleBar = window->fontMetrics().height() + 14;
    const int border = 4;
    // Sizes count only once the style has set every control's font and margins.
    window->ensurePolished();
    for (QWidget* child : window->findChildren<QWidget*>())
        child->ensurePolished();
    QLayout* layout = window->layout();
    layout->activate();
    const QMargins margins = layout->contentsMargins();
    const int widest = free.width() - 2 * border;
    width = std::clamp(width, window->minimumSizeHint().width(), widest);

    // Everything but the scroll area keeps its own height; the contents ask theirs at the width
    // they get.
    QWidget* content = area->widget();
    const int contentWidth = width - margins.left() - margins.right();
    int contentHeight = content->hasHeightForWidth() ? content->heightForWidth(contentWidth)
                                                     : content->sizeHint().height();
    const int others = layout->sizeHint().height() - area->sizeHint().height();
    int height = others + contentHeight;
    const int tallest = free.height() - titleBar - border;
    if (height > tallest) {
        // The vertical scroll bar takes width from the contents.
        height = tallest;
        width = std::min(widest, width + area->verticalScrollBar()->sizeHint().width());
    }
    window->resize(width, height);
    window->installEventFilter(new FitOnShow(window, area, tallest));
    window->move(free.left() + (free.width() - width - 2 * border) / 2,
                 free.top() + (free.height() - height - titleBar - border) / 2);
}

QColor WarningColour(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(0xff, 0x78, 0x78)
                                                             : QColor(0xb0, 0x00, 0x00);
}
