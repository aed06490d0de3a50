#pragma once

// A generation of an experiment and its display: a titled frame in the experiment window's
// lower area showing its flies as icons, its phenotype counts as a one-row table, or as a bar
// chart, with a button beside the frame that collapses it to its caption line. The generation
// itself is the experiment model's; these objects display it.

#include "fly/Drosophila.h"
#include "model/Experiment.h"

#include <QGroupBox>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QTableWidget;
class TBarChart;
class TImage;

// The index of the choice "Show result as..." of the new-generation dialog.
enum GenerationKind { Icons = 0, Table = 1, Chart = 2 };

// The icon of a fly of the model. The label is the icon's tooltip.
class DrosophilaIcon {
public:
    explicit DrosophilaIcon(ExperimentFly& fly)
        : Model(fly), Fly(fly.Genotype), UsedAsParent(fly.UsedAsParent) {}

    ExperimentFly& Model;
    // The icon and its red "P" mark live in the generation's frame; they are gone once a
    // removed generation's frame is.
    QPointer<TImage> Image;
    QPointer<QLabel> ParentMark;
    // The model's genotype and parent flag.
    std::unique_ptr<CDrosophila>& Fly;
    bool& UsedAsParent;

    QString Label() const { return QString::fromStdString(Model.Label); }
    void SetLabel(const QString& text);
    // Shows or hides the "P" mark, where the icon still exists and is not hidden.
    void ShowParentMark(bool show);
    // A fly counted into a jar leaves its generation's display for good: its icon and mark are
    // hidden and the layout skips it.
    void Hide();
    bool Hidden() const { return Model.InJar; }
};

// The frame of a generation: a group box that reports a click on its free area.
class TGenerationFrame : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TGeneration : public QObject {
    Q_OBJECT
public:
    // The display of a generation of the model, with a frame and collapse button placed in
    // `container` and an icon showing `flyPicture` for each fly the generation keeps.
    TGeneration(ExperimentGeneration& model, QWidget* container, int left, int top, int width,
                int height, QMenu* flyMenu, const QPixmap& collapsePicture,
                const QPixmap& expandPicture, const QPixmap& flyPicture = QPixmap());
    ~TGeneration() override;

    ExperimentGeneration& Model;
    const QString Name;
    const GenerationKind Kind;
    // The icons of the model's flies, in the same order.
    std::vector<std::unique_ptr<DrosophilaIcon>> Flies;
    // The icons of the parents it was bred from; none for the parental generation. Never owned.
    DrosophilaIcon* MotherFly = nullptr;
    DrosophilaIcon* FatherFly = nullptr;
    // The model's count of every fly ever added, and its collapsed state.
    const int& Individuals;
    const bool& Collapsed;

    // Both live in the container; gone with it.
    QPointer<TGenerationFrame> Frame;
    QPointer<TImage> CollapseButton;
    QTableWidget* Grid = nullptr;
    TBarChart* BarChart = nullptr;

    // An icon generation keeps the fly and returns its new icon, showing `picture`. A table or
    // chart generation counts the fly under its phenotype name and returns none, releasing it.
    DrosophilaIcon* AddFly(const QPixmap& picture, std::unique_ptr<CDrosophila> fly);
    // The icon of a fly the model generation has just kept.
    DrosophilaIcon* AddIcon(ExperimentFly& fly, const QPixmap& picture);
    // Places the collapse button and, when expanded, sizes the frame to its icons, table or
    // chart, showing the counts so far.
    void Layout();
    void MoveTo(int left, int top);
    void Resize(int width, int height);
    void ToggleCollapsed();
    // The caption turns red while the generation is selected, and its parents show their marks.
    void ShowSelected(bool selected);

    QString MotherLabel() const;
    QString FatherLabel() const;
    // The table's columns as (heading, count), beginning with "Total".
    std::vector<std::pair<QString, int>> TableColumns() const;

    // The generation's part of its removal: hides its parents' marks and releases every icon
    // except those of parents of other generations, which it hands back to be kept.
    std::vector<std::unique_ptr<DrosophilaIcon>> Discard();

signals:
    void Clicked(TGeneration* generation);
    void CollapsedChanged();

private:
    void ShowTally();
    // Shows the frame collapsed or expanded as the model has it.
    void ShowCollapsed();

    QMenu* flyMenu;
    QPixmap collapsePicture;
    QPixmap expandPicture;
    bool tallyShown = false;
};
