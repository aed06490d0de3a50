// The statistics windows at a 14-point font, light and dark, with three warning lines and, for
// "Test generation...", sixteen classes: no visible control overlaps another, no text is cut,
// and the window fits the screen's free area.

#include "RecordingDialogs.h"
#include "tools/MapGenes.h"
#include "tools/TestGeneration.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QtTest>

namespace {

// The widgets that layouts place, as the user sees them.
QList<QWidget*> PlacedWidgets(QWidget& window) {
    // Only widgets that some layout places and that are visible count, so hidden rows and
    // free-floating helpers cannot cause false overlaps.
    QList<QWidget*> placed;
    QList<QLayout*> layouts = window.findChildren<QLayout*>();
    for (QLayout* layout : layouts)
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* widget = layout->itemAt(i)->widget(); widget && widget->isVisible())
                placed << widget;
    return placed;
}

// A container always contains its children, so overlaps between an ancestor and its descendant are
// not errors and are skipped.
bool Related(const QWidget* a, const QWidget* b) {
    return a->isAncestorOf(b) || b->isAncestorOf(a);
}

QString Describe(const QWidget* widget) {
    QString text;
    // Long label texts are cut to 30 characters so that failure messages stay readable.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text().left(30);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    return QString("%1 \"%2\"").arg(widget->metaObject()->className(), text);
}

// The part of a widget that shows, in the window's coordinates: scrolled contents are clipped
// by their viewport.
QRect Shown(QWidget& window, const QWidget* widget) {
    // visibleRegion excludes the parts hidden by a scroll area's viewport, so contents scrolled
    // out of view do not count as overlapping the controls around the area.
    return widget->visibleRegion().boundingRect().translated(widget->mapTo(&window, QPoint(0, 0)));
}

void CheckLayout(QWidget& window) {
    const QList<QWidget*> placed = PlacedWidgets(window);
    // More than ten placed widgets shows that the layouts were found, so an empty list cannot pass
    // unnoticed.
    QVERIFY(placed.size() > 10);
    // Each unordered pair is compared once, since j starts after i.
    for (int i = 0; i < placed.size(); ++i) {
        const QRect first = Shown(window, placed[i]);
        for (int j = i + 1; j < placed.size(); ++j) {
            if (Related(placed[i], placed[j]))
                continue;
            const QRect second = Shown(window, placed[j]);
            QVERIFY2(!first.intersects(second),
                     qPrintable(Describe(placed[i]) + " overlaps " + Describe(placed[j])));
        }
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // A word-wrapped label needs the height it asks for at its current width. Other labels
        // need their size hint in both directions.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        QVERIFY2(label->height() >= needed, qPrintable(Describe(label) + " is cut off below"));
        if (!label->wordWrap())
            QVERIFY2(label->width() >= label->sizeHint().width(),
                     qPrintable(Describe(label) + " is cut off at the side"));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(Describe(button) + " is cut off"));
    // frameGeometry includes the window frame, so the whole window, frame included, must lie in
    // the screen's area not taken by panels.
    const QRect free = window.screen()->availableGeometry();
    QVERIFY2(free.contains(window.frameGeometry()),
             qPrintable(QString("%1x%2 does not fit").arg(window.width()).arg(window.height())));
}

QPalette Dark() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

} // namespace

class StatisticsLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // A 14-point application font enlarges every control, which is the size at which the layout
    // checks must pass.
    void initTestCase() {
        QFont font = QApplication::font();
        font.setPointSize(14);
        QApplication::setFont(font);
    }

    void init() {
        QFETCH_GLOBAL(bool, dark);
        // A default QPalette restores the light colours between the light and dark runs.
        QApplication::setPalette(dark ? Dark() : QPalette());
    }

    // Global data runs every test once with the light palette and once with the dark one.
    void initTestCase_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void TestGenerationWithSixteenClassesAndThreeWarnings() {
        PhenotypeCounts classes;
        for (int i = 0; i < 16; ++i)
            classes.emplace_back("w, rb, B, cv " + std::to_string(i) + " (F)", 100 - i);
        TTestGenerationForm form("F2 of a long experiment", classes);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Ratios that are not numbers in three rows must give three warning lines, which the next
        // check counts as two line breaks.
        for (int row : {0, 1, 2})
            form.Classes->item(row, TTestGenerationForm::RatioColumn)
                ->setText("x" + QString::number(row));
        QCOMPARE(form.Warning->text().count('\n'), 2);
        // Events are processed so that layouts adjust to the new texts before they are measured.
        QApplication::processEvents();
        CheckLayout(form);

        // A ratio for all sixteen rows must produce a verdict, and the window is checked again
        // with the verdict shown.
        for (int row = 0; row < 16; ++row)
            form.Classes->item(row, TTestGenerationForm::RatioColumn)->setText("1");
        QVERIFY(!form.Verdict->text().isEmpty());
        QApplication::processEvents();
        CheckLayout(form);
    }

    // Where the screen has room, the window opens at the size of its contents: nothing scrolls.
    void OpensAtTheSizeOfItsContents() {
        TTestGenerationForm form("F2", {{"Wild", 315}, {"b", 108}, {"vg", 101}, {"b, vg", 32}});
        form.CommonRatio->setCurrentIndex(form.CommonRatio->findText("9:3:3:1"));
        // The 9:3:3:1 choice is applied through the form's handler before the window is shown.
        form.CommonRatioChange(form.CommonRatio->currentIndex());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const auto* area = form.findChild<QScrollArea*>();
        QVERIFY(!area->verticalScrollBar()->isVisible());
        // The contents may exceed the height they need at the scroll area's width by less than 8
        // pixels, so the window is not much larger than its contents.
        QVERIFY(area->widget()->height() - area->widget()->heightForWidth(area->width()) < 8);
        CheckLayout(form);
    }

    void MapGenesWithThreeWarnings() {
        const PhenotypeCounts few = {{"pr, b, vg", 25}, {"Wild", 25},  {"b", 3},  {"pr, vg", 3},
                                     {"vg", 20},        {"pr, b", 20}, {"pr", 2}, {"b, vg", 2}};
        TMapGenesForm form({{"Testcross", few}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Cross must succeed on these small counts, so the form shows its result together with the
        // warnings.
        QVERIFY(form.Cross());
        QVERIFY(form.Warnings->text().count('\n') >= 2);
        QApplication::processEvents();
        CheckLayout(form);
    }
};

QTEST_MAIN(StatisticsLayoutTest)
#include "StatisticsLayoutTest.moc"
