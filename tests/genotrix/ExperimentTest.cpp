// Breeding in an experiment window: the parental generation, choosing parents, new generations
// of each display, removal, selection, fly labels and files, and the window's layout.

#include "BarChart.h"
#include "GenInfo.h"
#include "Image.h"
#include "LabTestSupport.h"
#include "genetics/Random.h"
#include "phenotype/Drosphen.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QtTest>

using namespace labtest;

namespace {

// Compares pixmap cache keys, so the check passes only when the icon holds that very pixmap or a
// copy sharing its data, not a picture that merely looks the same.
bool ShowsPicture(const DrosophilaIcon* icon, const QPixmap& picture) {
    return icon->Image->pixmap().cacheKey() == picture.cacheKey();
}

// Chooses a fly of each sex of the generation as the next parents.
void ChooseParents(TExperimentForm* experiment, const TGeneration& generation) {
    // Each fly in turn becomes the current fly and is made a parent. Since a later choice replaces
    // the earlier one of its sex, the last female and last male of the generation end up as the
    // next parents. A generation lacking one sex leaves that slot as it was.
    for (const auto& fly : generation.Flies) {
        experiment->CurrentFly = fly.get();
        experiment->Makeparent1Click();
    }
}

// Column 0 holds the total, so the sum starts at column 1. An empty or total-only vector gives 0.
int SumOfPhenotypeColumns(const std::vector<std::pair<QString, int>>& columns) {
    int sum = 0;
    for (std::size_t i = 1; i < columns.size(); ++i)
        sum += columns[i].second;
    return sum;
}

} // namespace

class ExperimentTest : public QObject {
    Q_OBJECT
private slots:
    void f1IsBredFromTheParentalFliesRightAway();
    void afterABreedingTwoParentsMustBeChosenAgain();
    void parentsMustBeOfOppositeSex();
    void cancellingTheDialogKeepsTheParents();
    void choosingAParentReplacesTheEarlierOneOfItsSex();
    void parentsMayComeFromDifferentGenerations();
    void aTableCountsEveryOffspringUnderItsPhenotype();
    void aTableOf50000KeepsNoFlies();
    void aChartShowsEveryPhenotypeWithItsCount();
    void selectingAGenerationMarksItsParents();
    void removingAskesFirstAndNeedsASelection();
    void removalKeepsTheParentsOfLaterGenerations();
    void removalForgetsTheRemovedFlies();
    void collapsingMovesTheLaterFramesUp();
    void aRelabelledParentKeepsItsLabelInGenerationInfo();
    void savingAFlyAddsTheExtensionOnlyWithoutAFullStop_data();
    void savingAFlyAddsTheExtensionOnlyWithoutAFullStop();
    void aFlyThatCannotBeWrittenIsReported();
    void theGenesOfASealedFlyLeaveNeitherByFileNorByEditor();
    void theUpperBandFollowsTheSplitter();
    void theSplitterKeepsTheLowerAreaAtLeast200High();
    void menuHintsShowInTheMainWindowsStatusBar();
};

// The opened experiment already has its parental pair chosen. Breeding 100 icons names the
// generation F1, and offspring labels count from 1: Flies[36] is "F1 (37)". Both parents are
// marked as used, the next-parent slots are emptied, their pictures return to DrosIcon, and the
// filial counter moves to 2.
void ExperimentTest::f1IsBredFromTheParentalFliesRightAway() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* father = experiment->NextFather();
    DrosophilaIcon* mother = experiment->NextMother();
    QVERIFY(ShowsPicture(father, experiment->DrosIconParentNext));

    // Sets the answer for the next new-generation dialog: 100 offspring shown as icons.
    AnswerNewGeneration(100, Icons);
    experiment->BreedNewGeneration();
    QVERIFY(lab.sandbox.fake.boxes.empty());
    QCOMPARE(experiment->Generations.size(), std::size_t(2));
    const TGeneration& p1 = *experiment->Generations[0];
    const TGeneration& f1 = *experiment->Generations[1];
    QCOMPARE(f1.Name, QString("F1"));
    QCOMPARE(f1.Kind, Icons);
    QCOMPARE(f1.Individuals, 100);
    QCOMPARE(f1.Flies.size(), std::size_t(100));
    QCOMPARE(f1.Flies[36]->Label(), QString("F1 (37)"));
    QCOMPARE(f1.MotherFly, mother);
    QCOMPARE(f1.FatherFly, father);
    QVERIFY(mother->UsedAsParent && father->UsedAsParent);
    QVERIFY(!experiment->NextFather() && !experiment->NextMother());
    QVERIFY(ShowsPicture(father, experiment->DrosIcon) &&
            ShowsPicture(mother, experiment->DrosIcon));
    QCOMPARE(experiment->NextFilialNumber, 2);
    // Below the parental generation, not selected.
    QCOMPARE(f1.Frame->pos(), QPoint(20, p1.Frame->y() + p1.Frame->height() + 20));
    QCOMPARE(experiment->SelectedGeneration(), &p1);
    // White-eyed mother and wild father: white sons, wild daughters.
    for (const auto& fly : f1.Flies)
        QCOMPARE(QString::fromStdString(CDrosPhenotype(fly->Fly.get()).GetText(true)),
                 IsFemale(*fly->Fly) ? QString("Wild (F)") : QString("w (M)"));
    // Breeding must leave no modal dialog open.
    QVERIFY(!QApplication::activeModalWidget());
}

// The first breeding empties both parent slots, so a second breeding reports an error and adds no
// generation.
void ExperimentTest::afterABreedingTwoParentsMustBeChosenAgain() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    AnswerNewGeneration(10, Icons);
    experiment->BreedNewGeneration();
    experiment->BreedNewGeneration();
    QCOMPARE(lab.sandbox.fake.LastCaption(), QString("Error"));
    QCOMPARE(lab.sandbox.fake.LastText(), QString("Please select two parents first."));
    QCOMPARE(experiment->Generations.size(), std::size_t(2));

    // One parent is not enough either.
    experiment->CurrentFly = experiment->Generations[1]->Flies[0].get();
    experiment->Makeparent1Click();
    // Boxes are cleared so that LastText can only come from the attempt with one parent.
    lab.sandbox.fake.boxes.clear();
    experiment->BreedNewGeneration();
    QCOMPARE(lab.sandbox.fake.LastText(), QString("Please select two parents first."));
}

void ExperimentTest::parentsMustBeOfOppositeSex() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    // Putting the mother into the father slot as well makes both parents the same sex, which
    // breeding rejects before any dialog.
    experiment->Model().NextFather = experiment->Model().NextMother;
    experiment->BreedNewGeneration();
    QCOMPARE(lab.sandbox.fake.LastText(), QString("Mother and father flies must be opposite sex."));
    QCOMPARE(experiment->Generations.size(), std::size_t(1));
}

// Cancelling the dialog must leave the father in place with his next-parent picture, unused, and
// the generation list unchanged.
void ExperimentTest::cancellingTheDialogKeepsTheParents() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* father = experiment->NextFather();
    WhenModal<TNewGenDlg>([](TNewGenDlg* dialog) { dialog->CancelBtn->click(); });
    experiment->BreedNewGeneration();
    QCOMPARE(experiment->Generations.size(), std::size_t(1));
    QCOMPARE(experiment->NextFather(), father);
    QVERIFY(ShowsPicture(father, experiment->DrosIconParentNext));
    QVERIFY(!father->UsedAsParent);
    // Even a cancelled dialog advances the counter when the name is F and a digit, so the next
    // proposal is F2.
    QCOMPARE(experiment->NextFilialNumber, 2);

    QString proposed;
    // The callback runs on the modal dialog, notes the proposed name and closes it with reject()
    // rather than a button.
    WhenModal<TNewGenDlg>([&proposed](TNewGenDlg* dialog) {
        proposed = dialog->NameLabel->text();
        dialog->reject();
    });
    experiment->BreedNewGeneration();
    QCOMPARE(proposed, QString("F2"));
}

void ExperimentTest::choosingAParentReplacesTheEarlierOneOfItsSex() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* earlierMother = experiment->NextMother();
    AnswerNewGeneration(40, Icons);
    experiment->BreedNewGeneration();
    // Breeding emptied the slots, so the earlier mother is put back by hand with the next-parent
    // picture. Choosing a daughter then has an earlier mother to replace.
    experiment->Model().NextMother = &earlierMother->Model;
    earlierMother->Image->SetPicture(experiment->DrosIconParentNext);

    DrosophilaIcon* daughter = nullptr;
    for (const auto& fly : experiment->Generations[1]->Flies)
        if (IsFemale(*fly->Fly))
            daughter = fly.get();
    QVERIFY(daughter);
    experiment->CurrentFly = daughter;
    experiment->Makeparent1Click();
    // The daughter takes the mother slot, the father slot stays empty, and the replaced mother's
    // picture returns to DrosIcon.
    QCOMPARE(experiment->NextMother(), daughter);
    QVERIFY(!experiment->NextFather());
    QVERIFY(ShowsPicture(daughter, experiment->DrosIconParentNext));
    QVERIFY(ShowsPicture(earlierMother, experiment->DrosIcon));

    // With no current fly, choosing a parent must change nothing.
    experiment->CurrentFly = nullptr;
    experiment->Makeparent1Click(); // nothing pressed: nothing happens
    QCOMPARE(experiment->NextMother(), daughter);
}

// Backcross of an F1 son to his grandmother. The mother label comes from P1 and the father label
// from the son. The frame is stacked 20 pixels under F1. Because "Backcross" is not F and a digit,
// the counter stays at 2.
void ExperimentTest::parentsMayComeFromDifferentGenerations() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* grandmother = experiment->NextMother();
    AnswerNewGeneration(30, Icons);
    experiment->BreedNewGeneration();
    const TGeneration& f1 = *experiment->Generations[1];
    DrosophilaIcon* son = nullptr;
    for (const auto& fly : f1.Flies)
        if (!IsFemale(*fly->Fly))
            son = fly.get();
    QVERIFY(son);
    for (DrosophilaIcon* parent : {son, grandmother}) {
        experiment->CurrentFly = parent;
        experiment->Makeparent1Click();
    }
    AnswerNewGeneration(5, Icons, "Backcross");
    experiment->BreedNewGeneration();
    QCOMPARE(experiment->Generations.size(), std::size_t(3));
    const TGeneration& backcross = *experiment->Generations[2];
    QCOMPARE(backcross.Name, QString("Backcross"));
    QCOMPARE(backcross.MotherLabel(), QString("P1 (2)"));
    QCOMPARE(backcross.FatherLabel(), son->Label());
    QCOMPARE(backcross.Frame->y(), f1.Frame->y() + f1.Frame->height() + 20);
    QCOMPARE(experiment->NextFilialNumber, 2);
}

void ExperimentTest::aTableCountsEveryOffspringUnderItsPhenotype() {
    Lab lab;
    const QString female =
        lab.sandbox.SaveFly("double.fly", MutantFly(true, {{ChrX, Locus_w}, {Chr2, Locus_vg}}));
    // A new experiment from the lab's male and a female mutant at two loci. The F1 is bred as
    // icons so that a daughter and a son can be picked as F2 parents.
    TExperimentForm* experiment = NewExperiment(lab.main, lab.sandbox, lab.male, female);
    AnswerNewGeneration(60, Icons);
    experiment->BreedNewGeneration();
    ChooseParents(experiment, *experiment->Generations[1]);

    // The first phenotype column is the phenotype of the first offspring bred.
    RandomSeed(424242);
    CDrosophila first;
    first.Fertilize(*experiment->NextMother()->Fly, *experiment->NextFather()->Fly);
    RandomSeed(424242);
    AnswerNewGeneration(2000, Table);
    experiment->BreedNewGeneration();

    const TGeneration& f2 = *experiment->Generations[2];
    const auto columns = f2.TableColumns();
    QCOMPARE(columns.front().first, QString("Total"));
    QCOMPARE(columns.front().second, 2000);
    QCOMPARE(SumOfPhenotypeColumns(columns), 2000);
    QCOMPARE(columns[1].first, QString::fromStdString(CDrosPhenotype(&first).GetText(false)));
    QStringList headings;
    for (const auto& column : columns)
        headings << column.first;
    for (const char* phenotype : {"Wild", "w", "vg", "w, vg"})
        QVERIFY2(headings.contains(phenotype), phenotype);
    // Total plus four phenotype columns. A table keeps counts only: Individuals is 2000 while
    // Flies stays empty.
    QCOMPARE(headings.size(), 5);
    QCOMPARE(f2.Individuals, 2000);
    QVERIFY(f2.Flies.empty());
}

void ExperimentTest::aTableOf50000KeepsNoFlies() {
    Lab lab;
    // With SeparateSexes on, the table has one column per phenotype and sex. For white sons and
    // wild daughters that makes the total plus two, at the 50000 maximum, in a 100-pixel frame.
    settings().SeparateSexes = true;
    TExperimentForm* experiment = lab.Open();
    AnswerNewGeneration(50000, Table);
    experiment->BreedNewGeneration();
    const TGeneration& f1 = *experiment->Generations[1];
    QCOMPARE(f1.Individuals, 50000);
    QVERIFY(f1.Flies.empty());
    const auto columns = f1.TableColumns();
    QCOMPARE(columns.front().second, 50000);
    QCOMPARE(SumOfPhenotypeColumns(columns), 50000);
    QCOMPARE(columns.size(), std::size_t(3)); // white sons and wild daughters
    QCOMPARE(f1.Frame->height(), 100);
}

// A 700-offspring chart shows two bars whose counts add up to the total. It is titled with the
// generation name plus " phenotypes" and has a 410-pixel chart in a 310-pixel frame.
void ExperimentTest::aChartShowsEveryPhenotypeWithItsCount() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    AnswerNewGeneration(700, Chart, "Chart F1");
    experiment->BreedNewGeneration();
    const TGeneration& chart = *experiment->Generations[1];
    QCOMPARE(chart.Kind, Chart);
    QVERIFY(chart.Flies.empty());
    QCOMPARE(chart.BarChart->chart()->title(), QString("Chart F1 phenotypes"));
    const auto bars = chart.BarChart->Bars();
    QCOMPARE(bars.size(), std::size_t(2));
    QCOMPARE(bars[0].second + bars[1].second, 700);
    QCOMPARE(chart.BarChart->width(), 410);
    QCOMPARE(chart.Frame->height(), 310);
}

// Selecting a generation shows the parent marks on its parents and paints its frame title red. In
// P1, Flies[0] and Flies[1] are the two parents of F1.
void ExperimentTest::selectingAGenerationMarksItsParents() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    AnswerNewGeneration(20, Icons);
    experiment->BreedNewGeneration();
    TGeneration& p1 = *experiment->Generations[0];
    TGeneration& f1 = *experiment->Generations[1];
    const auto marked = [&p1] {
        return p1.Flies[0]->ParentMark->isVisible() && p1.Flies[1]->ParentMark->isVisible();
    };
    QVERIFY(!marked());

    // The click lands near the frame's top right corner and selects F1 itself.
    QTest::mouseClick(f1.Frame, Qt::LeftButton, {}, QPoint(f1.Frame->width() - 5, 15));
    QCOMPARE(experiment->SelectedGeneration(), &f1);
    QVERIFY(marked());
    QCOMPARE(f1.Frame->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(p1.Frame->palette().color(QPalette::WindowText) != QColor(Qt::red));

    // Selecting P1, which has no parents in the experiment, hides the marks again.
    experiment->GenerationClick(&p1);
    QVERIFY(!marked());
    QCOMPARE(p1.Frame->palette().color(QPalette::WindowText), QColor(Qt::red));

    // A press on an icon makes it the current fly and selects nothing.
    QTest::mouseClick(f1.Flies[3]->Image, Qt::LeftButton);
    QCOMPARE(experiment->CurrentFly, f1.Flies[3].get());
    QCOMPARE(experiment->SelectedGeneration(), &p1);
}

// The first remove gets No and keeps both generations. The second gets Yes and removes F1, leaving
// nothing selected. With nothing selected, removing asks no question and generation info opens no
// dialog.
void ExperimentTest::removingAskesFirstAndNeedsASelection() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    AnswerNewGeneration(20, Icons);
    experiment->BreedNewGeneration();
    experiment->GenerationClick(experiment->Generations[1].get());

    lab.sandbox.fake.answers = {QMessageBox::No};
    lab.main.RemoveGen->trigger();
    QCOMPARE(lab.sandbox.fake.LastCaption(), QString("Are you sure?"));
    QCOMPARE(lab.sandbox.fake.LastText(), QString("Remove generation F1?"));
    QCOMPARE(experiment->Generations.size(), std::size_t(2));

    lab.sandbox.fake.answers = {QMessageBox::Yes};
    lab.main.RemoveGen->trigger();
    QCOMPARE(experiment->Generations.size(), std::size_t(1));
    QVERIFY(!experiment->SelectedGeneration());

    lab.sandbox.fake.boxes.clear();
    lab.main.RemoveGen->trigger();
    QVERIFY(lab.sandbox.fake.boxes.empty());
    lab.main.GenInfo->trigger(); // nothing selected: no dialog
    QVERIFY(!QApplication::activeModalWidget());
}

// Builds P1, F1 (30 icons), F2 (10 icons from F1 parents) and F3 (a table from F2 parents).
// AnswerNewGeneration only sets the coming dialog's answer, so calling it before ChooseParents is
// harmless. Removing Generations[0] twice removes P1 and then F1.
void ExperimentTest::removalKeepsTheParentsOfLaterGenerations() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    AnswerNewGeneration(30, Icons);
    experiment->BreedNewGeneration();
    ChooseParents(experiment, *experiment->Generations[1]);
    const QString mother = experiment->NextMother()->Label();
    const QString father = experiment->NextFather()->Label();
    AnswerNewGeneration(10, Icons);
    experiment->BreedNewGeneration();
    AnswerNewGeneration(10, Table, "F3");
    ChooseParents(experiment, *experiment->Generations[2]);
    experiment->BreedNewGeneration();

    // Remove the parental generation and F1: F2 keeps naming its parents.
    for (int i = 0; i < 2; ++i) {
        experiment->GenerationClick(experiment->Generations[0].get());
        lab.sandbox.fake.answers = {QMessageBox::Yes};
        experiment->RemoveSelectedGeneration();
    }
    QCOMPARE(experiment->Generations.size(), std::size_t(2));
    TGeneration& f2 = *experiment->Generations[0];
    QCOMPARE(f2.Name, QString("F2"));
    QCOMPARE(f2.MotherLabel(), mother);
    QCOMPARE(f2.FatherLabel(), father);
    // The frames below moved up.
    QCOMPARE(f2.Frame->y(), 40);
    // The first frame sits at y 40, and the next one 20 pixels below its bottom.
    QCOMPARE(experiment->Generations[1]->Frame->y(), 40 + f2.Frame->height() + 20);
    // Selecting F2 is safe although its parents' icons are gone.
    experiment->GenerationClick(&f2);
    QCOMPARE(experiment->SelectedGeneration(), &f2);

    TGenInfoDlg* shown = nullptr;
    QString shownMother;
    // The callback records the dialog and its Mother text and then accepts it. F2 still shows its
    // mother's label after the mother's icon is gone.
    WhenModal<TGenInfoDlg>([&](TGenInfoDlg* dialog) {
        shown = dialog;
        shownMother = dialog->Mother->text();
        dialog->accept();
    });
    experiment->ShowGenerationInfo();
    QVERIFY(shown);
    QCOMPARE(shownMother, mother);
}

// F1 supplies both parents and the current fly before it is removed. Removal clears both slots and
// CurrentFly, so choosing a parent afterwards does nothing and breeding reports missing parents.
void ExperimentTest::removalForgetsTheRemovedFlies() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    AnswerNewGeneration(30, Icons);
    experiment->BreedNewGeneration();
    TGeneration* f1 = experiment->Generations[1].get();
    ChooseParents(experiment, *f1);
    experiment->CurrentFly = f1->Flies[0].get();
    experiment->GenerationClick(f1);
    lab.sandbox.fake.answers = {QMessageBox::Yes};
    experiment->RemoveSelectedGeneration();
    QVERIFY(!experiment->NextFather() && !experiment->NextMother());
    QVERIFY(!experiment->CurrentFly);
    experiment->Makeparent1Click();
    experiment->BreedNewGeneration();
    QCOMPARE(lab.sandbox.fake.LastText(), QString("Please select two parents first."));
}

void ExperimentTest::collapsingMovesTheLaterFramesUp() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    AnswerNewGeneration(50, Chart);
    experiment->BreedNewGeneration();
    // The chart generation keeps no flies, so the P1 parents are chosen again for a third
    // generation of 3 icons.
    ChooseParents(experiment, *experiment->Generations[0]);
    AnswerNewGeneration(3, Icons);
    experiment->BreedNewGeneration();
    TGeneration& chart = *experiment->Generations[1];
    TGeneration& last = *experiment->Generations[2];
    QCOMPARE(last.Frame->y(), chart.Frame->y() + 310 + 20);

    // Collapsing hides the chart and shrinks the frame to 20 pixels, moving the next frame up to
    // 20 pixels below it. Expanding restores the 310-pixel frame and the later position.
    QTest::mouseClick(chart.CollapseButton, Qt::LeftButton);
    QVERIFY(chart.BarChart->isHidden());
    QCOMPARE(chart.Frame->height(), 20);
    QCOMPARE(last.Frame->y(), chart.Frame->y() + 20 + 20);

    QTest::mouseClick(chart.CollapseButton, Qt::LeftButton);
    QCOMPARE(last.Frame->y(), chart.Frame->y() + 310 + 20);
}

// Relabelling the mother proposes her current label "P1 (2)" as the default. The new label shows
// as her tooltip and as F1's mother in generation info, beside the father "P1 (1)".
void ExperimentTest::aRelabelledParentKeepsItsLabelInGenerationInfo() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* mother = experiment->NextMother();
    AnswerNewGeneration(10, Icons);
    experiment->BreedNewGeneration();

    experiment->CurrentFly = mother;
    lab.sandbox.fake.inputs = {"Queen"};
    experiment->Setflylabel1Click();
    QCOMPARE(lab.sandbox.fake.inputPrompts.back().caption, QString("New label"));
    QCOMPARE(lab.sandbox.fake.inputPrompts.back().text,
             QString("Enter the new label for the fly:|P1 (2)"));
    QCOMPARE(mother->Image->toolTip(), QString("Queen"));

    experiment->GenerationClick(experiment->Generations[1].get());
    QStringList shown;
    WhenModal<TGenInfoDlg>([&shown](TGenInfoDlg* dialog) {
        shown << dialog->GenName->text() << dialog->OffspringCount->text() << dialog->Mother->text()
              << dialog->Father->text();
        dialog->accept();
    });
    lab.main.GenInfo->trigger();
    QCOMPARE(shown, (QStringList{"F1", "10", "Queen", "P1 (1)"}));

    // An empty answer is taken as the new label, and F1's stored mother label follows it.
    lab.sandbox.fake.inputs = {""};
    experiment->Setflylabel1Click();
    QCOMPARE(experiment->Generations[1]->MotherLabel(), QString(""));
}

// Rows: ".fly" is appended only when the file name itself has no full stop. A full stop in a
// folder name does not count.
void ExperimentTest::savingAFlyAddsTheExtensionOnlyWithoutAFullStop_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain name") << "Flies/keeper"
                                << "Flies/keeper.fly";
    QTest::newRow("own extension") << "Flies/keeper.txt"
                                   << "Flies/keeper.txt";
    QTest::newRow("full stop in the folder") << "my.flies/keeper"
                                             << "my.flies/keeper.fly";
    QTest::newRow("full stop in the name") << "Flies/keeper.v2"
                                           << "Flies/keeper.v2";
}

void ExperimentTest::savingAFlyAddsTheExtensionOnlyWithoutAFullStop() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Lab lab;
    // The folder with a full stop in its name is created so that its row can write there.
    QDir(lab.sandbox.dir.path()).mkpath("my.flies");
    TExperimentForm* experiment = lab.Open();
    experiment->CurrentFly = experiment->NextMother();
    lab.sandbox.fake.saveFiles = {lab.sandbox.Path(chosen)};
    experiment->Saveflytofile1Click();
    QVERIFY(lab.sandbox.fake.boxes.empty());
    CDrosophila loaded;
    // Reading the file back must give the white-eyed mother: female and w/w at the white locus.
    LoadFromFile(loaded, lab.sandbox.Path(written).toStdString());
    QVERIFY(IsFemale(loaded));
    QCOMPARE(loaded.GetPair(ChrX)->GetAllelePair(Locus_w), std::string("w/w"));

    // The dialog started in Flies and proposes the completed name the next time.
    experiment->Saveflytofile1Click();
    const FakeDialogs& fake = lab.sandbox.fake;
    // The second save shows the same caption and filter and starts at the path written the first
    // time, not at the Flies folder.
    QCOMPARE(fake.saveCaptions, std::vector<QString>(2, "Save fly"));
    QCOMPARE(fake.saveFilters, std::vector<QString>(2, "Saved flies (*.fly);;All files (*)"));
    QCOMPARE(fake.saveFolders,
             std::vector<QString>({lab.sandbox.Path("Flies"), lab.sandbox.Path(written)}));
}

void ExperimentTest::aFlyThatCannotBeWrittenIsReported() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    experiment->CurrentFly = experiment->NextFather();
    // A path inside a folder that does not exist makes the write fail, which is reported as an
    // Error.
    lab.sandbox.fake.saveFiles = {lab.sandbox.Path("no such folder/fly.fly")};
    experiment->Saveflytofile1Click();
    QCOMPARE(lab.sandbox.fake.LastCaption(), QString("Error"));
    QCOMPARE(lab.sandbox.fake.LastText(), QString("Could not write to file."));
}

void ExperimentTest::theGenesOfASealedFlyLeaveNeitherByFileNorByEditor() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    experiment->CurrentFly = experiment->NextMother();
    // Marks the mother as sealed before both the save and the edit are attempted.
    experiment->CurrentFly->Model.Sealed = true;
    lab.sandbox.fake.saveFiles = {lab.sandbox.Path("Flies/sealed.fly")};
    experiment->Saveflytofile1Click();
    experiment->Editfly1->trigger();
    const FakeDialogs& fake = lab.sandbox.fake;
    // Neither attempt reaches a save dialog. Each raises the same Warning, and no file appears at
    // the chosen path or at Karyopad/temp.fly.
    QVERIFY(fake.saveCaptions.empty());
    QCOMPARE(fake.boxes.size(), std::size_t(2));
    for (const auto& box : fake.boxes) {
        QCOMPARE(box.caption, QString("Warning"));
        QCOMPARE(box.text, QString("The genes of this fly are hidden in this assignment."));
    }
    QVERIFY(!QFile::exists(lab.sandbox.Path("Flies/sealed.fly")));
    QVERIFY(!QFile::exists(lab.sandbox.Path("Karyopad/temp.fly")));
}

void ExperimentTest::theUpperBandFollowsTheSplitter() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    // Upper band layout: a 225-pixel panel with a 192 by 175 microscope, which is 50 pixels less
    // than the panel height. The zoom bar sits 5 pixels right of the microscope at its height. The
    // buttons sit at 225 - 25 - 5 = 195. TopBox is right-aligned and takes the width left after
    // 192, the zoom bar and 30 pixels.
    QCOMPARE(experiment->TopPanel->height(), 225);
    QCOMPARE(experiment->MicroPanel->geometry(), QRect(8, 8, 192, 175));
    QCOMPARE(experiment->ZoomBar->x(), 8 + 192 + 5);
    QCOMPARE(experiment->ZoomBar->height(), 175);
    QCOMPARE(experiment->EmptyBtn->y(), 225 - 25 - 5);
    QCOMPARE(experiment->ParentBtn->y(), experiment->EmptyBtn->y());
    const int boxWidth = experiment->TopPanel->width() - 192 - experiment->ZoomBar->width() - 30;
    QCOMPARE(experiment->TopBox->geometry(),
             QRect(experiment->TopPanel->width() - boxWidth, 0, boxWidth, 225));
    QCOMPARE(experiment->ZoomBar->minimum(), 1);
    QCOMPARE(experiment->ZoomBar->maximum(), 16);
    QCOMPARE(experiment->ZoomBar->value(), 8);

    // Dragging the splitter up shrinks the microscope and widens the jar area.
    experiment->Splitter->setSizes({205, experiment->height() - 210});
    emit experiment->Splitter->splitterMoved(205, 1);
    QCOMPARE(experiment->MicroPanel->size(), QSize(170, 155));
    QCOMPARE(experiment->TopBox->width(), boxWidth + 22);
}

// The handle dragged by the mouse as far down and as far up as it goes.
void ExperimentTest::theSplitterKeepsTheLowerAreaAtLeast200High() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    // Low enough that the upper band stays below its 400 pixels at most.
    lab.main.MdiArea->currentSubWindow()->resize(640, 560);
    // Handle 1 lies between the upper band and the lower scroll area. The drag moves in two steps
    // before release.
    QSplitterHandle* handle = experiment->Splitter->handle(1);
    const auto drag = [handle](int down) {
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(0, down / 2));
        QTest::mouseMove(handle, grip + QPoint(0, down));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, down));
    };

    // A drag far down stops when the lower area reaches 200 pixels. The band takes the rest minus
    // the 5-pixel handle, and the microscope stays 50 pixels shorter than the band.
    drag(600);
    QCOMPARE(experiment->ScrollBox->height(), 200);
    QCOMPARE(experiment->TopPanel->height(), experiment->height() - 5 - 200);
    QCOMPARE(experiment->MicroPanel->height(), experiment->TopPanel->height() - 50);

    // A drag far up stops at a 200-pixel band, leaving a 150-pixel microscope.
    drag(-600);
    QCOMPARE(experiment->TopPanel->height(), 200);
    QCOMPARE(experiment->MicroPanel->height(), 150);
}

// Each item of the fly and jar menus, hovered, puts its hint in the main window's status bar;
// closing the menu clears it.
void ExperimentTest::menuHintsShowInTheMainWindowsStatusBar() {
    Lab lab;
    // Opens an experiment named "Cross" with one jar, so the jar menu has an owner.
    TExperimentForm* experiment = lab.Open("Cross", {"Jar 1"});
    const struct {
        QMenu* menu;
        QWidget* owner;
        QStringList hints;
    } menus[] = {
        {experiment->FlyMenu,
         experiment->NextMother()->Image,
         {"Edit this fly with Chromosome Editor", "Set this fly as parent for next generation",
          "Examine this fly in the microscope", "Save this fly to file",
          "Change the label of this fly"}},
        {experiment->JarMenu, experiment->Jars[0].Image, {"Rename this jar", "Empty this jar"}}};
    QStatusBar* bar = lab.main.statusBar();
    for (const auto& [menu, owner, hints] : menus) {
        const QPoint at = owner->rect().center();
        // A synthetic mouse context-menu event sent to the owner opens its menu, and QTRY_VERIFY
        // waits until the popup shows.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, owner->mapToGlobal(at));
        QApplication::sendEvent(owner, &click);
        QTRY_VERIFY(menu->isVisible());
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), hints.size());
        for (int i = 0; i < items.size(); ++i) {
            // Hovering the centre of each action in order must show that action's hint in the
            // status bar. The number of actions must equal the number of hints.
            QTest::mouseMove(menu, menu->actionGeometry(items[i]).center());
            QTRY_COMPARE(bar->currentMessage(), hints[i]);
        }
        // Escape closes the menu, after which the status bar message must be empty.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QTRY_COMPARE(bar->currentMessage(), QString());
    }
}

// QTEST_MAIN supplies main for these slots. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(ExperimentTest)
#include "ExperimentTest.moc"
