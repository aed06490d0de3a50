// A full disk loses nothing: each file the laboratory writes (experiment files, exports,
// recovery copies, settings, fly files and the editor's hand-over file) is written whole or not
// at all, and a write that fails says so and leaves the old file as it was. Files smaller than
// the write buffer and larger than it fail in different places, so both are tried.

#include "ExperimentFiles.h"
#include "FullFileSystem.h"
#include "LabTestSupport.h"
#include "Launch.h"
#include "Recovery.h"
#include "genetics/Random.h"
#include "password/MachineConfig.h"
#include "password/PasswordStore.h"
#include "ui/WholeFile.h"

#include <QtTest>

using namespace labtest;

namespace {

// Returns a fixed marker when the file cannot be opened, so a missing file fails every comparison
// with expected bytes instead of matching an empty array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// Parents and `offspring` icon flies; about 1 KB, plus some 250 bytes a fly.
std::unique_ptr<Experiment> IconExperiment(const std::string& name, int offspring) {
    // Seeds the generator with a fixed value so the bred offspring, and with them the saved file's
    // size, come out the same on each run; the tests compare those sizes with the 16384-byte
    // buffer.
    RandomSeed(5);
    auto experiment = std::make_unique<Experiment>();
    experiment->Name = name;
    ExperimentGeneration& p1 = experiment->AddGeneration("P1", ExperimentKind::Icons);
    // The first P1 fly is a wild male and the second a white-eyed female (the bool picks female);
    // Breed below takes these two as the parents.
    experiment->NextFather = p1.Add(std::make_unique<CDrosophila>(WildFly(false)));
    experiment->NextMother =
        p1.Add(std::make_unique<CDrosophila>(MutantFly(true, {{ChrX, Locus_w}})));
    // With no offspring only P1 exists, about 1 KB saved; at some 250 bytes a fly, 12 offspring
    // give about 4 KB and 110 about 28 KB.
    if (offspring > 0)
        experiment->Breed(offspring, "F1", ExperimentKind::Icons, true);
    return experiment;
}

// A table generation of `classes` more phenotype classes than its parents give, selected.
std::unique_ptr<Experiment> TableExperiment(int classes) {
    // Starts from the two parents alone and breeds a table generation of 10; each added class
    // counts one fly and adds one to Individuals, so 500 long class names make an export of about
    // 30 KB.
    auto experiment = IconExperiment("Counted", 0);
    ExperimentGeneration& counted = experiment->Breed(10, "F1", ExperimentKind::Table, true);
    for (int i = 0; i < classes; ++i) {
        counted.Count("a long phenotype class name, number " + std::to_string(i), 1);
        counted.Individuals += 1;
    }
    // Selecting the table generation makes it the one a generation export writes.
    experiment->Selected = &counted;
    return experiment;
}

// Returns the path so a test can save and open or keep the path in one expression.
QString SavedTo(const Experiment& experiment, const QString& path) {
    SaveExperimentFile(experiment, path);
    return path;
}

} // namespace

class FullDiskTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aFileIsReplacedWholeOrNotAtAll_data();
    void aFileIsReplacedWholeOrNotAtAll();
    void aFailedSaveKeepsTheOldFileAndTheChanges_data();
    void aFailedSaveKeepsTheOldFileAndTheChanges();
    void aFailedExportKeepsTheOldFile_data();
    void aFailedExportKeepsTheOldFile();
    void aFailedRecoveryCopyKeepsTheLastOneAndIsMentionedOnce();
    void aFailedReportExportKeepsTheOldFile();
    void copiesLeftAreOfferedOnAFullDisk();
    void failedSettingsKeepTheOldFile();
    void aFailedPasswordChangeKeepsTheOldStore();
    void aFailedFlyFileKeepsTheOldOne_data();
    void aFailedFlyFileKeepsTheOldOne();
};

void FullDiskTest::initTestCase() {
    QApplication::setApplicationName("Genotrix");
    QApplication::setOrganizationName("Genotrix");
    // Cleared before any test builds a main form.
    settings().FirstRun = false;
}

void FullDiskTest::aFileIsReplacedWholeOrNotAtAll_data() {
    // 16000 is just below the buffer, 16384 fills it exactly, 17000 just passes it and 40000 spans
    // more than two buffers.
    QTest::addColumn<int>("size");
    // Below, at and beyond the 16 KB write buffer.
    for (int size : {100, 4000, 16000, 16384, 17000, 40000})
        QTest::addRow("%d bytes", size) << size;
}

void FullDiskTest::aFileIsReplacedWholeOrNotAtAll() {
    QFETCH(int, size);
    FullFileSystem fs;
    SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
    const QString path = fs.Path("folder/file.txt");
    const QByteArray old = "the old file\n";
    // The old content is written while there is still room, so the later failure can only come
    // from the full disk.
    QVERIFY(WriteWholeFile(path, old));
    fs.Fill();
    const QByteArray content(size, 'n');
    QVERIFY(!WriteWholeFile(path, content));
    QCOMPARE(ReadAll(path), old);
    // A file that did not exist must not be created either, not even empty.
    QVERIFY(!WriteWholeFile(fs.Path("folder/new.txt"), content));
    // No temporary file is left behind either.
    QCOMPARE(fs.Files(), QStringList{"folder/file.txt"});

    // Once the space is back, the same path and content are written, which shows the failure came
    // from the full disk alone.
    fs.Free();
    QVERIFY(WriteWholeFile(path, content));
    QCOMPARE(ReadAll(path), content);
}

void FullDiskTest::aFailedSaveKeepsTheOldFileAndTheChanges_data() {
    QTest::addColumn<int>("offspring");
    QTest::addColumn<bool>("saveAs");
    // Each size is run twice: saving over the experiment's own file, and saving as another file
    // that already exists.
    for (const auto& [name, offspring] : {std::pair{"1 KB", 0}, {"4 KB", 12}, {"24 KB", 110}}) {
        QTest::addRow("save, %s", name) << offspring << false;
        QTest::addRow("save as over another file, %s", name) << offspring << true;
    }
}

void FullDiskTest::aFailedSaveKeepsTheOldFileAndTheChanges() {
    QFETCH(int, offspring);
    QFETCH(bool, saveAs);
    Sandbox sandbox;
    FullFileSystem fs;
    SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
    const QString path = SavedTo(*IconExperiment("On a full disk", offspring), fs.Path("own.gtx"));
    const QString other = SavedTo(*IconExperiment("Another", 0), fs.Path("other.gtx"));
    const QByteArray before = ReadAll(path);
    // Guards the rows' names: only the 110-offspring file passes the buffer (12 offspring give
    // about 4 KB), so both sides of it stay tested even if a fly's saved size changes.
    QCOMPARE(before.size() > 16384, offspring > 12);
    const QByteArray otherBefore = ReadAll(other);
    TMainForm main;
    TExperimentForm* experiment = main.OpenExperiment(path);
    QVERIFY(experiment);
    experiment->AddCountingJar("Changed");
    fs.Fill();
    if (saveAs) {
        // The fake save dialog answers with the other file, and the fake message box says Yes to
        // replacing it.
        sandbox.fake.saveFiles.push_back(other);
        sandbox.fake.answers.push_back(QMessageBox::Yes);
        main.FileSaveAs->trigger();
        // The first box is the question about replacing the existing file; the error comes after
        // it.
        QVERIFY(sandbox.fake.boxes.front().text.contains("already exists"));
    } else {
        main.FileSave->trigger();
    }
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QCOMPARE(sandbox.fake.LastText(), QString("Could not write to file."));
    // Neither the experiment's own file nor the file it would have replaced has changed, and no
    // temporary file is left next to them.
    QCOMPARE(ReadAll(path), before);
    QCOMPARE(ReadAll(other), otherBefore);
    QCOMPARE(fs.Files(), (QStringList{"other.gtx", "own.gtx"}));
    // The change is still pending: the form stays modified, its title keeps the star, and a failed
    // save as does not move it to the other file.
    QVERIFY(experiment->IsModified());
    QCOMPARE(experiment->windowTitle(), QString("On a full disk*"));
    QCOMPARE(experiment->SavedPath, path);

    // With room again, the same command saves.
    fs.Free();
    // A plain save now writes to SavedPath, which is still the experiment's own file; reopening it
    // shows the added jar.
    main.FileSave->trigger();
    QVERIFY(!experiment->IsModified());
    QCOMPARE(OpenExperimentFile(path)->Jars.back().Name, std::string("Changed"));
}

void FullDiskTest::aFailedExportKeepsTheOldFile_data() {
    QTest::addColumn<int>("classes");
    QTest::addColumn<bool>("wholeExperiment");
    // Two classes make an export of about 200 bytes, below the buffer; 500 classes exported with
    // the whole experiment pass it.
    QTest::newRow("a generation, 200 bytes") << 2 << false;
    QTest::newRow("the experiment, 30 KB") << 500 << true;
}

void FullDiskTest::aFailedExportKeepsTheOldFile() {
    QFETCH(int, classes);
    QFETCH(bool, wholeExperiment);
    Sandbox sandbox;
    FullFileSystem fs;
    SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
    TMainForm main;
    QVERIFY(
        main.OpenExperiment(SavedTo(*TableExperiment(classes), sandbox.Path("home/counted.gtx"))));
    const QString csv = fs.Path("counts.csv");
    const QByteArray old = "Phenotype,Males,Females,Total\r\nold,1,2,3\r\n";
    QVERIFY(WriteWholeFile(csv, old));
    // The export that fails would have been larger than the write buffer, or not.
    sandbox.fake.saveFiles.push_back(sandbox.Path("home/free.csv"));
    (wholeExperiment ? main.ExportExperiment : main.ExportGeneration)->trigger();
    // The same export, first written while there is room elsewhere, checks that the failing one
    // would have passed the buffer exactly when the whole experiment is exported.
    QCOMPARE(ReadAll(sandbox.Path("home/free.csv")).size() > 16384, wholeExperiment);

    fs.Fill();
    sandbox.fake.saveFiles.push_back(csv);
    sandbox.fake.answers.push_back(QMessageBox::Yes);
    (wholeExperiment ? main.ExportExperiment : main.ExportGeneration)->trigger();
    // Exactly two boxes: the question about replacing counts.csv and the error; the first,
    // successful export showed none.
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(2));
    QVERIFY(sandbox.fake.boxes[0].text.contains("already exists"));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QCOMPARE(sandbox.fake.LastText(), QString("Could not write to file."));
    QCOMPARE(ReadAll(csv), old);
    QCOMPARE(fs.Files(), QStringList{"counts.csv"});
}

void FullDiskTest::aFailedRecoveryCopyKeepsTheLastOneAndIsMentionedOnce() {
    Sandbox sandbox;
    FullFileSystem fs;
    SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
    // The user's application data, with the recovery folder, on the small file system.
    qputenv("XDG_DATA_HOME", QFile::encodeName(fs.Path("share")));
    TMainForm main;
    TExperimentForm* experiment =
        main.OpenExperiment(SavedTo(*IconExperiment("Sorted", 0), sandbox.Path("home/s.gtx")));
    QVERIFY(experiment);
    // The recovery copies are the .gtx files on the small file system; the experiment itself is in
    // the sandbox home.
    const auto copies = [&fs] { return fs.Files().filter(QRegularExpression("\\.gtx$")); };

    // A small copy, then a large one: each stays as it was when the next one cannot be written.
    for (const int offspring : {0, 150}) {
        // The second round adds 150 icon flies, at about 250 bytes a fly some 37 KB, so its copy
        // passes the buffer.
        if (offspring > 0)
            experiment->BreedGeneration(offspring, "F1", Icons);
        experiment->AddCountingJar("Written");
        QVERIFY(experiment->WriteRecoveryFile());
        // Still a single copy in the second round: a new recovery copy replaces the experiment's
        // last one rather than adding another.
        QCOMPARE(copies().size(), 1);
        const QStringList files = fs.Files();
        const QString copy = fs.Path(copies().front());
        const QByteArray written = ReadAll(copy);
        QCOMPARE(written.size() > 16384, offspring > 0);

        fs.Fill();
        experiment->AddCountingJar("Lost");
        // A new change makes the copy differ, so an unchanged file proves nothing was written, not
        // that the same bytes were.
        QVERIFY(!experiment->WriteRecoveryFile());
        QCOMPARE(ReadAll(copy), written);
        QCOMPARE(fs.Files(), files);
        // Space is given back before the next round, whose first write must succeed.
        fs.Free();
    }
    // Said once, on the first failure, however often it fails.
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Warning"));
    // The warning names the recovery folder in the platform's separators.
    QVERIFY(sandbox.fake.LastText().contains(QDir::toNativeSeparators(RecoveryFolder())));
    // The changes are still pending; a recovery copy, written or not, does not count as a save.
    QVERIFY(experiment->IsModified());
}

void FullDiskTest::aFailedReportExportKeepsTheOldFile() {
    Sandbox sandbox;
    FullFileSystem fs;
    SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
    TMainForm main;
    QVERIFY(main.OpenExperiment(SavedTo(*TableExperiment(2), sandbox.Path("home/report.gtx"))));
    sandbox.fake.saveFiles.push_back(sandbox.Path("home/free.pdf"));
    main.FileExportPdf->trigger();
    // A first export to a place with room checks that a real PDF is made, so the later failure
    // cannot come from the export itself.
    QVERIFY(ReadAll(sandbox.Path("home/free.pdf")).startsWith("%PDF"));

    const QString pdf = fs.Path("report.pdf");
    const QByteArray old = "%PDF the old report";
    QVERIFY(WriteWholeFile(pdf, old));
    fs.Fill();
    // The dialog gives the name without a suffix; the question about an existing file, and
    // report.pdf staying alone, show that .pdf is added before the name is checked.
    sandbox.fake.saveFiles.push_back(fs.Path("report"));
    sandbox.fake.answers.push_back(QMessageBox::Yes);
    main.FileExportPdf->trigger();
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(2));
    QVERIFY(sandbox.fake.boxes[0].text.contains("already exists"));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QCOMPARE(ReadAll(pdf), old);
    QCOMPARE(fs.Files(), QStringList{"report.pdf"});
}

void FullDiskTest::copiesLeftAreOfferedOnAFullDisk() {
    Sandbox sandbox;
    FullFileSystem fs;
    SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
    qputenv("XDG_DATA_HOME", QFile::encodeName(fs.Path("share")));
    // Left by a laboratory that ended without removing its lock.
    SavedTo(*IconExperiment("Left", 0), fs.Path("share/Genotrix/Recovery/gone/left.gtx"));
    // The disk is full before the main form exists, so even the form's first copy of the restored
    // experiment cannot be written.
    fs.Fill();
    TMainForm main;
    sandbox.fake.answers.push_back(QMessageBox::Yes);
    main.OfferRecovery();
    QVERIFY(!sandbox.fake.boxes.empty());
    QCOMPARE(sandbox.fake.boxes.front().caption, QString("Restore experiments"));
    // Yes restores the one experiment left; it opens as modified, since it was never saved where
    // the user keeps it.
    QCOMPARE(main.Experiments().size(), 1);
    QVERIFY(main.Experiments().front()->IsModified());
    // Its own copy cannot be written, so the left one stays.
    QCOMPARE(fs.Files(), QStringList{"share/Genotrix/Recovery/gone/left.gtx"});
}

void FullDiskTest::failedSettingsKeepTheOldFile() {
    Sandbox sandbox;
    FullFileSystem fs;
    SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
    SetProgramFolder(fs.Path("program"));
    QDir().mkpath(fs.Path("program"));
    // SaveSettings itself shows no box: after this call and the failing one below, only
    // SaveSettingsOrSay's error is counted.
    QVERIFY(settings().SaveSettings());
    const QString file = fs.Path("program/settings");
    const QByteArray old = ReadAll(file);
    // The settings file holds exactly one line, SettingsLine followed by a newline.
    QCOMPARE(old, settings().SettingsLine() + '\n');

    // Toggling a setting makes the new content differ, so an unchanged file shows the write did
    // not happen.
    settings().Charts3D = !settings().Charts3D;
    fs.Fill();
    QVERIFY(!settings().SaveSettings());
    SaveSettingsOrSay(nullptr);
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QCOMPARE(sandbox.fake.LastText(), QString("Could not write to file."));
    QCOMPARE(ReadAll(file), old);
    QCOMPARE(fs.Files(), QStringList{"program/settings"});
}

void FullDiskTest::aFailedPasswordChangeKeepsTheOldStore() {
    Sandbox sandbox;
    FullFileSystem fs;
    SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
    SetMachineConfigFolder(fs.Path("machine"));
    QVERIFY(StorePassword("owl"));
    const QString file = PasswordStoreFile();
    const QByteArray old = ReadAll(file);

    fs.Fill();
    // A different, longer password makes the new store differ from the old, so an unchanged file
    // shows no part of it was written.
    QVERIFY(!StorePassword("a much longer password than the old one"));
    QCOMPARE(ReadAll(file), old);
    // Reading the store back still gives the old password.
    QCOMPARE(StoredPassword(), std::optional<QString>("owl"));
    // Besides the store itself no temporary file is left in the machine folder.
    QCOMPARE(fs.Files(), QStringList{"machine/password.ini"});
}

void FullDiskTest::aFailedFlyFileKeepsTheOldOne_data() {
    QTest::addColumn<bool>("handOver");
    QTest::newRow("save fly to file") << false;
    QTest::newRow("hand-over to the editor") << true;
}

void FullDiskTest::aFailedFlyFileKeepsTheOldOne() {
    QFETCH(bool, handOver);
    Sandbox sandbox;
    FullFileSystem fs;
    SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
    TMainForm main;
    TExperimentForm* experiment =
        main.OpenExperiment(SavedTo(*IconExperiment("Flies", 0), sandbox.Path("home/f.gtx")));
    QVERIFY(experiment);
    // The first fly of the first generation is the wild father P1 added first.
    experiment->CurrentFly = experiment->Generations.front()->Flies.front().get();
    QStringList started;
    // A recorder stands in for starting programs: it records each program and reports success, so
    // the check below sees whether the editor would have been started.
    SetProcessStarter([&started](const QString& program, const QStringList&) {
        started << program;
        return true;
    });
    if (handOver)
        SetProgramFolder(fs.Path("program"));
    // For the hand-over the file lies under the program folder, moved to the small file system
    // just above.
    const QString fly = handOver ? fs.Path("program/Karyopad/temp.fly") : fs.Path("a.fly");
    const QByteArray old = "the old fly\n";
    QVERIFY(WriteWholeFile(fly, old));

    fs.Fill();
    if (handOver) {
        QCOMPARE(HandOverPath(), fly);
        EditFlyInEditor(experiment, *experiment->CurrentFly->Fly);
    } else {
        sandbox.fake.saveFiles.push_back(fly);
        sandbox.fake.answers.push_back(QMessageBox::Yes);
        experiment->Saveflytofile1Click();
    }
    // The real starter is put back before any check, because a failing QCOMPARE returns at once
    // and would leave the recorder holding a reference to the local list.
    SetProcessStarter({});
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QCOMPARE(sandbox.fake.LastText(), QString("Could not write to file."));
    QCOMPARE(ReadAll(fly), old);
    QCOMPARE(fs.Files().size(), 1);
    // The editor is not started when its hand-over file could not be written.
    QVERIFY(started.isEmpty());
}

QTEST_MAIN(FullDiskTest)
#include "FullDiskTest.moc"
