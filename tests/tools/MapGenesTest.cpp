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

namespace {

const PhenotypeCounts Testcross = {{"Wild", 4114}, {"pr, b, vg", 4132}, {"b", 261}, {"pr, vg", 280},
                                   {"vg", 540},    {"pr, b", 640},      {"pr", 19}, {"b, vg", 14}};

std::vector<GenerationCounts> Experiment() {
    return {{"P1", {{"Wild (F)", 1}, {"pr, b, vg (M)", 1}}},
            {"F1", {{"Wild (F)", 11}, {"Wild (M)", 9}}},
            {"Testcross", Testcross}};
}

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
        QCOMPARE(form.Generation->currentText(), QString("Testcross"));
        // The loci whose traits show in the names, in the names' order.
        QCOMPARE(Items(*form.Loci[0]), (QStringList{"pr", "b", "vg"}));
        QCOMPARE(form.Loci[1]->currentText(), QString("b"));
        QVERIFY(form.Cross());
        QCOMPARE(form.Cross()->order, (std::array<std::string, 3>{"b", "pr", "vg"}));

        QCOMPARE(form.Classes->rowCount(), 8);
        QCOMPARE(Row(*form.Classes, 0), (QStringList{"pr, b, vg", "4132", "Parental"}));
        QCOMPARE(Row(*form.Classes, 2),
                 (QStringList{"pr, b", "640", "Single crossover between pr and vg"}));
        QCOMPARE(Row(*form.Classes, 5),
                 (QStringList{"b", "261", "Single crossover between b and pr"}));
        QCOMPARE(Row(*form.Classes, 7), (QStringList{"b, vg", "14", "Double crossover"}));

        const QString result = form.Result->text();
        QVERIFY2(result.contains("<b>Order:</b> b - pr - vg (pr is in the middle)"),
                 qPrintable(result));
        QVERIFY(result.contains("b - pr: 5.7 cM (574 of 10000 flies recombinant)"));
        QVERIFY(result.contains("pr - vg: 12.1 cM (1213 of 10000 flies recombinant)"));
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
        const QImage map = form.Map->grab().toImage();
        // The loci are red ticks; the middle one lies at 5.7 / 17.8 of the way.
        QList<int> ticks;
        const int y = map.height() / 2 + 4;
        for (int x = 0; x < map.width(); ++x) {
            const QColor colour = map.pixelColor(x, y);
            if (colour.red() > 150 && colour.green() < 60 &&
                (ticks.isEmpty() || x > ticks.last() + 4))
                ticks << x;
        }
        QCOMPARE(ticks.size(), 3);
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
        form.GenerationChange(form.Generation->currentIndex());
        for (int i = 0; i < 3; ++i)
            form.Loci[i]->setCurrentText(loci[i]);
        form.Analyse();
        QVERIFY(!form.Cross());
        QCOMPARE(form.Classes->rowCount(), 0);
        QVERIFY2(form.Result->text().contains(message), qPrintable(form.Result->text()));
        QCOMPARE(dialogs.messages, QStringList());
    }

    void WarnsInTheWindow() {
        PhenotypeCounts noDoubles(Testcross.begin(), Testcross.end() - 2);
        TMapGenesForm form({{"Small", noDoubles}});
        QVERIFY(form.Cross());
        QVERIFY(form.Warnings->text().contains("Classes without flies: pr; b, vg."));
        QVERIFY(form.Result->text().contains("<b>Coincidence:</b> 0.00"));
    }

    void StartsAtTheGivenGeneration() {
        TMapGenesForm form(Experiment(), 1);
        QCOMPARE(form.Generation->currentText(), QString("F1"));
        QVERIFY(!form.Cross());
    }

    void NothingToMap() {
        QWidget main;
        RecordingDialogs dialogs;
        QVERIFY(!ShowMapGenes(&main, {}));
        QCOMPARE(dialogs.messages,
                 QStringList{"Warning: There is no generation to map. Breed a testcross in an "
                             "experiment first."});
        QVERIFY(main.findChildren<TMapGenesForm*>().isEmpty());
    }
};

QTEST_MAIN(MapGenesTest)
#include "MapGenesTest.moc"
