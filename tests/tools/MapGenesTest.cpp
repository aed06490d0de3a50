// "Map three genes...": a testcross generation and three loci give the classes with their roles,
// the order, the distances, coincidence and interference, and a drawn map; choices that cannot
// be mapped are explained in the window.

#include "tools/MapGenes.h"

#include "RecordingDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Registered so that class tallies can be a QTest data column.
Q_DECLARE_METATYPE(PhenotypeCounts)

namespace {

// Eight classes, 10000 flies in all. With pr in the middle, the single crossovers between b and pr
// are b and pr, vg (261 + 280). Those between pr and vg are vg and pr, b (540 + 640). The doubles
// pr and b, vg add 33 to each interval, which gives the 574 and 1213 recombinants the tests
// expect.
const PhenotypeCounts Testcross = {{"Wild", 4114}, {"pr, b, vg", 4132}, {"b", 261}, {"pr, vg", 280},
                                   {"vg", 540},    {"pr, b", 640},      {"pr", 19}, {"b, vg", 14}};

// Three generations in breeding order. Only the last one, the testcross, has all eight classes,
// and the form is expected to open on it.
std::vector<GenerationCounts> Experiment() {
    return {{"P1", {{"Wild (F)", 1}, {"pr, b, vg (M)", 1}}},
            {"F1", {{"Wild (F)", 11}, {"Wild (M)", 9}}},
            {"Testcross", Testcross}};
}

// Collects the text of every column in one row; each cell must hold an item.
QStringList Row(const QTableWidget& table, int row) {
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << table.item(row, column)->text();
    return texts;
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

} // namespace

class MapGenesTest : public QObject {
    Q_OBJECT
private slots:
    void MapsTheLastGenerationFirst() {
        TMapGenesForm form(Experiment());
        QCOMPARE(form.windowTitle(), QString("Map three genes"));
        // Without a starting index, the form selects the last generation.
        QCOMPARE(form.Generation->currentText(), QString("Testcross"));
        // The loci whose traits show in the names, in map order.
        QCOMPARE(Items(*form.Loci[0]), (QStringList{"b", "pr", "vg"}));
        QCOMPARE(form.Loci[1]->currentText(), QString("pr"));
        QVERIFY(form.Sexes->isHidden());
        // Cross() is non-null only after a successful analysis.
        QVERIFY(form.Cross());
        QCOMPARE(form.Cross()->order, (std::array<std::string, 3>{"b", "pr", "vg"}));

        QCOMPARE(form.Classes->rowCount(), 8);
        // Rows are in falling order of count (4132, 4114, 640, 540, 280, 261, 19, 14), so row 5 is
        // b and row 7 is the smaller double crossover.
        QCOMPARE(Row(*form.Classes, 0), (QStringList{"pr, b, vg", "4132", "Parental"}));
        QCOMPARE(Row(*form.Classes, 2),
                 (QStringList{"pr, b", "640", "Single crossover between pr and vg"}));
        QCOMPARE(Row(*form.Classes, 5),
                 (QStringList{"b", "261", "Single crossover between b and pr"}));
        QCOMPARE(Row(*form.Classes, 7), (QStringList{"b, vg", "14", "Double crossover"}));

        const QString result = form.Result->text();
        QVERIFY2(result.contains("<b>Order:</b> b - pr - vg (pr is in the middle)"),
                 qPrintable(result));
        // 574 / 10000 = 5.74 %, shown as 5.7 cM; 1213 / 10000 is shown as 12.1 cM.
        QVERIFY(result.contains("b - pr: 5.7 cM (574 of 10000 flies recombinant)"));
        QVERIFY(result.contains("pr - vg: 12.1 cM (1213 of 10000 flies recombinant)"));
        // Expected doubles are 0.0574 × 0.1213 × 10000 ≈ 69.6. Coincidence is 33 / 69.6 ≈ 0.47 and
        // interference is 1 − 0.47 = 0.53.
        QVERIFY(result.contains("<b>Double crossovers:</b> 33 observed, 69.6 expected"));
        QVERIFY(result.contains("<b>Coincidence:</b> 0.47"));
        QVERIFY(result.contains("<b>Interference:</b> 0.53"));
        QVERIFY(form.Warnings->text().isEmpty());
    }

    // The map shows the three loci in order, with the distances between them.
    void DrawsTheMap() {
        TMapGenesForm form(Experiment());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The widget is grabbed after the form is exposed, so the picture is the drawn map.
        const QImage map = form.Map->grab().toImage();
        // The loci are red ticks across the bar; the middle one lies at 5.7 / 17.8 of the way.
        QList<int> ticks;
        // Rows are scanned from the top, and the list is reset on each row. The loop stops at the
        // first row that holds three ticks.
        for (int y = 0; y < map.height() && ticks.size() < 3; ++y) {
            ticks.clear();
            for (int x = 0; x < map.width(); ++x) {
                const QColor colour = map.pixelColor(x, y);
                // A strongly red pixel starts a new tick only if it lies more than 4 pixels right
                // of the previous one, so a tick a few pixels wide counts once.
                if (colour.red() > 150 && colour.green() < 60 && colour.blue() < 60 &&
                    (ticks.isEmpty() || x > ticks.last() + 4))
                    ticks << x;
            }
        }
        QCOMPARE(ticks.size(), 3);
        // Gives the middle tick's place between the outer two. It is expected to be 574 / 1787 ≈
        // 0.321, within 0.02.
        const double fraction = double(ticks[1] - ticks[0]) / (ticks[2] - ticks[0]);
        QVERIFY2(std::abs(fraction - 574.0 / (574 + 1213)) < 0.02,
                 qPrintable(QString::number(fraction)));
    }

    void ChoicesThatCannotBeMapped_data() {
        QTest::addColumn<QString>("generation");
        QTest::addColumn<QStringList>("loci");
        QTest::addColumn<QString>("message");
        QTest::newRow("twice") << "Testcross" << QStringList{"pr", "b", "pr"}
                               << "Choose three different loci; pr was chosen twice.";
        // F1 flies are all wild, so no locus can be offered and all three locus boxes stay empty.
        QTest::newRow("too few traits")
            << "F1" << QStringList{"", "", ""} << "Choose three loci to map.";
    }

    void ChoicesThatCannotBeMapped() {
        QFETCH(QString, generation);
        QFETCH(QStringList, loci);
        QFETCH(QString, message);
        RecordingDialogs dialogs;
        TMapGenesForm form(Experiment());
        form.Generation->setCurrentText(generation);
        // The handler is called directly so that the locus boxes are refilled for the chosen
        // generation before the loci are set.
        form.GenerationChange(form.Generation->currentIndex());
        for (int i = 0; i < 3; ++i)
            form.Loci[i]->setCurrentText(loci[i]);
        form.Analyse();
        // A refused choice leaves no cross and an empty class table. It is explained in the result
        // text, and the test checks that no dialog message was recorded.
        QVERIFY(!form.Cross());
        QCOMPARE(form.Classes->rowCount(), 0);
        QVERIFY2(form.Result->text().contains(message), qPrintable(form.Result->text()));
        QCOMPARE(dialogs.messages, QStringList());
    }

    void WarnsInTheWindow() {
        // Drops the last two classes, pr and b, vg, so no double crossovers remain. The form must
        // still map, list the empty classes and give a coincidence of 0.00.
        PhenotypeCounts noDoubles(Testcross.begin(), Testcross.end() - 2);
        TMapGenesForm form({{"Small", noDoubles}});
        QVERIFY(form.Cross());
        QVERIFY(form.Warnings->text().contains("Classes without flies: pr; b, vg."));
        QVERIFY(form.Result->text().contains("<b>Coincidence:</b> 0.00"));
    }

    // What the window says for data that are no testcross or cannot decide the order: the
    // warning or reason in words, and no map where there is none to draw.
    void WhatTheMapSays_data() {
        QTest::addColumn<PhenotypeCounts>("classes");
        QTest::addColumn<QStringList>("loci");
        QTest::addColumn<int>("sexes");
        QTest::addColumn<QStringList>("resultHas"); // empty: the order is not shown
        QTest::addColumn<QString>("reason");        // why there is no order
        QTest::addColumn<QStringList>("warningsStart");
        QTest::addColumn<int>("barsDrawn");
        PhenotypeCounts f2;
        // Halves each class and adds 5000 flies to Wild, e.g. 4114 / 2 + 5000 = 7057. The order is
        // still found, but a not-testcross warning is expected.
        for (const auto& [name, count] : Testcross)
            f2.emplace_back(name, count / 2 + (name == "Wild" ? 5000 : 0));
        // Sons only, 1000 in all. t and f, cv are the rarest pair (10 each), so t is in the
        // middle. cv - t has 50 + 48 + 20 = 118 recombinants and t - f has 105 + 102 + 20 = 227,
        // i.e. 11.8 and 22.7 cM for the sons alone.
        const PhenotypeCounts sons = {{"Wild (M)", 340},  {"t, f, cv (M)", 335}, {"f (M)", 105},
                                      {"t, cv (M)", 102}, {"cv (M)", 50},        {"t, f (M)", 48},
                                      {"t (M)", 10},      {"f, cv (M)", 10}};
        PhenotypeCounts xLinked = sons;
        // Adds 1000 wild daughters. With both sexes, the same recombinants are counted among 2000
        // flies, so the distances halve to 5.9 and about 11.3 cM.
        xLinked.emplace_back("Wild (F)", 1000);
        PhenotypeCounts xLinkedMerged;
        for (const auto& [name, count] : xLinked)
            xLinkedMerged.emplace_back(WithoutSex(name), count);
        const QString notTestcross = "\u2022 These flies do not look like the offspring of a "
                                     "testcross";
        const QString oneSex = "\u2022 If only one sex shows which alleles its mother's eggs "
                               "carried (the sons, for genes on the X chromosome), map that sex "
                               "alone: choose it under Sexes.";
        const QString switchOn = "\u2022 If only the sons show which alleles their mother's eggs "
                                 "carried (genes on the X chromosome), switch on \"Separate "
                                 "males from females in charts and tables\"";
        // 100 flies in all. pr - vg has 20 + 20 + 2 + 2 = 44 recombinants and is expected to be
        // reported as not linked. b - pr has 3 + 3 + 2 + 2 = 10, i.e. 10.0 cM, and two bars are
        // expected.
        const PhenotypeCounts unlinked = {{"pr, b, vg", 25}, {"Wild", 25}, {"b", 3},
                                          {"pr, vg", 3},     {"vg", 20},   {"pr, b", 20},
                                          {"pr", 2},         {"b, vg", 2}};

        QTest::newRow("F1 x F1") << f2 << QStringList{"b", "pr", "vg"}
                                 << int(TMapGenesForm::BothSexes)
                                 << QStringList{"<b>Order:</b> b - pr - vg"} << ""
                                 << QStringList{notTestcross} << 1;
        QTest::newRow("X-linked, daughters merged")
            << xLinked << QStringList{"cv", "t", "f"} << int(TMapGenesForm::BothSexes)
            << QStringList{"t - f: 11.3 cM", "cv - t: 5.9 cM"} << ""
            << QStringList{notTestcross, oneSex} << 1;
        QTest::newRow("X-linked, sexes merged in the tally")
            << xLinkedMerged << QStringList{"cv", "t", "f"} << int(TMapGenesForm::BothSexes)
            << QStringList{"t - f: 11.3 cM"} << "" << QStringList{notTestcross, switchOn} << 1;
        QTest::newRow("X-linked, the sons alone")
            << xLinked << QStringList{"cv", "t", "f"} << int(TMapGenesForm::MalesOnly)
            << QStringList{"t - f: 22.7 cM", "cv - t: 11.8 cM"} << "" << QStringList() << 1;
        // Every daughter is wild, so the trait of cv shows in no class and no bar is expected.
        QTest::newRow("X-linked, the daughters alone")
            << xLinked << QStringList{"cv", "t", "f"} << int(TMapGenesForm::FemalesOnly)
            << QStringList() << "The trait of cv shows in no class" << QStringList() << 0;
        QTest::newRow("only the parental classes")
            << PhenotypeCounts{{"Wild", 50}, {"pr, b, vg", 48}} << QStringList{"b", "pr", "vg"}
            << int(TMapGenesForm::BothSexes) << QStringList()
            << "<b>Order:</b> cannot be determined: only the parental classes, Wild and pr, b, "
               "vg, hold flies."
            << QStringList{"Classes without flies"} << 0;
        // Besides the parentals, only vg and pr, b hold flies. The pairs b with pr, vg and pr with
        // b, vg are both empty, so two pairs tie as rarest.
        QTest::newRow("double crossovers tied with empty single crossovers")
            << PhenotypeCounts{{"Wild", 100}, {"pr, b, vg", 100}, {"vg", 20}, {"pr, b", 20}}
            << QStringList{"b", "pr", "vg"} << int(TMapGenesForm::BothSexes) << QStringList()
            << "<b>Order:</b> cannot be determined: the rarest pair of classes (the double "
               "crossovers) shows which locus lies in the middle, but 2 pairs are equally rare"
            << QStringList{"Classes without flies"} << 0;
        QTest::newRow("one interval not linked")
            << unlinked << QStringList{"b", "pr", "vg"} << int(TMapGenesForm::BothSexes)
            << QStringList{"pr - vg: not linked as far as these flies show (44 of 100 flies "
                           "recombinant)",
                           "b - pr: 10.0 cM"}
            << "" << QStringList{"\u2022 "} << 2;
    }

    void WhatTheMapSays() {
        QFETCH(PhenotypeCounts, classes);
        QFETCH(QStringList, loci);
        QFETCH(int, sexes);
        QFETCH(QStringList, resultHas);
        QFETCH(QString, reason);
        QFETCH(QStringList, warningsStart);
        QFETCH(int, barsDrawn);
        RecordingDialogs dialogs;
        TMapGenesForm form({{"Offspring", classes}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The Sexes box is expected to be visible only when the first class name carries a sex, as
        // in the X-linked rows.
        QCOMPARE(form.Sexes->isVisible(), SexOf(classes.front().first) != 0);
        // The sexes column holds a TMapGenesForm enumerator, used directly as the box's index.
        form.Sexes->setCurrentIndex(sexes);
        for (int i = 0; i < 3; ++i)
            form.Loci[i]->setCurrentText(loci[i]);
        form.Analyse();

        const QString result = form.Result->text();
        for (const QString& part : resultHas)
            QVERIFY2(result.contains(part), qPrintable(result));
        if (!reason.isEmpty())
            QVERIFY2(result.contains(reason), qPrintable(result));
        // The distances section must appear exactly when the row lists result parts, so an empty
        // resultHas also asserts that no distances are shown.
        QCOMPARE(result.contains("<b>Distances:</b>"), !resultHas.isEmpty());
        const QStringList warnings = form.Warnings->text().split('\n', Qt::SkipEmptyParts);
        // Warnings are the label's non-empty lines. A row lists only the prefixes of the first
        // ones, so extra lines are allowed unless the row lists none.
        QVERIFY2(warnings.size() >= warningsStart.size(), qPrintable(form.Warnings->text()));
        for (int i = 0; i < warningsStart.size(); ++i)
            QVERIFY2(warnings[i].startsWith(warningsStart[i]), qPrintable(warnings[i]));
        if (warningsStart.isEmpty())
            QVERIFY2(warnings.isEmpty(), qPrintable(form.Warnings->text()));

        // Bars: runs of the bar's fill colour along the row through the ticks.
        const QImage map = form.Map->grab().toImage();
        // A pixel counts as bar only if it equals this colour exactly.
        const QColor fill(0xe8, 0xd8, 0xa8);
        int bars = 0;
        for (int y = 0; y < map.height(); ++y) {
            int runs = 0;
            bool inside = false;
            for (int x = 0; x < map.width(); ++x) {
                const bool filled = map.pixelColor(x, y) == fill;
                // A run is counted where a fill pixel follows a pixel outside any bar.
                runs += filled && !inside;
                // Red pixels keep an open run going, so a tick drawn across a bar does not split
                // it into two runs.
                inside = filled || (inside && map.pixelColor(x, y).red() > 150);
            }
            // The row that crosses the most bars gives the count.
            bars = std::max(bars, runs);
        }
        QCOMPARE(bars, barsDrawn);
        // Tick positions must exist exactly when a bar was drawn, and the map must be hidden when
        // none was.
        QCOMPARE(form.Map->TickPositions().empty(), barsDrawn == 0);
        QCOMPARE(form.Map->isVisible(), barsDrawn > 0);
        QCOMPARE(dialogs.messages, QStringList());
    }

    void StartsAtTheGivenGeneration() {
        // The second argument selects the starting generation by index. F1 cannot be mapped, so no
        // cross is expected.
        TMapGenesForm form(Experiment(), 1);
        QCOMPARE(form.Generation->currentText(), QString("F1"));
        QVERIFY(!form.Cross());
    }

    void NothingToMap() {
        QWidget main;
        RecordingDialogs dialogs;
        // With no generations, the call is expected to return false, show one warning and leave no
        // form under the parent.
        QVERIFY(!ShowMapGenes(&main, {}));
        QCOMPARE(dialogs.messages,
                 QStringList{"Warning: There is no generation to map. Breed a testcross in an "
                             "experiment first."});
        QVERIFY(main.findChildren<TMapGenesForm*>().isEmpty());
    }
};

QTEST_MAIN(MapGenesTest)
#include "MapGenesTest.moc"
