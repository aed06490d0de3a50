// Experiment files as they come: a collapsed generation reopened, paths that are no file to
// read (a named pipe, a folder, a device, a file without permission, none at all) from every way
// of opening one, and the limits of an experiment where the window meets them.

#include "BarChart.h"
#include "ExperimentFiles.h"
#include "LabTestSupport.h"
#include "fly/Error.h"
#include "genetics/Random.h"
#include "model/ExperimentFile.h"

#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSet>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace labtest;

namespace {

// What the window shows of the experiment: the microscope, the jars and the generations.
QImage Look(TExperimentForm* experiment) {
    QImage look(experiment->size(), QImage::Format_RGB32);
    look.fill(Qt::black);
    QPainter painter(&look);
    for (QWidget* part :
         {static_cast<QWidget*>(experiment->MicroPanel), static_cast<QWidget*>(experiment->TopBox),
          static_cast<QWidget*>(experiment->ScrollBox)})
        painter.drawPixmap(part->mapTo(experiment, QPoint(0, 0)), part->grab());
    return look;
}

// Waits until the main window is active, so that two windows' controls look alike.
void Activate(TMainForm& main) {
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::qWait(300);
}

// An experiment of a parental generation and `generations` more, written to a file.
QString WriteExperimentFile(const Sandbox& sandbox, const QString& name, int iconGenerations,
                            int tableGenerations, int jars) {
    RandomSeed(9);
    Experiment experiment;
    experiment.Name = name.toStdString();
    ExperimentGeneration& p1 = experiment.AddGeneration("P1", ExperimentKind::Icons);
    ExperimentFly* father = p1.Add(std::make_unique<CDrosophila>(WildFly(false)));
    ExperimentFly* mother = p1.Add(std::make_unique<CDrosophila>(WildFly(true)));
    for (int i = 0; i < iconGenerations + tableGenerations; ++i) {
        experiment.NextFather = father;
        experiment.NextMother = mother;
        const bool icons = i < iconGenerations;
        experiment.Breed(icons ? MaxIconsPerGeneration : 10,
                         QString("F%1").arg(i + 1).toStdString(),
                         icons ? ExperimentKind::Icons : ExperimentKind::Table, false);
    }
    experiment.NextFather = father;
    experiment.NextMother = mother;
    for (int i = 0; i < jars; ++i)
        experiment.Jars.push_back({"Jar", 0});
    const QString path = sandbox.Path(name + ".gtx");
    SaveExperimentFile(experiment, path);
    return path;
}

} // namespace

class CraftedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aCollapsedIconGenerationReopensAsItWas();
    void whatIsNoFileToReadIsRefusedFromEveryWayOfOpening_data();
    void whatIsNoFileToReadIsRefusedFromEveryWayOfOpening();
    void aFileWithoutPermissionIsRefusedSayingSo();
    void anExperimentStopsGrowingWhereItsFileWould();
    void aChartOfManyClassesShowsThemAllOnceDrawn();
};

void CraftedFilesTest::initTestCase() {
    LoadFlyParts();
}

// The collapsed frame's icons, and the magnifying glass on the one in the microscope, stay out
// of sight below its caption, and come back where they were when it is expanded.
void CraftedFilesTest::aCollapsedIconGenerationReopensAsItWas() {
    Lab lab;
    TExperimentForm* original = lab.Open("Collapsed");
    AnswerNewGeneration(60, Icons);
    original->BreedNewGeneration();
    TGeneration& f1 = *original->Generations.back();
    original->CurrentFly = f1.Flies[30].get();
    original->Moveflytomicroscope1Click();
    f1.ToggleCollapsed();
    const QString path = lab.sandbox.Path("collapsed.gtx");
    lab.sandbox.fake.saveFiles.push_back(path);
    lab.main.FileSave->trigger();
    // The same file under another name, so that opening it makes a second window.
    const QString copy = lab.sandbox.Path("copy.gtx");
    QVERIFY(QFile::copy(path, copy));
    TExperimentForm* reopened = lab.main.OpenExperiment(copy);
    QVERIFY(reopened);
    reopened->parentWidget()->resize(original->parentWidget()->size());
    QVERIFY(reopened->Generations.back()->Collapsed);

    for (const char* state : {"collapsed", "expanded"}) {
        Activate(lab.main);
        const QImage before = Look(original);
        const QImage after = Look(reopened);
        before.save(QString("/tmp/shots/crafted/%1-original.png").arg(state));
        after.save(QString("/tmp/shots/crafted/%1-reopened.png").arg(state));
        QVERIFY2(before == after, state);
        original->Generations.back()->ToggleCollapsed();
        reopened->Generations.back()->ToggleCollapsed();
    }
}

void CraftedFilesTest::whatIsNoFileToReadIsRefusedFromEveryWayOfOpening_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo"
                                << "it is not a regular file (a named pipe or a device)";
    QTest::newRow("device") << "device"
                            << "it is not a regular file (a named pipe or a device)";
    QTest::newRow("folder") << "folder"
                            << "it is a folder";
    QTest::newRow("nothing") << "missing"
                             << "there is no such file";
}

// A named pipe is never opened: reading one waits for a writer for ever.
void CraftedFilesTest::whatIsNoFileToReadIsRefusedFromEveryWayOfOpening() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Lab lab;
    QString path = lab.sandbox.Path("x.gtx");
    if (kind == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == "device")
        path = "/dev/zero";
    const QString message = path + "\n\n" + "Could not open file: " + path + ": " + reason + ".";

    lab.sandbox.fake.openFiles.push_back(path);
    lab.main.FileOpen->trigger();
    QCOMPARE(lab.sandbox.fake.LastText(), message);

    // As a desktop's file manager passes it.
    QVERIFY(!lab.main.OpenExperiment(path));
    QCOMPARE(lab.sandbox.fake.LastText(), message);

    if (kind != "missing") {
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Genotrix", "Genotrix")
            .setValue("Experiments/Recent", QStringList{path});
        emit lab.main.RecentMenu->aboutToShow();
        lab.main.RecentMenu->actions().value(0)->trigger();
        QCOMPARE(lab.sandbox.fake.LastText(), message);
    }
    QCOMPARE(lab.sandbox.fake.boxes.size(), std::size_t(kind != "missing" ? 3 : 2));
    QVERIFY(lab.main.Experiments().isEmpty());
}

// The superuser may read every file, so a user without the permission opens it.
void CraftedFilesTest::aFileWithoutPermissionIsRefusedSayingSo() {
    Sandbox sandbox;
    QTemporaryDir place;
    QVERIFY(QFile::setPermissions(place.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther));
    const QString open = WriteExperimentFile(sandbox, "readable", 0, 1, 0);
    const QString closed = place.filePath("closed.gtx");
    QVERIFY(QFile::copy(open, closed));
    QVERIFY(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::copy(open, place.filePath("readable.gtx")));
    QVERIFY(QFile::setPermissions(place.filePath("readable.gtx"),
                                  QFileDevice::ReadOwner | QFileDevice::ReadOther));
    // A folder the user may not enter.
    QVERIFY(QDir(place.path()).mkdir("locked"));
    const QString locked = place.filePath("locked/inside.gtx");
    QVERIFY(QFile::copy(open, locked));
    QVERIFY(QFile::setPermissions(place.filePath("locked"), QFileDevice::ReadOwner |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner));

    const auto opened = [](const QString& path) {
        if (geteuid() != 0) {
            try {
                OpenExperimentFile(path);
                return QString("opened");
            } catch (const CGeneralError& error) {
                return QString::fromStdString(error.message);
            }
        }
        QProcess probe;
        probe.start("setpriv",
                    {"--reuid=65534", "--regid=65534", "--clear-groups", OPEN_PROBE, path});
        probe.waitForFinished();
        return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
    };
    QCOMPARE(opened(place.filePath("readable.gtx")), QString("opened"));
    for (const QString& path : {closed, locked})
        QCOMPARE(opened(path),
                 "Could not open file: " + path + ": you have no permission to read it.");
}

// Breeding, and adding a jar, stop with a warning where the experiment's file would hold no
// more, so that every experiment the program makes opens again.
void CraftedFilesTest::anExperimentStopsGrowingWhereItsFileWould() {
    Lab lab;
    const int fullIconGenerations = (MaxExperimentFlies - 2) / MaxIconsPerGeneration;
    TExperimentForm* flies = lab.main.OpenExperiment(
        WriteExperimentFile(lab.sandbox, "Flies", fullIconGenerations, 0, MaxExperimentJars));
    QVERIFY(flies);
    AnswerNewGeneration(MaxExperimentFlies - flies->KeptFlies() + 1, Icons);
    flies->BreedNewGeneration();
    QCOMPARE(lab.sandbox.fake.LastCaption(), QString("Warning"));
    QCOMPARE(lab.sandbox.fake.LastText(),
             QString("An experiment keeps at most %1 flies shown as icons; it keeps %2. Breed a "
                     "table or chart, or remove a generation first.")
                 .arg(MaxExperimentFlies)
                 .arg(flies->KeptFlies()));
    QCOMPARE(flies->Generations.size(), std::size_t(fullIconGenerations + 1));
    AnswerNewGeneration(MaxExperimentFlies - flies->KeptFlies(), Icons);
    flies->BreedNewGeneration();
    QCOMPARE(flies->KeptFlies(), MaxExperimentFlies);

    flies->AddCountingJar("One more");
    QCOMPARE(lab.sandbox.fake.LastText(), QString("An experiment has at most 100 counting jars."));
    QCOMPARE(flies->Jars.size(), std::size_t(MaxExperimentJars));

    TExperimentForm* generations = lab.main.OpenExperiment(
        WriteExperimentFile(lab.sandbox, "Generations", 0, MaxExperimentGenerations - 1, 0));
    QVERIFY(generations);
    const std::size_t boxes = lab.sandbox.fake.boxes.size();
    generations->BreedNewGeneration();
    QCOMPARE(lab.sandbox.fake.boxes.size(), boxes + 1);
    QCOMPARE(lab.sandbox.fake.LastText(),
             QString("An experiment has at most 100 generations. Remove one first."));
    QCOMPARE(generations->Generations.size(), std::size_t(MaxExperimentGenerations));
}

// A chart of thousands of classes builds its bars only when it is drawn, in the window or in
// the report, and then shows every class.
void CraftedFilesTest::aChartOfManyClassesShowsThemAllOnceDrawn() {
    Lab lab;
    Experiment experiment;
    ExperimentGeneration& chart = experiment.AddGeneration("Many", ExperimentKind::Chart);
    const int classes = static_cast<int>(TBarChart::EagerBars) + 300;
    for (int i = 0; i < classes; ++i)
        chart.Count("class " + std::to_string(i), 1 + i % 5);
    for (const auto& [name, count] : chart.Tally)
        chart.Individuals += count;
    const QString path = lab.sandbox.Path("many.gtx");
    SaveExperimentFile(experiment, path);
    TExperimentForm* opened = lab.main.OpenExperiment(path);
    QVERIFY(opened);
    TBarChart* bars = opened->Generations[0]->BarChart;
    QCOMPARE(bars->BarCount(), classes);
    QCOMPARE(bars->Bars()[classes - 1],
             std::make_pair(QString("class %1").arg(classes - 1), 1 + (classes - 1) % 5));

    // The report draws every bar, even of a chart never seen in the window.
    const std::optional<ReportData> report = lab.main.ActiveReport();
    QVERIFY(report);
    QImage drawn(report->generations.front().chartSize, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    report->generations.front().drawChart(painter, drawn.rect());
    painter.end();
    // Bars stand right across the plot: reddish columns from near one end to near the other.
    int left = drawn.width();
    int right = -1;
    for (int x = 0; x < drawn.width(); ++x)
        for (int y = 0; y < drawn.height(); ++y) {
            const QColor colour = drawn.pixelColor(x, y);
            if (colour.red() > colour.green() + 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                break;
            }
        }
    QVERIFY2(right - left > drawn.width() * 7 / 10,
             qPrintable(QString("bars from %1 to %2 of %3").arg(left).arg(right).arg(drawn.width())));
}

QTEST_MAIN(CraftedFilesTest)
#include "CraftedFilesTest.moc"
