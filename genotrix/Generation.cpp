/*
 * Displays one generation of an experiment: a group-box frame with a collapse button beside it,
 * the fly icons with their red "P" parent marks, and, for table or chart generations, a one-row
 * tally table or a bar chart. TGeneration reads its name, kind, size and collapsed state from the
 * ExperimentGeneration it is built on. Changes such as new flies, labels, jar moves and collapsing
 * go to that model before the widgets are updated. Layout positions the icons and sizes the frame,
 * and redraws the tally first when it is stale. Discard hides the widgets and hands back the icons
 * still needed as parents.
 */
#include "Generation.h"

#include "BarChart.h"
#include "Image.h"
#include "tools/Settings.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// These are pixels. An icon frame starts FrameHeight high and grows by rows of icons, a collapsed
// frame keeps only its caption line, and a chart frame has a fixed height with the chart inset at
// (10, 20).
constexpr int FrameHeight = 100;
constexpr int CollapsedHeight = 20;
constexpr int ChartFrameHeight = 310;
constexpr int ChartHeight = 280;
constexpr int ChartLeft = 10;
constexpr int ChartTop = 20;
// Headings of the table, in the cream of a spreadsheet's fixed row.
const QColor Cream(255, 251, 240);

} // namespace

// The label is stored in the model, so it is saved with the experiment, and it is also shown as
// the icon's tooltip.
void DrosophilaIcon::SetLabel(const QString& text) {
    Model.Label = text.toStdString();
    if (Image)
        Image->setToolTip(text);
}

// A fly that is hidden in a jar never shows its mark, even while its generation is selected.
void DrosophilaIcon::ShowParentMark(bool show) {
    if (ParentMark)
        ParentMark->setVisible(show && !Hidden());
}

// Setting InJar in the model keeps the image hidden when the experiment is shown again (AddIcon),
// and Layout skips hidden images.
void DrosophilaIcon::Hide() {
    Model.InJar = true;
    if (Image)
        Image->hide();
    if (ParentMark)
        ParentMark->hide();
}

void TGenerationFrame::mouseReleaseEvent(QMouseEvent* event) {
    QGroupBox::mouseReleaseEvent(event);
    // Only a left-button release inside the frame counts as a click, so pressing and then dragging
    // out of the frame does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

TGeneration::TGeneration(ExperimentGeneration& model, QWidget* container, int left, int top,
                         int width, int height, QMenu* flyMenu, const QPixmap& collapsePicture,
                         const QPixmap& expandPicture, const QPixmap& flyPicture)
    : Model(model), Name(QString::fromStdString(model.Name)),
      Kind(static_cast<GenerationKind>(model.Kind)), Individuals(model.Individuals),
      Collapsed(model.Collapsed), flyMenu(flyMenu), collapsePicture(collapsePicture),
      expandPicture(expandPicture) {
    const QString name = Name;
    const GenerationKind kind = Kind;
    Frame = new TGenerationFrame(name, container);
    Frame->setGeometry(left, top, width, height);
    // The frame's signal is forwarded together with this generation, so the window learns which
    // generation was clicked.
    connect(Frame, &TGenerationFrame::Clicked, this, [this] { emit Clicked(this); });

    // The button is a child of the container, not of the frame, so that it can sit 13 px left of
    // the frame's edge; Layout moves it again whenever the frame moves.
    CollapseButton = new TImage(container);
    CollapseButton->SetPicture(collapsePicture);
    CollapseButton->setToolTip("Collapse");
    CollapseButton->move(left - 13, top + 5);
    connect(CollapseButton, &TImage::Clicked, this, &TGeneration::ToggleCollapsed);

    // The table starts with only the Total column, holding 0; ShowTally adds a column for each
    // tally entry.
    if (kind == Table) {
        Grid = new QTableWidget(1, 1, Frame);
        Grid->setHorizontalHeaderItem(0, new QTableWidgetItem("Total"));
        Grid->setItem(0, 0, new QTableWidgetItem("0"));
        Grid->verticalHeader()->hide();
        Grid->horizontalHeader()->setDefaultSectionSize(80);
        Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        Grid->horizontalHeader()->setHighlightSections(false);
        Grid->horizontalHeader()->setStyleSheet(
            QString("QHeaderView::section { background-color: %1; border: none;"
                    " border-right: 1px solid #b8b4a8; border-bottom: 1px solid #b8b4a8;"
                    " padding: 2px 4px; }")
                .arg(Cream.name()));
        Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Grid->setFrameShape(QFrame::Box);
        // A default QFont gives the table the application font instead of the frame's.
        Grid->setFont(QFont());
        auto* layout = new QVBoxLayout(Frame);
        layout->setContentsMargins(6, 4, 6, 6);
        layout->addWidget(Grid);
    } else if (kind == Chart) {
        BarChart = new TBarChart(name + " phenotypes", settings().Charts3D, Frame);
        BarChart->move(ChartLeft, ChartTop);
    }
    for (const auto& fly : model.Flies)
        AddIcon(*fly, flyPicture);
    // The collapsed state is applied before showing, so a collapsed generation never appears
    // expanded.
    if (Collapsed)
        ShowCollapsed();
    Frame->show();
    CollapseButton->show();
}

// The frame's children go with it: the icons' images, the parent marks, the table and the chart.
TGeneration::~TGeneration() {
    delete Frame;
    delete CollapseButton;
}

DrosophilaIcon* TGeneration::AddFly(const QPixmap& picture, std::unique_ptr<CDrosophila> fly) {
    ExperimentFly* kept = Model.Add(std::move(fly));
    // The model may not keep the fly as an icon. In that case there is no icon, and the tally is
    // marked stale so that the next Layout redraws it.
    if (!kept) {
        tallyShown = false;
        return nullptr;
    }
    return AddIcon(*kept, picture);
}

DrosophilaIcon* TGeneration::AddIcon(ExperimentFly& fly, const QPixmap& picture) {
    auto icon = std::make_unique<DrosophilaIcon>(fly);
    icon->Image = new TImage(Frame);
    icon->Image->SetPicture(picture);
    icon->Image->setContextMenuPolicy(Qt::CustomContextMenu);
    TImage* image = icon->Image;
    // Every icon opens the one shared fly menu at the pointer. The connection has the menu as its
    // context, so it ends if the menu is destroyed.
    connect(image, &QWidget::customContextMenuRequested, flyMenu,
            [this, image](const QPoint& at) { flyMenu->popup(image->mapToGlobal(at)); });
    icon->Image->setToolTip(icon->Label());

    // Red and bold through palette and font rather than a style sheet: polishing a style sheet
    // for each of thousands of marks is most of the time an experiment takes to open.
    icon->ParentMark = new QLabel("P", Frame);
    QPalette red = icon->ParentMark->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    icon->ParentMark->setPalette(red);
    QFont bold = icon->ParentMark->font();
    bold.setBold(true);
    icon->ParentMark->setFont(bold);
    icon->ParentMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->ParentMark->adjustSize();
    icon->ParentMark->hide();
    icon->Image->setVisible(!fly.InJar);

    Flies.push_back(std::move(icon));
    return Flies.back().get();
}

// Tally entry i goes to column i + 1. Total is the sum of the counts, so {("red", 3), ("white",
// 2)} shows Total 5, red 3, white 2. setColumnCount also drops columns beyond the tally.
void TGeneration::ShowTally() {
    tallyShown = true;
    const auto& tally = Model.Tally;
    if (Grid) {
        int total = 0;
        Grid->setColumnCount(1 + static_cast<int>(tally.size()));
        for (std::size_t i = 0; i < tally.size(); ++i) {
            const int column = 1 + static_cast<int>(i);
            const QString heading = QString::fromStdString(tally[i].first);
            // Only new columns get a heading item and a value cell; existing columns keep theirs
            // and only have their count rewritten.
            if (!Grid->horizontalHeaderItem(column)) {
                auto* headingItem = new QTableWidgetItem(heading);
                headingItem->setToolTip(heading);
                Grid->setHorizontalHeaderItem(column, headingItem);
                Grid->setItem(0, column, new QTableWidgetItem);
            }
            Grid->item(0, column)->setText(QString::number(tally[i].second));
            total += tally[i].second;
        }
        Grid->item(0, 0)->setText(QString::number(total));
    }
    if (BarChart) {
        std::vector<std::pair<QString, int>> bars;
        for (const auto& [name, count] : tally)
            bars.emplace_back(QString::fromStdString(name), count);
        BarChart->SetBars(bars);
    }
}

void TGeneration::Layout() {
    if (!Frame)
        return;
    CollapseButton->move(Frame->x() - 13, Frame->y() + 5);
    if (!tallyShown)
        ShowTally();

    // Icons take their places also while the frame is collapsed: they lie below its caption
    // line, where the frame clips them, and never over it.
    const int width = Frame->width();
    // Icons fill rows from (8, 24) and wrap once x passes width − icon width − 2. At width 300
    // with 30×30 icons, 9 icons fit in a row. The second wrap reaches y = 92, which is past 100 −
    // 34, so the height becomes 132.
    int height = FrameHeight;
    int x = 8;
    int y = 24;
    for (const auto& icon : Flies) {
        if (!icon->Image || icon->Image->isHidden())
            continue;
        const QSize size = icon->Image->size();
        icon->Image->move(x, y);
        icon->ParentMark->move(x + 13, y + 17);
        icon->ParentMark->raise();
        x += size.width() + 2;
        if (width - size.width() - 2 < x) {
            x = 8;
            y += size.height() + 4;
            if (height - size.height() - 4 < y)
                height = y + size.height() + 10;
        }
    }
    // A collapsed frame keeps the CollapsedHeight that ShowCollapsed gave it.
    if (Collapsed)
        return;
    if (BarChart) {
        // A chart frame keeps a fixed height, whatever rows of icons were counted above.
        height = ChartFrameHeight;
        const int bars = BarChart->BarCount();
        // The chart's width is 4.5 bar widths per bar plus 50, but never more than the frame width
        // minus 20. For 4 bars that is 18 × CustomBarWidth + 50.
        const int chartWidth = static_cast<int>(TBarChart::CustomBarWidth * bars * 4.5 + 50);
        BarChart->setGeometry(ChartLeft, ChartTop, std::min(chartWidth, width - 20), ChartHeight);
    }
    Frame->resize(width, height);
}

void TGeneration::MoveTo(int left, int top) {
    Frame->move(left, top);
}

// Layout replaces the given height unless the generation is collapsed.
void TGeneration::Resize(int width, int height) {
    Frame->resize(width, height);
    Layout();
}

// The model is flipped first because ShowCollapsed and Layout read the new state. The signal lets
// the window restack the frames.
void TGeneration::ToggleCollapsed() {
    Model.Collapsed = !Model.Collapsed;
    ShowCollapsed();
    Layout();
    emit CollapsedChanged();
}

void TGeneration::ShowCollapsed() {
    if (Collapsed) {
        Frame->resize(Frame->width(), CollapsedHeight);
        CollapseButton->SetPicture(expandPicture);
        CollapseButton->setToolTip("Expand");
    } else {
        CollapseButton->SetPicture(collapsePicture);
        CollapseButton->setToolTip("Collapse");
    }
    if (Grid)
        Grid->setVisible(!Collapsed);
    if (BarChart)
        BarChart->setVisible(!Collapsed);
}

// A selected generation's caption turns red, and an unselected one takes its parent widget's text
// colour. The mother's and father's marks show only while the generation is selected.
void TGeneration::ShowSelected(bool selected) {
    QPalette palette = Frame->palette();
    palette.setColor(QPalette::WindowText,
                     selected ? QColor(Qt::red)
                              : Frame->parentWidget()->palette().windowText().color());
    Frame->setPalette(palette);
    for (DrosophilaIcon* parent : {MotherFly, FatherFly})
        if (parent)
            parent->ShowParentMark(selected);
}

QString TGeneration::MotherLabel() const {
    return MotherFly ? MotherFly->Label() : QString("None");
}

QString TGeneration::FatherLabel() const {
    return FatherFly ? FatherFly->Label() : QString("None");
}

// The columns are read back from the table's cells, with Total first. A generation without a table
// gives none.
std::vector<std::pair<QString, int>> TGeneration::TableColumns() const {
    std::vector<std::pair<QString, int>> columns;
    if (!Grid)
        return columns;
    for (int column = 0; column < Grid->columnCount(); ++column)
        columns.emplace_back(Grid->horizontalHeaderItem(column)->text(),
                             Grid->item(0, column)->text().toInt());
    return columns;
}

// The parents' marks are cleared first, since those icons may belong to another generation that
// outlives this one. Icons used as parents are moved out to the caller, and the rest are
// destroyed.
std::vector<std::unique_ptr<DrosophilaIcon>> TGeneration::Discard() {
    for (DrosophilaIcon* parent : {MotherFly, FatherFly})
        if (parent)
            parent->ShowParentMark(false);
    std::vector<std::unique_ptr<DrosophilaIcon>> kept;
    for (auto& icon : Flies)
        if (icon->UsedAsParent)
            kept.push_back(std::move(icon));
    Flies.clear();
    Frame->hide();
    CollapseButton->hide();
    return kept;
}
