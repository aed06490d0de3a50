// Draws an experiment window with a fly in the microscope and counting jars in use into PNG
// files, for looking at them:
//   lab_gallery OUTPUT_FOLDER

#include "GenInfo.h"
#include "Image.h"
#include "LabTestSupport.h"
#include "genetics/Random.h"
#include "phenotype/Drosphen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QMessageBox>
#include <QScrollArea>
#include <QToolBar>

namespace {

void Wait(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void Save(QWidget& window, const QDir& folder, const QString& name) {
    Wait(300);
    window.grab().save(folder.filePath(name + ".png"));
}

TGeneration& BreedIcons(TExperimentForm* experiment, int count) {
    labtest::AnswerNewGeneration(count, Icons);
    experiment->BreedNewGeneration();
    return *experiment->Generations.back();
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        qCritical("usage: lab_gallery OUTPUT_FOLDER");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    labtest::LoadFlyParts();
    RandomSeed(2026); // the same flies every time
    labtest::Lab lab;
    lab.main.resize(1000, 760);
    const QString female =
        lab.sandbox.SaveFly("vestigial sepia female.fly",
                            labtest::MutantFly(true, {{Chr2, Locus_vg}, {Chr3, Locus_se}}));
    TExperimentForm* experiment =
        labtest::NewExperiment(lab.main, lab.sandbox, lab.male, female, "Vestigial and sepia",
                               {"Wild", "Vestigial wings", "Sepia", "Both"});
    experiment->parentWidget()->showMaximized();

    TGeneration& f1 = BreedIcons(experiment, 40);
    for (DrosophilaIcon* parent : {labtest::FirstOfSex(f1, true), labtest::FirstOfSex(f1, false)}) {
        experiment->CurrentFly = parent;
        experiment->Makeparent1Click();
    }
    TGeneration& f2 = BreedIcons(experiment, 160);

    // The first 60 of F2 go into the jar of their phenotype; a double mutant to the microscope.
    const auto jarOf = [](const DrosophilaIcon* fly) {
        const QStringList traits =
            QString::fromStdString(CDrosPhenotype(fly->Fly.get()).GetText(false)).split(", ");
        return (traits.contains("vg") ? 1 : 0) + (traits.contains("se") ? 2 : 0);
    };
    for (int i = 0; i < 60; ++i) {
        experiment->CurrentFly = f2.Flies[i].get();
        experiment->JarImageDragDrop(experiment->Jars[jarOf(f2.Flies[i].get())]);
    }
    DrosophilaIcon* examined = nullptr;
    for (std::size_t i = 60; i < f2.Flies.size() && !examined; ++i)
        if (jarOf(f2.Flies[i].get()) == 3)
            examined = f2.Flies[i].get();
    experiment->CurrentFly = examined ? examined : f2.Flies[60].get();
    experiment->Moveflytomicroscope1Click();
    experiment->GenerationClick(&f2);
    Save(lab.main, folder, "experiment");
    Save(*experiment, folder, "experiment-window");
    const QPixmap jars = experiment->TopBox->grab(QRect(0, 0, 380, 150));
    jars.scaled(jars.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(folder.filePath("jars-closeup.png"));

    // A wild fly, turned to show its back, and the marker on it up close.
    experiment->CurrentFly = experiment->Generations[0]->Flies[0].get();
    experiment->Moveflytomicroscope1Click();
    Save(*experiment, folder, "experiment-wild-fly");
    const QRect marked = experiment->CurrentFly->Image->geometry().adjusted(-10, -10, 30, 10);
    experiment->Generations[0]
        ->Frame->grab(marked)
        .scaled(marked.size() * 4)
        .save(folder.filePath("marker-closeup.png"));

    // The menu and the tooltip are windows of their own: these two are shots of the screen.
    // The fly menu with the hint of the hovered item in the main window's status bar.
    TImage* icon = experiment->CurrentFly->Image;
    lab.main.activateWindow();
    experiment->FlyMenu->popup(icon->mapToGlobal(icon->rect().center()));
    Wait(300);
    QTest::mouseMove(
        experiment->FlyMenu,
        experiment->FlyMenu->actionGeometry(experiment->Moveflytomicroscope1).center());
    Wait(300);
    lab.main.screen()->grabWindow(0).save(folder.filePath("fly-menu-hint.png"));
    experiment->FlyMenu->hide();

    // Relabelled, the fly keeps its old label on the marker until it is shown again.
    lab.sandbox.fake.inputs = {"Queen"};
    experiment->Setflylabel1Click();
    QTest::mouseMove(icon, experiment->MagnifyingGlass->geometry().center() - icon->pos());
    Wait(1500);
    lab.main.screen()->grabWindow(0).save(folder.filePath("marker-tooltip.png"));
    // The tool bar with an experiment open, up close; the generation info; the questions on
    // closing and at a start after a crash, as the dialog seam shows them; the experiment saved
    // and opened again.
    const QPixmap tools = lab.main.ToolBar->grab();
    tools.scaled(tools.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(folder.filePath("toolbar-closeup.png"));
    TGenInfoDlg info(experiment, f2.Name, f2.Individuals, f2.MotherLabel(), f2.FatherLabel(),
                     f2.Model.Resolution, f2.Model.MinDistance);
    info.show();
    Save(info, folder, "generation-info");
    QMessageBox question(QMessageBox::Question, "Save experiment",
                         "Save the changes to experiment \"Vestigial and sepia\"?",
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &lab.main);
    question.show();
    Save(question, folder, "close-question");
    QMessageBox recovery(QMessageBox::Question, "Restore experiments",
                         "Genotrix was not closed normally. These experiments had unsaved "
                         "changes:\n\n    Vestigial and sepia  (12/11/26 10:42 AM)\n\nRestore "
                         "them? No discards them.",
                         QMessageBox::Yes | QMessageBox::No, &lab.main);
    recovery.show();
    Save(recovery, folder, "recovery-question");
    const QString path = lab.sandbox.Path("home/gallery.gtx");
    lab.sandbox.fake.saveFiles.push_back(path);
    experiment->SaveAs();
    lab.main.OpenExperiment(path)->parentWidget()->showMaximized();
    Save(lab.main, folder, "experiment-reopened");
    return 0;
}
