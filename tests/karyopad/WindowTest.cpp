// The window itself: its layout, menus, the preview's controls, full screen, exit and about.

#include "About.h"
#include "Application.h"
#include "EditorFixture.h"
#include "fly/Error.h"
#include "phenotype/MicroscopeView.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

// Samples pixel (2, 2) of the preview's rendered frame; the tests read it as the background
// colour.
QColor PreviewCorner(TForm1& form) {
    return form.Panel->grabFramebuffer().pixelColor(2, 2);
}

// A caption as it shows, without the ampersand that marks its mnemonic.
QString Shown(QString caption) {
    // Every ampersand is removed, so "&File" gives "File".
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// Each test gets a freshly opened editor from init, and cleanup destroys it and unhooks the
// scripted dialogs. main runs the tests under the editor's own application class rather than a
// plain test application.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dialogs = {};
        form = OpenEditor(dialogs);
    }
    void cleanup() {
        form.reset();
        SetDialogs(nullptr);
    }

    void layoutIsAsDesigned() {
        QCOMPARE(form->windowTitle(), "Chromosome Editor");
        QCOMPARE(form->centralWidget()->size(), QSize(762, 400));
        QCOMPARE(form->StatusBar->height(), 19);
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(form->minimumSize(), form->maximumSize()); // a fixed border
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);

        QCOMPARE(form->Image1->geometry(), QRect(0, 0, 513, 400));
        QCOMPARE(form->Image1->pixmap().size(), QSize(513, 400));
        QCOMPARE(form->Panel1->geometry(), QRect(513, 0, 249, 400));
        QCOMPARE(form->Panel->parentWidget(), form->Panel1);
        QCOMPARE(form->Panel->geometry(), QRect(8, 40, 233, 233));
        QCOMPARE(Shown(form->Label1->text()), "Zoom:");
        QCOMPARE(form->Label1->pos(), QPoint(24, 312));
        QCOMPARE(form->ZoomBar->pos(), QPoint(16, 328));
        QCOMPARE(form->ZoomBar->width(), 225);
        QCOMPARE(form->ZoomBar->orientation(), Qt::Horizontal);
        QCOMPARE(form->ZoomBar->minimum(), 1);
        QCOMPARE(form->ZoomBar->maximum(), 16);
        QCOMPARE(form->ZoomBar->value(), 8);
        QCOMPARE(form->ZoomBar->tickInterval(), 1);
        QCOMPARE(form->ZoomBar->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(Shown(form->MaleBtn->text()), "Male");
        QCOMPARE(Shown(form->FemaleBtn->text()), "Female");
        // As designed, 57 x 17 at (56, 360) and (56, 376), or as large as the style needs the
        // buttons, the second under the first.
        QCOMPARE(form->MaleBtn->pos(), QPoint(56, 360));
        // The female button may move down when the style makes the male button taller. With the
        // male button 20 pixels high, its bottom row is 360 + 20 - 1 = 379, so the female button
        // must sit at 380.
        QCOMPARE(form->FemaleBtn->pos(),
                 QPoint(56, std::max(376, form->MaleBtn->geometry().bottom() + 1)));
        for (const QRadioButton* button : {form->MaleBtn, form->FemaleBtn}) {
            QVERIFY(button->width() >= 57 && button->height() >= 17);
            QVERIFY(button->geometry().bottom() < form->centralWidget()->height());
        }
        QCOMPARE(form->StatusHint->width(), 260);

        // Nothing in the window is cut off: the texts fit their controls.
        for (QRadioButton* button : {form->MaleBtn, form->FemaleBtn})
            QVERIFY(button->fontMetrics().horizontalAdvance(Shown(button->text())) + 20 <=
                    button->width());
        // The status hint's text must fit within its fixed 260 pixels.
        QVERIFY(form->StatusHint->fontMetrics().horizontalAdvance(form->StatusHint->text()) <=
                form->StatusHint->width());
    }

    // An empty item stands for a separator, which has no shortcut either.
    void menusHoldTheirCommands_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("shortcuts");
        QTest::newRow("File") << "File" << QStringList{"New", "Load...", "Save...", "", "Exit"}
                              << QStringList{"Ctrl+N", "Ctrl+O", "Ctrl+S", "", "Ctrl+Q"};
        QTest::newRow("3D model") << "3D model"
                                  << QStringList{"Show model", "Background color...",
                                                 "Toggle fullscreen"}
                                  << QStringList{"", "", "Ctrl+F"};
    }
    // Finds the menu by its shown title, then checks the whole action list in order: the same
    // count, the same texts, separators exactly where the item is empty, and each shortcut.
    void menusHoldTheirCommands() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QFETCH(QStringList, shortcuts);
        const QList<QAction*> bar = form->menuBar()->actions();
        const auto title = std::find_if(
            bar.begin(), bar.end(), [&](QAction* action) { return Shown(action->text()) == menu; });
        // A failing QVERIFY returns from the test, so an end() iterator is never dereferenced
        // below.
        QVERIFY(title != bar.end() && (*title)->menu());
        const QList<QAction*> actions = (*title)->menu()->actions();
        QCOMPARE(actions.size(), items.size());
        for (int i = 0; i < actions.size(); ++i) {
            QCOMPARE(Shown(actions[i]->text()), items[i]);
            QCOMPARE(actions[i]->isSeparator(), items[i].isEmpty());
            // QKeySequence::toString gives the portable form, such as "Ctrl+N".
            QCOMPARE(actions[i]->shortcut().toString(), shortcuts[i]);
        }
    }

    // About is a plain action placed directly on the menu bar, third after the two menus, and has
    // no submenu.
    void aboutIsACommandOfTheMenuBar() {
        const QList<QAction*> bar = form->menuBar()->actions();
        QCOMPARE(bar.size(), 3);
        QCOMPARE(bar[2], form->About1);
        QCOMPARE(Shown(bar[2]->text()), "About");
        QVERIFY(!bar[2]->menu());
    }

    // The preview action starts checked. Each trigger flips it, and the zoom slider and its label
    // are enabled only while it is checked.
    void showModelEnablesZoomControls() {
        QVERIFY(form->Preview->isCheckable());
        QVERIFY(form->Preview->isChecked());
        QVERIFY(form->ZoomBar->isEnabled());
        form->Preview->trigger();
        QVERIFY(!form->Preview->isChecked());
        QVERIFY(!form->ZoomBar->isEnabled());
        QVERIFY(!form->Label1->isEnabled());
        form->Preview->trigger();
        QVERIFY(form->Preview->isChecked());
        QVERIFY(form->ZoomBar->isEnabled());
        QVERIFY(form->Label1->isEnabled());
    }

    // Full screen lifts the fixed size and allows maximising. It hides the sex buttons, gives the
    // preview the whole central area and keeps the zoom slider visible.
    void fullScreenShowsOnlyThePreview() {
        form->Togglefullscreen1->trigger();
        QVERIFY(form->FullScreen);
        QVERIFY(form->windowState() & Qt::WindowMaximized);
        // A window manager maximises only a window that allows it and has no fixed size.
        QVERIFY(form->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(!form->MaleBtn->isVisible());
        QVERIFY(!form->FemaleBtn->isVisible());
        QCOMPARE(form->Panel1->geometry(), form->centralWidget()->rect());
        QCOMPARE(form->Panel->geometry(), form->Panel1->contentsRect());
        // The slider sits 30 pixels above the bottom of the central area plus status bar. With a
        // central height of 700, a 19-pixel status bar and a 22-pixel slider, its y is 700 + 19 -
        // 22 - 30 = 667.
        QCOMPARE(form->ZoomBar->y(), form->centralWidget()->height() + form->StatusBar->height() -
                                         form->ZoomBar->height() - 30);
        QVERIFY(form->ZoomBar->isVisible());

        form->Togglefullscreen1->trigger();
        QVERIFY(!form->FullScreen);
        QVERIFY(!(form->windowState() & Qt::WindowMaximized));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->isVisible());
        // Leaving full screen takes events to settle, so the size is polled rather than checked
        // once.
        QTRY_COMPARE(form->centralWidget()->size(), QSize(762, 400));
        QCOMPARE(form->Panel1->geometry(), QRect(513, 0, 249, 400));
        QCOMPARE(form->Panel->geometry(), QRect(8, 40, 233, 233));
        QCOMPARE(form->ZoomBar->pos(), QPoint(16, 328));
        QCOMPARE(form->Label1->pos(), QPoint(24, 312));
        QVERIFY(form->MaleBtn->isVisible());
        QVERIFY(form->FemaleBtn->isVisible());
    }

    // Full screen is refused while the model is hidden. If the model is hidden during full screen,
    // the next toggle still returns to the normal layout.
    void fullScreenNeedsTheModel() {
        form->Preview->trigger(); // hide the model
        form->Togglefullscreen1->trigger();
        QVERIFY(!form->FullScreen);
        QCOMPARE(form->Panel1->geometry(), QRect(513, 0, 249, 400));
        QVERIFY(form->MaleBtn->isVisible());

        // Hiding the model in full screen: the next toggle goes back to normal.
        form->Preview->trigger();
        form->Togglefullscreen1->trigger();
        QVERIFY(form->FullScreen);
        form->Preview->trigger();
        form->Togglefullscreen1->trigger();
        QVERIFY(!form->FullScreen);
        QCOMPARE(form->Panel->geometry(), QRect(8, 40, 233, 233));
    }

    // The colour dialog is first offered a fixed colour, and it is offered again after a cancel.
    // After a pick it is offered the colour chosen last, as the three recorded offers show.
    void backgroundColourIsChosenFromSkyBlue() {
        QCOMPARE(PreviewCorner(*form), QColor::fromRgbF(0.4f, 0.4f, 1.0f));
        form->Backgroundcolor1->trigger(); // cancelled
        QCOMPARE(PreviewCorner(*form), QColor::fromRgbF(0.4f, 0.4f, 1.0f));

        dialogs.colour = QColor(20, 120, 40);
        form->Backgroundcolor1->trigger();
        QCOMPARE(PreviewCorner(*form), QColor(20, 120, 40));
        form->Backgroundcolor1->trigger();
        QCOMPARE(dialogs.coloursOffered,
                 (std::vector<QColor>{QColor(166, 202, 240), QColor(166, 202, 240),
                                      QColor(20, 120, 40)}));
    }

    // Each Exit asks the same question. No keeps the window shown, and Yes hides it.
    void exitAsksFirst() {
        dialogs.answer = QMessageBox::No;
        form->Exit1->trigger();
        QVERIFY(form->isVisible());
        dialogs.answer = QMessageBox::Yes;
        form->Exit1->trigger();
        QVERIFY(!form->isVisible());
        QCOMPARE(dialogs.boxes.size(), 2u);
        for (const ScriptedDialogs::Box& box : dialogs.boxes) {
            QCOMPARE(box.caption, "Chromosome Editor");
            QCOMPARE(box.text, "Exit Chromosome Editor?");
        }
    }

    // The about box is modal, so the trigger below blocks in its event loop. A zero-delay timer
    // runs inside that loop to inspect the box and close it with Return. checked proves the lambda
    // ran; a failing QVERIFY there returns only from the lambda.
    void aboutBoxNamesProgramAndVersion() {
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            checked = true;
            QCOMPARE(box->windowTitle(), "About");
            QCOMPARE(box->size(), QSize(314, 165));
            QCOMPARE(box->ProductName->text(), "Chromosome Editor");
            QVERIFY(box->Version->text().endsWith("1.0"));
            QVERIFY(!box->ProgramIcon->pixmap().isNull());
            QCOMPARE(box->OKButton->text(), "OK");
            QTest::keyClick(box, Qt::Key_Return);
        });
        form->About1->trigger();
        QVERIFY(checked);
    }

    // An exception thrown from an event handler must come out as a message box while the program
    // goes on. sendEvent reports false, and afterwards an allele label still responds to a click.
    void anErrorEscapingAHandlerIsShownAndTheProgramGoesOn() {
        struct Thrower : QObject {
            bool event(QEvent* event) override {
                if (event->type() == QEvent::User)
                    throw CGeneralError("Could not write to file.");
                return QObject::event(event);
            }
        } thrower;
        QEvent event(QEvent::User);
        QVERIFY(!QApplication::sendEvent(&thrower, &event));
        QCOMPARE(dialogs.boxes.size(), 1u);
        QCOMPARE(dialogs.boxes[0].caption, "Cromosome Editor");
        QCOMPARE(dialogs.boxes[0].text, "Could not write to file.");
        // The window still works.
        QTest::mouseClick(form->AlleleLabels[0], Qt::LeftButton);
        QCOMPARE(form->AlleleLabels[0]->text(), "w");
    }

private:
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

// Runs the tests by hand instead of through QTEST_MAIN, so the editor's own application object is
// in place; the escaping-error test depends on it.
int main(int argc, char** argv) {
    TKaryopadApplication application(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
