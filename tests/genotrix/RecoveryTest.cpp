// Crash recovery: an experiment changed in a process killed outright comes back at the next
// start, unsaved; a normal close leaves no recovery file behind.

#include "ExperimentFiles.h"
#include "LabTestSupport.h"
#include "genetics/Random.h"
#include "model/ExperimentFile.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace labtest;

namespace {

// A small saved experiment: the parents and a table of their offspring.
QString SavedExperiment(const Sandbox& sandbox) {
    RandomSeed(3);
    Experiment experiment;
    experiment.Name = "Before the crash";
    ExperimentGeneration& p1 = experiment.AddGeneration("P1", ExperimentKind::Icons);
    experiment.NextFather = p1.Add(std::make_unique<CDrosophila>(WildFly(false)));
    experiment.NextMother =
        p1.Add(std::make_unique<CDrosophila>(MutantFly(true, {{ChrX, Locus_w}})));
    experiment.Selected = &experiment.Breed(200, "F1", ExperimentKind::Table, true);
    const QString path = sandbox.Path("home/before.gtx");
    SaveExperimentFile(experiment, path);
    return path;
}

QStringList RecoveryFileNames() {
    return QDir(RecoveryFolder()).entryList({"*.gtx"}, QDir::Files);
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void anExperimentOfAKilledProcessIsRestoredUnsaved();
    void declinedRecoveryFilesAreRemoved();
};

void RecoveryTest::initTestCase() {
    // The recovery folder is the program's.
    QApplication::setApplicationName("Genotrix");
    QApplication::setOrganizationName("Genotrix");
}

void RecoveryTest::anExperimentOfAKilledProcessIsRestoredUnsaved() {
    Sandbox sandbox;
    const QString path = SavedExperiment(sandbox);
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(RECOVERY_CHILD, {path});
    QVERIFY(child.waitForStarted());
    QByteArray output;
    QTest::qWaitFor(
        [&] {
            output += child.readAll();
            return output.contains("written") || child.state() == QProcess::NotRunning;
        },
        20000);
    QVERIFY2(output.contains("written"), output.constData());
    child.kill();
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(RecoveryFileNames().size(), 1);

    std::unique_ptr<Experiment> expected = OpenExperimentFile(path);
    expected->Jars.push_back({"Crash", 0});

    settings().FirstRun = false;
    settings().ShowTipsAtStartup = false;
    TMainForm main;
    main.resize(1000, 800);
    sandbox.fake.answers.push_back(QMessageBox::Yes);
    main.OfferRecovery();
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Restore experiments"));
    QVERIFY(sandbox.fake.LastText().contains("\n    Before the crash  ("));
    QCOMPARE(main.Experiments().size(), 1);
    TExperimentForm* restored = main.Experiments().front();
    QVERIFY(restored->IsModified());
    QCOMPARE(restored->windowTitle(), QString("Before the crash*"));
    QVERIFY(restored->SavedPath.isEmpty());
    QCOMPARE(WriteExperiment(restored->Model()), WriteExperiment(*expected));
    QCOMPARE(restored->Jars.back().NameText->text(), QString("Crash"));
    // The crashed session's file is gone; the restored experiment keeps its own copy.
    QVERIFY(RecoveryFileNames().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(RecoveryFileNames().size(), 1, TExperimentForm::RecoveryDelay + 2000);

    // Closed without saving, normally: no recovery file is left.
    sandbox.fake.answers.push_back(QMessageBox::No);
    QVERIFY(main.close());
    QVERIFY(RecoveryFileNames().isEmpty());
}

void RecoveryTest::declinedRecoveryFilesAreRemoved() {
    Sandbox sandbox;
    const QString path = SavedExperiment(sandbox);
    QVERIFY(QFile::copy(path, RecoveryFolder() + "/left.gtx"));
    TMainForm main;
    main.OfferRecovery();
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QVERIFY(main.Experiments().isEmpty());
    QVERIFY(RecoveryFileNames().isEmpty());
    // Nothing left, nothing asked.
    main.OfferRecovery();
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
}

QTEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
