// Loading and saving fly files, and the fly file named on the command line.

#include "../genotrix/FullFileSystem.h"
#include "EditorFixture.h"
#include "phenotype/MicroscopeView.h"
#include "ui/Places.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be read gives an empty array, so startsWith checks on it fail instead of
// passing.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Flies folder beside the program folder, with "/.." resolved so it compares equal to the
// paths the editor proposes.
QString FliesFolder() {
    return QDir::cleanPath(ProgramFolder() + "/../Flies");
}

// A male file whose fourth X line names the wrong locus.
const QByteArray CorruptMaleFile = "[M]\nw -\nrb -\nt+ -\nt+ -\nf+ -\nB+ -\n- -\n";

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dialogs = {};
        // A new directory under the system temp folder for each test; QTemporaryDir replaces
        // XXXXXX to make the name unique.
        folder.emplace(QDir::tempPath() + "/karyopad-XXXXXX");
        form = OpenEditor(dialogs);
    }
    // The editor is destroyed while its dialogs are still installed, and before the directory is
    // removed.
    void cleanup() {
        form.reset();
        SetDialogs(nullptr);
        folder.reset();
    }

    void loadShowsTheFly() {
        dialogs.fileName = WriteFile(folder->filePath("white.fly"), WhiteVestigialMaleFile);
        form->Load1->trigger();

        // One open dialog, starting in the sample Flies folder.
        QCOMPARE(dialogs.fileRequests.size(), 1u);
        QCOMPARE(dialogs.fileRequests[0].caption, "Load file");
        QCOMPARE(dialogs.fileRequests[0].start, FliesFolder());
        QCOMPARE(dialogs.fileRequests[0].filter, "Saved flies (*.fly)");
        QCOMPARE(form->AlleleLabels[0]->text(), "w");
        // Label 20 is homolog 0 of slot 4 in pair 1: the 12 X labels before it plus 2 × 4.
        QCOMPARE(form->AlleleLabels[20]->text(), "vg");
        QVERIFY(form->MaleBtn->isChecked());
        QCOMPARE(form->StatusFileName->text(), dialogs.fileName);
        QCOMPARE(form->Panel->Model()->wings, VestigialWings);
        QVERIFY(dialogs.boxes.empty());

        // The save dialog proposes the loaded file.
        const QString loaded = dialogs.fileName;
        // An empty name cancels this save; its request still shows where the dialog would start.
        dialogs.fileName.clear();
        form->Save1->trigger();
        QCOMPARE(dialogs.fileRequests.back().start, loaded);
    }

    void aReadOnlyProgramFolderGivesTheUsersFliesFolder() {
        // An installed program folder: this user's own folder, with the sample flies beside.
        QTemporaryDir home;
        // HOME points at a temporary folder and XDG_DOCUMENTS_DIR is unset, so the user's
        // Documents folder lies inside it. The writable check answering no for every folder stands
        // for an installed program folder.
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
        SetFolderWritableCheck([](const QString&) { return false; });
        const QString own = home.filePath("Documents/Genotrix Flies");
        // Saved as mine.fly in the test folder. The following Load asks for "mine" without the
        // extension, which does not exist, so only its dialog request matters.
        dialogs.fileName = folder->filePath("mine");
        form->Save1->trigger();
        // While the user's own folder holds no fly, loading starts among the sample flies; once
        // it holds one, there.
        form->Load1->trigger();
        dialogs.fileName = own + "/kept";
        form->Save1->trigger();
        dialogs.fileName = own + "/kept.fly";
        form->Load1->trigger();
        // Both are restored before the comparisons, since a failing QCOMPARE returns at once and
        // would leave them changed for later tests.
        SetFolderWritableCheck({});
        qputenv("HOME", savedHome);

        // Two saves and two loads; the start of the third request, the second save, is not
        // checked.
        QCOMPARE(dialogs.fileRequests.size(), 4u);
        QCOMPARE(dialogs.fileRequests[0].start, own + "/Untitled.fly");
        QCOMPARE(dialogs.fileRequests[1].start, FliesFolder());
        QCOMPARE(dialogs.fileRequests[3].start, own);
        for (const auto& request : dialogs.fileRequests) {
            // Each dialog offers the user's folder, shown under no name, and the sample flies.
            QCOMPARE(request.places, QStringList({own, FliesFolder()}));
            QCOMPARE(request.placeNames, QStringList({QString(), "Sample flies"}));
        }
        QVERIFY(QFile::exists(folder->filePath("mine.fly")));
        QVERIFY(QFile::exists(own + "/kept.fly"));
        // Once the commands are done, no extra places remain set.
        QVERIFY(Dialogs::ExtraPlaces().isEmpty());
    }

    void aHandedOverFlyIsSavedAmongTheUsersFlies() {
        // "Edit fly" of an installed laboratory: the fly comes in the user's temporary folder.
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // With both unset, the hand-over path falls under HOME/.cache.
        for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
            qunsetenv(name);
        SetFolderWritableCheck([](const QString&) { return false; });
        const QString handOver = HandOverFilePath(QDir::cleanPath(ProgramFolder() + "/.."));
        QCOMPARE(handOver, home.filePath(".cache/Genotrix/temp.fly"));
        WriteFile(handOver, WhiteVestigialMaleFile);
        // Replaces the editor from init with one started on the hand-over file.
        form = OpenEditor(dialogs, {"Karyopad", handOver});
        QVERIFY(form->MaleBtn->isChecked());
        QCOMPARE(form->StatusFileName->text(), handOver);
        dialogs.fileName = home.filePath("Documents/Genotrix Flies/white");
        form->Save1->trigger();
        SetFolderWritableCheck({});
        qputenv("HOME", savedHome);

        QCOMPARE(dialogs.fileRequests.size(), 1u);
        // The save proposes the user's flies folder, not the temporary hand-over path.
        QCOMPARE(dialogs.fileRequests[0].start,
                 home.filePath("Documents/Genotrix Flies/Untitled.fly"));
        QVERIFY(QFile::exists(home.filePath("Documents/Genotrix Flies/white.fly")));
        // The name kept for the next save dialog has .fly added on saving.
        QCOMPARE(form->SaveDialogFileName, dialogs.fileName + ".fly");
    }

    void cancelledLoadChangesNothing() {
        // init leaves fileName empty, so the open dialog is cancelled.
        form->Load1->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 1u);
        QCOMPARE(form->StatusFileName->text(), "Untitled.fly");
        QVERIFY(form->FemaleBtn->isChecked());
    }

    void corruptFileIsReportedAndTheFlyKept() {
        QTest::mouseClick(form->AlleleLabels[2], Qt::LeftButton); // rb on the first X
        const QStringList shown = LabelTexts(*form);
        const QByteArray before = FlyText(form->Document().Fly());

        dialogs.fileName = WriteFile(folder->filePath("corrupt.fly"), CorruptMaleFile);
        form->Load1->trigger();
        // A single error box, and the rb clicked before stays.
        QCOMPARE(dialogs.boxes.size(), 1u);
        QCOMPARE(dialogs.boxes[0].caption, "Error.");
        QCOMPARE(dialogs.boxes[0].text, "Corrupt file.");

        // Nothing of the half-read file stays: labels, buttons, names and the fly itself.
        QCOMPARE(LabelTexts(*form), shown);
        QVERIFY(form->FemaleBtn->isChecked());
        QCOMPARE(form->StatusFileName->text(), "Untitled.fly");
        QCOMPARE(ProposedSaveName(*form, dialogs), FliesFolder() + "/Untitled.fly");
        QCOMPARE(FlyText(form->Document().Fly()), before);

        // So the next save writes the fly that is shown.
        dialogs.fileName = folder->filePath("after.fly");
        form->Save1->trigger();
        QVERIFY(ReadFile(dialogs.fileName).startsWith("[F]\nw+ w+\nrb rb+\n"));
    }

    void missingFileChangesNothing() {
        const QStringList shown = LabelTexts(*form);
        dialogs.fileName = folder->filePath("missing.fly");
        // A missing file is passed over without a message, and nothing changes.
        form->Load1->trigger();
        QVERIFY(dialogs.boxes.empty());
        QCOMPARE(LabelTexts(*form), shown);
        QVERIFY(form->FemaleBtn->isChecked());
        QCOMPARE(form->StatusFileName->text(), "Untitled.fly");
        QCOMPARE(ProposedSaveName(*form, dialogs), FliesFolder() + "/Untitled.fly");
    }

    // .fly is added only when the last path component has no full stop; a full stop in a folder
    // name does not count.
    void saveAddsExtensionOnlyWithoutFullStop_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare name") << "myfly"
                                   << "myfly.fly";
        QTest::newRow("name with extension") << "myfly.txt"
                                             << "myfly.txt";
        QTest::newRow("folder with full stop") << "flies.old/myfly"
                                               << "flies.old/myfly.fly";
        QTest::newRow("name with full stop") << "flies.old/myfly.v2"
                                             << "flies.old/myfly.v2";
    }
    void saveAddsExtensionOnlyWithoutFullStop() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // The folder used by two rows must exist, since saving does not create it.
        QVERIFY(QDir(folder->path()).mkpath("flies.old"));
        QTest::mouseClick(form->AlleleLabels[0], Qt::LeftButton); // w on the first X

        dialogs.fileName = folder->filePath(chosen);
        form->Save1->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 1u);
        QCOMPARE(dialogs.fileRequests[0].caption, "Save file");
        QCOMPARE(dialogs.fileRequests[0].start, FliesFolder() + "/Untitled.fly");
        QCOMPARE(dialogs.fileRequests[0].filter, "Saved files (*.fly)");
        QVERIFY(dialogs.boxes.empty());

        const QString path = folder->filePath(written);
        QVERIFY(QFile::exists(path));
        // When .fly is added, nothing is written under the chosen name itself.
        QCOMPARE(QFile::exists(folder->filePath(chosen)), chosen == written);
        QVERIFY(ReadFile(path).startsWith("[F]\nw w+\nrb+ rb+\n"));
        QCOMPARE(form->StatusFileName->text(), path);
        // After saving, the next save dialog proposes the written path.
        QCOMPARE(ProposedSaveName(*form, dialogs), path);

        // The saved file loads back as the same fly.
        dialogs.fileName = path;
        // New is answered Yes by default and makes the fly wild again before the saved one is
        // loaded back. fileName already holds the saved path for the Load.
        form->New1->trigger();
        QCOMPARE(form->AlleleLabels[0]->text(), "w+");
        form->Load1->trigger();
        QCOMPARE(form->AlleleLabels[0]->text(), "w");
    }

    void failedSaveIsReported() {
        // The missing folder makes the write fail, and the name shown and proposed stay untitled.
        dialogs.fileName = folder->filePath("no such folder/myfly.fly");
        form->Save1->trigger();
        QCOMPARE(dialogs.boxes.size(), 1u);
        QCOMPARE(dialogs.boxes[0].caption, "Error");
        QCOMPARE(dialogs.boxes[0].text, "Could not write to file.");
        QCOMPARE(form->StatusFileName->text(), "Untitled.fly");
        QCOMPARE(ProposedSaveName(*form, dialogs), FliesFolder() + "/Untitled.fly");
    }

    // A full disk: the old file stays whole and the failure is reported.
    void saveOnAFullDiskKeepsTheOldFile() {
        FullFileSystem fs;
        SKIP_WITHOUT_FULL_FILE_SYSTEM(fs);
        const QString path = WriteFile(fs.Path("old.fly"), WhiteVestigialMaleFile);
        // The file is written first, then the disk is filled before saving over it.
        fs.Fill();
        dialogs.fileName = path;
        form->Save1->trigger();
        // First the question about overwriting, answered Yes by default, then the write error.
        QCOMPARE(dialogs.boxes.size(), 2u);
        QVERIFY(dialogs.boxes[0].text.contains("already exists"));
        QCOMPARE(dialogs.boxes[1].caption, "Error");
        QCOMPARE(dialogs.boxes[1].text, "Could not write to file.");
        QCOMPARE(ReadFile(path), WhiteVestigialMaleFile);
        // No second file is left beside the old one.
        QCOMPARE(fs.Files(), QStringList{"old.fly"});
        QCOMPARE(form->StatusFileName->text(), "Untitled.fly");
    }

    void cancelledSaveWritesNothing() {
        form->Save1->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 1u);
        // fileName is empty after init, so the save is cancelled and nothing lands in the folder.
        QVERIFY(QDir(folder->path()).isEmpty());
        QCOMPARE(form->StatusFileName->text(), "Untitled.fly");
    }

    void commandLineOpensFly_data() {
        QTest::addColumn<QString>("subfolder");
        QTest::newRow("plain path") << "flies";
        // Blanks in the folder and file names must still reach the editor as one path.
        QTest::newRow("path with blanks") << "my flies/for class 2";
    }
    void commandLineOpensFly() {
        QFETCH(QString, subfolder);
        QVERIFY(QDir(folder->path()).mkpath(subfolder));
        const QString path =
            WriteFile(folder->filePath(subfolder + "/white male.fly"), WhiteVestigialMaleFile);
        // Replaces the editor from init with one started on the file.
        form = OpenEditor(dialogs, {"Karyopad", path});

        QVERIFY(form->MaleBtn->isChecked());
        QCOMPARE(form->AlleleLabels[0]->text(), "w");
        // Label 1 is the Y's empty slot, shown blank.
        QCOMPARE(form->AlleleLabels[1]->text(), "");
        QCOMPARE(form->StatusFileName->text(), path);
        QCOMPARE(ProposedSaveName(*form, dialogs), path);
        QCOMPARE(form->Panel->Model()->eyeColor, WhiteEyes);
        QVERIFY(dialogs.boxes.empty());
    }

    void commandLineWithoutFileStartsWildType() {
        // An empty argument and a missing file both start from the wild-type female, with no
        // message.
        form = OpenEditor(dialogs, {"Karyopad", ""});
        QVERIFY(form->FemaleBtn->isChecked());
        QCOMPARE(form->StatusFileName->text(), "Untitled.fly");
        form = OpenEditor(dialogs, {"Karyopad", folder->filePath("missing.fly")});
        QVERIFY(form->FemaleBtn->isChecked());
        QCOMPARE(form->StatusFileName->text(), "Untitled.fly");
        QVERIFY(dialogs.boxes.empty());
    }

private:
    ScriptedDialogs dialogs;
    std::optional<QTemporaryDir> folder;
    std::unique_ptr<TForm1> form;
};

QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
