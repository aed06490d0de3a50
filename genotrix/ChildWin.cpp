/*
 * The window of one experiment: a top panel with a microscope view, a zoom slider, two buttons and
 * counting jars, over a scrolled column of generation frames. It builds its widgets from an
 * Experiment model it owns and keeps a map from model flies to their icons, so that model pointers
 * such as the next parents and the microscope fly can be turned back into icons. Clicks, context
 * menus and drags of flies inside this window are turned into model changes: parents, the
 * microscope fly, jar counts and new generations. Each change goes through SetModified, which
 * updates the caption and arms a single-shot timer that writes a recovery copy; saving or
 * discarding stops it and removes the copy. Drops are accepted at once and acted on later through
 * a queued call.
 */
#include "ChildWin.h"

#include "ExperimentFiles.h"
#include "GenInfo.h"
#include "Image.h"
#include "Launch.h"
#include "MenuHints.h"
#include "NewGen.h"
#include "Pictures.h"
#include "ProgramFolder.h"
#include "Recovery.h"
#include "StatusForm.h"
#include "fly/Error.h"
#include "model/ExperimentFile.h"
#include "phenotype/MicroscopeView.h"
#include "tools/PassCheckForm.h"
#include "tools/Settings.h"
#include "ui/Dialogs.h"
#include "ui/FlyFiles.h"
#include "ui/WholeFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QToolTip>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// Pixel sizes of the layout: the top panel starts 225 high and may grow to 400, and neither
// splitter pane may shrink below 200.
constexpr int TopPanelHeight = 225;
constexpr int TopPanelMaxHeight = 400;
constexpr int SplitterMinSize = 200;
// Generation frames are stacked from y 40 in the scrolled area, 20 from its left edge and 20
// apart; a new frame is created 100 high.
constexpr int FirstGenerationTop = 40;
constexpr int GenerationLeft = 20;
constexpr int GenerationGap = 20;
constexpr int NewFrameHeight = 100;
// Milliseconds between two redraws of the breeding progress bar.
constexpr int ProgressInterval = 40;
// A dragged fly; the drag carries its label, the fly itself is the window's CurrentFly.
const QString FlyMimeType = "application/x-genotrix-fly";

// A critical message box titled "Error" that shows the library's message text.
void ShowError(QWidget* parent, const std::string& message) {
    ShowMessage(parent, "Error", QString::fromStdString(message), QMessageBox::Critical);
}

// Turns a Qt path into the bytes QFile uses for local file names, so that the std::string file
// functions get the name in the form the file system expects.
std::string FilePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Accepting the proposed action is what lets Qt deliver a drop here later; ignoring refuses the
// drag at this position.
void AnswerDrag(QDragMoveEvent* event, bool accepted) {
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace

// Starts from an empty Experiment, which the constructor below names "New experiment".
TExperimentForm::TExperimentForm(QWidget* parent)
    : TExperimentForm(std::make_unique<Experiment>(), parent) {}

// Takes over the experiment and shows all of it: kept parents, generations, jars, the next-parent
// marks, the selected generation and the microscope fly.
TExperimentForm::TExperimentForm(std::unique_ptr<Experiment> experiment, QWidget* parent)
    : QWidget(parent), NextFilialNumber(experiment->NextFilialNumber),
      DrosIcon(pictures::FlyIcon()), DrosIconParentNext(pictures::ParentNextFlyIcon()),
      CollapseImg(pictures::CollapseSign()), ExpandImg(pictures::ExpandSign()),
      JarImage(pictures::Jar()), model(std::move(experiment)) {
    if (model->Name.empty())
        model->Name = "New experiment";
    setMinimumSize(600, 200);
    resize(sizeHint());

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setHandleWidth(5);
    Splitter->setChildrenCollapsible(false);
    Splitter->setOpaqueResize(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter);

    // The filter lets eventFilter lay the window out again whenever the top panel changes height.
    TopPanel = new QWidget(Splitter);
    TopPanel->setMinimumHeight(SplitterMinSize);
    TopPanel->setMaximumHeight(TopPanelMaxHeight);
    TopPanel->installEventFilter(this);
    ScrollBox = new QScrollArea(Splitter);
    ScrollBox->setMinimumHeight(SplitterMinSize);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    // The generation area is sized by FitScrolledArea, not by the scroll area, and follows the
    // window's width, so only a vertical scroll bar is needed.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GenerationArea = new QWidget;
    ScrollBox->setWidget(GenerationArea);
    // Extra height goes to the generations; the top panel keeps its size when the window grows.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    // Example: a window 600 high with a 5-pixel handle starts with 225 for the top panel and 370
    // for the generations.
    Splitter->setSizes({TopPanelHeight, height() - TopPanelHeight - Splitter->handleWidth()});
    // Moving the handle changes the top panel's height, so the microscope, buttons and jars are
    // placed again.
    connect(Splitter, &QSplitter::splitterMoved, this, &TExperimentForm::FormResize);

    MicroPanel = new QGroupBox("Microscope: Empty", TopPanel);
    QFont microFont = MicroPanel->font();
    microFont.setPixelSize(13);
    MicroPanel->setFont(microFont);
    MicroPanel->move(8, 8);
    // The settings are read by these lambdas each time the view asks, so a changed setting applies
    // without rebuilding the view.
    GLPanel = new MicroscopeView(MicroscopeView::Config::Laboratory(), MicroPanel);
    GLPanel->SetBackgroundSource([] { return settings().MicroscopeRGB; });
    GLPanel->SetDragSource([] { return settings().DragFromMicroscope; });
    GLPanel->setAcceptDrops(true);
    // Drag events on the view are answered in eventFilter, which accepts only this window's own
    // fly drags.
    GLPanel->installEventFilter(this);
    // DragCurrentFly drags CurrentFly, so the microscope fly is made current first.
    connect(GLPanel, &MicroscopeView::dragStartRequested, this, [this] {
        CurrentFly = MicroscopeFly();
        DragCurrentFly();
    });
    auto* microLayout = new QVBoxLayout(MicroPanel);
    microLayout->setContentsMargins(6, 4, 6, 6);
    microLayout->addWidget(GLPanel);

    ZoomBar = new QSlider(Qt::Vertical, TopPanel);
    ZoomBar->setRange(1, 16);
    ZoomBar->setValue(8);
    ZoomBar->setTickInterval(1);
    ZoomBar->setTickPosition(QSlider::TicksBothSides);
    // Inverted, so 1 is at the top of the slider and 16 at the bottom.
    ZoomBar->setInvertedAppearance(true);
    ZoomBar->setFixedWidth(30);
    connect(ZoomBar, &QSlider::valueChanged, this, &TExperimentForm::ZoomBarChange);

    // The y of 200 is provisional: FormResize moves both buttons to 5 pixels above the top panel's
    // bottom.
    EmptyBtn = new QPushButton("Empty microscope", TopPanel);
    // Side by side, each at least as wide as designed and wide enough for its caption.
    EmptyBtn->setGeometry(8, 200, std::max(97, EmptyBtn->sizeHint().width()), 25);
    EmptyBtn->setStatusTip("Remove the fly from the microscope");
    connect(EmptyBtn, &QPushButton::clicked, this, &TExperimentForm::EmptyBtnClick);
    ParentBtn = new QPushButton("Set as parent", TopPanel);
    ParentBtn->setGeometry(EmptyBtn->x() + EmptyBtn->width() + 2, 200,
                           std::max(97, ParentBtn->sizeHint().width()), 25);
    ParentBtn->setStatusTip("Set the fly in the microscope as parent");
    connect(ParentBtn, &QPushButton::clicked, this, &TExperimentForm::ParentBtnClick);

    // The jar box fills the top panel right of the zoom slider; FormResize sets its geometry and
    // PlaceJars the size of the area inside it.
    TopBox = new QScrollArea(TopPanel);
    TopBox->setObjectName("TopBox");
    TopBox->setFrameShape(QFrame::NoFrame);
    // The left groove is what separates the jars from the microscope side of the panel.
    TopBox->setStyleSheet("#TopBox { border-left: 2px groove palette(mid); }");
    TopBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TopBox->setWidgetResizable(false);
    JarArea = new QWidget;
    TopBox->setWidget(JarArea);
    auto* jarsCaption = new QLabel("Counting jars", JarArea);
    QFont bold = jarsCaption->font();
    bold.setBold(true);
    jarsCaption->setFont(bold);
    jarsCaption->move(8, 8);

    // One menu shared by every generation frame (it is handed to each TGeneration); its commands
    // act on CurrentFly, which the pressed icon set.
    FlyMenu = new QMenu(this);
    ShowHintsInStatusBar(FlyMenu);
    const auto addFlyCommand = [this](const QString& caption, const QString& hint) {
        QAction* action = FlyMenu->addAction(caption);
        action->setStatusTip(hint);
        return action;
    };
    Editfly1 = addFlyCommand("Edit fly", "Edit this fly with Chromosome Editor");
    Makeparent1 = addFlyCommand("Set as parent", "Set this fly as parent for next generation");
    Moveflytomicroscope1 =
        addFlyCommand("Move fly to microscope", "Examine this fly in the microscope");
    Saveflytofile1 = addFlyCommand("Save fly to file...", "Save this fly to file");
    Setflylabel1 = addFlyCommand("Set fly label...", "Change the label of this fly");
    connect(Editfly1, &QAction::triggered, this, &TExperimentForm::Editfly1Click);
    connect(Makeparent1, &QAction::triggered, this, &TExperimentForm::Makeparent1Click);
    connect(Moveflytomicroscope1, &QAction::triggered, this,
            &TExperimentForm::Moveflytomicroscope1Click);
    connect(Saveflytofile1, &QAction::triggered, this, &TExperimentForm::Saveflytofile1Click);
    connect(Setflylabel1, &QAction::triggered, this, &TExperimentForm::Setflylabel1Click);

    // The jar commands act on CurrentJar, set when a jar image is pressed.
    JarMenu = new QMenu(this);
    ShowHintsInStatusBar(JarMenu);
    RenameJar = JarMenu->addAction("Rename jar");
    RenameJar->setStatusTip("Rename this jar");
    Emptyjar1 = JarMenu->addAction("Empty jar");
    Emptyjar1->setStatusTip("Empty this jar");
    connect(RenameJar, &QAction::triggered, this, &TExperimentForm::RenameJarClick);
    connect(Emptyjar1, &QAction::triggered, this, &TExperimentForm::Emptyjar1Click);

    // Marks the icon of the fly in the microscope. It lets mouse input through so that presses and
    // drags reach the icon under it, and stays hidden while the microscope is empty.
    MagnifyingGlass = new QLabel(this);
    MagnifyingGlass->setPixmap(pictures::MagnifyingGlass());
    MagnifyingGlass->resize(19, 18);
    MagnifyingGlass->setAttribute(Qt::WA_TransparentForMouseEvents);
    MagnifyingGlass->hide();

    // Fires once after RecoveryDelay; SetModified starts it and WriteRecoveryFile writes the copy.
    RecoveryTimer = new QTimer(this);
    RecoveryTimer->setSingleShot(true);
    RecoveryTimer->setInterval(RecoveryDelay);
    connect(RecoveryTimer, &QTimer::timeout, this, &TExperimentForm::WriteRecoveryFile);

    ShowExperiment();
    ShowCaption();
}

// Kept parents get icons first: ShowGeneration links each frame's mother and father through
// IconOf, which only finds flies already in the icons map.
void TExperimentForm::ShowExperiment() {
    for (const auto& fly : model->KeptParents) {
        keptParents.push_back(std::make_unique<DrosophilaIcon>(*fly));
        icons.emplace(fly.get(), keptParents.back().get());
    }
    // Each frame is laid out before the next is placed, so the next starts below its real height:
    // a first frame at 40 that is 100 high puts the second at 160.
    int top = FirstGenerationTop;
    for (const auto& generation : model->Generations) {
        TGeneration* shown = ShowGeneration(*generation, top);
        shown->Layout();
        top = shown->Frame->y() + shown->Frame->height() + GenerationGap;
    }
    for (ExperimentJar& jar : model->Jars)
        ShowJar(jar);
    // Only now do both parents' icons exist, whichever generation or kept parent they are in.
    ShowNextParents();
    if (TGeneration* selected = SelectedGeneration())
        selected->ShowSelected(true);
    if (model->MicroscopeFly)
        ShowMicroscopeFly();
    // Places the panels, the frames and the jars once everything exists.
    FormResize();
}

void TExperimentForm::ShowCaption() {
    // An asterisk marks unsaved changes.
    setWindowTitle(Name() + (modified ? "*" : ""));
}

void TExperimentForm::SetModified(bool changed) {
    modified = changed;
    ShowCaption();
    if (changed) {
        // Counted from the first unsaved change, so that a quick run of changes cannot put
        // the copy off for ever.
        if (!RecoveryTimer->isActive())
            RecoveryTimer->start();
    } else {
        // Nothing is unsaved any more, so the recovery copy is not needed.
        RecoveryTimer->stop();
        RemoveRecoveryFile();
    }
}

// Returns true only when a recovery copy was written. BreedGeneration lets the event loop run, so
// the timer can fire in the middle of a breeding; then the model is half changed and the copy
// waits one more delay.
bool TExperimentForm::WriteRecoveryFile() {
    if (!modified)
        return false;
    if (breeding) {
        RecoveryTimer->start();
        return false;
    }
    RecoveryTimer->stop();
    // The path is chosen once and every later copy of this window overwrites the same file.
    if (recoveryPath.isEmpty())
        recoveryPath = NewRecoveryPath();
    if (WriteRecoveryCopy(*model, SavedPath, recoveryPath))
        return true;
    // The next change tries again; the experiment itself is untouched.
    SayRecoveryCopiesFail(this);
    return false;
}

void TExperimentForm::RemoveRecoveryFile() {
    RemoveRecoveryCopy(recoveryPath);
}

// Without a path, SaveAs asks for one and comes back here with SavedPath set. On an error the
// window stays modified, so the recovery timer keeps running.
bool TExperimentForm::Save() {
    if (SavedPath.isEmpty())
        return SaveAs();
    try {
        SaveExperimentFile(*model, SavedPath);
    } catch (const CGeneralError& error) {
        ShowError(this, error.message);
        return false;
    }
    SetModified(false);
    emit Saved();
    return true;
}

bool TExperimentForm::SaveAs() {
    const QString proposed =
        SavedPath.isEmpty() ? ExperimentsFolder() + "/" + SafeFileName(Name()) + ".gtx" : SavedPath;
    const QString path =
        AskSaveFileName(this, "Save experiment as", proposed, ExperimentFilter, "gtx");
    if (path.isEmpty())
        return false;
    // On a failed save the old path comes back, so a failed attempt does not redirect later saves.
    const QString earlier = SavedPath;
    SavedPath = path;
    if (Save())
        return true;
    SavedPath = earlier;
    return false;
}

// Returns true when the window may close. Yes returns whether the save worked, so a cancelled save
// dialog keeps the window open; Cancel also keeps it open.
bool TExperimentForm::MayClose(bool* discarded) {
    if (!modified)
        return true;
    const QMessageBox::StandardButton answer =
        dialogs().Message(this, QMessageBox::Question, "Save experiment",
                          "Save the changes to experiment \"" + Name() + "\"?",
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return Save();
    if (answer == QMessageBox::No) {
        // A caller that passes `discarded` handles the unsaved state itself; otherwise the changes
        // are dropped here, which also removes the recovery copy.
        if (discarded)
            *discarded = true;
        else
            SetModified(false);
        return true;
    }
    return false;
}

// Returns nullptr for a null fly and for a fly that has no icon.
DrosophilaIcon* TExperimentForm::IconOf(const ExperimentFly* fly) const {
    const auto found = icons.find(fly);
    return found == icons.end() ? nullptr : found->second;
}

// The frame whose model is the experiment's selected generation, or nullptr when none is selected.
TGeneration* TExperimentForm::SelectedGeneration() const {
    for (const auto& generation : Generations)
        if (&generation->Model == model->Selected)
            return generation.get();
    return nullptr;
}

// Icons without an image are skipped.
void TExperimentForm::ShowNextParents() {
    for (DrosophilaIcon* parent : {NextFather(), NextMother()})
        if (parent && parent->Image)
            parent->Image->SetPicture(DrosIconParentNext);
}

// The recovery copy is removed whenever the window is destroyed; closing through closeEvent has
// already asked about unsaved changes.
TExperimentForm::~TExperimentForm() {
    RemoveRecoveryFile();
    // The frames go before the area that holds them.
    Generations.clear();
}

void TExperimentForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TExperimentForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormResize();
}

bool TExperimentForm::eventFilter(QObject* watched, QEvent* event) {
    // The splitter resizes the top panel without resizing this window, so its own resize is
    // watched.
    if (watched == TopPanel && event->type() == QEvent::Resize)
        FormResize();
    // The marker takes no mouse input, so the icon under it is asked for a tooltip; over the
    // marker it is the marker's own, the label the fly had when it was shown.
    const DrosophilaIcon* examined = MicroscopeFly();
    if (event->type() == QEvent::ToolTip && examined && watched == examined->Image &&
        MagnifyingGlass->isVisible()) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The icon's local point is mapped into the icon's parent, where PlaceMagnifyingGlass puts
        // the marker, before comparing with the marker's geometry.
        if (MagnifyingGlass->geometry().contains(examined->Image->mapToParent(help->pos()))) {
            QToolTip::showText(help->globalPos(), MagnifyingGlass->toolTip(), MagnifyingGlass);
            return true;
        }
    }
    // The microscope takes only this window's fly drags, and only of a fly that is not already in
    // it.
    if (watched == GLPanel) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            AnswerDrag(drag, CarriesOwnFly(drag) && GLPanelDragOver());
            return true;
        }
        case QEvent::Drop:
            // The drop is accepted now and acted on after the event returns.
            TakeDrop(static_cast<QDropEvent*>(event), [this] { GLPanelDragDrop(); });
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Closing is emitted only when the window really closes.
void TExperimentForm::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    emit Closing();
    event->accept();
}

// Worked example, top panel 225 high and 800 wide: the microscope is 175 high and 192 wide, the
// buttons sit at y 195, and with a 30-wide slider the jar box is 800-192-30-30 = 548 wide at x
// 252.
void TExperimentForm::FormResize() {
    StackGenerations();
    PlaceMagnifyingGlass();
    const int top = TopPanel->height();
    const int microHeight = top - 50;
    MicroPanel->resize(static_cast<int>(microHeight * 1.1), microHeight);
    ZoomBar->setGeometry(MicroPanel->x() + MicroPanel->width() + 5, MicroPanel->y(),
                         ZoomBar->width(), microHeight);
    EmptyBtn->move(EmptyBtn->x(), top - EmptyBtn->height() - 5);
    ParentBtn->move(ParentBtn->x(), EmptyBtn->y());
    const int boxWidth = TopPanel->width() - MicroPanel->width() - ZoomBar->width() - 30;
    TopBox->setGeometry(TopPanel->width() - boxWidth, 0, boxWidth, top);
    PlaceJars();
}

// Frames are placed one below the other in the order of Generations, each as wide as the window
// minus 20 on both sides.
void TExperimentForm::StackGenerations() {
    for (std::size_t i = 0; i < Generations.size(); ++i) {
        // The first frame keeps its place at the top, also when the one there was removed.
        int top = FirstGenerationTop;
        if (i > 0) {
            const TGeneration& above = *Generations[i - 1];
            top = above.Frame->y() + above.Frame->height() + GenerationGap;
        }
        Generations[i]->MoveTo(GenerationLeft, top);
        Generations[i]->Resize(width() - 2 * GenerationLeft, 20);
    }
    FitScrolledArea();
}

// The scrolled area reaches 20 below the lowest frame; with no frames it is 20 high.
void TExperimentForm::FitScrolledArea() {
    int bottom = 0;
    for (const auto& generation : Generations)
        bottom = std::max(bottom, generation->Frame->y() + generation->Frame->height());
    GenerationArea->resize(width() - GenerationLeft, bottom + GenerationGap);
}

// Builds a frame for a model generation and registers its fly icons in the icons map. The parents
// must already be shown, in an earlier frame or as kept parents, for their icons to be linked.
// Callers lay the frame out.
TGeneration* TExperimentForm::ShowGeneration(ExperimentGeneration& shown, int top) {
    auto generation = std::make_unique<TGeneration>(shown, GenerationArea, GenerationLeft, top,
                                                    width() - 2 * GenerationLeft, NewFrameHeight,
                                                    FlyMenu, CollapseImg, ExpandImg, DrosIcon);
    connect(generation.get(), &TGeneration::Clicked, this, &TExperimentForm::GenerationClick);
    // Collapsing changes a frame's height, so all frames are stacked again, and the collapsed
    // state counts as a change to save.
    connect(generation.get(), &TGeneration::CollapsedChanged, this, [this] {
        FormResize();
        SetModified(true);
    });
    for (const auto& icon : generation->Flies) {
        icons.emplace(&icon->Model, icon.get());
        AttachFlyHandlers(icon.get());
    }
    // nullptr when a parent has no icon.
    generation->MotherFly = IconOf(shown.Mother);
    generation->FatherFly = IconOf(shown.Father);
    Generations.push_back(std::move(generation));
    return Generations.back().get();
}

// Loads the male and female parent files, puts both flies into a first generation and makes them
// the next father and mother. Returns false and closes the window on any failure.
bool TExperimentForm::CreateParentalGeneration(const QString& name) {
    try {
        auto male = std::make_unique<CDrosophila>();
        LoadFromFile(*male, FilePath(MaleParentFile()));
        auto female = std::make_unique<CDrosophila>();
        LoadFromFile(*female, FilePath(FemaleParentFile()));

        ExperimentGeneration& generation =
            model->AddGeneration(name.toStdString(), ExperimentKind::Icons);
        model->NextFather = generation.Add(std::move(male));
        model->NextMother = generation.Add(std::move(female));
        TGeneration* parental = ShowGeneration(generation, FirstGenerationTop);
        ShowNextParents();
        parental->Layout();
        // The new generation becomes the selected one.
        GenerationClick(parental);
        FitScrolledArea();
        return true;
    } catch (const CGeneralError& error) {
        ShowError(this, error.message);
    } catch (...) {
        ShowError(this, "Unknown error.");
    }
    // The half-built window goes; its frame is the experiment's sub-window, where there is one.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
    return false;
}

// Checks the parents and the limits, asks for the breeding details and breeds; any CGeneralError
// here or from the breeding is shown as a message.
void TExperimentForm::BreedNewGeneration() {
    try {
        if (!model->NextFather || !model->NextMother)
            throw CGeneralError("Please select two parents first.");
        // The same sex on both sides is refused.
        if (IsFemale(*model->NextFather->Genotype) == IsFemale(*model->NextMother->Genotype))
            throw CGeneralError("Mother and father flies must be opposite sex.");
        // An experiment file holds no more than this; the student removes a generation first.
        if (model->Generations.size() >= MaxExperimentGenerations) {
            ShowMessage(this, "Warning",
                        QString("An experiment has at most %1 generations. Remove one first.")
                            .arg(MaxExperimentGenerations));
            return;
        }
        TNewGenDlg dialog(this, NextFilialNumber);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Only generations kept as icons count against the fly limit: flies kept now plus the
        // offspring asked for must not exceed MaxExperimentFlies.
        if (dialog.Kind() == Icons && KeptFlies() + dialog.Offspring() > MaxExperimentFlies) {
            ShowMessage(this, "Warning",
                        QString("An experiment keeps at most %1 flies shown as icons; it keeps %2. "
                                "Breed a table or chart, or remove a generation first.")
                            .arg(MaxExperimentFlies)
                            .arg(KeptFlies()));
            return;
        }
        BreedGeneration(dialog.Offspring(), dialog.GenerationName(), dialog.Kind());
    } catch (const CGeneralError& error) {
        ShowError(this, error.message);
    }
}

// Breeds a generation of `count` offspring from the next parents and shows it below the last
// frame, with a progress screen while the model breeds.
TGeneration* TExperimentForm::BreedGeneration(int count, const QString& name, GenerationKind kind) {
    int top = FirstGenerationTop;
    if (!Generations.empty()) {
        const TGeneration& last = *Generations.back();
        top = last.Frame->y() + last.Frame->height() + GenerationGap;
    }
    // Taken before breeding, so that their next-parent pictures can be put back to the plain icon
    // afterwards.
    DrosophilaIcon* const mother = NextMother();
    DrosophilaIcon* const father = NextFather();
    TStatusScreen status(this);
    status.show();
    // A window manager maps and exposes the window in its own time, and a window not yet
    // exposed draws nothing: the event loop runs now and then during the breeding, so that the
    // window comes up and its bar is drawn. It leaves the user's input waiting until the end.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    int shown = 0;
    QElapsedTimer sinceShown;
    sinceShown.start();
    const auto progress = [&](int i) {
        // At most 25 times a second, and the bar only when its whole percentage changes: a
        // hundred redraws cost a tenth or more of a fast breeding.
        if (sinceShown.elapsed() < ProgressInterval)
            return;
        sinceShown.restart();
        // Example: offspring 37 of 200 gives 18.5, shown as 18 percent.
        const int percent = static_cast<int>(static_cast<double>(i) / count * 100);
        if (percent != shown) {
            shown = percent;
            status.ProgressBar->setValue(percent);
        }
        // Timers also run here, among them the recovery timer, which WriteRecoveryFile puts off
        // while breeding is set.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Also after a failure part-way, the generation as far as it was bred is shown.
    const auto finish = [&] {
        status.hide();
        // The bred generation is the model's last one.
        TGeneration* generation = ShowGeneration(*model->Generations.back(), top);
        generation->Layout();
        for (DrosophilaIcon* parent : {mother, father})
            if (parent && parent->Image)
                parent->Image->SetPicture(DrosIcon);
        FitScrolledArea();
        SetModified(true);
        return generation;
    };
    // Read by WriteRecoveryFile while the model is being changed.
    breeding = true;
    try {
        // The dialog's kind is passed to the model by its value.
        model->Breed(count, name.toStdString(), static_cast<ExperimentKind>(kind),
                     settings().SeparateSexes, progress);
    } catch (...) {
        breeding = false;
        finish();
        throw;
    }
    breeding = false;
    return finish();
}

// After the user confirms, removes the selected generation's frame and model. Flies that Discard
// hands back stay as kept parents with their icons still mapped; the other flies' map entries are
// erased.
void TExperimentForm::RemoveSelectedGeneration() {
    TGeneration* selected = SelectedGeneration();
    if (!selected)
        return;
    if (!AskYesNo(this, "Are you sure?", "Remove generation " + selected->Name + "?"))
        return;
    const auto removed =
        std::find_if(Generations.begin(), Generations.end(),
                     [selected](const auto& generation) { return generation.get() == selected; });
    std::vector<DrosophilaIcon*> flies;
    for (const auto& icon : selected->Flies)
        flies.push_back(icon.get());
    // Clears every pointer to these icons before any of them can be destroyed.
    Forget(flies);
    for (auto& kept : selected->Discard())
        keptParents.push_back(std::move(kept));
    for (DrosophilaIcon* fly : flies)
        if (std::none_of(keptParents.begin(), keptParents.end(),
                         [fly](const auto& kept) { return kept.get() == fly; }))
            icons.erase(&fly->Model);
    // Read before the frame goes: after the erase `selected` no longer exists.
    ExperimentGeneration* const generation = &selected->Model;
    Generations.erase(removed);
    model->Remove(generation);
    FormResize();
    SetModified(true);
    // The selected generation is gone.
    emit SelectionChanged();
}

// Drops the current fly, the drop target and the microscope fly where they are among `flies`;
// emptying the microscope marks the experiment changed.
void TExperimentForm::Forget(const std::vector<DrosophilaIcon*>& flies) {
    for (DrosophilaIcon* fly : flies) {
        if (CurrentFly == fly)
            CurrentFly = nullptr;
        if (DropTargetFly == fly)
            DropTargetFly = nullptr;
        if (MicroscopeFly() == fly)
            EmptyBtnClick();
    }
}

// Does nothing when no generation is selected.
void TExperimentForm::ShowGenerationInfo() {
    const TGeneration* selected = SelectedGeneration();
    if (!selected)
        return;
    TGenInfoDlg dialog(this, selected->Name, selected->Individuals, selected->MotherLabel(),
                       selected->FatherLabel(), selected->Model.Resolution,
                       selected->Model.MinDistance);
    dialog.exec();
}

// Kept parents plus the flies of every generation in the model.
int TExperimentForm::KeptFlies() const {
    std::size_t kept = model->KeptParents.size();
    for (const auto& generation : model->Generations)
        kept += generation->Flies.size();
    return static_cast<int>(kept);
}

void TExperimentForm::AddCountingJar(const QString& name) {
    // An experiment file holds no more than this.
    if (model->Jars.size() >= MaxExperimentJars) {
        ShowMessage(this, "Warning",
                    QString("An experiment has at most %1 counting jars.").arg(MaxExperimentJars));
        return;
    }
    // The jar is added to the model first; the shown Jar refers to it.
    ExperimentJar& jar = model->Jars.emplace_back();
    jar.Name = name.toStdString();
    ShowJar(jar);
    FormResize();
    SetModified(true);
}

// Builds the jar's image, name and count labels. Pressing the image makes it the current jar for
// the menu; its drops take only this window's fly drags.
void TExperimentForm::ShowJar(ExperimentJar& shown) {
    Jar& jar = Jars.emplace_back(shown);
    TImage* image = new TImage(JarArea);
    jar.Image = image;
    image->SetPicture(JarImage);
    image->setAcceptDrops(true);
    image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(image, &TImage::Pressed, this, [this, &jar] { JarImageMouseDown(jar); });
    connect(image, &QWidget::customContextMenuRequested, JarMenu,
            [this, image](const QPoint& at) { JarMenu->popup(image->mapToGlobal(at)); });
    connect(image, &TImage::DragOver, this, [this](QDragMoveEvent* event) {
        AnswerDrag(event, CarriesOwnFly(event) && JarImageDragOver());
    });
    connect(image, &TImage::DragDrop, this, [this, &jar](QDropEvent* event) {
        TakeDrop(event, [this, &jar] { JarImageDragDrop(jar); });
    });
    // Sized to its text now, so PlaceJars can centre it under the image.
    jar.NameText = new QLabel(QString::fromStdString(shown.Name), JarArea);
    jar.NameText->adjustSize();
    jar.CountText = new QLabel(JarArea);
    jar.ShowCount();
    jar.NameText->show();
    jar.CountText->show();
    image->show();
}

// Lays the jars in rows from (25, 50), one image width plus 10 apart, starting a new row when the
// next would pass the box's width. Example: 50-wide images in a 200-wide box give two per row,
// since a third would end at 205.
void TExperimentForm::PlaceJars() {
    int x = 25;
    int y = 50;
    int bottom = 0;
    for (const Jar& jar : Jars) {
        const QSize image = jar.Image->size();
        jar.Image->move(x, y);
        jar.NameText->move(x + image.width() / 2 - jar.NameText->width() / 2, y + image.height());
        jar.CountText->move(x + image.width() / 2 - jar.CountText->width() / 2,
                            y + image.height() + 13);
        // The last jar placed is in the lowest row, so its count label gives the bottom.
        bottom = jar.CountText->geometry().bottom();
        x += image.width() + 10;
        if (x + image.width() + 10 > TopBox->width()) {
            x = 25;
            y += image.height() + 30;
        }
    }
    // The area is at least as high as the box's viewport.
    JarArea->resize(TopBox->viewport()->width(),
                    std::max(bottom + 8, TopBox->viewport()->height()));
}

// Deselects the old frame, records the new selection in the model and tells listeners; selecting
// is not a change to save.
void TExperimentForm::GenerationClick(TGeneration* generation) {
    if (TGeneration* selected = SelectedGeneration())
        selected->ShowSelected(false);
    model->Selected = &generation->Model;
    generation->ShowSelected(true);
    emit SelectionChanged();
}

// Pressing records the fly for menus and drags; dropping a fly on another of the opposite sex
// breeds them.
void TExperimentForm::AttachFlyHandlers(DrosophilaIcon* icon) {
    TImage* image = icon->Image;
    image->setAcceptDrops(true);
    connect(image, &TImage::Pressed, this,
            [this, icon](QMouseEvent* event) { DrosIconMouseDown(icon, event); });
    connect(image, &TImage::DragRequested, this, &TExperimentForm::DragCurrentFly);
    connect(image, &TImage::DragOver, this, [this, icon](QDragMoveEvent* event) {
        AnswerDrag(event, CarriesOwnFly(event) && DrosIconDragOver(icon));
    });
    connect(image, &TImage::DragDrop, this, [this, icon](QDropEvent* event) {
        TakeDrop(event, [this, icon] { DrosIconDragDrop(icon); });
    });
}

// Only records the fly; the menu commands and drags use it.
void TExperimentForm::DrosIconMouseDown(DrosophilaIcon* icon, QMouseEvent*) {
    CurrentFly = icon;
}

void TExperimentForm::Makeparent1Click() {
    // A fly counted into a jar has left the experiment's choices.
    if (!CurrentFly || CurrentFly->Hidden())
        return;
    try {
        // The slot is chosen by sex and is a reference to the model's own pointer, so assigning
        // replaces the next mother or father.
        ExperimentFly*& slot = IsFemale(*CurrentFly->Fly) ? model->NextMother : model->NextFather;
        // The fly that held the slot loses its next-parent picture.
        if (DrosophilaIcon* earlier = IconOf(slot); earlier && earlier->Image)
            earlier->Image->SetPicture(DrosIcon);
        slot = &CurrentFly->Model;
        if (CurrentFly->Image)
            CurrentFly->Image->SetPicture(DrosIconParentNext);
        SetModified(true);
    } catch (const CGeneralError& error) {
        ShowError(this, error.message);
    }
}

// Expects CurrentFly to be set; shows a warning and returns true when the fly is sealed.
bool TExperimentForm::RefuseSealedFly() {
    if (!CurrentFly->Model.Sealed)
        return false;
    ShowMessage(this, tr("Warning"), tr("The genes of this fly are hidden in this assignment."));
    return true;
}

void TExperimentForm::Editfly1Click() {
    // Sealed flies are refused before the password is asked.
    if (CurrentFly && !RefuseSealedFly() && CheckPassword(settings().ProtectEditor, this))
        EditFlyInEditor(this, *CurrentFly->Fly);
}

void TExperimentForm::Saveflytofile1Click() {
    if (!CurrentFly || RefuseSealedFly())
        return;
    const QString path = SaveFlyFile(this, "Save fly", ProgramFolder(), SaveDialogFileName,
                                     "Saved flies (*.fly);;All files (*)");
    if (path.isEmpty())
        return;
    // The chosen path is proposed the next time a fly is saved.
    SaveDialogFileName = path;
    try {
        WriteFlyFile(*CurrentFly->Fly, path);
    } catch (const CGeneralError& error) {
        ShowError(this, error.message);
    }
    // Runs once a path was chosen, whether or not the write succeeded.
    EnterProgramFolder();
}

void TExperimentForm::Setflylabel1Click() {
    if (!CurrentFly)
        return;
    const std::optional<QString> label =
        dialogs().Input(this, "New label", "Enter the new label for the fly:", CurrentFly->Label());
    // Cancelling leaves the label as it was.
    if (!label)
        return;
    CurrentFly->SetLabel(*label);
    SetModified(true);
}

void TExperimentForm::Moveflytomicroscope1Click() {
    if (!CurrentFly)
        return;
    // The model records the fly before it is shown.
    model->MicroscopeFly = &CurrentFly->Model;
    ShowMicroscopeFly();
    SetModified(true);
}

void TExperimentForm::ShowMicroscopeFly() {
    DrosophilaIcon* fly = MicroscopeFly();
    if (!fly)
        return;
    // With a part file missing the view shows the parts it found: the fly is in the microscope
    // all the same, and the caption and marker say which it is.
    std::optional<std::string> failure;
    try {
        GLPanel->ShowFly(*fly->Fly);
    } catch (const CGeneralError& error) {
        failure = error.message;
    }
    MicroPanel->setTitle("Microscope: " + fly->Label());
    MagnifyingGlass->setToolTip(fly->Label());
    // Tooltips over the marker arrive as events of the icon, answered in eventFilter.
    if (fly->Image)
        fly->Image->installEventFilter(this);
    PlaceMagnifyingGlass();
    MagnifyingGlass->show();
    // The error comes after the caption and marker are set, so the window already shows which fly
    // is in the microscope.
    if (failure)
        ShowError(this, *failure);
}

// The marker moves into the icon's parent so that it sits 5 right and 7 down from the icon's
// corner in the same coordinates, and is raised above the icon.
void TExperimentForm::PlaceMagnifyingGlass() {
    const DrosophilaIcon* fly = MicroscopeFly();
    if (!fly || !fly->Image)
        return;
    const TImage* icon = fly->Image;
    if (MagnifyingGlass->parentWidget() != icon->parentWidget())
        MagnifyingGlass->setParent(icon->parentWidget());
    MagnifyingGlass->move(icon->x() + 5, icon->y() + 7);
    MagnifyingGlass->raise();
}

void TExperimentForm::EmptyBtnClick() {
    GLPanel->Empty();
    // Only a fly that was actually in the microscope makes this a change to save.
    if (model->MicroscopeFly) {
        model->MicroscopeFly = nullptr;
        SetModified(true);
    }
    // Back to the window, so that it outlives the frame it marked.
    MagnifyingGlass->hide();
    MagnifyingGlass->setParent(this);
    MicroPanel->setTitle("Microscope: Empty");
}

void TExperimentForm::ZoomBarChange() {
    // The view gets the maximum too, so it can scale the slider's value itself.
    GLPanel->ZoomBarChange(ZoomBar->value(), ZoomBar->maximum());
}

// Makeparent1Click works on CurrentFly, so the microscope fly is made current first.
void TExperimentForm::ParentBtnClick() {
    if (!MicroscopeFly())
        return;
    CurrentFly = MicroscopeFly();
    Makeparent1Click();
}

// The drag carries only the fly's label; the receiver takes CurrentFly itself. The picture is held
// by its centre, (16, 16) for a 32 by 32 pixmap.
void TExperimentForm::DragCurrentFly() {
    if (!CurrentFly)
        return;
    auto* data = new QMimeData;
    data->setData(FlyMimeType, CurrentFly->Label().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap picture = CurrentFly->Image ? CurrentFly->Image->pixmap() : DrosIcon;
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    drag->exec(Qt::MoveAction);
}

// A drag counts only when this window started it and it carries the fly format; a fly dragged from
// another window is refused.
bool TExperimentForm::CarriesOwnFly(const QDropEvent* event) const {
    return event->source() == this && event->mimeData()->hasFormat(FlyMimeType);
}

// The action is queued so that it runs after the drop event and the drag have finished; it may
// open a modal dialog or rebuild widgets.
void TExperimentForm::TakeDrop(QDropEvent* event, std::function<void()> drop) {
    if (!CarriesOwnFly(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    QMetaObject::invokeMethod(this, std::move(drop), Qt::QueuedConnection);
}

// Accepts another fly of the opposite sex from the dragged one and remembers it in DropTargetFly;
// a refusal clears it.
bool TExperimentForm::DrosIconDragOver(DrosophilaIcon* target) {
    const bool accepted =
        CurrentFly && target != CurrentFly && IsFemale(*target->Fly) != IsFemale(*CurrentFly->Fly);
    DropTargetFly = accepted ? target : nullptr;
    return accepted;
}

void TExperimentForm::DrosIconDragDrop(DrosophilaIcon* target) {
    // Checked again because the queued call runs after the drop, when the flies may have changed.
    if (!DrosIconDragOver(target))
        return;
    // The dragged fly becomes a parent, then the target becomes the other one, and the breeding
    // dialog opens.
    Makeparent1Click();
    CurrentFly = DropTargetFly;
    Makeparent1Click();
    BreedNewGeneration();
}

bool TExperimentForm::GLPanelDragOver() const {
    return CurrentFly && CurrentFly != MicroscopeFly();
}

void TExperimentForm::GLPanelDragDrop() {
    if (GLPanelDragOver())
        Moveflytomicroscope1Click();
}

bool TExperimentForm::JarImageDragOver() const {
    // A fly already counted into a jar is hidden and cannot be counted twice.
    return CurrentFly && !CurrentFly->Hidden();
}

// Counts the dragged fly into the jar and hides it, emptying the microscope if the fly was there,
// then lays the window out again.
void TExperimentForm::JarImageDragDrop(Jar& jar) {
    if (!JarImageDragOver())
        return;
    ++jar.Count;
    jar.ShowCount();
    CurrentFly->Hide();
    if (MicroscopeFly() == CurrentFly)
        EmptyBtnClick();
    FormResize();
    SetModified(true);
}

// Records the jar for the context menu commands.
void TExperimentForm::JarImageMouseDown(Jar& jar) {
    CurrentJar = &jar;
}

void TExperimentForm::RenameJarClick() {
    if (!CurrentJar)
        return;
    const std::optional<QString> name =
        dialogs().Input(this, "Rename jar", "Enter new label:", CurrentJar->NameText->text());
    if (!name)
        return;
    // The shortened name is stored in the model and shown on the label.
    CurrentJar->Model.Name = ShortenJarName(*name).toStdString();
    CurrentJar->NameText->setText(ShortenJarName(*name));
    CurrentJar->NameText->adjustSize();
    PlaceJars();
    SetModified(true);
}

void TExperimentForm::Emptyjar1Click() {
    if (!CurrentJar)
        return;
    if (!AskYesNo(this, "Are you sure?",
                  "Empty jar \"" + CurrentJar->NameText->text() + "\"?\nNo undo!"))
        return;
    // Flies hidden by earlier drops stay hidden; only the count goes back to zero.
    CurrentJar->Count = 0;
    CurrentJar->ShowCount();
    PlaceJars();
    SetModified(true);
}
