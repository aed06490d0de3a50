// Not a test: a laboratory session that the session-end test watches from outside, as a lesson
// goes. It opens the tool window named by its one argument ("settings", "chisquare",
// "chromosomemap"), creates the first experiment with the tool-bar button (which gives the main
// window a new native window, for the microscope's OpenGL), breeds a generation (and with
// "mapgenes", opens Map three genes on it), closes the main window answering No to saving, and says
// "main window closed". Should the process still run then, it puts the tool window away as its
// Cancel or Close button does and says "tool window hidden"; the process is meant to have ended
// before.

#include "Application.h"
#include "LabTestSupport.h"
#include "tools/SettingsForm.h"

#include <QToolBar>
#include <QToolButton>
#include <cstdio>

namespace {

void Say(const char* text) {
    std::puts(text);
    std::fflush(stdout);
}

QWidgetList ShownWindows() {
    QWidgetList shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            shown << window;
    return shown;
}

// The tool window that the command opened: the one top-level window shown since `before`.
QWidget* NewlyShown(const QWidgetList& before) {
    for (QWidget* window : ShownWindows())
        if (!before.contains(window))
            return window;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    TGenotrixApplication application(argc, argv);
    const QString tool = QString::fromLocal8Bit(argc > 1 ? argv[1] : "");
    labtest::LoadFlyParts();
    labtest::Sandbox sandbox;
    const QString male = sandbox.SaveFly("wild male.fly", labtest::WildFly(false));
    const QString female =
        sandbox.SaveFly("white female.fly", labtest::MutantFly(true, {{ChrX, Locus_w}}));

    TMainForm main;
    // Not the first run, and no tip: the settings are read as the main window is made.
    settings().FirstRun = false;
    settings().ShowTipsAtStartup = false;
    main.Start();
    QTimer::singleShot(500, &main, [&] {
        // Map three genes needs a generation; the other windows come up before the experiment.
        QWidgetList before = ShownWindows();
        if (tool == "settings")
            main.ToolsSettings->trigger();
        else if (tool == "chisquare")
            main.ToolsChiSquare->trigger();
        else if (tool == "chromosomemap")
            main.ToolsChrMap->trigger();
        QTest::qWait(300);

        sandbox.fake.openFiles = {male, female};
        labtest::WhenModal<TNewExpDlg>([](TNewExpDlg* dialog) {
            dialog->MaleImageClick();
            dialog->FemaleImageClick();
            dialog->OKBtn->click();
        });
        qobject_cast<QToolButton*>(main.ToolBar->widgetForAction(main.FileNew1))->click();
        labtest::AnswerNewGeneration(100, Icons);
        main.NewGen->trigger();
        if (main.Experiments().size() != 1 || main.Experiments()[0]->Generations.size() != 2) {
            Say("no experiment bred");
            QApplication::exit(2);
            return;
        }
        if (tool == "mapgenes") {
            before = ShownWindows();
            main.ToolsMapGenes->trigger();
        }
        QWidget* const toolWindow = NewlyShown(before);
        if (!toolWindow) {
            Say("no tool window");
            QApplication::exit(2);
            return;
        }
        QTest::qWait(300);

        // The question about the unsaved experiment is answered No.
        main.close();
        Say("main window closed");
        QTimer::singleShot(500, toolWindow, [toolWindow] {
            toolWindow->hide();
            Say("tool window hidden");
        });
    });
    return QApplication::exec();
}
