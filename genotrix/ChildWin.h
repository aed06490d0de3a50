#pragma once

// An experiment window: the microscope with its zoom bar and buttons and the counting jars in
// the upper band, and below a splitter the generations of the experiment, top to bottom.
// The window owns its experiment model and displays it; every change goes to the model first.

#include "Generation.h"
#include "Jar.h"
#include "model/Experiment.h"

#include <QPixmap>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QAction;
class QDropEvent;
class QGroupBox;
class QLabel;
class MicroscopeView;
class QMenu;
class QMouseEvent;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTimer;

class TExperimentForm : public QWidget {
    Q_OBJECT
public:
    // A window for a new experiment, or showing an experiment as it was saved.
    explicit TExperimentForm(QWidget* parent = nullptr);
    explicit TExperimentForm(std::unique_ptr<Experiment> experiment, QWidget* parent = nullptr);
    ~TExperimentForm() override;

    QSize sizeHint() const override { return {600, 574}; }

    // The experiment.
    Experiment& Model() { return *model; }
    const Experiment& Model() const { return *model; }
    QString Name() const { return QString::fromStdString(model->Name); }
    QString MaleParentFile() const { return QString::fromStdString(model->MaleParentFile); }
    QString FemaleParentFile() const { return QString::fromStdString(model->FemaleParentFile); }
    int& NextFilialNumber;

    // The displays of the model's generations and jars, in its order. A deque, so that the
    // jars' handlers and CurrentJar keep their jar as jars are added.
    std::vector<std::unique_ptr<TGeneration>> Generations;
    std::deque<Jar> Jars;
    // The icons of the model's next parents, microscope fly and selected generation.
    DrosophilaIcon* NextFather() const { return IconOf(model->NextFather); }
    DrosophilaIcon* NextMother() const { return IconOf(model->NextMother); }
    DrosophilaIcon* MicroscopeFly() const { return IconOf(model->MicroscopeFly); }
    TGeneration* SelectedGeneration() const;

    // The window's references to flies the pop-up menus and drags act on; never owners.
    DrosophilaIcon* CurrentFly = nullptr;
    DrosophilaIcon* DropTargetFly = nullptr;
    Jar* CurrentJar = nullptr;
    // The name the fly save dialog proposes: the last one completed, none at first.
    QString SaveDialogFileName;

    // Whether the experiment changed since it was last saved or opened; "*" follows the caption
    // while it has.
    bool IsModified() const { return modified; }
    void SetModified(bool changed);
    // The experiment file it was last saved to or opened from; empty for a new experiment.
    QString SavedPath;
    // "Save experiment": to SavedPath, else as "Save experiment as..." does. True when saved.
    bool Save();
    // "Save experiment as...": asks for a file in the experiments folder. True when saved.
    bool SaveAs();
    // Whether the window may close: an unchanged experiment may; for a changed one the user
    // answers whether to save it first (Yes saves, No discards, Cancel keeps it open). With
    // `discarded`, a No only sets it, and the caller discards the changes when it closes.
    bool MayClose(bool* discarded = nullptr);
    // At most RecoveryDelay after its first unsaved change, however many follow, the experiment
    // is also written to a recovery copy of its own (Recovery.h), which records SavedPath;
    // saving it, or closing the window, removes that copy.
    static constexpr int RecoveryDelay = 3000; // milliseconds
    QTimer* RecoveryTimer;
    // Writes the recovery copy now, when there are unsaved changes; true when it was written.
    bool WriteRecoveryFile();

    // Controls.
    QWidget* TopPanel;
    QSplitter* Splitter;
    QScrollArea* ScrollBox;
    QWidget* GenerationArea; // the scrolled area that holds the frames
    QGroupBox* MicroPanel;
    MicroscopeView* GLPanel;
    QSlider* ZoomBar;
    QPushButton* EmptyBtn;
    QPushButton* ParentBtn;
    QScrollArea* TopBox;
    QWidget* JarArea;
    QMenu* FlyMenu;
    QAction* Editfly1;
    QAction* Makeparent1;
    QAction* Moveflytomicroscope1;
    QAction* Saveflytofile1;
    QAction* Setflylabel1;
    QMenu* JarMenu;
    QAction* RenameJar;
    QAction* Emptyjar1;
    // Marks the icon of the fly in the microscope; lives in that icon's frame while it does.
    QLabel* MagnifyingGlass;

    // Pictures.
    const QPixmap DrosIcon;
    const QPixmap DrosIconParentNext;
    const QPixmap CollapseImg;
    const QPixmap ExpandImg;
    const QPixmap JarImage;

    // Shows the fly in the model's microscope, or none.
    void ShowMicroscopeFly();
    // Makes the parental generation from the two parent files; on failure says why and closes
    // the window. False when it failed.
    bool CreateParentalGeneration(const QString& name);
    // Breeds a generation from the chosen parents after asking for its name, size and display.
    void BreedNewGeneration();
    // Breeds `count` offspring of the chosen parents into a new generation below the others;
    // the parents must be set. Returns the new generation.
    TGeneration* BreedGeneration(int count, const QString& name, GenerationKind kind);
    void RemoveSelectedGeneration();
    void ShowGenerationInfo();
    // Adds a jar, unless the experiment has the most it may have (then says so).
    void AddCountingJar(const QString& name);
    // The flies the experiment keeps: its icon flies and kept parents.
    int KeptFlies() const;

    void FormResize();
    void GenerationClick(TGeneration* generation);
    void AttachFlyHandlers(DrosophilaIcon* icon);
    void DrosIconMouseDown(DrosophilaIcon* icon, QMouseEvent* event);
    void Makeparent1Click();
    void Moveflytomicroscope1Click();
    // Hands the fly over to the chromosome editor, behind the teacher password.
    void Editfly1Click();
    void Saveflytofile1Click();
    void Setflylabel1Click();
    void EmptyBtnClick();
    void ZoomBarChange();
    void ParentBtnClick();

    // Drops of the fly being dragged, CurrentFly. A drag-over handler says whether the target
    // takes the fly; a drop handler does nothing where it would not.
    bool DrosIconDragOver(DrosophilaIcon* target);
    void DrosIconDragDrop(DrosophilaIcon* target);
    bool GLPanelDragOver() const;
    void GLPanelDragDrop();
    bool JarImageDragOver() const;
    void JarImageDragDrop(Jar& jar);

    void JarImageMouseDown(Jar& jar);
    void RenameJarClick();
    void Emptyjar1Click();

signals:
    // The window is closing; the main window updates its commands.
    void Closing();
    // The experiment was saved to SavedPath.
    void Saved();
    // Another generation, or none, is selected now.
    void SelectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Sizes that a hidden window laid out with are only right once it is shown.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The upper band re-lays itself out whenever the splitter or the window changes its height.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stacks the generation frames and fits the scrolled area around them.
    void StackGenerations();
    void FitScrolledArea();
    void PlaceJars();
    // Keeps the marker on the icon of the fly in the microscope.
    void PlaceMagnifyingGlass();
    // Drags CurrentFly; only this window's fly targets take it.
    void DragCurrentFly();
    // Says that CurrentFly's genes are hidden when they are; true when it did.
    bool RefuseSealedFly();
    bool CarriesOwnFly(const QDropEvent* event) const;
    // Takes a drop of this window's fly and runs `drop` once the drag is over, so that a dialog
    // it opens gets the mouse.
    void TakeDrop(QDropEvent* event, std::function<void()> drop);
    // Forgets every reference the window holds to these flies.
    void Forget(const std::vector<DrosophilaIcon*>& flies);
    // Displays a generation of the model below the others.
    TGeneration* ShowGeneration(ExperimentGeneration& generation, int top);
    // Shows the whole model: generations, jars, chosen parents, the microscope fly and the
    // selected generation.
    void ShowExperiment();
    // The icon of a fly of the model, none for none.
    DrosophilaIcon* IconOf(const ExperimentFly* fly) const;
    void ShowCaption();
    void ShowNextParents();
    // Adds the display of a jar of the model; the caller places the jars (FormResize).
    void ShowJar(ExperimentJar& jar);

    std::unique_ptr<Experiment> model;
    bool modified = false;
    // Set while breeding: the recovery copy waits until it is over.
    bool breeding = false;
    QString recoveryPath;
    void RemoveRecoveryFile();
    // Every icon of a fly of the model, also those of kept parents.
    std::unordered_map<const ExperimentFly*, DrosophilaIcon*> icons;
    // Icons of the model's kept parents.
    std::vector<std::unique_ptr<DrosophilaIcon>> keptParents;
};
