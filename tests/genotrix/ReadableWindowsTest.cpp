// The laboratory's small windows on light and dark desktops and with larger fonts: texts fit and
// can be read, controls do not overlap, everything is reached by keyboard and has a name, and
// the windows fit a small laptop's screen.

#include "LabTestSupport.h"
#include "support/LayoutChecks.h"
#include "tools/SettingsForm.h"
#include "tools/StartupTips.h"
#include "tools/Welcome.h"
#include "tools/about.h"

#include <QAccessible>
#include <QtTest>
#include <functional>
#include <memory>

using namespace labtest;
using namespace layout_checks;

namespace {

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// Each entry pairs a row name with a factory, so every row builds a fresh window instead of
// sharing one.
struct Window {
    const char* name;
    WindowMaker make;
};

// The table indexes feed the data rows. Adding an entry here adds a row to every per-window test.
const Window Windows[] = {
    {"Welcome", [] { return std::make_unique<TWelcomeForm>(); }},
    {"About", [] { return std::make_unique<TAboutBox>(nullptr); }},
    {"Tip of the day",
     [] {
         return std::make_unique<TTipForm>(true, nullptr, QStringLiteral(GENOTRIX_PROGRAM_DIR));
     }},
    {"Settings", [] { return std::make_unique<TSettingsForm>(); }},
};

// This returns the name given to assistive technology, or empty text when Qt has no accessible
// interface for the widget.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

class ReadableWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // The ratio is (lighter luminance + 0.05) / (darker + 0.05). Black on white gives 1.05 / 0.05
    // = 21, so 2100 after scaling by 100 and rounding. Grey #777777 on white gives 448, and a
    // colour against itself gives exactly 1.
    void contrastIsMeasuredAsTheGuidelinesDo() {
        QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(qRound(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) * 100), 448);
        QCOMPARE(ContrastRatio(Qt::red, Qt::red), 1.0);
    }

    void accentsAreMadeReadableAndKeepTheirHue_data() {
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("background");
        QTest::newRow("red on light grey") << QColor(Qt::red) << QColor(239, 239, 239);
        QTest::newRow("red on dark grey") << QColor(Qt::red) << QColor(53, 53, 53);
        QTest::newRow("blue on dark grey") << QColor(Qt::blue) << QColor(53, 53, 53);
        QTest::newRow("blue on white, readable as it is") << QColor(Qt::blue) << QColor(Qt::white);
    }
    // ReadableOn must reach ReadableTextContrast, return an already readable accent unchanged, and
    // keep the hue in every case.
    void accentsAreMadeReadableAndKeepTheirHue() {
        QFETCH(QColor, accent);
        QFETCH(QColor, background);
        const QColor readable = ReadableOn(accent, background);
        QVERIFY(ContrastRatio(readable, background) >= ReadableTextContrast);
        if (ContrastRatio(accent, background) >= ReadableTextContrast)
            QCOMPARE(readable, accent);
        QCOMPARE(readable.hue(), accent.hue());
    }

    void windowsAreReadableAndFit_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("desktop");
        // One row is made for each window on each desktop, named "window, desktop".
        for (int window = 0; window < int(std::size(Windows)); ++window)
            for (int desktop = 0; desktop < int(std::size(Desktops)); ++desktop)
                QTest::addRow("%s, %s", Windows[window].name, Desktops[desktop].name)
                    << window << desktop;
    }
    void windowsAreReadableAndFit() {
        QFETCH(int, window);
        QFETCH(int, desktop);
        Sandbox sandbox;
        const DesktopLook look(Desktops[desktop]);
        const std::unique_ptr<QWidget> shown = Windows[window].make();
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // Faults are gathered and a shot is saved before anything is asserted, so a failing row
        // still leaves its picture.
        QStringList faults = AllFaults(shown.get());
        SaveShot(shown.get(), QTest::currentDataTag());
        if (auto* settingsForm = qobject_cast<TSettingsForm*>(shown.get())) {
            // The teacher's page, as it shows once the password was given.
            sandbox.fake.passwords = {"846"};
            settingsForm->PageControl1->setCurrentWidget(settingsForm->TeacherPage);
            QCOMPARE(settingsForm->PageControl1->currentWidget(), settingsForm->TeacherPage);
            QVERIFY(settingsForm->TeacherControls->isVisible());
            faults += AllFaults(shown.get());
            SaveShot(shown.get(), QTest::currentDataTag() + QStringLiteral(" teacher"));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // Tab reaches every control that takes focus, each has a name, and none is left out.
    void everyControlIsReachedByTabAndNamed_data() {
        QTest::addColumn<int>("window");
        for (int window = 0; window < int(std::size(Windows)); ++window)
            QTest::newRow(Windows[window].name) << window;
    }
    void everyControlIsReachedByTabAndNamed() {
        QFETCH(int, window);
        Sandbox sandbox;
        const std::unique_ptr<QWidget> shown = Windows[window].make();
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // The window's own focus, which Tab moves whether or not the window is active.
        QTest::keyClick(shown.get(), Qt::Key_Tab);
        QList<QWidget*> reached;
        // The walk stops when Tab returns to a control already reached, which completes the cycle.
        // The cap of 40 presses ends a walk that never cycles.
        for (int press = 0; press < 40; ++press) {
            QWidget* focused = shown->focusWidget();
            QVERIFY(focused);
            if (reached.contains(focused))
                break;
            reached << focused;
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // Every visible control that takes Tab focus, other than Qt's internal "qt_" children,
        // must be reached by the walk or hand its focus to a proxy, and must have an accessible
        // name. Failures report the class name.
        for (QWidget* control : shown->findChildren<QWidget*>()) {
            if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus) ||
                control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QByteArray name = control->metaObject()->className();
            QVERIFY2(reached.contains(control) || control->focusProxy(), name);
            QVERIFY2(!AccessibleName(control).isEmpty(), name);
        }
    }

    void theAboutBoxOpensOnOkAndTabReachesTheLink() {
        Sandbox sandbox;
        TAboutBox box(nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // OK starts with focus, and a single Tab moves it to the link.
        QCOMPARE(box.focusWidget(), box.OKButton);
        QTest::keyClick(&box, Qt::Key_Tab);
        QCOMPARE(box.focusWidget(), box.URL);
        QCOMPARE(AccessibleName(box.URL), QString("Genotrix website"));
    }

    void theSettingsSwatchOpensTheColourDialogByKeyboard() {
        Sandbox sandbox;
        sandbox.fake.colours = {QColor(10, 20, 30)};
        TSettingsForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Shape1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Shape1, Qt::Key_Space);
        // The fake colour dialog returns (10, 20, 30), which SwatchColor packs with red in the low
        // byte: 10 + 5120 + 1966080 = 1971210.
        QCOMPARE(form.SwatchColor(), 10 | 20 << 8 | 30 << 16);
    }
};

QTEST_MAIN(ReadableWindowsTest)
#include "ReadableWindowsTest.moc"
