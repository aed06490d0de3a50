// The main window: its commands, menus and tool bar, new experiments, the experiment commands'
// enabling, jars added from the main window, the first paint, closing, and errors that escape
// an event handler.

#include "Application.h"
#include "Image.h"
#include "LabTestSupport.h"
#include "fly/Error.h"
#include "tools/StartupTips.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

using namespace labtest;

namespace {

// One row of the command table that the first test checks, giving what each action must show with
// no experiment open: the caption as written with its mnemonic ampersand, the "category" property,
// the shortcut (an empty string means no shortcut, because QKeySequence("") is empty), the tool
// tip, the status tip, and whether it is enabled.
struct Command {
    QAction* action;
    const char* category;
    const char* menuCaption;
    const char* shortcut;
    const char* tooltip;
    const char* statusTip;
    bool enabled;
};

// Flattens a menu or menu bar into comparable strings, with separators written as "|" and captions
// kept as they are, ampersands included, so the order of items and the places of separators can be
// checked in one comparison.
QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (QAction* action : actions)
        captions << (action->isSeparator() ? QString("|") : action->text());
    return captions;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and each _data slot feeds rows to
// the slot of the same name. Each test builds its own Lab or Sandbox, whose destructor puts the
// settings, dialogs, folders and home variables back, so no test sees state left by another.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandHasItsCaptionShortcutHintAndState();
    void theMenusListTheCommandsInOrder();
    void theToolBarHoldsTheCommandsInOrder();
    void theHelpDescribesEveryMenuCommand();
    void aNewExperimentOpensItsWindowWithTheParentalGeneration();
    void cancellingANewExperimentChangesNothing();
    void theExperimentCommandsFollowTheOpenWindows();
    void aBadParentFileClosesTheNewWindowAndTheProgramGoesOn_data();
    void aBadParentFileClosesTheNewWindowAndTheProgramGoesOn();
    void addCountingJarShortensLongNames();
    void newGenerationRightAfterANewExperimentProposesF1();
    void theWindowMenuListsTheExperiments();
    void tilingSharesTheArea();
    void theFirstPaintShowsTheWelcomeOrTheTip_data();
    void theFirstPaintShowsTheWelcomeOrTheTip();
    void unreadableTeacherSettingsAreReportedOnceAtTheFirstPaint();
    void closingSavesTheSettings();
    void anErrorEscapingAHandlerIsShownAndTheProgramGoesOn();
};

// Builds a fresh Lab, so no experiment is open and the enabled column describes an empty main
// window.
void MainWindowTest::everyCommandHasItsCaptionShortcutHintAndState() {
    Lab lab;
    TMainForm& m = lab.main;
    // In this table Save, Save as and every Experiment command are disabled while nothing is open;
    // Close, Preview and Print are enabled.
    const Command commands[] = {
        {m.FileNew1, "File", "&New experiment", "Ctrl+N", "New", "Create a new experiment", true},
        {m.FileOpen, "File", "Open experiment...", "Ctrl+O", "Open", "Open a saved experiment",
         true},
        {m.FileSave, "File", "Save experiment", "Ctrl+S", "Save", "Save the experiment", false},
        {m.FileSaveAs, "File", "Save experiment as...", "", "Save as",
         "Save the experiment under a new name", false},
        {m.FileClose1, "File", "&Close experiment", "", "Close", "Close current experiment", true},
        {m.FilePreview, "File", "Preview report...", "", "Show preview of the experiment",
         "Show preview of the experiment", true},
        {m.FilePrint, "File", "Print report...", "Ctrl+P", "File", "Print report", true},
        {m.FileExportPdf, "File", "Export report as PDF...", "", "Export report",
         "Save the report of the experiment as a PDF file", true},
        {m.FileExit1, "File", "E&xit", "", "Exit", "Exit application", true},
        {m.WindowCascade1, "Window", "&Cascade", "", "Cascade", "Cascade", true},
        {m.WindowTileHorizontal1, "Window", "Tile &Horizontally", "", "Tile Horizontally",
         "Tile Horizontally", true},
        {m.WindowTileVertical1, "Window", "Tile &Vertically", "", "Tile Vertically",
         "Tile Vertically", true},
        {m.WindowMinimizeAll1, "Window", "&Minimize All", "", "Minimize All", "Minimize All", true},
        {m.WindowArrangeAll1, "Window", "&Arrange All", "", "Arrange All", "Arrange All", true},
        {m.NewGen, "Experiment", "New generation...", "Ctrl+G", "Create a new generation",
         "Create a new generation", false},
        {m.RemoveGen, "Experiment", "Remove generation", "Del", "Remove the selected generation",
         "Remove the selected generation", false},
        {m.GenInfo, "Experiment", "Generation info...", "Ctrl+I",
         "Show info about the selected generation", "Show info about the selected generation",
         false},
        {m.AddJar, "Experiment", "Add counting jar", "Ctrl+J", "Add a new counting jar",
         "Add a new counting jar", false},
        {m.ExportGeneration, "Experiment", "Export generation data...", "", "Export generation",
         "Save the counts of the selected generation as a CSV file", false},
        {m.ExportExperiment, "Experiment", "Export experiment data...", "",
         "Save the counts of every generation as a CSV file",
         "Save the counts of every generation as a CSV file", false},
        {m.CopyGeneration, "Experiment", "Copy generation data", "",
         "Copy the counts of the selected generation, to paste into a spreadsheet",
         "Copy the counts of the selected generation, to paste into a spreadsheet", false},
        {m.TestGen, "Experiment", "Test generation...", "",
         "Test the selected generation against a ratio (chi-square)",
         "Test the selected generation against a ratio (chi-square)", false},
        {m.ToolsChrMap, "Tools", "Chromosome map...", "",
         "Show a chromosome map with phenotype descriptions",
         "Show a chromosome map with phenotype descriptions", true},
        {m.ToolsChiSquare, "Tools", "Chi-square...", "", "Chi-square calculator",
         "Chi-square calculator", true},
        {m.ToolsMapGenes, "Tools", "Map three genes...", "",
         "Map three genes from the offspring of a testcross",
         "Map three genes from the offspring of a testcross", true},
        {m.ToolsSettings, "Tools", "Settings...", "", "Edit program settings",
         "Edit program settings", true},
        {m.ChromosomeEditor1, "Tools", "Chromosome Editor...", "", "Start the Chromosome Editor",
         "Start the Chromosome Editor", true},
        {m.HelpContents, "Help", "Help contents", "F1", "View help contents", "View help contents",
         true},
        {m.HelpTutorial, "Help", "Tutorial 1", "", "Tutorial 1: Creating a simple experiment",
         "Tutorial 1: Creating a simple experiment", true},
        {m.HelpTutorial2, "Help", "Tutorial 2", "",
         "Tutorial 2: Creating a more advanced experiment",
         "Tutorial 2: Creating a more advanced experiment", true},
        {m.HelpTutorial3, "Help", "Tutorial 3", "", "Tutorial 3: Mapping three genes",
         "Tutorial 3: Mapping three genes", true},
        {m.HelpWebpage, "Help", "Genotrix website", "", "Visit Genotrix online",
         "Visit Genotrix online", true},
        {m.TipOfTheDay, "Help", "Tip of the day...", "", "Show startup tips", "Show startup tips",
         true},
        {m.HelpAbout1, "Help", "&About...", "", "About Genotrix", "About Genotrix", true},
    };
    // QVERIFY2 reports the menu caption with each failure, so a mismatch names the command it
    // belongs to.
    for (const Command& command : commands) {
        const QByteArray name = command.menuCaption;
        QVERIFY2(command.action->text() == command.menuCaption, name);
        QVERIFY2(command.action->property("category").toString() == command.category, name);
        QVERIFY2(command.action->shortcut() == QKeySequence(command.shortcut), name);
        QVERIFY2(command.action->toolTip() == command.tooltip, name);
        QVERIFY2(command.action->statusTip() == command.statusTip, name);
        QVERIFY2(command.action->isEnabled() == command.enabled, name);
    }
    // The tool bar's icon text is set apart from the menu caption, so "&New" and "&New experiment"
    // are both checked.
    QCOMPARE(m.FileNew1->iconText(), QString("&New"));
    QCOMPARE(m.ShowWelcome->text(), QString("Welcome page..."));
    QCOMPARE(m.windowTitle(), QString("Genotrix"));
}

void MainWindowTest::theMenusListTheCommandsInOrder() {
    Lab lab;
    // The menu bar's own entries are the menus' actions, so their captions are the menu titles.
    QCOMPARE(Captions(lab.main.menuBar()->actions()),
             (QStringList{"&File", "&Window", "Experiment", "Tools", "&Help"}));
    QCOMPARE(Captions(lab.main.FileMenu->actions()),
             (QStringList{"&New experiment", "Open experiment...", "Recent experiments",
                          "Save experiment", "Save experiment as...", "&Close experiment", "|",
                          "Preview report...", "Print report...", "Export report as PDF...", "|",
                          "E&xit"}));
    QCOMPARE(Captions(lab.main.WindowMenu->actions()),
             (QStringList{"&Cascade", "Tile &Horizontally", "Tile &Vertically", "&Minimize All",
                          "&Arrange All"}));
    QCOMPARE(Captions(lab.main.ExperimentMenu->actions()),
             (QStringList{"New generation...", "Remove generation", "Generation info...",
                          "Add counting jar", "|", "Export generation data...",
                          "Export experiment data...", "Copy generation data", "|",
                          "Test generation..."}));
    QCOMPARE(Captions(lab.main.ToolsMenu->actions()),
             (QStringList{"Chromosome Editor...", "Chromosome map...", "Chi-square...",
                          "Map three genes...", "|", "Settings..."}));
    QCOMPARE(
        Captions(lab.main.HelpMenu->actions()),
        (QStringList{"Genotrix website", "Help contents", "|", "Tutorial 1", "Tutorial 2",
                     "Tutorial 3", "|", "Tip of the day...", "Welcome page...", "|", "&About..."}));
    // Only three of the five menus have their status tips checked here.
    QCOMPARE(lab.main.FileMenu->menuAction()->statusTip(), QString("File related commands"));
    QCOMPARE(lab.main.WindowMenu->menuAction()->statusTip(), QString("Window related commands"));
    QCOMPARE(lab.main.HelpMenu->menuAction()->statusTip(), QString("Help topics"));
}

// Reads the help page that the build placed in the program folder, not the sandbox copy, and
// requires a table cell for each command of each menu, including "Recent experiments" and "Welcome
// page...".
void MainWindowTest::theHelpDescribesEveryMenuCommand() {
    Lab lab;
    QFile help(GENOTRIX_PROGRAM_DIR "/Docs/GenotrixHelp.html");
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(help.readAll());
    // The help's table of the menus has a row for each command, under its caption.
    for (QAction* menu : lab.main.menuBar()->actions())
        for (QAction* command : menu->menu()->actions()) {
            if (command->isSeparator())
                continue;
            // Removes mnemonic ampersands, so "E&xit" has to appear as "<td>Exit</td>".
            const QString caption = QString(command->text()).remove('&');
            // The whole cell must match, so a caption that only appears inside a longer cell
            // fails.
            QVERIFY2(page.contains("<td>" + caption + "</td>"),
                     qPrintable(menu->text() + " > " + caption));
        }
}

// A null pointer in the expected list marks the place of a separator.
void MainWindowTest::theToolBarHoldsTheCommandsInOrder() {
    Lab lab;
    TMainForm& m = lab.main;
    const QList<QAction*> expected = {m.FileNew1,
                                      m.FileOpen,
                                      m.FileSave,
                                      nullptr,
                                      m.WindowCascade1,
                                      m.WindowTileHorizontal1,
                                      m.WindowTileVertical1,
                                      nullptr,
                                      m.RemoveGen,
                                      m.NewGen,
                                      m.GenInfo,
                                      m.ExportGeneration,
                                      nullptr,
                                      m.ToolsSettings,
                                      nullptr,
                                      m.HelpContents,
                                      m.HelpWebpage,
                                      m.TipOfTheDay};
    const QList<QAction*> actual = m.ToolBar->actions();
    // The sizes are compared first so that the loop below can index both lists without going past
    // either.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        if (expected[i])
            QCOMPARE(actual[i], expected[i]);
        else
            QVERIFY(actual[i]->isSeparator());
        // Every button that is not a separator must carry an icon.
        if (expected[i])
            QVERIFY(!actual[i]->icon().isNull());
    }
    QCOMPARE(m.ToolBar->height(), 30);
}

// Two jar names queue two input answers and make the dialog press its add-jar button twice.
void MainWindowTest::aNewExperimentOpensItsWindowWithTheParentalGeneration() {
    Lab lab;
    TExperimentForm* experiment = lab.Open("Eye colour", {"Red", "White eyed flies"});
    QVERIFY(experiment);
    QCOMPARE(experiment->windowTitle(), QString("Eye colour"));
    QCOMPARE(experiment->MaleParentFile(), lab.male);
    QCOMPARE(experiment->FemaleParentFile(), lab.female);
    // A new experiment starts with only the parental generation P1, holding the two parents with
    // the male first, so it is labelled "P1 (1)" and the female "P1 (2)".
    QCOMPARE(experiment->Generations.size(), std::size_t(1));
    const TGeneration& parental = *experiment->Generations.front();
    QCOMPARE(parental.Name, QString("P1"));
    QCOMPARE(parental.Individuals, 2);
    QCOMPARE(parental.Flies[0]->Label(), QString("P1 (1)"));
    QCOMPARE(parental.Flies[1]->Label(), QString("P1 (2)"));
    QVERIFY(!IsFemale(*parental.Flies[0]->Fly) && IsFemale(*parental.Flies[1]->Fly));
    QCOMPARE(experiment->NextFather(), parental.Flies[0].get());
    QCOMPARE(experiment->NextMother(), parental.Flies[1].get());
    QCOMPARE(experiment->SelectedGeneration(), &parental);
    // P1 has no parents in the experiment, so both of its parent labels read "None".
    QCOMPARE(parental.MotherLabel(), QString("None"));
    QCOMPARE(parental.FatherLabel(), QString("None"));
    // The frame sits 20 pixels in from the left and ends 20 pixels before the right edge; for
    // example, a window 1000 pixels wide gives a frame 960 pixels wide.
    QCOMPARE(parental.Frame->geometry().topLeft(), QPoint(20, 40));
    QCOMPARE(parental.Frame->width(), experiment->width() - 40);
    QCOMPARE(experiment->Jars.size(), std::size_t(2));
    // "White eyed flies" has 16 characters, so it is cut to its first 10, "White eyed", followed
    // by "...".
    QCOMPARE(experiment->Jars[1].NameText->text(), QString("White eyed..."));
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: Empty"));
    for (QAction* command :
         {lab.main.NewGen, lab.main.RemoveGen, lab.main.GenInfo, lab.main.AddJar, lab.main.TestGen})
        QVERIFY(command->isEnabled());
    QCOMPARE(lab.main.ActiveExperiment(), experiment);
}

// Both ways out of the dialog are tried, the Cancel button and reject(), first with no experiment
// open and then with one open. In neither case may a window be added or the command states change.
void MainWindowTest::cancellingANewExperimentChangesNothing() {
    Lab lab;
    WhenModal<TNewExpDlg>([](TNewExpDlg* dialog) { dialog->CancelBtn->click(); });
    lab.main.FileNew1->trigger();
    QVERIFY(lab.main.Experiments().isEmpty());
    QVERIFY(!lab.main.NewGen->isEnabled());

    // lab.Open queues the parent files itself. The cancelled run above queued nothing, so no
    // scripted answers are left over to be used here.
    QVERIFY(lab.Open());
    WhenModal<TNewExpDlg>([](TNewExpDlg* dialog) { dialog->reject(); });
    lab.main.FileNew1->trigger();
    QCOMPARE(lab.main.Experiments().size(), 1);
    QVERIFY(lab.main.NewGen->isEnabled());
}

// FileClose1 closes the active window, which is the one opened last.
void MainWindowTest::theExperimentCommandsFollowTheOpenWindows() {
    Lab lab;
    TExperimentForm* first = lab.Open("First");
    TExperimentForm* second = lab.Open("Second");
    QVERIFY(first && second);
    QCOMPARE(lab.main.ActiveExperiment(), second);

    lab.main.FileClose1->trigger();
    // Runs the pending deferred deletions so that the closed window is gone before Experiments()
    // is read.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(lab.main.Experiments(), QList<TExperimentForm*>{first});
    QVERIFY(lab.main.NewGen->isEnabled() && lab.main.AddJar->isEnabled());

    lab.main.FileClose1->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(lab.main.Experiments().isEmpty());
    for (QAction* command :
         {lab.main.NewGen, lab.main.RemoveGen, lab.main.GenInfo, lab.main.AddJar, lab.main.TestGen})
        QVERIFY(!command->isEnabled());
}

// Each row changes the male parent file after it was picked and before OK is pressed: the file is
// removed, cut short after two lines, or given a single 300-character token.
void MainWindowTest::aBadParentFileClosesTheNewWindowAndTheProgramGoesOn_data() {
    QTest::addColumn<QByteArray>("maleText"); // empty: the file vanished
    QTest::addColumn<QString>("message");
    QTest::newRow("vanished") << QByteArray() << "Could not open file: ";
    QTest::newRow("cut short") << QByteArray("[M]\nw+ -\nrb+ -\n") << "Corrupt file.";
    QTest::newRow("token too long") << QByteArray("[M] ") + QByteArray(300, 'w') << "Corrupt file.";
}

// A good experiment is opened first, so the test can show that it survives the failed one.
void MainWindowTest::aBadParentFileClosesTheNewWindowAndTheProgramGoesOn() {
    QFETCH(QByteArray, maleText);
    QFETCH(QString, message);
    Lab lab;
    QVERIFY(lab.Open("Good one"));
    // The file has to exist when it is picked; its contents are replaced inside the dialog.
    const QString male = lab.sandbox.WriteFile("bad male.fly", "[M]\n");
    // The list is replaced as a whole. MaleImageClick takes the first entry and FemaleImageClick
    // the second.
    lab.sandbox.fake.openFiles = {male, lab.female};
    WhenModal<TNewExpDlg>([male, maleText](TNewExpDlg* dialog) {
        dialog->MaleImageClick();
        dialog->FemaleImageClick();
        // The file changes after it was picked.
        if (maleText.isEmpty())
            QFile::remove(male);
        else
            labtest::Sandbox::Overwrite(male, maleText);
        dialog->OKBtn->click();
    });
    lab.main.FileNew1->trigger();
    // Runs the deferred deletion of the window that closed itself after the error.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(lab.sandbox.fake.LastCaption(), QString("Error"));
    // Only the "vanished" row has the file's full path appended to its message.
    QCOMPARE(lab.sandbox.fake.LastText(),
             message == "Could not open file: " ? message + male : message);
    // The count stays at 1: the failed window has closed and the good one is still open.
    QCOMPARE(lab.main.Experiments().size(), 1);
    QVERIFY(lab.main.NewGen->isEnabled());
    QVERIFY(lab.Open("Still working"));
}

// Three Add jar commands are given: an 11-character name, a cancelled prompt (a null QString makes
// Input return nothing) and a name of exactly 10 characters.
void MainWindowTest::addCountingJarShortensLongNames() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    lab.sandbox.fake.inputs = {"Eleven char", QString(), "Ten chars!"};
    lab.main.AddJar->trigger();
    lab.main.AddJar->trigger();
    lab.main.AddJar->trigger();
    // FakeDialogs joins the prompt and the initial text with "|", so this checks the prompt "Enter
    // jar label:" together with the proposed name "New jar".
    QCOMPARE(lab.sandbox.fake.inputPrompts.front().caption, QString("Add jar"));
    QCOMPARE(lab.sandbox.fake.inputPrompts.front().text, QString("Enter jar label:|New jar"));
    // The cancelled prompt adds no jar, so three commands give two jars.
    QCOMPARE(experiment->Jars.size(), std::size_t(2));
    // Names longer than 10 characters keep their first 10 followed by "...", so "Eleven char"
    // becomes "Eleven cha...", while the 10-character "Ten chars!" stays as it is.
    QCOMPARE(experiment->Jars[0].NameText->text(), QString("Eleven cha..."));
    QCOMPARE(experiment->Jars[1].NameText->text(), QString("Ten chars!"));
    QCOMPARE(experiment->Jars[1].CountText->text(), QString("0"));
    // Jar images are 76 pixels wide and placed 86 pixels apart, which leaves a 10-pixel gap: 25 +
    // 76 + 10 = 111.
    QCOMPARE(experiment->Jars[0].Image->pos(), QPoint(25, 50));
    QCOMPARE(experiment->Jars[1].Image->pos(), QPoint(111, 50));
    QCOMPARE(experiment->Jars[0].Image->size(), QSize(76, 64));
}

// The dialog's proposed name is recorded before OK is pressed, and the offspring count is left at
// the value the dialog proposes.
void MainWindowTest::newGenerationRightAfterANewExperimentProposesF1() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    QString proposed;
    WhenModal<TNewGenDlg>([&proposed](TNewGenDlg* dialog) {
        proposed = dialog->NameLabel->text();
        dialog->OKBtn->click();
    });
    // The Ctrl+G shortcut only reaches the main window's action when that window is active, so the
    // test waits until it is.
    lab.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&lab.main));
    QTest::keyClick(&lab.main, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(proposed, QString("F1"));
    QCOMPARE(experiment->Generations.size(), std::size_t(2));
    const TGeneration& f1 = *experiment->Generations.back();
    // F1 takes its mother from the female parent, P1 (2), and its father from the male parent, P1
    // (1).
    QCOMPARE(f1.MotherLabel(), QString("P1 (2)"));
    QCOMPARE(f1.FatherLabel(), QString("P1 (1)"));
    // With the dialog left as it came up, F1 has 100 individuals.
    QCOMPARE(f1.Individuals, 100);
}

// The first five entries of the Window menu are its fixed commands, so mid(5) leaves the separator
// and one numbered entry for each experiment, in the order they were opened.
void MainWindowTest::theWindowMenuListsTheExperiments() {
    Lab lab;
    lab.Open("Alpha");
    lab.Open("Beta");
    // The list of experiments is built when the menu is about to show, so the signal is emitted by
    // hand.
    emit lab.main.WindowMenu->aboutToShow();
    QStringList captions = Captions(lab.main.WindowMenu->actions()).mid(5);
    QCOMPARE(captions, (QStringList{"|", "&1 Alpha", "&2 Beta"}));
    // The last entry is Beta, the active window, and it is checked.
    QVERIFY(lab.main.WindowMenu->actions().last()->isChecked());
    // Index 6 is "&1 Alpha": index 5 is the separator.
    lab.main.WindowMenu->actions()[6]->trigger();
    QCOMPARE(lab.main.ActiveExperiment()->windowTitle(), QString("Alpha"));
    emit lab.main.WindowMenu->aboutToShow();
    // Showing the menu again rebuilds the list instead of adding to it: 5 commands, 1 separator
    // and 2 experiments make 8 entries.
    QCOMPARE(lab.main.WindowMenu->actions().size(), 8);
}

void MainWindowTest::tilingSharesTheArea() {
    Lab lab;
    lab.Open("Alpha");
    lab.Open("Beta");
    // The expected geometries are taken from the MDI viewport, and subWindowList returns the
    // windows in the order they were created.
    const QRect area = lab.main.MdiArea->viewport()->rect();
    const QList<QMdiSubWindow*> windows = lab.main.MdiArea->subWindowList();

    lab.main.WindowTileHorizontal1->trigger();
    // Tiling horizontally stacks the windows at full width. The first takes half of the height,
    // rounded down, and the second reaches the bottom, so an odd height goes to the second window.
    QCOMPARE(windows[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    QCOMPARE(windows[1]->geometry().top(), area.height() / 2);
    QCOMPARE(windows[1]->geometry().bottom(), area.bottom());

    lab.main.WindowTileVertical1->trigger();
    QCOMPARE(windows[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    QCOMPARE(windows[1]->geometry().right(), area.right());

    // Arrange All is checked on minimized windows, which it lines up along the bottom, the second
    // starting where the first ends.
    lab.main.WindowMinimizeAll1->trigger();
    QVERIFY(windows[0]->isMinimized() && windows[1]->isMinimized());
    lab.main.WindowArrangeAll1->trigger();
    QCOMPARE(windows[0]->geometry().bottom(), area.bottom());
    QCOMPARE(windows[1]->x(), windows[0]->width());
}

// An empty settings file stands for a first run. The other two rows differ only in their fifth
// number, and the expected results tie that number to the startup tip.
void MainWindowTest::theFirstPaintShowsTheWelcomeOrTheTip_data() {
    QTest::addColumn<QByteArray>("settingsFile"); // empty: none
    QTest::addColumn<bool>("welcome");
    QTest::addColumn<bool>("tip");
    QTest::newRow("first run") << QByteArray() << true << false;
    QTest::newRow("tips on") << QByteArray("0 1 0 0 1 0 1 1 0 0 0 0.04 10") << false << true;
    QTest::newRow("tips off") << QByteArray("0 1 0 0 0 0 1 1 0 0 0 0.04 10") << false << false;
}

void MainWindowTest::theFirstPaintShowsTheWelcomeOrTheTip() {
    QFETCH(QByteArray, settingsFile);
    QFETCH(bool, welcome);
    QFETCH(bool, tip);
    Sandbox sandbox;
    // WriteFile writes into Flies, so "../" puts the settings file in the sandbox's program
    // folder.
    if (!settingsFile.isEmpty())
        sandbox.WriteFile("../settings", settingsFile);
    QDir(sandbox.Path("")).mkpath("Data/Tips");
    // A tips file in the program folder holding a single tip followed by the separator line.
    sandbox.WriteFile("../Data/Tips/startuptips.txt", "A tip.\n[NEXTTIP]\n");
    TMainForm main;
    QStringList shown;
    // Records each dialog's title and rejects it, so the dialog's modal loop ends and the test can
    // go on.
    const auto record = [&shown](QDialog* dialog) {
        shown << dialog->windowTitle();
        dialog->reject();
    };
    if (welcome)
        WhenModal<TWelcomeForm>(record);
    if (tip)
        WhenModal<TTipForm>(record);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // repaint() paints at once, and the wait gives the dialogs that the paint opens time to come
    // up and be answered.
    main.repaint();
    QTest::qWait(100);
    QStringList expected;
    if (welcome)
        expected << "Welcome";
    if (tip)
        expected << "Tip of the day";
    QCOMPARE(shown, expected);
    // Only the first paint.
    main.repaint();
    // After a second paint the list must not have grown: the dialogs come only at the first paint.
    QTest::qWait(100);
    QCOMPARE(shown, expected);
}

void MainWindowTest::unreadableTeacherSettingsAreReportedOnceAtTheFirstPaint() {
    Sandbox sandbox;
    // A folder where the password store belongs: not readable, even for root.
    QVERIFY(QDir().mkpath(sandbox.Path("machine/password.ini")));
    TMainForm main;
    // With no settings file this is a first run, so the welcome window comes up and is rejected
    // here. It is a window of the program, not a FakeDialogs box.
    WhenModal<TWelcomeForm>([](TWelcomeForm* welcome) { welcome->reject(); });
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(100);
    main.repaint();
    QTest::qWait(100);
    // Two paints still give exactly one box, and that box is the error.
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    // Only the start of the message is checked: the fixed text followed by the path of the store.
    QVERIFY(sandbox.fake.LastText().startsWith(
        "The teacher settings of this computer cannot be read: " +
        sandbox.Path("machine/password.ini")));
}

void MainWindowTest::closingSavesTheSettings() {
    Lab lab;
    lab.Open();
    // The change is made after an experiment was opened, to check that closing the main window
    // writes the settings as they are at that moment.
    settings().Charts3D = true;
    lab.main.close();
    QFile file(lab.sandbox.Path("settings"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is compared byte for byte, including the trailing newline, so any change to the
    // order of its fields or to its number format shows up here.
    QCOMPARE(file.readAll(), QByteArray("-2147483618 1 0 1 1 0 1 1 0 0 0 0.04 10\n"));
}

void MainWindowTest::anErrorEscapingAHandlerIsShownAndTheProgramGoesOn() {
    Sandbox sandbox;
    // An object whose event handler throws the program's error type on a user event.
    struct Thrower : QObject {
        bool event(QEvent* event) override {
            if (event->type() == QEvent::User)
                throw CGeneralError("Could not write to file.");
            return QObject::event(event);
        }
    } thrower;
    QEvent event(QEvent::User);
    // The exception must not leave sendEvent. The event is reported as not handled, and the
    // message is shown in a box captioned with the program's name.
    QVERIFY(!QApplication::sendEvent(&thrower, &event));
    QCOMPARE(sandbox.fake.LastText(), QString("Could not write to file."));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Genotrix"));
}

int main(int argc, char** argv) {
    // The program's own application object is used rather than a plain QApplication, so the tests'
    // events, including the one thrown above, pass through it.
    TGenotrixApplication application(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
