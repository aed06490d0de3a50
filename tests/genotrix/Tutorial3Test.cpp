// Tutorial 3 step by step with the shipped sample flies: the F1 of a wild-type female and a
// black purple vestigial male, the testcross of an F1 female as a table of 10000, the mapping
// window, and the F1 x F1 cross tested against two ratios and handed to the calculator.

#include "LabTestSupport.h"
#include "genetics/Random.h"
#include "phenotype/Drosphen.h"
#include "tools/Chisquare.h"
#include "tools/MapGenes.h"
#include "tools/TestGeneration.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

using namespace labtest;

class Tutorial3Test : public QObject {
    Q_OBJECT
private slots:
    void theTutorialWorksWithTheShippedFlies();
};

namespace {

QString Shipped(const QString& name) {
    return QString(SAMPLE_FLIES_DIR "/%1.fly").arg(name);
}

// Finds the one window of that kind the main window owns.
template <class Window> Window* OnlyWindow(TMainForm& main) {
    const QList<Window*> windows = main.findChildren<Window*>();
    return windows.size() == 1 ? windows.front() : nullptr;
}

} // namespace

void Tutorial3Test::theTutorialWorksWithTheShippedFlies() {
    Lab lab;
    // Step 2: the experiment.
    TExperimentForm* experiment =
        NewExperiment(lab.main, lab.sandbox, Shipped("black purple vestigial male"),
                      Shipped("wild type female"), "Three genes");
    QVERIFY(experiment);
    RandomSeed(12);
    TGeneration& parental = *experiment->Generations[0];
    DrosophilaIcon* p1Male = parental.Flies[0].get();
    QCOMPARE(p1Male->Label(), QString("P1 (1)"));
    QVERIFY(!IsFemale(*p1Male->Fly));

    // Step 3: an F1 of 20 icons, all wild type.
    AnswerNewGeneration(20, Icons, "F1");
    lab.main.NewGen->trigger();
    QCOMPARE(experiment->Generations.size(), std::size_t(2));
    TGeneration& f1 = *experiment->Generations[1];
    for (const auto& fly : f1.Flies)
        QCOMPARE(CDrosPhenotype(fly->Fly.get()).GetText(false), std::string("Wild"));
    DrosophilaIcon* f1Female = FirstOfSex(f1, true);
    DrosophilaIcon* f1Male = FirstOfSex(f1, false);
    QVERIFY(f1Female && f1Male);

    // Step 4: an F1 female dropped on the P1 male, a table of 10000.
    experiment->CurrentFly = f1Female;
    AnswerNewGeneration(10000, Table, "Testcross");
    experiment->DrosIconDragDrop(p1Male);
    QCOMPARE(experiment->Generations.size(), std::size_t(3));
    TGeneration& testcross = *experiment->Generations[2];
    QCOMPARE(testcross.TableColumns().size(), std::size_t(9)); // the total and eight classes

    // Step 6: the mapping window.
    experiment->GenerationClick(&testcross);
    lab.main.ToolsMapGenes->trigger();
    TMapGenesForm* mapping = OnlyWindow<TMapGenesForm>(lab.main);
    QVERIFY(mapping);
    QCOMPARE(mapping->Generation->currentText(), QString("Testcross"));
    QCOMPARE(mapping->Loci[0]->currentText(), QString("b"));
    QCOMPARE(mapping->Loci[1]->currentText(), QString("pr"));
    QCOMPARE(mapping->Loci[2]->currentText(), QString("vg"));
    QVERIFY(mapping->Cross());
    const ThreePointCross& cross = *mapping->Cross();
    QCOMPARE(cross.order, (std::array<std::string, 3>{"b", "pr", "vg"}));
    // What the crossing-over walk implies, within four standard errors of 10000 flies.
    QVERIFY(std::abs(cross.distanceCM[0] - 5.79) < 0.95);
    QVERIFY(std::abs(cross.distanceCM[1] - 11.98) < 1.3);
    QVERIFY(cross.coincidence > 0.2 && cross.coincidence < 0.8);
    QVERIFY(cross.warnings.empty());
    QCOMPARE(mapping->Classes->rowCount(), 8);

    // Step 8: F1 x F1, a table of 1000, tested against 3:1 and against independent assortment.
    experiment->CurrentFly = f1Female;
    experiment->Makeparent1Click();
    experiment->CurrentFly = f1Male;
    experiment->Makeparent1Click();
    AnswerNewGeneration(1000, Table, "F2");
    lab.main.NewGen->trigger();
    TGeneration& f2 = *experiment->Generations.back();
    QCOMPARE(f2.Name, QString("F2"));
    experiment->GenerationClick(&f2);
    lab.main.TestGen->trigger();
    TTestGenerationForm* test = OnlyWindow<TTestGenerationForm>(lab.main);
    QVERIFY(test);
    QTableWidget& classes = *test->Classes;
    QCOMPARE(classes.item(0, TTestGenerationForm::PhenotypeColumn)->text(), QString("Wild"));
    QCOMPARE(classes.item(1, TTestGenerationForm::PhenotypeColumn)->text(), QString("pr, b, vg"));

    // 3:1 claims the whole F2, whose recombinant classes it cannot hold: no verdict. Let go of
    // as the student's own parts, it tests the two parental classes alone.
    const int threeToOne = test->CommonRatio->findText("3:1");
    test->CommonRatio->setCurrentIndex(threeToOne);
    test->CommonRatioChange(threeToOne);
    QVERIFY(test->PValue->text().isEmpty());
    QVERIFY(test->Verdict->text().isEmpty());
    QVERIFY(test->Warning->text().startsWith("The ratio 3:1 has 2 parts, but "));
    test->CommonRatio->setCurrentIndex(0);
    test->CommonRatioChange(0);
    QCOMPARE(test->Freedom->text(), QString("1"));
    QVERIFY(!test->PValue->text().isEmpty());
    QVERIFY(!test->Verdict->text().isEmpty());
    QVERIFY(test->Warning->text().isEmpty());

    for (int row = 0; row < classes.rowCount(); ++row) {
        const QString name = classes.item(row, TTestGenerationForm::PhenotypeColumn)->text();
        const int symbols = name == "Wild" ? 0 : int(name.count(',')) + 1;
        const char* parts[] = {"27", "9", "3", "1"};
        classes.item(row, TTestGenerationForm::RatioColumn)->setText(parts[symbols]);
    }
    QCOMPARE(test->PValue->text(), QString("< 0.001"));
    QCOMPARE(test->Verdict->text(), QString("The deviation is significant at the 5\u00a0% level."));

    // The F2 is no testcross, and the mapping window says so.
    lab.main.ToolsMapGenes->trigger();
    const QList<TMapGenesForm*> mappings = lab.main.findChildren<TMapGenesForm*>();
    QCOMPARE(mappings.size(), 2);
    TMapGenesForm* f2Mapping = mappings[0] == mapping ? mappings[1] : mappings[0];
    QCOMPARE(f2Mapping->Generation->currentText(), QString("F2"));
    QVERIFY(f2Mapping->Cross() && f2Mapping->Cross()->notTestcross);
    QVERIFY(f2Mapping->Warnings->text().contains("do not look like the offspring of a testcross"));

    test->ToCalculator->click();
    TChiSquareForm* calculator = OnlyWindow<TChiSquareForm>(lab.main);
    QVERIFY(calculator);
    QCOMPARE(calculator->Result->text(), test->ChiSquare->text());
    QCOMPARE(calculator->PValue->text(), QString("< 0.001"));
    QVERIFY(lab.sandbox.fake.boxes.empty());
}

QTEST_MAIN(Tutorial3Test)
#include "Tutorial3Test.moc"
