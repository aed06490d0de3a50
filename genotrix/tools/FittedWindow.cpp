#include "tools/FittedWindow.h"

#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <algorithm>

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
    window->move(free.left() + (free.width() - width - 2 * border) / 2,
                 free.top() + (free.height() - height - titleBar - border) / 2);
}
