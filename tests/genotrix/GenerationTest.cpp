// Generation displays: icon layout, the table's tally, the chart's size, collapsing and the
// generation's part of its removal.

#include "Generation.h"

#include "BarChart.h"
#include "Image.h"
#include "LabTestSupport.h"
#include "Pictures.h"
#include "phenotype/Drosphen.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLegend>
#include <QtTest>

using namespace labtest;

namespace {

// A generation in a container window of its own, with the real pictures.
struct Shown {
    // The model is built first and the container and menu already exist when the generation takes
    // them, because members are initialised in declaration order; keep generation declared after
    // them.
    explicit Shown(GenerationKind kind, int width = 560, const QString& name = "F1")
        : model(Model(kind, name)), generation(model, &container, 20, 40, width, 100, &menu,
                                               pictures::CollapseSign(), pictures::ExpandSign()) {
        container.resize(width + 40, 900);
        // The container is shown so that isVisible on the generation's widgets can be true.
        container.show();
    }
    DrosophilaIcon* Add(const CDrosophila& fly) {
        // Returns the new icon; a table generation keeps no icons and returns null.
        return generation.AddFly(pictures::FlyIcon(), std::make_unique<CDrosophila>(fly));
    }
    static ExperimentGeneration Model(GenerationKind kind, const QString& name) {
        ExperimentGeneration model;
        model.Name = name.toStdString();
        // The cast takes GenerationKind's value unchanged as an ExperimentKind.
        model.Kind = static_cast<ExperimentKind>(kind);
        // Read once when the model is built, so SeparateSexes must be set before a Shown is made.
        model.SexesSeparated = settings().SeparateSexes;
        return model;
    }
    QWidget container;
    QMenu menu;
    ExperimentGeneration model;
    TGeneration generation;
};

} // namespace

class GenerationTest : public QObject {
    Q_OBJECT
private slots:
    void iconsFillRowsOf23InA560PixelFrame();
    void fiveHundredIconsMake22RowsInAGrownFrame();
    void anExpandedFrameIsNeverLowerThan100();
    void iconsAreLabelledByGenerationAndPosition();
    void hiddenIconsAreSkippedAndTheRestCloseUp();
    void aTableCountsPhenotypesInOrderOfFirstAppearance();
    void aTableSeparatesTheSexesWhenAsked();
    void chartWidthIs180PerBarPlus50UpToTheFrame_data();
    void chartWidthIs180PerBarPlus50UpToTheFrame();
    void aChartIsTitledAndShowsOneRedBarPerPhenotype();
    void threeDChartsFollowTheSetting();
    void collapsingHidesTheContentAndExpandingRestoresIt();
    void collapseBoxesAreCrispAtEveryScale_data();
    void collapseBoxesAreCrispAtEveryScale();
    void discardKeepsOnlyFliesThatAreParents();
};

void GenerationTest::iconsFillRowsOf23InA560PixelFrame() {
    Shown shown(Icons);
    for (int i = 0; i < 24; ++i)
        shown.Add(WildFly(i % 2));
    shown.generation.Layout();
    const auto& flies = shown.generation.Flies;
    // Icons step 24 pixels across from x 8 and 33 down from y 24: the 23rd at 8 + 22 * 24 = 536
    // ends at 558 within 560, so the 24th starts the second row at (8, 57).
    QCOMPARE(flies[0]->Image->pos(), QPoint(8, 24));
    QCOMPARE(flies[1]->Image->pos(), QPoint(32, 24));
    QCOMPARE(flies[22]->Image->pos(), QPoint(536, 24));
    QCOMPARE(flies[23]->Image->pos(), QPoint(8, 57));
    // The parent mark sits 13 right and 17 below its icon's corner.
    QCOMPARE(flies[23]->ParentMark->pos(), QPoint(21, 74));
    QCOMPARE(flies[0]->Image->size(), QSize(22, 29));
    QCOMPARE(shown.generation.Frame->height(), 100);
}

void GenerationTest::fiveHundredIconsMake22RowsInAGrownFrame() {
    Shown shown(Icons);
    const CDrosophila fly = WildFly(true);
    for (int i = 0; i < 500; ++i)
        shown.Add(fly);
    shown.generation.Layout();
    // 500 = 21 * 23 + 17, so the last icon, number 499, is in row 21, column 16: (8 + 384, 24 +
    // 693) = (392, 717).
    QCOMPARE(shown.generation.Flies.back()->Image->pos(), QPoint(8 + 16 * 24, 24 + 21 * 33));
    // The frame ends 39 pixels below the last row's top: 717 + 39 = 756.
    QCOMPARE(shown.generation.Frame->height(), 24 + 21 * 33 + 39);
    QCOMPARE(shown.generation.Individuals, 500);
}

void GenerationTest::anExpandedFrameIsNeverLowerThan100() {
    Shown shown(Icons);
    shown.generation.Resize(560, 20);
    // An empty frame keeps the least height of 100.
    QCOMPARE(shown.generation.Frame->height(), 100);
    for (int i = 0; i < 46; ++i) // two full rows: the third row begins, and the frame grows
        shown.Add(WildFly(false));
    shown.generation.Resize(560, 20);
    // 129 = 24 + 2 * 33 + 39, the height a third row starting at 90 would give.
    QCOMPARE(shown.generation.Frame->height(), 129);
    QCOMPARE(shown.generation.CollapseButton->pos(), QPoint(7, 45));
}

void GenerationTest::iconsAreLabelledByGenerationAndPosition() {
    Shown shown(Icons, 560, "Backcross");
    shown.Add(WildFly(false));
    DrosophilaIcon* second = shown.Add(WildFly(true));
    // An icon is labelled by its generation's name and its place, counted from 1.
    QCOMPARE(second->Label(), QString("Backcross (2)"));
    QCOMPARE(second->Image->toolTip(), QString("Backcross (2)"));
    QVERIFY(!second->UsedAsParent);
    QVERIFY(second->ParentMark->isHidden());
    // The mark reads P even while it is hidden for a fly not yet used as a parent.
    QCOMPARE(second->ParentMark->text(), QString("P"));
    second->SetLabel("Lucky");
    QCOMPARE(second->Image->toolTip(), QString("Lucky"));
}

void GenerationTest::hiddenIconsAreSkippedAndTheRestCloseUp() {
    Shown shown(Icons);
    for (int i = 0; i < 3; ++i)
        shown.Add(WildFly(true));
    shown.generation.Flies[1]->Image->hide();
    shown.generation.Layout();
    // The hidden second icon takes no place, so the third moves into the second slot at x 32.
    QCOMPARE(shown.generation.Flies[2]->Image->pos(), QPoint(32, 24));
}

void GenerationTest::aTableCountsPhenotypesInOrderOfFirstAppearance() {
    Shown shown(Table);
    // Before any fly the table has only its Total column, at 0.
    QCOMPARE(shown.generation.TableColumns(), (std::vector<std::pair<QString, int>>{{"Total", 0}}));
    const CDrosophila white = MutantFly(false, {{ChrX, Locus_w}});
    const CDrosophila wild = WildFly(true);
    const CDrosophila black = MutantFly(true, {{Chr2, Locus_b}});
    for (const CDrosophila* fly : {&white, &wild, &white, &black, &wild, &white})
        QVERIFY(!shown.Add(*fly));
    shown.generation.Layout();

    const auto columns = shown.generation.TableColumns();
    QCOMPARE(columns,
             (std::vector<std::pair<QString, int>>{{"Total", 6}, {"w", 3}, {"Wild", 2}, {"b", 1}}));
    int sum = 0;
    for (std::size_t i = 1; i < columns.size(); ++i)
        sum += columns[i].second;
    QCOMPARE(columns[0].second, sum);
    QVERIFY(shown.generation.Flies.empty());
    QCOMPARE(shown.generation.Individuals, 6);
    QCOMPARE(shown.generation.Frame->height(), 100);
    // However many flies are counted, the table frame stays at the least height of 100 and its
    // columns 80 wide.
    QCOMPARE(shown.generation.Grid->horizontalHeader()->defaultSectionSize(), 80);
}

void GenerationTest::aTableSeparatesTheSexesWhenAsked() {
    Sandbox sandbox;
    // Set before Shown, since the model reads the setting when it is built; the sandbox keeps the
    // change from reaching other tests.
    settings().SeparateSexes = true;
    Shown shown(Table);
    for (bool female : {true, false, true})
        shown.Add(WildFly(female));
    shown.generation.Layout();
    QCOMPARE(shown.generation.TableColumns(), (std::vector<std::pair<QString, int>>{
                                                  {"Total", 3}, {"Wild (F)", 2}, {"Wild (M)", 1}}));
}

void GenerationTest::chartWidthIs180PerBarPlus50UpToTheFrame_data() {
    QTest::addColumn<int>("phenotypes");
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("chartWidth");
    // Width is 180 a bar plus 50: 230 for one bar, 410 for two.
    QTest::newRow("one bar") << 1 << 560 << 230;
    QTest::newRow("two bars") << 2 << 560 << 410;
    // Three bars need 590, exactly the 610 frame less 20, so they fit.
    QTest::newRow("three bars just fit") << 3 << 610 << 590;
    // Six bars would need 1130; the chart is cut to the frame less 20, 540.
    QTest::newRow("many bars are cut to the frame") << 6 << 560 << 540;
}

void GenerationTest::chartWidthIs180PerBarPlus50UpToTheFrame() {
    QFETCH(int, phenotypes);
    QFETCH(int, frameWidth);
    QFETCH(int, chartWidth);
    // One locus a fly gives each fly its own phenotype, so the number of bars equals phenotypes.
    const std::pair<int, int> loci[] = {{ChrX, Locus_w},  {Chr2, Locus_b},  {Chr2, Locus_vg},
                                        {Chr3, Locus_se}, {Chr2, Locus_pr}, {ChrX, Locus_B}};
    Shown shown(Chart, frameWidth);
    for (int i = 0; i < phenotypes; ++i)
        shown.Add(MutantFly(true, {loci[i]}));
    shown.generation.Layout();
    // The chart starts at (10, 20) and is 280 high, so the frame is 310 high whatever the width.
    QCOMPARE(shown.generation.BarChart->geometry(), QRect(10, 20, chartWidth, 280));
    QCOMPARE(shown.generation.Frame->height(), 310);
}

void GenerationTest::aChartIsTitledAndShowsOneRedBarPerPhenotype() {
    Shown shown(Chart, 560, "F2");
    const CDrosophila vestigial = MutantFly(false, {{Chr2, Locus_vg}});
    for (const CDrosophila& fly : {vestigial, WildFly(true), vestigial})
        shown.Add(fly);
    shown.generation.Layout();
    TBarChart* chart = shown.generation.BarChart;
    QCOMPARE(chart->chart()->title(), QString("F2 phenotypes"));
    QVERIFY(!chart->chart()->legend()->isVisible());
    // Bars follow first appearance, vestigial first, with counts 2 and 1.
    QCOMPARE(chart->Bars(), (std::vector<std::pair<QString, int>>{{"vg", 2}, {"Wild", 1}}));
    auto* series = qobject_cast<QAbstractBarSeries*>(chart->chart()->series().front());
    QCOMPARE(series->barSets().front()->color(), QColor(220, 20, 20));
    QVERIFY(series->isLabelsVisible());
    const auto axes = chart->chart()->axes(Qt::Vertical);
    QCOMPARE(axes.front()->titleText(), QString("# Individuals"));
}

void GenerationTest::threeDChartsFollowTheSetting() {
    Sandbox sandbox;
    for (bool threeD : {false, true}) {
        settings().Charts3D = threeD;
        // A new chart for each value, since the setting is read when the chart is made.
        Shown shown(Chart);
        QCOMPARE(shown.generation.BarChart->IsThreeD(), threeD);
    }
}

void GenerationTest::collapsingHidesTheContentAndExpandingRestoresIt() {
    Shown shown(Chart);
    shown.Add(WildFly(true));
    shown.generation.Layout();
    QSignalSpy changed(&shown.generation, &TGeneration::CollapsedChanged);

    QTest::mouseClick(shown.generation.CollapseButton, Qt::LeftButton);
    QVERIFY(shown.generation.Collapsed);
    // Collapsed, only the 20-pixel title strip stays, and a resize does not grow it back.
    QCOMPARE(shown.generation.Frame->height(), 20);
    QVERIFY(shown.generation.BarChart->isHidden());
    QCOMPARE(shown.generation.CollapseButton->toolTip(), QString("Expand"));
    shown.generation.Resize(560, 20);
    QCOMPARE(shown.generation.Frame->height(), 20);

    QTest::mouseClick(shown.generation.CollapseButton, Qt::LeftButton);
    QVERIFY(!shown.generation.Collapsed);
    // Expanding restores the chart's full height of 310.
    QCOMPARE(shown.generation.Frame->height(), 310);
    QVERIFY(!shown.generation.BarChart->isHidden());
    QCOMPARE(shown.generation.CollapseButton->toolTip(), QString("Collapse"));
    // One CollapsedChanged signal for each click.
    QCOMPARE(changed.count(), 2);
}

void GenerationTest::collapseBoxesAreCrispAtEveryScale_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("expand");
    // Four scales, each drawn as collapse and as expand sign, eight rows.
    for (qreal scale : {1.0, 1.25, 1.5, 2.0})
        for (bool expand : {false, true})
            QTest::addRow("%s at %g", expand ? "expand" : "collapse", scale) << scale << expand;
}

// The box on the button, in the pixels of a screen of that scale: every edge one unblended line
// of the frame's grey, white inside, and a black sign of whole pixels in the middle; the button
// stays 11 x 11 and shows all of it.
void GenerationTest::collapseBoxesAreCrispAtEveryScale() {
    QFETCH(qreal, scale);
    QFETCH(bool, expand);
    const QPixmap picture = expand ? pictures::ExpandSign(scale) : pictures::CollapseSign(scale);
    QCOMPARE(picture.devicePixelRatio(), scale);
    TImage button;
    button.SetPicture(picture);
    QCOMPARE(button.size(), QSize(11, 11));
    // The picture's physical width lies within a pixel below 11 times the scale, e.g. 13 for 1.25
    // (13.75) and 16 for 1.5 (16.5).
    QVERIFY(picture.width() <= 11 * scale && picture.width() > 11 * scale - 1);
    QCOMPARE(picture.height(), picture.width());
    const QImage screen = picture.toImage();

    const QRgb frame = qRgb(110, 110, 110);
    const int side = picture.width();
    for (int i = 0; i < side; ++i) {
        const QString where = QString::number(i);
        QVERIFY2(screen.pixel(i, 0) == frame && screen.pixel(0, i) == frame, qPrintable(where));
        QVERIFY2(screen.pixel(i, side - 1) == frame && screen.pixel(side - 1, i) == frame,
                 qPrintable(where));
    }
    QSet<QRgb> inside;
    int black = 0;
    // At 1.25 and 1.5 the frame is one pixel wide, at 2.0 two, so the inner scan skips exactly the
    // frame.
    const int edge = std::max(1, int(scale)); // the frame's width in pixels
    for (int y = edge; y < side - edge; ++y)
        for (int x = edge; x < side - edge; ++x) {
            inside.insert(screen.pixel(x, y));
            black += screen.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        }
    QCOMPARE(inside.size(), 2); // white and the sign's black, nothing blended
    QVERIFY(black > 0);
    // Centred: the sign leaves as much room on the left as on the right, to a pixel.
    int left = side, right = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (screen.pixel(x, y) == qRgb(0, 0, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Left margin is left; right margin is side - 1 - right; they may differ by one pixel.
    QVERIFY(qAbs(left - (side - 1 - right)) <= 1);
}

void GenerationTest::discardKeepsOnlyFliesThatAreParents() {
    Shown parents(Icons);
    DrosophilaIcon* mother = parents.Add(WildFly(true));
    DrosophilaIcon* father = parents.Add(WildFly(false));
    Shown children(Icons);
    children.generation.MotherFly = mother;
    children.generation.FatherFly = father;
    // Showing the selection makes the mother's parent mark visible in the parents' generation.
    children.generation.ShowSelected(true);
    QVERIFY(mother->ParentMark->isVisible());

    parents.Add(WildFly(true));
    // Only the mother is marked as used; the father and the third fly are not.
    mother->UsedAsParent = true;
    auto kept = parents.generation.Discard();
    QCOMPARE(kept.size(), std::size_t(1));
    // Discard hands back the one kept icon, so the caller owns it.
    QCOMPARE(kept.front().get(), mother);
    QVERIFY(parents.generation.Flies.empty());
    QVERIFY(parents.generation.Frame->isHidden());
    // The children still name the mother by her old label, F1 (1), because the kept icon lives on
    // in kept.
    QCOMPARE(children.generation.MotherLabel(), QString("F1 (1)"));
}

QTEST_MAIN(GenerationTest)
#include "GenerationTest.moc"
