/*
 * Tests the chromosome map window, in which locus labels sit over a drawn picture of the
 * chromosomes, clicking a label fills a detail area, and hovering marks labels in red. One test
 * walks the loci by chromosome pair and slot, skipping slots without a map position, and expects
 * the labels, their places and their descriptions to follow that same order. Other tests read the
 * picture's pixels to check where labels and centromeres lie and how the picture is drawn at a
 * screen's scale factor.
 */
#include "fly/Drosophila.h"
#include "tools/ChrMapForm.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class ChrMapTest : public QObject {
    Q_OBJECT

private:
    // Hover marking recolours a label through its palette's WindowText, so that is where its
    // colour is read.
    static QColor TextColour(const QLabel* label) {
        return label->palette().color(QPalette::WindowText);
    }

    // Finds a label by its shown symbol and returns null when no label shows it.
    static QLabel* LocusLabel(TChrMap& map, const QString& symbol) {
        for (QLabel* label : map.LocusLabels)
            if (label->text() == symbol)
                return label;
        return nullptr;
    }

    // Sends a move with no button held straight to the widget, as when the pointer passes over it,
    // without moving the real cursor.
    static void MoveOver(QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

private slots:
    void BeforeAnyClickOnlyTheHeadingsAndTheHintShow() {
        TChrMap map;
        QCOMPARE(map.windowTitle(), QString("Chromosome map"));
        QCOMPARE(map.size(), QSize(589, 395));
        QCOMPARE(map.Label3->text(), QString("Name:"));
        QCOMPARE(map.Label4->text(), QString("Location:"));
        QCOMPARE(map.Label5->text(), QString("Phenotype:"));
        // The hint shows and the detail labels stay empty until a locus is clicked.
        QVERIFY(!map.Label26->isHidden());
        QCOMPARE(map.Label26->text(), QString("(Click on an allele to view information)"));
        QVERIFY(map.NameLabel->text().isEmpty());
        QVERIFY(map.LocLabel->text().isEmpty());
        QVERIFY(map.DescLabel->text().isEmpty());
    }

    void ClickingVgShowsVestigialWings() {
        TChrMap map;
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));

        QTest::mouseClick(LocusLabel(map, "vg"), Qt::LeftButton);

        QVERIFY(map.Label26->isHidden());
        QCOMPARE(map.NameLabel->text(), QString("Vestigial wings, vg"));
        // The map position is written with one decimal.
        QCOMPARE(map.LocLabel->text(), QString("67.0"));
        QCOMPARE(map.DescLabel->text(),
                 QString("Wings reduced, usually held at right angles to the body."));
    }

    // Each label is its locus: the fly's symbol at the fly's map position, on its chromosome.
    void EveryLabelShowsItsOwnLocus() {
        TChrMap map;
        QCOMPARE(map.LocusLabels.size(), MapLocusCount);
        const QImage picture = map.Image1->pixmap().toImage();
        int locus = 0;
        for (int pair = 0; pair < PairCount; ++pair)
            for (int slot = 0; slot < LociPerChromosome; ++slot) {
                // A slot with a negative map position has no label. Since locus advances only past
                // drawn slots, the label, place and description tables follow pair-then-slot
                // order.
                if (GetMapPosition(pair, slot) < 0)
                    continue;
                QLabel* label = map.LocusLabels[locus];
                const QString symbol = LocusSymbols[pair][slot];
                QCOMPARE(label->text(), symbol);
                QCOMPARE(label->pos(),
                         QPoint(LocusLabelPlaces[locus].left, LocusLabelPlaces[locus].top));

                // Calls the click handler directly with the label, without showing the window.
                map.Label6Click(label);
                QVERIFY(map.NameLabel->text().endsWith(", " + symbol));
                QCOMPARE(map.LocLabel->text(), QString::number(GetMapPosition(pair, slot), 'f', 1));
                QCOMPARE(map.DescLabel->text(), QString(LocusDescriptions[locus]));

                // The chromosomes are tinted purple (green below red); the background is not.
                const QRect text = label->geometry().adjusted(1, 2, -1, -2);
                // The rectangle is pulled in by 1 px at the sides and 2 px at top and bottom, so
                // its corners sample the picture just inside the label.
                for (QPoint corner :
                     {text.topLeft(), text.topRight(), text.bottomLeft(), text.bottomRight()}) {
                    const QColor colour = picture.pixelColor(corner);
                    QVERIFY2(colour.green() < colour.red(),
                             qPrintable(symbol + " is off its chromosome"));
                }
                ++locus;
            }
    }

    void HoverMarksUntilThePictureIsCrossed() {
        TChrMap map;
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QLabel* w = LocusLabel(map, "w");
        QLabel* rb = LocusLabel(map, "rb");
        QCOMPARE(TextColour(w), QColor(Qt::black));

        // Hovering rb after w leaves w marked as well, and HoverLabel points to the last one.
        MoveOver(w, QPoint(2, 2));
        MoveOver(rb, QPoint(2, 2));
        QCOMPARE(TextColour(w), QColor(Qt::red));
        QCOMPARE(TextColour(rb), QColor(Qt::red));
        QCOMPARE(map.HoverLabel, rb);

        // Crossing the picture unmarks only the label held in HoverLabel: rb turns black, w stays
        // red, and HoverLabel still holds rb.
        MoveOver(map.Image1, QPoint(200, 380));
        QCOMPARE(TextColour(rb), QColor(Qt::black));
        QCOMPARE(TextColour(w), QColor(Qt::red));
        QCOMPARE(map.HoverLabel, rb);
    }

    void ReopeningShowsTheLastLocus() {
        TChrMap map;
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QTest::mouseClick(LocusLabel(map, "se"), Qt::LeftButton);

        // This button hides the window, so the same object can be shown again with its last locus.
        map.Button1->click();
        QVERIFY(!map.isVisible());
        map.show();

        QCOMPARE(map.NameLabel->text(), QString("Sepia eyes, se"));
        QCOMPARE(map.LocLabel->text(), QString("26.0"));
        QVERIFY(map.Label26->isHidden());
    }

    // Each centromere lies where the map puts it: on II between pr (54.5) and vg (67.0), on III
    // between th and cu, on the X below B and on IV above ci.
    void CentromeresLieBetweenTheirLoci_data() {
        QTest::addColumn<QString>("above");
        QTest::addColumn<QString>("below");
        // An empty name leaves that side open: the X centromere only has to lie below B, and IV's
        // only above ci.
        QTest::newRow("X") << "B"
                           << "";
        QTest::newRow("II") << "pr"
                            << "vg";
        QTest::newRow("III") << "th"
                             << "cu";
        QTest::newRow("IV") << ""
                            << "ci";
    }
    void CentromeresLieBetweenTheirLoci() {
        QFETCH(QString, above);
        QFETCH(QString, below);
        TChrMap map;
        const QLabel* upper = above.isEmpty() ? nullptr : LocusLabel(map, above);
        const QLabel* lower = below.isEmpty() ? nullptr : LocusLabel(map, below);
        // Takes the x of the centre of whichever label is given, and the knot is searched down
        // that one pixel column.
        const int column = (upper ? upper : lower)->geometry().center().x();
        // The knot is the one spot of its dark colour in the label column.
        const QImage picture = DrawChromosomePicture().toImage();
        QList<int> knot;
        // Collects every row of the column with exactly that colour; the first and last of them
        // bound the knot.
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(column, y) == QColor(70, 36, 104))
                knot << y;
        QVERIFY(!knot.isEmpty());
        // A larger y is lower, so the knot's top must lie below the upper label's centre and its
        // bottom above the lower label's centre.
        if (upper)
            QVERIFY(knot.first() > upper->geometry().center().y());
        if (lower)
            QVERIFY(knot.last() < lower->geometry().center().y());
    }

    // On a screen that scales by 1.5 or 2 the picture is drawn in the screen's own pixels: the
    // size of the window's picture, with the detail of a finer drawing rather than pixels
    // repeated.
    void ThePictureIsDrawnAtTheScreensScale_data() {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }

    void ThePictureIsDrawnAtTheScreensScale() {
        QFETCH(qreal, scale);
        const QPixmap picture = DrawChromosomePicture(scale);
        QCOMPARE(picture.devicePixelRatio(), scale);
        // Whatever the scale, the picture covers 377 x 395 window units; at a scale of 2 that is
        // 754 x 790 pixels.
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(377, 395));
        const QImage fine = picture.toImage();
        // The coarse drawing, smoothly enlarged to the fine drawing's pixel size, is the baseline
        // the fine drawing must beat.
        const QImage scaled = DrawChromosomePicture().toImage().scaled(
            fine.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Where the outlines and bands change, the finer drawing has steps no scaling of the
        // coarse one has: count the pixels that differ clearly from it.
        int sharper = 0;
        for (int y = 0; y < fine.height(); ++y)
            for (int x = 0; x < fine.width(); ++x) {
                const QColor a = fine.pixelColor(x, y), b = scaled.pixelColor(x, y);
                const int difference = qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) +
                                       qAbs(a.blue() - b.blue());
                // A pixel counts when its red, green and blue differences add up to more than 60.
                sharper += difference > 60 ? 1 : 0;
            }
        // More than 500 such pixels are required, and on failure the message reports the count.
        QVERIFY2(sharper > 500, qPrintable(QString::number(sharper)));

        // The window shows it at its own screen's scale.
        TChrMap map;
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // The window uses the pixel ratio of the screen it is on.
        QCOMPARE(map.Image1->pixmap().devicePixelRatio(), map.devicePixelRatioF());
    }
};

// Creates the application object and runs every private slot as a test. The moc include follows
// because the class is declared here.
QTEST_MAIN(ChrMapTest)
#include "ChrMapTest.moc"
