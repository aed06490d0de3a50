#pragma once

// The main window of the laboratory: a multiple-document frame whose child windows are
// experiments, with the menu bar, tool bar and status bar driven by its commands.

#include "tools/Preview.h"

#include <QList>
#include <QMainWindow>
#include <memory>
#include <optional>

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class TAboutBox;
class TChrMap;
class TExperimentForm;
class TSettingsForm;
class TWelcomeForm;
struct Experiment;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMdiArea* MdiArea;
    QToolBar* ToolBar;
    QMenu* FileMenu;
    QMenu* WindowMenu;
    QMenu* ExperimentMenu;
    QMenu* ToolsMenu;
    QMenu* HelpMenu;

    QAction* FileNew1;
    QAction* FileOpen;
    QAction* FileSave;
    QAction* FileSaveAs;
    QMenu* RecentMenu;
    QAction* FileClose1;
    QAction* FilePreview;
    QAction* FilePrint;
    QAction* FileExportPdf;
    QAction* FileExit1;
    QAction* WindowCascade1;
    QAction* WindowTileHorizontal1;
    QAction* WindowTileVertical1;
    QAction* WindowMinimizeAll1;
    QAction* WindowArrangeAll1;
    QAction* NewGen;
    QAction* RemoveGen;
    QAction* GenInfo;
    QAction* AddJar;
    QAction* TestGen;
    QAction* ExportGeneration;
    QAction* ExportExperiment;
    QAction* CopyGeneration;
    QAction* ToolsChrMap;
    QAction* ToolsChiSquare;
    QAction* ToolsMapGenes;
    QAction* ToolsSettings;
    QAction* HelpContents;
    QAction* HelpTutorial;
    QAction* HelpTutorial2;
    QAction* HelpTutorial3;
    QAction* HelpWebpage;
    QAction* TipOfTheDay;
    QAction* ShowWelcome;
    QAction* HelpAbout1;
    QAction* ChromosomeEditor1;

    // The windows that live as long as the main window, created after it in this order; they
    // are hidden rather than closed.
    TAboutBox* AboutBox;
    TSettingsForm* SettingsForm;
    TWelcomeForm* WelcomeForm;
    TChrMap* ChrMap;

    // The experiment the experiment commands act on, or none.
    TExperimentForm* ActiveExperiment() const;
    QList<TExperimentForm*> Experiments() const;

    // The report of the active experiment, or nothing without one.
    std::optional<ReportData> ActiveReport() const;

    // Shows the window maximised. Once it is up, it opens the experiment file given (none:
    // empty), after any experiments left by a crash were offered; the welcome window or the tip
    // of the day follows only when all of that is answered, so that no two boxes are open at once.
    void Start(const QString& document = {});

    void FileNew1Execute();
    // "Open experiment...": asks for an experiment file and opens it.
    void FileOpenExecute();
    // Opens the experiment file in a window of its own as it was saved, or says what is wrong
    // with it and opens nothing. Returns the window, none on failure.
    TExperimentForm* OpenExperiment(const QString& path);
    // The experiment files opened or saved last, newest first, at most MaxRecent; per user.
    static constexpr int MaxRecent = 8;
    QStringList RecentExperiments() const;
    // Offers to restore the experiments whose recovery files a session left behind; restored
    // experiments come back with their changes unsaved.
    void OfferRecovery();
    void ExportGenerationExecute();
    void ExportExperimentExecute();
    void CopyGenerationExecute();
    void AddJarExecute();
    void ChromosomeEditor1Click();
    void ToolsChrMapExecute();
    // The selected generation of the active experiment, tested against a ratio.
    void TestGenExecute();
    // Behind the chromosome map's password: it too reveals map distances.
    void ToolsMapGenesExecute();
    void ToolsSettingsExecute();
    void TipOfTheDayExecute();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QAction* AddCommand(const QString& category, const QString& caption, const QString& hint,
                        const QKeySequence& shortcut = {});
    void CreateCommands();
    void CreateMenus();
    void CreateToolBar();
    void CreateLongLivedWindows();
    void SetExperimentCommandsEnabled(bool enabled);
    // "Test generation..." needs a selected generation in the active experiment.
    void UpdateTestGenEnabled();
    void ExperimentClosing();
    // Shows the experiment in a new window.
    TExperimentForm* AddExperimentWindow(std::unique_ptr<Experiment> experiment);
    void RememberRecent(const QString& path);
    void FillRecentMenu();
    void ExportCsv(const QString& caption, const QString& name, const std::string& text);
    void FillWindowMenu();
    // Lays the open, not minimised experiment windows out one above the other, or side by side.
    void Tile(Qt::Orientation orientation);
    void ArrangeMinimised();

    bool painted = false;
    QString documentAtStart;
    QList<QAction*> windowListActions;
};
