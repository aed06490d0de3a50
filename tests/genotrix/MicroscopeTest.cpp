// The microscope of the experiment window and dragging flies: showing and emptying, the marker
// on the examined fly, setting it as parent, drops on the microscope and on other flies, and
// where drags start.

#include "Image.h"
#include "LabTestSupport.h"
#include "phenotype/MicroscopeView.h"

#include <QDrag>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>
#include <functional>
#include <optional>

using namespace labtest;

namespace {

// Runs `gesture` and reports whether it started a drag from `window` carrying data; the drag
// is cancelled as soon as it runs.
bool StartsDrag(TExperimentForm* window, const std::function<void()>& gesture) {
    // Set from inside the timer slot, because gesture() doesn't return until any drag it starts
    // has ended.
    bool started = false;
    // A QDrag's exec runs its own event loop, so gesture() blocks while a drag is under way; the
    // timer fires inside that loop every 5 ms, which is how the drag is inspected and ended
    // without user input.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* drag = window->findChild<QDrag*>();
        // Nothing to check yet, or this gesture's drag was already judged; the first sighting
        // decides.
        if (!drag || started)
            return;
        // A drag counts only if the experiment window started it and it carries at least one mime
        // format, so a drag from elsewhere or an empty one reads as no drag.
        started = drag->source() == window && !drag->mimeData()->formats().isEmpty();
        // Ending the drag lets the nested loop return, which unblocks gesture(); without it the
        // test would hang waiting for a drop.
        QDrag::cancel();
    });
    watch.start();
    gesture();
    watch.stop();
    // Runs pending deferred deletions now, so a QDrag queued with deleteLater is gone before the
    // next call's findChild could mistake it for a new drag.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return started;
}

// The marker sits on the fly's icon, in the icon's frame, with the label it had when shown.
void VerifyMarks(const TExperimentForm* experiment, const DrosophilaIcon* fly,
                 const QString& label) {
    // The marker is one label owned by the experiment window and moved between icons, not one
    // label per fly.
    const QLabel* glass = experiment->MagnifyingGlass;
    QVERIFY(glass->isVisible());
    QCOMPARE(glass->parentWidget(), fly->Image->parentWidget());
    // It is placed at a fixed offset of 5 right and 7 down from the icon's top-left corner, and
    // must follow the icon whenever the icon moves.
    QCOMPARE(glass->pos(), fly->Image->pos() + QPoint(5, 7));
    QCOMPARE(glass->size(), QSize(19, 18));
    // The tooltip is captured when the fly is shown; renaming the fly afterwards must not change
    // it.
    QCOMPARE(glass->toolTip(), label);
    // Being transparent to the mouse, presses and moves over the marker go to the icon below, so
    // choosing and dragging the fly still work there.
    QVERIFY(glass->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Queues the answer for the new-generation dialog before breeding, since the dialog is modal, and
// returns the generation just added, which is the last one.
TGeneration& BreedIcons(TExperimentForm* experiment, int count) {
    AnswerNewGeneration(count, Icons);
    experiment->BreedNewGeneration();
    return *experiment->Generations.back();
}

} // namespace

class MicroscopeTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once per process, before any test, so every test finds the fly parts loaded.
    void initTestCase();
    void showingAFlyCaptionsAndMarksItAndEmptyingUndoesBoth();
    void theMarkerStaysOnItsFlyThroughLayoutsAndRemoval();
    void theBackgroundIsTheSettingAtEveryRepaint();
    void setAsParentTakesTheFlyInTheMicroscope();
    void theFlyInTheMicroscopeIsNotDroppedOnItAgain();
    void aFlyDroppedOnTheOppositeSexBreedsWithTheFemaleAsMother_data();
    void aFlyDroppedOnTheOppositeSexBreedsWithTheFemaleAsMother();
    void aDropOnTheSameSexOrOnItselfIsRefused();
    void aFlyIconIsDraggedWithTheLeftButtonPastTheDragDistance();
    void theMicroscopeStartsADragOnlyForAPlainPressOnAFly_data();
    void theMicroscopeStartsADragOnlyForAPlainPressOnAFly();
    void realDragsTakeFliesToTheMicroscopeAndToOtherFlies();
    void aFlyDraggedToAnotherWindowIsRefused();
};

void MicroscopeTest::initTestCase() {
    LoadFlyParts();
}

void MicroscopeTest::showingAFlyCaptionsAndMarksItAndEmptyingUndoesBoth() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    // A fresh window starts with an empty microscope, no 3D model and the menu entry enabled.
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: Empty"));
    QVERIFY(!experiment->GLPanel->HasModel());
    QVERIFY(experiment->Moveflytomicroscope1->isEnabled());

    DrosophilaIcon* mother = experiment->NextMother();
    experiment->CurrentFly = mother;
    // Going through the action, not the click handler, also covers the menu path; no message box
    // may appear.
    experiment->Moveflytomicroscope1->trigger();
    QVERIFY(lab.sandbox.fake.boxes.empty());
    QCOMPARE(experiment->MicroscopeFly(), mother);
    QVERIFY(experiment->GLPanel->HasModel());
    // The mother is the second parental fly, hence "P1 (2)"; the father below is "P1 (1)".
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: P1 (2)"));
    VerifyMarks(experiment, mother, "P1 (2)");

    // Another fly takes its place; a new label shows only once the fly is shown again.
    DrosophilaIcon* father = experiment->NextFather();
    experiment->CurrentFly = father;
    experiment->Moveflytomicroscope1Click();
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: P1 (1)"));
    VerifyMarks(experiment, father, "P1 (1)");
    // Queues "Adam" as the answer to the label prompt that Setflylabel1Click opens.
    lab.sandbox.fake.inputs = {"Adam"};
    experiment->Setflylabel1Click();
    // Renaming the examined fly leaves both the caption and the marker's tooltip as they were
    // until it is shown again.
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: P1 (1)"));
    QCOMPARE(experiment->MagnifyingGlass->toolTip(), QString("P1 (1)"));
    // Hovered, the marker shows its own tooltip; the rest of the icon shows the new label.
    const QPoint marker = experiment->MagnifyingGlass->geometry().center() - father->Image->pos();
    // Tooltips show only in the active window.
    lab.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&lab.main));
    // Hovering the marker's area gives the label the fly had when shown, while hovering the rest
    // of the icon gives its current label.
    QTest::mouseMove(father->Image, marker);
    QTRY_COMPARE(QToolTip::text(), QString("P1 (1)"));
    QTest::mouseMove(father->Image, QPoint(1, 1));
    QTRY_COMPARE(QToolTip::text(), QString("Adam"));
    QTest::mouseMove(father->Image, marker);
    QTRY_COMPARE(QToolTip::text(), QString("P1 (1)"));
    // Showing the same fly again refreshes the caption and the marker to the new label.
    experiment->Moveflytomicroscope1Click();
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: Adam"));
    VerifyMarks(experiment, father, "Adam");

    // Emptying clears caption, model, fly and marker together, again without a message box.
    experiment->EmptyBtn->click();
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: Empty"));
    QVERIFY(!experiment->GLPanel->HasModel());
    QVERIFY(!experiment->MicroscopeFly());
    QVERIFY(experiment->MagnifyingGlass->isHidden());
    QVERIFY(lab.sandbox.fake.boxes.empty());
}

void MicroscopeTest::theMarkerStaysOnItsFlyThroughLayoutsAndRemoval() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    // Sixty offspring give enough icons that a wider window changes how they wrap.
    TGeneration& f1 = BreedIcons(experiment, 60);
    // Index 40 is the 41st fly, so its label reads "F1 (41)".
    DrosophilaIcon* examined = f1.Flies[40].get();
    experiment->CurrentFly = examined;
    experiment->Moveflytomicroscope1Click();
    const QPoint before = examined->Image->pos();

    // A wider window wraps the icons differently.
    QWidget* frame = experiment->parentWidget();
    frame->resize(frame->width() + 300, frame->height());
    // Guards the premise: if the icon didn't move, the marker check after it would prove nothing.
    QVERIFY(examined->Image->pos() != before);
    VerifyMarks(experiment, examined, "F1 (41)");
    // Collapsing and expanding the generation rebuilds its layout; the marker must land on the
    // same icon afterwards.
    QTest::mouseClick(f1.CollapseButton, Qt::LeftButton);
    QTest::mouseClick(f1.CollapseButton, Qt::LeftButton);
    VerifyMarks(experiment, examined, "F1 (41)");

    // Removing the generation empties the microscope; the marker outlives the frame.
    const QPointer<QLabel> glass = experiment->MagnifyingGlass;
    experiment->GenerationClick(&f1);
    // The Yes answer must be queued before the removal, which asks for confirmation modally.
    lab.sandbox.fake.answers = {QMessageBox::Yes};
    experiment->RemoveSelectedGeneration();
    QVERIFY(glass);
    QVERIFY(glass->isHidden());
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: Empty"));
    QVERIFY(!experiment->MicroscopeFly());

    // The marker is reused for a fly in another generation after its old frame is gone.
    experiment->CurrentFly = experiment->Generations[0]->Flies[0].get();
    experiment->Moveflytomicroscope1Click();
    VerifyMarks(experiment, experiment->CurrentFly, "P1 (1)");
}

void MicroscopeTest::theBackgroundIsTheSettingAtEveryRepaint() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    for (const QColor colour : {QColor(20, 40, 200), QColor(250, 240, 10)}) {
        // The colour setting packs red in the low byte, green in the next and blue above, so (20,
        // 40, 200) becomes 20 + 40·256 + 200·65536 = 13117460.
        settings().SetMicroscopeColor(
            static_cast<std::int32_t>(colour.red() | colour.green() << 8 | colour.blue() << 16));
        // Grabbing renders a fresh frame, so a corner pixel shows the background as set at that
        // repaint.
        const QImage drawn = experiment->GLPanel->grabFramebuffer();
        QCOMPARE(drawn.pixelColor(2, 2), colour);
    }
}

void MicroscopeTest::setAsParentTakesTheFlyInTheMicroscope() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    TGeneration& f1 = BreedIcons(experiment, 20);
    DrosophilaIcon* daughter = FirstOfSex(f1, true);
    QVERIFY(daughter);

    // An empty microscope sets nothing.
    experiment->CurrentFly = daughter;
    experiment->ParentBtn->click();
    // After breeding there is no next mother, and the button leaves it so while the microscope is
    // empty.
    QVERIFY(!experiment->NextMother());

    experiment->Moveflytomicroscope1Click();
    // Any fly other than the daughter is made current, to show the button sets the microscope's
    // fly rather than the current one.
    experiment->CurrentFly = f1.Flies[0].get() == daughter ? f1.Flies[1].get() : f1.Flies[0].get();
    experiment->ParentBtn->click();
    QCOMPARE(experiment->CurrentFly, daughter);
    QCOMPARE(experiment->NextMother(), daughter);
    QVERIFY(!experiment->NextFather());
    // The chosen fly's icon switches to the next-parent picture; comparing cache keys checks it is
    // that very pixmap.
    QCOMPARE(daughter->Image->pixmap().cacheKey(), experiment->DrosIconParentNext.cacheKey());
}

void MicroscopeTest::theFlyInTheMicroscopeIsNotDroppedOnItAgain() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* mother = experiment->NextMother();
    experiment->CurrentFly = mother;
    // Drag-over on the empty microscope accepts the current fly, and the drop shows it.
    QVERIFY(experiment->GLPanelDragOver());
    experiment->GLPanelDragDrop();
    QCOMPARE(experiment->MicroscopeFly(), mother);
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: P1 (2)"));
    const CDrosModel* model = experiment->GLPanel->Model();

    // The fly already shown is refused; dropping anyway leaves the same model object in place.
    QVERIFY(!experiment->GLPanelDragOver());
    experiment->GLPanelDragDrop();
    QCOMPARE(experiment->GLPanel->Model(), model);

    experiment->CurrentFly = experiment->NextFather();
    QVERIFY(experiment->GLPanelDragOver());
    experiment->GLPanelDragDrop();
    QCOMPARE(experiment->MicroscopeFly(), experiment->NextFather());
    VerifyMarks(experiment, experiment->NextFather(), "P1 (1)");
}

void MicroscopeTest::aFlyDroppedOnTheOppositeSexBreedsWithTheFemaleAsMother_data() {
    QTest::addColumn<bool>("femaleDragged");
    QTest::newRow("son of F1 dropped on the parental mother") << false;
    QTest::newRow("parental mother dropped on a son of F1") << true;
}

void MicroscopeTest::aFlyDroppedOnTheOppositeSexBreedsWithTheFemaleAsMother() {
    QFETCH(bool, femaleDragged);
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* mother = experiment->NextMother();
    TGeneration& f1 = BreedIcons(experiment, 20);
    DrosophilaIcon* son = FirstOfSex(f1, false);
    QVERIFY(son);
    DrosophilaIcon* dragged = femaleDragged ? mother : son;
    DrosophilaIcon* target = femaleDragged ? son : mother;

    experiment->CurrentFly = dragged;
    QVERIFY(experiment->DrosIconDragOver(target));
    QCOMPARE(experiment->DropTargetFly, target);
    QString proposed;
    // Handles the modal new-generation dialog when it opens: records the proposed name, asks for 8
    // offspring and accepts.
    WhenModal<TNewGenDlg>([&proposed](TNewGenDlg* dialog) {
        proposed = dialog->NameLabel->text();
        dialog->OffspringCount->setValue(8);
        dialog->OKBtn->click();
    });
    experiment->DrosIconDragDrop(target);
    // The parental generation and F1 exist, so the next is named "F2".
    QCOMPARE(proposed, QString("F2"));
    QCOMPARE(experiment->Generations.size(), std::size_t(3));
    const TGeneration& bred = *experiment->Generations[2];
    // Whichever fly was dragged, the female becomes the mother and the male the father.
    QCOMPARE(bred.MotherFly, mother);
    QCOMPARE(bred.FatherFly, son);
    QCOMPARE(bred.Individuals, 8);
    QVERIFY(lab.sandbox.fake.boxes.empty());
}

void MicroscopeTest::aDropOnTheSameSexOrOnItselfIsRefused() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* mother = experiment->NextMother();
    TGeneration& f1 = BreedIcons(experiment, 20);
    DrosophilaIcon* daughter = FirstOfSex(f1, true);
    QVERIFY(daughter);

    experiment->CurrentFly = mother;
    for (DrosophilaIcon* target : {daughter, mother}) {
        // The target is preset so that each refused drag-over is seen to clear it.
        experiment->DropTargetFly = daughter;
        QVERIFY(!experiment->DrosIconDragOver(target));
        QVERIFY(!experiment->DropTargetFly);
        // Dropping after a refused drag-over must change nothing.
        experiment->DrosIconDragDrop(target);
    }
    QCOMPARE(experiment->Generations.size(), std::size_t(2));
    // No parents are set for the next generation, and the current fly is untouched.
    QVERIFY(!experiment->NextMother() && !experiment->NextFather());
    QCOMPARE(experiment->CurrentFly, mother);
    QVERIFY(lab.sandbox.fake.boxes.empty());
}

void MicroscopeTest::aFlyIconIsDraggedWithTheLeftButtonPastTheDragDistance() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* mother = experiment->NextMother();
    TImage* image = mother->Image;
    const QPoint at(8, 10);
    // `far` lies exactly at the start-drag distance and `near` one pixel short, so the two cases
    // sit on either side of the threshold.
    const QPoint far = at + QPoint(QApplication::startDragDistance(), 0);
    const QPoint near = at + QPoint(QApplication::startDragDistance() - 1, 0);

    // The right button chooses the fly but drags nothing.
    QVERIFY(!StartsDrag(experiment, [&] {
        QTest::mousePress(image, Qt::RightButton, {}, at);
        QTest::mouseMove(image, far);
        QTest::mouseRelease(image, Qt::RightButton, {}, far);
    }));
    QCOMPARE(experiment->CurrentFly, mother);

    // Cleared so the left press below is seen to choose the fly again.
    experiment->CurrentFly = nullptr;
    QVERIFY(!StartsDrag(experiment, [&] {
        QTest::mousePress(image, Qt::LeftButton, {}, at);
        QTest::mouseMove(image, near);
    }));
    QCOMPARE(experiment->CurrentFly, mother);
    // The left button is still held from the previous gesture; moving on to the threshold starts
    // the drag.
    QVERIFY(StartsDrag(experiment, [&] { QTest::mouseMove(image, far); }));
    QTest::mouseRelease(image, Qt::LeftButton, {}, far);
    QCOMPARE(experiment->CurrentFly, mother);
}

void MicroscopeTest::theMicroscopeStartsADragOnlyForAPlainPressOnAFly_data() {
    QTest::addColumn<bool>("draggingOn");
    QTest::addColumn<bool>("flyShown");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<bool>("drags");
    const Qt::KeyboardModifiers none;
    QTest::newRow("left button") << true << true << Qt::LeftButton << none << true;
    // The right button drags from the microscope too, unlike on a fly icon.
    QTest::newRow("right button") << true << true << Qt::RightButton << none << true;
    // With Ctrl or Shift held, the press starts no drag.
    QTest::newRow("Ctrl turns") << true << true << Qt::LeftButton
                                << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Shift shifts") << true << true << Qt::LeftButton
                                  << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("empty microscope") << true << false << Qt::LeftButton << none << false;
    QTest::newRow("dragging off") << false << true << Qt::LeftButton << none << false;
}

void MicroscopeTest::theMicroscopeStartsADragOnlyForAPlainPressOnAFly() {
    QFETCH(bool, draggingOn);
    QFETCH(bool, flyShown);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(bool, drags);
    Lab lab;
    // Set before the window opens, so the view is built with this setting.
    settings().DragFromMicroscope = draggingOn;
    TExperimentForm* experiment = lab.Open();
    if (flyShown) {
        experiment->CurrentFly = experiment->NextMother();
        experiment->Moveflytomicroscope1Click();
    }
    // The father is current, so after the gesture the current fly tells whether the drag took the
    // microscope's fly (the mother) or not.
    experiment->CurrentFly = experiment->NextFather();
    MicroscopeView* view = experiment->GLPanel;
    const QPoint at = view->rect().center();
    // Two pixels beyond the drag distance, so only the conditions in the row decide.
    const QPoint far = at + QPoint(QApplication::startDragDistance() + 2, 0);
    QCOMPARE(StartsDrag(experiment,
                        [&] {
                            QTest::mousePress(view, button, keys, at);
                            QTest::mouseMove(view, far);
                        }),
             drags);
    // The button is still held after the cancelled drag, so it is released here.
    QTest::mouseRelease(view, button, keys, far);
    QCOMPARE(experiment->CurrentFly, drags ? experiment->NextMother() : experiment->NextFather());
}

void MicroscopeTest::realDragsTakeFliesToTheMicroscopeAndToOtherFlies() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* father = experiment->NextFather();
    DrosophilaIcon* mother = experiment->NextMother();
    MicroscopeView* view = experiment->GLPanel;
    // A real mouse drag, unlike the direct calls to the handlers in the tests above.
    DragAndDrop(father->Image, QPoint(8, 10), view, view->rect().center());
    QCOMPARE(experiment->MicroscopeFly(), father);
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: P1 (1)"));

    // Out of the microscope onto the mother: the new-generation dialog comes up after the drag.
    AnswerNewGeneration(6, Icons);
    DragAndDrop(view, view->rect().center(), mother->Image, QPoint(10, 12));
    QCOMPARE(experiment->Generations.size(), std::size_t(2));
    QCOMPARE(experiment->Generations[1]->MotherFly, mother);
    QCOMPARE(experiment->Generations[1]->FatherFly, father);
    QVERIFY(lab.sandbox.fake.boxes.empty());
}

void MicroscopeTest::aFlyDraggedToAnotherWindowIsRefused() {
    Lab lab;
    TExperimentForm* from = lab.Open("From", {"Jar 1"});
    TExperimentForm* to = lab.Open("To", {"Jar 1"});
    // Tiling keeps the two windows apart, so each drop lands on the intended window.
    lab.main.WindowTileVertical1->trigger();
    QVERIFY(!from->parentWidget()->geometry().intersects(to->parentWidget()->geometry()));
    DrosophilaIcon* father = from->NextFather();
    // The other window has a fly pressed of its own; none of its targets takes the drag.
    to->CurrentFly = to->NextFather();
    DragAndDrop(father->Image, QPoint(8, 10), to->GLPanel, to->GLPanel->rect().center());
    QVERIFY(!to->MicroscopeFly());
    // Neither a jar in the other window takes the fly, nor does that window's own current fly go
    // in.
    DragAndDrop(father->Image, QPoint(8, 10), to->Jars[0].Image, QPoint(38, 32));
    QCOMPARE(to->Jars[0].Count, 0);
    QVERIFY(!to->NextFather()->Hidden());
    // Dropping on a fly of the other window breeds nothing, and the dragged fly stays visible in
    // its own window.
    DragAndDrop(father->Image, QPoint(8, 10), to->NextMother()->Image, QPoint(10, 12));
    QCOMPARE(to->Generations.size(), std::size_t(1));
    QVERIFY(!father->Hidden());
    QVERIFY(!from->MicroscopeFly());
    // The same gesture within the window takes the fly.
    DragAndDrop(father->Image, QPoint(8, 10), from->Jars[0].Image, QPoint(38, 32));
    QCOMPARE(from->Jars[0].Count, 1);
}

// Creates the application the widgets need and runs every private slot as a test.
QTEST_MAIN(MicroscopeTest)
#include "MicroscopeTest.moc"
