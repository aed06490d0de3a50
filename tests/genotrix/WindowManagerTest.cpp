// The laboratory under a real window manager, which maps, places and exposes windows in its own
// time: the breeding progress window is drawn while it runs, the main window starts maximised
// with or without an experiment file, and the start's boxes come one after the other. Run by
// under-window-manager, which starts one.

#include "ExperimentFiles.h"
#include "LabTestSupport.h"
#include "StatusForm.h"
#include "genetics/Random.h"
#include "model/ExperimentFile.h"

#include <QMdiArea>
#include <QProgressBar>
#include <QScreen>
#include <QtTest>

using namespace labtest;

namespace {

// A saved experiment of the two parents, to start the program with.
QString SavedExperiment(const Sandbox& sandbox) {
    Experiment experiment;
    experiment.Name = "Started with";
    ExperimentGeneration& p1 = experiment.AddGeneration("P1", ExperimentKind::Icons);
    experiment.NextFather = p1.Add(std::make_unique<CDrosophila>(WildFly(false)));
    experiment.NextMother =
        p1.Add(std::make_unique<CDrosophila>(MutantFly(true, {{ChrX, Locus_w}})));
    const QString path = sandbox.Path("home/started with.gtx");
    SaveExperimentFile(experiment, path);
    return path;
}

// Answers like the real boxes, which run the event loop while they wait for the user: each
// message box takes a moment, and notes whether the welcome window was open meanwhile.
class ReadingDialogs : public FakeDialogs {
public:
    QWidget* welcome = nullptr;
    bool welcomeOpenWithABox = false;

    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        for (int i = 0; i < 10; ++i) {
            welcomeOpenWithABox |= welcome && welcome->isVisible();
            QTest::qWait(50);
        }
        welcomeOpenWithABox |= welcome && welcome->isVisible();
        return FakeDialogs::Message(parent, icon, caption, text, buttons);
    }
};

// How many columns of the bar are filled: those whose middle pixel is nearer the highlight
// colour than the base colour of the empty groove.
int Filled(const QImage& bar, const QPalette& palette) {
    const auto distance = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) +
               std::abs(qBlue(a) - b.blue());
    };
    int filled = 0;
    for (int x = 0; x < bar.width(); ++x) {
        const QRgb pixel = bar.pixel(x, bar.height() / 2);
        filled += distance(pixel, palette.color(QPalette::Highlight)) <
                  distance(pixel, palette.color(QPalette::Base));
    }
    return filled;
}

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadFlyParts(); }
    void theProgressBarIsDrawnAndMovesDuringABreeding();
    void theMainWindowStartsMaximised_data();
    void theMainWindowStartsMaximised();
    void aBadFileAtStartIsReportedBeforeTheWelcomeWindow();
};

void WindowManagerTest::theProgressBarIsDrawnAndMovesDuringABreeding() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    QVERIFY(experiment);
    // A walk finer than the settings take makes the breeding of 50000 last a few seconds even
    // on the fastest search path.
    CrossOverResolution = 0.001f;
    RandomSeed(17);

    // What the screen shows of the bar, against what the bar draws, a few times a second. The
    // screen may be a redraw behind: the two may differ only between the ends of their fills
    // (and the few columns of the fill's rounded end).
    struct Look {
        int value = 0;
        int filledOnScreen = 0;
        int differing = 0;
    };
    std::vector<Look> looks;
    QTimer watch;
    watch.setInterval(100);
    connect(&watch, &QTimer::timeout, this, [&looks] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* status = qobject_cast<TStatusScreen*>(window);
            if (!status || !status->isVisible())
                continue;
            QProgressBar* bar = status->ProgressBar;
            const QRect global(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            const QImage onScreen =
                bar->screen()
                    ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
            const QImage drawn = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
            Look look{bar->value(), Filled(onScreen, bar->palette()), 0};
            if (drawn.size() != onScreen.size()) {
                look.differing = drawn.width() * drawn.height();
            } else {
                const int filledDrawn = Filled(drawn, bar->palette());
                const int from = std::min(filledDrawn, look.filledOnScreen) - 4;
                const int to = std::max(filledDrawn, look.filledOnScreen) + 4;
                for (int y = 0; y < drawn.height(); ++y)
                    for (int x = 0; x < drawn.width(); ++x)
                        look.differing +=
                            (x < from || x > to) && drawn.pixel(x, y) != onScreen.pixel(x, y);
            }
            looks.push_back(look);
        }
    });
    watch.start();
    QElapsedTimer breeding;
    breeding.start();
    experiment->BreedGeneration(50000, "F1", Table);
    const qint64 took = breeding.elapsed();
    watch.stop();
    CrossOverResolution = 0.04f;

    qInfo("breeding took %lld ms, %zu looks at the bar", took, looks.size());
    QVERIFY2(looks.size() >= 4, "the event loop did not run during the breeding");
    // Once the window manager has shown the window (by the second look), the screen shows the
    // bar as it draws itself, and the bar moves on.
    for (std::size_t i = 1; i < looks.size(); ++i) {
        QVERIFY2(
            looks[i].differing == 0,
            qPrintable(
                QString("look %1: %2 pixels are not the bar's").arg(i).arg(looks[i].differing)));
        QVERIFY(looks[i].value >= looks[i - 1].value);
        QVERIFY(looks[i].filledOnScreen >= looks[i - 1].filledOnScreen);
    }
    QVERIFY(looks.back().value > looks[1].value);
    QVERIFY(looks.back().filledOnScreen > looks[1].filledOnScreen);
}

void WindowManagerTest::theMainWindowStartsMaximised_data() {
    QTest::addColumn<bool>("withFile");
    QTest::newRow("without a file") << false;
    QTest::newRow("with an experiment file") << true;
}

void WindowManagerTest::theMainWindowStartsMaximised() {
    QFETCH(bool, withFile);
    Sandbox sandbox;
    TMainForm main;
    // Not the first run, and no tip: the settings are read as the main window is made.
    settings().FirstRun = false;
    settings().ShowTipsAtStartup = false;
    main.Start(withFile ? SavedExperiment(sandbox) : QString());
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    if (withFile)
        QTRY_COMPARE(main.Experiments().size(), 1);
    // Time for the window manager to act on a new native window, had there been one.
    QTest::qWait(500);
    QVERIFY(main.isMaximized());
    const QRect screen = main.screen()->availableGeometry();
    QTRY_VERIFY(main.width() >= screen.width() - 10);
    QTRY_VERIFY(main.height() >= screen.height() - 60);
    QVERIFY(sandbox.fake.boxes.empty());
}

void WindowManagerTest::aBadFileAtStartIsReportedBeforeTheWelcomeWindow() {
    Sandbox sandbox;
    ReadingDialogs dialogs;
    SetDialogs(&dialogs);
    QVERIFY(settings().FirstRun);
    const QString bad = sandbox.WriteFile("not an experiment.gtx", "[M]\nw+ w+\n");
    TMainForm main;
    dialogs.welcome = main.WelcomeForm;
    bool welcomed = false;
    bool boxBeforeWelcome = false;
    WhenModal<TWelcomeForm>([&](TWelcomeForm* welcome) {
        boxBeforeWelcome = !dialogs.boxes.empty();
        welcome->Button1->click();
        welcomed = true;
    });
    main.Start(bad);
    QTRY_VERIFY(welcomed);
    SetDialogs(&sandbox.fake);
    QCOMPARE(dialogs.boxes.size(), std::size_t(1));
    QCOMPARE(dialogs.boxes[0].caption, QString("Error"));
    QVERIFY(dialogs.boxes[0].text.contains("not an experiment.gtx"));
    QVERIFY2(!dialogs.welcomeOpenWithABox, "the welcome window was open with the error box");
    QVERIFY(boxBeforeWelcome);
    QVERIFY(main.Experiments().isEmpty());
}

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
