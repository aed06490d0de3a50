/*
 * The laboratory's main window: an MDI area holding one window per experiment, with the commands,
 * menus and toolbar that act on it. Every command is a QAction made by AddCommand; most act on the
 * experiment active when they are triggered, found through ActiveExperiment, and do nothing when
 * there is none. The commands' enabling follows how many experiments are open and whether one has
 * a selected generation. Recently used experiment files are kept in a per-user INI store. After
 * the window is first painted, recovery, the start-up document and the welcome page or tip follow
 * in turn; closing asks each experiment before the program quits.
 */
#include "main.h"

#include "BarChart.h"
#include "ChildWin.h"
#include "ExperimentFiles.h"
#include "Jar.h"
#include "Launch.h"
#include "NewExp.h"
#include "Pictures.h"
#include "ProgramFolder.h"
#include "Recovery.h"
#include "fly/Error.h"
#include "genetics/Random.h"
#include "model/Export.h"
#include "phenotype/MicroscopeView.h"
#include "tools/Chisquare.h"
#include "tools/ChrMapForm.h"
#include "tools/MapGenes.h"
#include "tools/PassCheckForm.h"
#include "tools/Settings.h"
#include "tools/SettingsForm.h"
#include "tools/StartupTips.h"
#include "tools/TestGeneration.h"
#include "tools/Welcome.h"
#include "tools/about.h"
#include "ui/Dialogs.h"
#include "ui/WholeFile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>

using pictures::Tool;

namespace {

// The phenotype classes of a generation as the statistics tools take them: a table or chart
// generation's tally; for icons, the flies still shown, tallied by phenotype name.
PhenotypeCounts GenerationClasses(const ExperimentGeneration& generation) {
    // Table and chart generations already hold their tally and return it as is. For icons, the
    // flies are tallied by phenotype name in the order each name first appears: flies named A, B,
    // A give {(A, 2), (B, 1)}.
    if (generation.Kind != ExperimentKind::Icons)
        return generation.Tally;
    // Every fly bred into the generation counts, also those sorted into jars since.
    PhenotypeCounts classes;
    for (const auto& fly : generation.Flies) {
        // The name follows the current SeparateSexes setting, so the same flies can fall into
        // different classes once that setting changes.
        const std::string name = PhenotypeName(*fly->Genotype, settings().SeparateSexes);
        // A linear search over a vector of pairs, rather than a map, keeps the classes in the
        // order they first appeared.
        const auto known = std::find_if(classes.begin(), classes.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        if (known == classes.end())
            classes.emplace_back(name, 1);
        else
            ++known->second;
    }
    return classes;
}

} // namespace

// The order matters: the MDI area must exist before CreateCommands, whose connections target it,
// and the commands must exist before the menus, the toolbar and SetExperimentCommandsEnabled use
// them. Randomize runs first, before any window or experiment exists.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    Randomize();
    setWindowTitle("Genotrix");
    setWindowIcon(pictures::ProgramIcon());

    // The experiments' microscopes draw with OpenGL, which needs a native window that supports
    // it. This hidden OpenGL widget makes the main window's so from the start: otherwise the
    // first experiment replaces the shown window's native window, after which a window manager
    // may no longer keep it maximised and tool windows lose their link to it.
    (new QOpenGLWidget(this))->hide();

    // Created before any command, since close, cascade and the window commands connect straight to
    // its slots.
    MdiArea = new QMdiArea(this);
    MdiArea->setBackground(palette().dark());
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(MdiArea);
    // Test generation depends on the active experiment's selected generation, so it is re-checked
    // whenever another window becomes active.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateTestGenEnabled(); });
    statusBar()->setSizeGripEnabled(true);

    CreateCommands();
    CreateMenus();
    CreateToolBar();
    SetExperimentCommandsEnabled(false);
    // These windows are made once and kept, after the commands, so that later commands only show
    // them again.
    CreateLongLivedWindows();
}

// Each window is parented to this one, so it lives as long as the main window and is reshown
// rather than rebuilt.
void TMainForm::CreateLongLivedWindows() {
    AboutBox = new TAboutBox(this);
    // Reads the settings.
    SettingsForm = new TSettingsForm(this);
    // When settings are taken over, only the active experiment's microscope panel is asked to
    // repaint.
    connect(SettingsForm, &TSettingsForm::SettingsTakenOver, this, [this] {
        if (TExperimentForm* experiment = ActiveExperiment())
            experiment->GLPanel->update();
    });
    WelcomeForm = new TWelcomeForm(this);
    ChrMap = new TChrMap(this);
}

// The action is owned by this window. The category is kept as a dynamic property. A hint
// "Open|Open a saved experiment" gives the tooltip "Open" and the status text "Open a saved
// experiment"; a hint without a bar is used for both, and an empty hint leaves both empty. The
// default key sequence means no shortcut.
QAction* TMainForm::AddCommand(const QString& category, const QString& caption, const QString& hint,
                               const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setProperty("category", category);
    // "Short|Long": the short part is the tooltip, the long one the status-bar text.
    const qsizetype bar = hint.indexOf('|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    action->setShortcut(shortcut);
    return action;
}

// Builds every command and connects it; commands that need an experiment look it up when
// triggered, not when connected.
void TMainForm::CreateCommands() {
    FileNew1 = AddCommand("File", "&New", "New|Create a new experiment", QKeySequence("Ctrl+N"));
    FileNew1->setIcon(pictures::ToolIcon(Tool::NewExperiment));
    FileOpen = AddCommand("File", "Open experiment...", "Open|Open a saved experiment",
                          QKeySequence("Ctrl+O"));
    FileOpen->setIcon(pictures::ToolIcon(Tool::OpenExperiment));
    FileSave =
        AddCommand("File", "Save experiment", "Save|Save the experiment", QKeySequence("Ctrl+S"));
    FileSave->setIcon(pictures::ToolIcon(Tool::SaveExperiment));
    FileSaveAs =
        AddCommand("File", "Save experiment as...", "Save as|Save the experiment under a new name");
    FileClose1 = AddCommand("File", "&Close", "Close|Close current experiment");
    FilePreview = AddCommand("File", "Preview report...", "Show preview of the experiment");
    FilePrint = AddCommand("File", "Print report...", "File|Print report", QKeySequence("Ctrl+P"));
    FileExportPdf = AddCommand("File", "Export report as PDF...",
                               "Export report|Save the report of the experiment as a PDF file");
    FileExit1 = AddCommand("File", "E&xit", "Exit|Exit application");
    connect(FileNew1, &QAction::triggered, this, &TMainForm::FileNew1Execute);
    connect(FileOpen, &QAction::triggered, this, &TMainForm::FileOpenExecute);
    connect(FileSave, &QAction::triggered, this, [this] {
        if (TExperimentForm* experiment = ActiveExperiment())
            experiment->Save();
    });
    connect(FileSaveAs, &QAction::triggered, this, [this] {
        if (TExperimentForm* experiment = ActiveExperiment())
            experiment->SaveAs();
    });
    // The reports always describe the experiment active at that moment.
    const ReportProvider report = [this] { return ActiveReport(); };
    connect(FilePreview, &QAction::triggered, this,
            [this, report] { FilePreviewExecute(this, report); });
    connect(FilePrint, &QAction::triggered, this,
            [this, report] { FilePrintExecute(this, report); });
    connect(FileExportPdf, &QAction::triggered, this,
            [this, report] { FileExportPdfExecute(this, report); });
    // Closing goes through the sub-window, which is deleted on close (see AddExperimentWindow),
    // and so the experiment's Closing signal reaches ExperimentClosing.
    connect(FileClose1, &QAction::triggered, MdiArea, &QMdiArea::closeActiveSubWindow);
    connect(FileExit1, &QAction::triggered, this, &QWidget::close);

    WindowCascade1 = AddCommand("Window", "&Cascade", "Cascade");
    WindowCascade1->setIcon(pictures::ToolIcon(Tool::Cascade));
    WindowTileHorizontal1 = AddCommand("Window", "Tile &Horizontally", "Tile Horizontally");
    WindowTileHorizontal1->setIcon(pictures::ToolIcon(Tool::TileHorizontally));
    WindowTileVertical1 = AddCommand("Window", "Tile &Vertically", "Tile Vertically");
    WindowTileVertical1->setIcon(pictures::ToolIcon(Tool::TileVertically));
    WindowMinimizeAll1 = AddCommand("Window", "&Minimize All", "Minimize All");
    WindowArrangeAll1 = AddCommand("Window", "&Arrange All", "Arrange All");
    connect(WindowCascade1, &QAction::triggered, MdiArea, &QMdiArea::cascadeSubWindows);
    // Qt::Vertical stacks full-width windows from top to bottom, which is what "Tile Horizontally"
    // shows; the vertical command passes Qt::Horizontal for side-by-side columns.
    connect(WindowTileHorizontal1, &QAction::triggered, this, [this] { Tile(Qt::Vertical); });
    connect(WindowTileVertical1, &QAction::triggered, this, [this] { Tile(Qt::Horizontal); });
    connect(WindowMinimizeAll1, &QAction::triggered, this, [this] {
        for (QMdiSubWindow* window : MdiArea->subWindowList())
            window->showMinimized();
    });
    connect(WindowArrangeAll1, &QAction::triggered, this, &TMainForm::ArrangeMinimised);

    NewGen = AddCommand("Experiment", "New generation...", "Create a new generation",
                        QKeySequence("Ctrl+G"));
    NewGen->setIcon(pictures::ToolIcon(Tool::NewGeneration));
    RemoveGen = AddCommand("Experiment", "Remove generation", "Remove the selected generation",
                           QKeySequence(Qt::Key_Delete));
    RemoveGen->setIcon(pictures::ToolIcon(Tool::RemoveGeneration));
    GenInfo = AddCommand("Experiment", "Generation info...",
                         "Show info about the selected generation", QKeySequence("Ctrl+I"));
    GenInfo->setIcon(pictures::ToolIcon(Tool::GenerationInfo));
    AddJar = AddCommand("Experiment", "Add counting jar", "Add a new counting jar",
                        QKeySequence("Ctrl+J"));
    // Turns a member function of TExperimentForm into a slot that calls it on whichever experiment
    // is active when triggered, and does nothing when none is.
    const auto onExperiment = [this](void (TExperimentForm::*command)()) {
        return [this, command] {
            if (TExperimentForm* experiment = ActiveExperiment())
                (experiment->*command)();
        };
    };
    connect(NewGen, &QAction::triggered, this, onExperiment(&TExperimentForm::BreedNewGeneration));
    connect(RemoveGen, &QAction::triggered, this,
            onExperiment(&TExperimentForm::RemoveSelectedGeneration));
    connect(GenInfo, &QAction::triggered, this, onExperiment(&TExperimentForm::ShowGenerationInfo));
    connect(AddJar, &QAction::triggered, this, &TMainForm::AddJarExecute);
    TestGen = AddCommand("Experiment", "Test generation...",
                         "Test the selected generation against a ratio (chi-square)");
    connect(TestGen, &QAction::triggered, this, &TMainForm::TestGenExecute);
    ExportGeneration =
        AddCommand("Experiment", "Export generation data...",
                   "Export generation|Save the counts of the selected generation as a CSV file");
    ExportGeneration->setIcon(pictures::ToolIcon(Tool::ExportData));
    ExportExperiment = AddCommand("Experiment", "Export experiment data...",
                                  "Save the counts of every generation as a CSV file");
    CopyGeneration =
        AddCommand("Experiment", "Copy generation data",
                   "Copy the counts of the selected generation, to paste into a spreadsheet");
    connect(ExportGeneration, &QAction::triggered, this, &TMainForm::ExportGenerationExecute);
    connect(ExportExperiment, &QAction::triggered, this, &TMainForm::ExportExperimentExecute);
    connect(CopyGeneration, &QAction::triggered, this, &TMainForm::CopyGenerationExecute);

    ToolsChrMap = AddCommand("Tools", "Chromosome map...",
                             "Show a chromosome map with phenotype descriptions");
    ToolsChiSquare = AddCommand("Tools", "Chi-square...", "Chi-square calculator");
    ToolsSettings = AddCommand("Tools", "Settings...", "Edit program settings");
    ToolsSettings->setIcon(pictures::ToolIcon(Tool::Settings));
    ChromosomeEditor1 = AddCommand("Tools", "Chromosome Editor...", "Start the Chromosome Editor");
    connect(ToolsChrMap, &QAction::triggered, this, &TMainForm::ToolsChrMapExecute);
    connect(ToolsChiSquare, &QAction::triggered, this, [this] { ShowChiSquareCalculator(this); });
    ToolsMapGenes = AddCommand("Tools", "Map three genes...",
                               "Map three genes from the offspring of a testcross");
    connect(ToolsMapGenes, &QAction::triggered, this, &TMainForm::ToolsMapGenesExecute);
    connect(ToolsSettings, &QAction::triggered, this, &TMainForm::ToolsSettingsExecute);
    connect(ChromosomeEditor1, &QAction::triggered, this, &TMainForm::ChromosomeEditor1Click);

    HelpContents = AddCommand("Help", "Help contents", "View help contents", QKeySequence("F1"));
    HelpContents->setIcon(pictures::ToolIcon(Tool::HelpContents));
    HelpTutorial = AddCommand("Help", "Tutorial 1", "Tutorial 1: Creating a simple experiment");
    HelpTutorial2 =
        AddCommand("Help", "Tutorial 2", "Tutorial 2: Creating a more advanced experiment");
    HelpTutorial3 = AddCommand("Help", "Tutorial 3", "Tutorial 3: Mapping three genes");
    HelpWebpage = AddCommand("Help", "Genotrix website", "Visit Genotrix online");
    HelpWebpage->setIcon(pictures::ToolIcon(Tool::Website));
    TipOfTheDay = AddCommand("Help", "Tip of the day...", "Show startup tips");
    TipOfTheDay->setIcon(pictures::ToolIcon(Tool::TipOfTheDay));
    // The empty hint leaves this command without tooltip or status text.
    ShowWelcome = AddCommand("Help", "Welcome page", "");
    HelpAbout1 = AddCommand("Help", "&About...", "About Genotrix");
    // Menus show these under longer captions than their own.
    FileNew1->setIconText("&New");
    FileNew1->setText("&New experiment");
    FileClose1->setIconText("&Close");
    FileClose1->setText("&Close experiment");
    ShowWelcome->setIconText("Welcome page");
    ShowWelcome->setText("Welcome page...");
    // Each help command asks for the program folder when triggered and hands it to the help
    // function.
    connect(HelpContents, &QAction::triggered, this, [] { HelpContentsExecute(ProgramFolder()); });
    connect(HelpTutorial, &QAction::triggered, this, [] { HelpTutorialExecute(ProgramFolder()); });
    connect(HelpTutorial2, &QAction::triggered, this,
            [] { HelpTutorial2Execute(ProgramFolder()); });
    connect(HelpTutorial3, &QAction::triggered, this,
            [] { HelpTutorial3Execute(ProgramFolder()); });
    connect(HelpWebpage, &QAction::triggered, this, [] { HelpWebpageExecute(ProgramFolder()); });
    connect(TipOfTheDay, &QAction::triggered, this, &TMainForm::TipOfTheDayExecute);
    connect(ShowWelcome, &QAction::triggered, this, [this] { WelcomeForm->exec(); });
    connect(HelpAbout1, &QAction::triggered, this, [this] { AboutBox->exec(); });
}

void TMainForm::CreateMenus() {
    FileMenu = menuBar()->addMenu("&File");
    FileMenu->menuAction()->setStatusTip("File related commands");
    FileMenu->addAction(FileNew1);
    FileMenu->addAction(FileOpen);
    RecentMenu = FileMenu->addMenu("Recent experiments");
    RecentMenu->menuAction()->setStatusTip("Open an experiment opened or saved lately");
    // The recent list is rebuilt from the user store each time the submenu opens, so it shows
    // changes made by any save or open since.
    connect(RecentMenu, &QMenu::aboutToShow, this, &TMainForm::FillRecentMenu);
    FileMenu->addAction(FileSave);
    FileMenu->addAction(FileSaveAs);
    FileMenu->addAction(FileClose1);
    FileMenu->addSeparator();
    FileMenu->addAction(FilePreview);
    FileMenu->addAction(FilePrint);
    FileMenu->addAction(FileExportPdf);
    FileMenu->addSeparator();
    FileMenu->addAction(FileExit1);

    WindowMenu = menuBar()->addMenu("&Window");
    WindowMenu->menuAction()->setStatusTip("Window related commands");
    WindowMenu->addActions({WindowCascade1, WindowTileHorizontal1, WindowTileVertical1,
                            WindowMinimizeAll1, WindowArrangeAll1});
    // The numbered window list is rebuilt each time the menu opens, under the five fixed commands.
    connect(WindowMenu, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);

    ExperimentMenu = menuBar()->addMenu("Experiment");
    ExperimentMenu->addActions({NewGen, RemoveGen, GenInfo, AddJar});
    ExperimentMenu->addSeparator();
    ExperimentMenu->addActions({ExportGeneration, ExportExperiment, CopyGeneration});
    ExperimentMenu->addSeparator();
    ExperimentMenu->addAction(TestGen);

    ToolsMenu = menuBar()->addMenu("Tools");
    ToolsMenu->addActions({ChromosomeEditor1, ToolsChrMap, ToolsChiSquare, ToolsMapGenes});
    ToolsMenu->addSeparator();
    ToolsMenu->addAction(ToolsSettings);

    HelpMenu = menuBar()->addMenu("&Help");
    HelpMenu->menuAction()->setStatusTip("Help topics");
    HelpMenu->addAction(HelpWebpage);
    HelpMenu->addAction(HelpContents);
    HelpMenu->addSeparator();
    HelpMenu->addActions({HelpTutorial, HelpTutorial2, HelpTutorial3});
    HelpMenu->addSeparator();
    HelpMenu->addActions({TipOfTheDay, ShowWelcome});
    HelpMenu->addSeparator();
    HelpMenu->addAction(HelpAbout1);
}

void TMainForm::CreateToolBar() {
    ToolBar = addToolBar("Tools");
    ToolBar->setMovable(false);
    ToolBar->setFixedHeight(30);
    ToolBar->setIconSize(QSize(22, 22));
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar->addActions({FileNew1, FileOpen, FileSave});
    ToolBar->addSeparator();
    ToolBar->addActions({WindowCascade1, WindowTileHorizontal1, WindowTileVertical1});
    ToolBar->addSeparator();
    ToolBar->addActions({RemoveGen, NewGen, GenInfo, ExportGeneration});
    ToolBar->addSeparator();
    ToolBar->addAction(ToolsSettings);
    ToolBar->addSeparator();
    ToolBar->addActions({HelpContents, HelpWebpage, TipOfTheDay});
}

// Null when there is no current sub-window or its widget is not an experiment form.
TExperimentForm* TMainForm::ActiveExperiment() const {
    QMdiSubWindow* window = MdiArea->currentSubWindow();
    return window ? qobject_cast<TExperimentForm*>(window->widget()) : nullptr;
}

// Only sub-windows whose widget is an experiment form are listed, in the MDI area's order.
QList<TExperimentForm*> TMainForm::Experiments() const {
    QList<TExperimentForm*> experiments;
    for (QMdiSubWindow* window : MdiArea->subWindowList())
        if (auto* experiment = qobject_cast<TExperimentForm*>(window->widget()))
            experiments << experiment;
    return experiments;
}

// Test generation is left out of the list: it needs a selected generation as well, which
// UpdateTestGenEnabled checks.
void TMainForm::SetExperimentCommandsEnabled(bool enabled) {
    for (QAction* command : {NewGen, RemoveGen, GenInfo, AddJar, FileSave, FileSaveAs,
                             ExportGeneration, ExportExperiment, CopyGeneration})
        command->setEnabled(enabled);
    UpdateTestGenEnabled();
}

void TMainForm::UpdateTestGenEnabled() {
    const TExperimentForm* experiment = ActiveExperiment();
    TestGen->setEnabled(experiment && experiment->SelectedGeneration());
}

// Commands are turned off only when the last experiment goes; AddExperimentWindow turns them on
// again for the next one.
void TMainForm::ExperimentClosing() {
    // The closing window is still counted.
    if (MdiArea->subWindowList().size() <= 1)
        SetExperimentCommandsEnabled(false);
}

// Nothing is made when the dialog is cancelled. Each jar named in the dialog starts with a count
// of 0.
void TMainForm::FileNew1Execute() {
    TNewExpDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto model = std::make_unique<Experiment>();
    model->Name = dialog.ExperimentName.toStdString();
    model->MaleParentFile = dialog.MaleParentFile.toStdString();
    model->FemaleParentFile = dialog.FemaleParentFile.toStdString();
    for (const QString& jar : dialog.JarNameList())
        model->Jars.push_back({jar.toStdString(), 0});
    TExperimentForm* experiment = AddExperimentWindow(std::move(model));
    // When the parental generation cannot be made, the window stays open and only the resize is
    // skipped.
    if (!experiment->CreateParentalGeneration(dialog.ParentGenName->text()))
        return;
    experiment->FormResize();
}

// Commands are enabled first, so they are ready while the new window is being built.
TExperimentForm* TMainForm::AddExperimentWindow(std::unique_ptr<Experiment> model) {
    SetExperimentCommandsEnabled(true);
    // The window is built inside its frame, so that its texts are sized in the main window's font.
    auto* window = new QMdiSubWindow;
    // The sub-window and the experiment form inside it are deleted when the window closes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    MdiArea->addSubWindow(window);
    auto* experiment = new TExperimentForm(std::move(model), window);
    window->setWidget(experiment);
    window->resize(window->sizeHint());
    connect(experiment, &TExperimentForm::Closing, this, &TMainForm::ExperimentClosing);
    connect(experiment, &TExperimentForm::SelectionChanged, this, &TMainForm::UpdateTestGenEnabled);
    // Each save records the path the experiment was saved to in the recent list.
    connect(experiment, &TExperimentForm::Saved, this,
            [this, experiment] { RememberRecent(experiment->SavedPath); });
    window->setWindowIcon(pictures::ProgramIcon());
    window->show();
    return experiment;
}

void TMainForm::FileOpenExecute() {
    const QString path =
        dialogs().OpenFileName(this, "Open experiment", ExperimentsFolder(), ExperimentFilter);
    if (!path.isEmpty())
        OpenExperiment(path);
}

// Returns the experiment's form, or null when the file could not be read, after showing the error
// with the file's native path.
TExperimentForm* TMainForm::OpenExperiment(const QString& path) {
    // An experiment open already comes to the front rather than into a second window that
    // would save over the first.
    const QString file = QFileInfo(path).absoluteFilePath();
    for (TExperimentForm* experiment : Experiments()) {
        // Experiments never saved have no path and never match; paths are compared in absolute
        // form, so a relative and an absolute path to one file match.
        if (!experiment->SavedPath.isEmpty() &&
            QFileInfo(experiment->SavedPath).absoluteFilePath() == file) {
            // The form's parent is the sub-window it was set into in AddExperimentWindow.
            MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(experiment->parentWidget()));
            RememberRecent(path);
            return experiment;
        }
    }
    std::unique_ptr<Experiment> model;
    try {
        model = OpenExperimentFile(path);
    } catch (const CGeneralError& error) {
        ShowMessage(this, "Error",
                    QDir::toNativeSeparators(path) + "\n\n" + QString::fromStdString(error.message),
                    QMessageBox::Critical);
        return nullptr;
    }
    TExperimentForm* experiment = AddExperimentWindow(std::move(model));
    // The path is kept as given, while the recent list stores its absolute form.
    experiment->SavedPath = path;
    RememberRecent(path);
    return experiment;
}

namespace {

// A fresh per-user INI store on each call; every reader and writer of the recent list goes through
// it, so they share the same key.
QSettings UserStore() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Genotrix", "Genotrix");
}

const QString RecentKey = QStringLiteral("Experiments/Recent");

} // namespace

QStringList TMainForm::RecentExperiments() const {
    return UserStore().value(RecentKey).toStringList();
}

// Moves the path to the front without duplicates and cuts the list to MaxRecent. With [B, A, C],
// remembering A gives [A, B, C]; a new D gives [D, A, B, C], then loses its last entries beyond
// MaxRecent.
void TMainForm::RememberRecent(const QString& path) {
    QStringList recent = RecentExperiments();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > MaxRecent)
        recent.removeLast();
    UserStore().setValue(RecentKey, recent);
}

// Entries are numbered from 1 with an accelerator and show the file's base name, with the full
// native path as status text.
void TMainForm::FillRecentMenu() {
    RecentMenu->clear();
    const QStringList recent = RecentExperiments();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QAction* item = RecentMenu->addAction(
            QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).completeBaseName()));
        item->setStatusTip(QDir::toNativeSeparators(path));
        // The path is captured by value, so the item keeps working after the list in the store has
        // changed.
        connect(item, &QAction::triggered, this, [this, path] {
            if (QFileInfo::exists(path)) {
                OpenExperiment(path);
                return;
            }
            // The store is read again rather than the list this menu was built from, which may be
            // out of date by the time the item is chosen.
            QStringList remaining = RecentExperiments();
            remaining.removeAll(path);
            UserStore().setValue(RecentKey, remaining);
            ShowMessage(this, "Error",
                        "The experiment file " + QDir::toNativeSeparators(path) +
                            " is no longer there; it is taken off the list.");
        });
    }
    // A disabled placeholder keeps an empty submenu from opening blank.
    if (recent.isEmpty())
        RecentMenu->addAction("(none)")->setEnabled(false);
}

// Asks once for all left recovery copies. On No, every copy is discarded. On Yes, each is opened
// in a new window; its copy is kept only when the restored experiment could not write a recovery
// file of its own, and a copy that fails to open is discarded.
void TMainForm::OfferRecovery() {
    LeftRecoveryCopies left;
    if (!left.Unreadable.isEmpty())
        ShowMessage(this, "Restore experiments",
                    tr("These recovery copies of experiments could not be read; they were put "
                       "aside and will not be offered again:\n\n") +
                        left.Unreadable.join('\n'));
    const std::vector<RecoveryFile>& found = left.Copies;
    if (found.empty())
        return;
    QString list;
    for (const RecoveryFile& file : found)
        list += "\n    " + file.name + "  (" +
                QLocale().toString(file.saved, QLocale::ShortFormat) + ")";
    const bool restore =
        AskYesNo(this, "Restore experiments",
                 "Genotrix was not closed normally. These experiments had unsaved changes:\n" +
                     list + "\n\nRestore them? No discards them.");
    for (const RecoveryFile& file : found) {
        if (restore) {
            try {
                TExperimentForm* restored = AddExperimentWindow(OpenExperimentFile(file.path));
                // Saving goes back to the file the experiment came from.
                restored->SavedPath = file.experimentFile;
                // Marked changed, so the restored work still counts as unsaved and is asked about
                // on close.
                restored->SetModified(true);
                // The left copy goes only once the restored experiment has one of its own.
                if (!restored->WriteRecoveryFile())
                    continue;
            } catch (const CGeneralError&) {
            }
        }
        left.Discard(file);
    }
}

// Offers a name made safe for the file system in the experiments folder. An empty path means the
// user cancelled; a failed write is reported.
void TMainForm::ExportCsv(const QString& caption, const QString& name, const std::string& text) {
    const QString path =
        AskSaveFileName(this, caption, ExperimentsFolder() + "/" + SafeFileName(name) + ".csv",
                        "CSV files (*.csv);;All files (*)", "csv");
    if (!path.isEmpty() && !WriteWholeFile(path, QByteArray::fromStdString(text)))
        ShowMessage(this, "Error", "Could not write to file.", QMessageBox::Critical);
}

// Acts only when the active experiment has a selected generation; the file name suggested is the
// experiment's name followed by the generation's.
void TMainForm::ExportGenerationExecute() {
    const TExperimentForm* experiment = ActiveExperiment();
    const TGeneration* generation = experiment ? experiment->SelectedGeneration() : nullptr;
    if (generation)
        ExportCsv("Export generation data", experiment->Name() + " " + generation->Name,
                  GenerationCsv(generation->Model, settings().SeparateSexes));
}

void TMainForm::ExportExperimentExecute() {
    if (const TExperimentForm* experiment = ActiveExperiment())
        ExportCsv("Export experiment data", experiment->Name(),
                  ExperimentCsv(experiment->Model(), settings().SeparateSexes));
}

// The clipboard gets the generation's counts as GenerationTabText writes them, in the current sex
// setting; without a selected generation nothing is copied.
void TMainForm::CopyGenerationExecute() {
    const TExperimentForm* experiment = ActiveExperiment();
    if (const TGeneration* generation = experiment ? experiment->SelectedGeneration() : nullptr)
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(GenerationTabText(generation->Model, settings().SeparateSexes)));
}

// A cancelled dialog gives no value and adds nothing; the label passes through ShortenJarName
// first.
void TMainForm::AddJarExecute() {
    TExperimentForm* experiment = ActiveExperiment();
    if (!experiment)
        return;
    const std::optional<QString> name =
        dialogs().Input(this, "Add jar", "Enter jar label:", "New jar");
    if (name)
        experiment->AddCountingJar(ShortenJarName(*name));
}

// The report copies names, parents, individuals and jars at this moment, but a chart is drawn from
// its widget when the page is drawn.
std::optional<ReportData> TMainForm::ActiveReport() const {
    const TExperimentForm* experiment = ActiveExperiment();
    if (!experiment)
        return std::nullopt;
    ReportData report;
    report.name = experiment->Name();
    for (const std::unique_ptr<TGeneration>& generation : experiment->Generations) {
        ReportGeneration shown;
        shown.name = generation->Name;
        shown.motherLabel = generation->MotherLabel();
        shown.fatherLabel = generation->FatherLabel();
        shown.individuals = generation->Individuals;
        switch (generation->Kind) {
        case Icons:
            shown.kind = ReportKind::Icons;
            break;
        case Table:
            shown.kind = ReportKind::Table;
            shown.tableColumns = generation->TableColumns();
            break;
        case Chart:
            shown.kind = ReportKind::Chart;
            shown.chartSize = ReportChartSize(generation->BarChart->size());
            // The QPointer turns null once the chart widget is destroyed, and the page then draws
            // no chart rather than touching a deleted widget.
            shown.drawChart = [chart = QPointer<TBarChart>(generation->BarChart)](
                                  QPainter& painter, const QRect& target) {
                if (chart)
                    chart->RenderOnPage(painter, target, ReportPixelsPerScreenPixel);
            };
            break;
        }
        report.generations.push_back(std::move(shown));
    }
    for (const ExperimentJar& jar : experiment->Model().Jars)
        report.jars.push_back({QString::fromStdString(jar.Name), jar.Count});
    return report;
}

// The editor starts only when the password check for it passes.
void TMainForm::ChromosomeEditor1Click() {
    if (CheckPassword(settings().ProtectEditor, this))
        StartEditor(this);
}

// The same password protects the chromosome map and "Map three genes..." (below). The single map
// window is shown, raised and activated, not recreated.
void TMainForm::ToolsChrMapExecute() {
    if (!CheckPassword(settings().ProtectChromosomeMap, this))
        return;
    ChrMap->show();
    ChrMap->raise();
    ChrMap->activateWindow();
}

// The classes handed to the test come from GenerationClasses, so icon generations are tallied by
// phenotype name.
void TMainForm::TestGenExecute() {
    const TExperimentForm* experiment = ActiveExperiment();
    const TGeneration* generation = experiment ? experiment->SelectedGeneration() : nullptr;
    if (!generation)
        return;
    ShowTestGeneration(this, generation->Name, GenerationClasses(generation->Model));
}

// Collects every generation of the active experiment; selected is the index of its selected
// generation, or -1 when none is selected. With no experiment the list is empty and -1 is passed.
void TMainForm::ToolsMapGenesExecute() {
    if (!CheckPassword(settings().ProtectChromosomeMap, this))
        return;
    std::vector<GenerationCounts> generations;
    int selected = -1;
    if (const TExperimentForm* experiment = ActiveExperiment())
        for (const std::unique_ptr<TGeneration>& generation : experiment->Generations) {
            if (generation.get() == experiment->SelectedGeneration())
                selected = static_cast<int>(generations.size());
            generations.push_back({generation->Name, GenerationClasses(generation->Model)});
        }
    ShowMapGenes(this, std::move(generations), selected);
}

void TMainForm::ToolsSettingsExecute() {
    SettingsForm->show();
    SettingsForm->raise();
    SettingsForm->activateWindow();
}

// Changing the tip box's option also updates the settings form's matching check box and saves the
// settings at once.
void TMainForm::TipOfTheDayExecute() {
    ShowTipOfTheDay(
        this, settings().ShowTipsAtStartup,
        [this](bool on) {
            settings().ShowTipsAtStartup = on;
            SettingsForm->CheckBox4->setChecked(on);
            SaveSettingsOrSay(this);
        },
        ProgramFolder());
}

// The items added last time (a separator and one entry per window) are deleted first; the five
// fixed window commands stay. The entry of the current window is checked.
void TMainForm::FillWindowMenu() {
    for (QAction* action : windowListActions)
        delete action;
    windowListActions.clear();
    const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    windowListActions << WindowMenu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* item =
            WindowMenu->addAction(QString("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == MdiArea->currentSubWindow());
        // Choosing a window restores it from minimised or maximised before activating it.
        connect(item, &QAction::triggered, this, [this, window] {
            window->showNormal();
            MdiArea->setActiveSubWindow(window);
        });
        windowListActions << item;
    }
}

// Only windows not minimised are tiled. Integer division makes the strips cover the viewport
// without gaps: a height of 700 in three windows gives tops 0, 233 and 466 and heights 233, 233
// and 234.
void TMainForm::Tile(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : MdiArea->subWindowList())
        if (!window->isMinimized())
            windows << window;
    if (windows.isEmpty())
        return;
    const QRect area = MdiArea->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        // Each window is shown normal first, so that a maximised one takes the geometry set next.
        windows[i]->showNormal();
        if (orientation == Qt::Vertical) {
            const int top = area.height() * i / count;
            windows[i]->setGeometry(0, top, area.width(), area.height() * (i + 1) / count - top);
        } else {
            const int left = area.width() * i / count;
            windows[i]->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
        }
    }
}

// Lays minimised windows in rows from the bottom-left corner, starting a row higher whenever the
// next one would pass the right edge. With a width of 500 and windows 200 wide, two fit in a row
// and the third starts the next row up. The left > 0 test puts at least one window in each row,
// even one wider than the area.
void TMainForm::ArrangeMinimised() {
    const QRect area = MdiArea->viewport()->rect();
    int left = 0;
    int bottom = area.bottom() + 1;
    for (QMdiSubWindow* window : MdiArea->subWindowList()) {
        if (!window->isMinimized())
            continue;
        if (left > 0 && left + window->width() > area.width()) {
            left = 0;
            bottom -= window->height();
        }
        window->move(left, bottom - window->height());
        left += window->width();
    }
}

// The document is kept, not opened here: it is opened after the first paint, behind recovery.
void TMainForm::Start(const QString& document) {
    documentAtStart = document;
    showMaximized();
}

// Runs its start-up work only on the first paint, and the zero timer lets that paint finish before
// any box opens.
void TMainForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (painted)
        return;
    painted = true;
    // Once the window is up, one box after the other: restoring after a crash, the experiment
    // file the program was started with (or what is wrong with it), then the welcome page on
    // the very first run, else the tip of the day.
    QTimer::singleShot(0, this, [this] {
        ReportUnreadableTeacherSettings(this);
        OfferRecovery();
        if (!documentAtStart.isEmpty())
            OpenExperiment(std::exchange(documentAtStart, QString()));
        if (settings().FirstRun)
            ShowWelcome->trigger();
        else if (settings().ShowTipsAtStartup)
            TipOfTheDay->trigger();
    });
}

// Changes of experiments whose owners chose to discard them are dropped only after every
// experiment has answered, so a Cancel on a later one leaves the earlier ones unchanged.
void TMainForm::closeEvent(QCloseEvent* event) {
    // Every changed experiment is asked about first; Cancel on any keeps them all open.
    QList<TExperimentForm*> discarded;
    for (TExperimentForm* experiment : Experiments()) {
        bool discard = false;
        if (!experiment->MayClose(&discard)) {
            event->ignore();
            return;
        }
        if (discard)
            discarded << experiment;
    }
    for (TExperimentForm* experiment : discarded)
        experiment->SetModified(false);
    // Settings are saved on every accepted close; a failure is reported to the user.
    SaveSettingsOrSay(this);
    event->accept();
    // The program ends with this window, whatever tool windows are open. Waiting for the last
    // window to close is not enough: a tool window whose native window has lost its link to this
    // one (as when this window's native window is replaced) counts as a window of its own, and
    // once it is hidden, nothing would end the program.
    QCoreApplication::quit();
}
