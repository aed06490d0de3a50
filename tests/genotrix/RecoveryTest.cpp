// Crash recovery: an experiment changed in a process killed outright comes back at the next
// start, unsaved and saving to its own file; a laboratory still running keeps its copies; a
// normal close leaves no recovery file behind; copies come soon after a change however many
// follow; unreadable copies and those of earlier versions are dealt with.

#include "Recovery.h"

#include "ExperimentFiles.h"
#include "LabTestSupport.h"
#include "genetics/Random.h"
#include "model/ExperimentFile.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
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

// Every recovery copy, of whichever laboratory.
QStringList RecoveryFileNames() {
    QStringList names;
    QDirIterator it(RecoveryFolder(), {"*.gtx"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(RecoveryFolder()).relativeFilePath(it.next());
    return names;
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void anExperimentOfAKilledProcessIsRestoredUnsaved();
    void declinedRecoveryFilesAreRemoved();
    void aCopyComesAtMostTheDelayAfterTheFirstChange();
    void unreadableCopiesAreMentionedOnceAndPutAside();
    void copiesInTheEarlierFolderAreFound();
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
    const bool ended = QTest::qWaitFor(
        [&] {
            output += child.readAll();
            return output.contains("written") || child.state() == QProcess::NotRunning;
        },
        20000);
    QVERIFY2(ended && output.contains("written"), output.constData());

    settings().FirstRun = false;
    settings().ShowTipsAtStartup = false;
    // A second laboratory while the first runs: the first one's copy is not its to offer.
    {
        TMainForm second;
        second.OfferRecovery();
        QVERIFY(sandbox.fake.boxes.empty());
        QCOMPARE(RecoveryFileNames().size(), 1);
    }
    child.kill();
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(RecoveryFileNames().size(), 1);

    std::unique_ptr<Experiment> expected = OpenExperimentFile(path);
    expected->Jars.push_back({"Crash", 0});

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
    QCOMPARE(WriteExperiment(restored->Model()), WriteExperiment(*expected));
    QCOMPARE(restored->Jars.back().NameText->text(), QString("Crash"));
    // The crashed session's copy is gone; the restored experiment has its own at once.
    const QStringList copies = RecoveryFileNames();
    QCOMPARE(copies.size(), 1);
    QTest::qWait(TExperimentForm::RecoveryDelay + 500);
    QCOMPARE(RecoveryFileNames(), copies);

    // It still belongs to the file it was opened from: saving goes there.
    QCOMPARE(restored->SavedPath, path);
    main.FileSave->trigger();
    QVERIFY(!restored->IsModified());
    QCOMPARE(WriteExperiment(*OpenExperimentFile(path)), WriteExperiment(*expected));
    QVERIFY(RecoveryFileNames().isEmpty());

    // Closed without saving, normally: no recovery file is left.
    restored->AddCountingJar("Unsaved");
    QVERIFY(restored->WriteRecoveryFile());
    QCOMPARE(RecoveryFileNames().size(), 1);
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

void RecoveryTest::aCopyComesAtMostTheDelayAfterTheFirstChange() {
    Sandbox sandbox;
    TExperimentForm window(OpenExperimentFile(SavedExperiment(sandbox)));
    // A change every second, as when flies are sorted into jars, from the first one on.
    QElapsedTimer sinceFirstChange;
    sinceFirstChange.start();
    int changes = 0;
    while (RecoveryFileNames().isEmpty() &&
           sinceFirstChange.elapsed() < 3 * TExperimentForm::RecoveryDelay) {
        if (sinceFirstChange.elapsed() >= changes * 1000)
            window.AddCountingJar(QString("Jar %1").arg(++changes));
        QTest::qWait(50);
    }
    QVERIFY(!RecoveryFileNames().isEmpty());
    QVERIFY2(sinceFirstChange.elapsed() <= TExperimentForm::RecoveryDelay + 1500,
             qPrintable(QString::number(sinceFirstChange.elapsed())));

    // A later change comes into the copy as soon.
    window.AddCountingJar("Last");
    const QString copy = RecoveryFolder() + "/" + RecoveryFileNames().front();
    QTRY_COMPARE_WITH_TIMEOUT(OpenExperimentFile(copy)->Jars.back().Name, std::string("Last"),
                              TExperimentForm::RecoveryDelay + 1500);
}

void RecoveryTest::unreadableCopiesAreMentionedOnceAndPutAside() {
    Sandbox sandbox;
    // One an earlier version left, one in the folder of a laboratory gone without its lock.
    Sandbox::Overwrite(RecoveryFolder() + "/flat.gtx", "not an experiment");
    QDir(RecoveryFolder()).mkpath("gone");
    Sandbox::Overwrite(RecoveryFolder() + "/gone/owned.gtx", "Genotrix experiment 1\nname cut");
    TMainForm main;
    main.OfferRecovery();
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Restore experiments"));
    for (const QString name : {"flat", "owned"})
        QVERIFY2(sandbox.fake.LastText().contains(
                     QDir::toNativeSeparators(RecoveryFolder() + "/" + name + ".unreadable: ")),
                 qPrintable(sandbox.fake.LastText()));
    QVERIFY(main.Experiments().isEmpty());
    QVERIFY(RecoveryFileNames().isEmpty());
    QVERIFY(!QDir(RecoveryFolder() + "/gone").exists());
    QCOMPARE(QFile(RecoveryFolder() + "/flat.unreadable").size(), qint64(17));
    // Mentioned once.
    main.OfferRecovery();
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
}

void RecoveryTest::copiesInTheEarlierFolderAreFound() {
    Sandbox sandbox;
    // The application's name once, whatever the organisation's name.
    QCOMPARE(RecoveryFolder(), sandbox.Path("home/.local/share/Genotrix/Recovery"));
    const QString earlier = sandbox.Path("home/.local/share/Genotrix/Genotrix/Recovery");
    QVERIFY(QDir().mkpath(earlier));
    QVERIFY(QFile::copy(SavedExperiment(sandbox), earlier + "/left.gtx"));
    TMainForm main;
    sandbox.fake.answers.push_back(QMessageBox::Yes);
    main.OfferRecovery();
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QVERIFY(sandbox.fake.LastText().contains("\n    Before the crash  ("));
    QCOMPARE(main.Experiments().size(), 1);
    QVERIFY(main.Experiments().front()->IsModified());
    // Nothing of the earlier folder is left.
    QVERIFY(!QDir(sandbox.Path("home/.local/share/Genotrix/Genotrix")).exists());
    sandbox.fake.answers.push_back(QMessageBox::No);
    QVERIFY(main.close());
}

QTEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
