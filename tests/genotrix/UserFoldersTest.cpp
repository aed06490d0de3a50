// A program folder this user cannot write (an installed package): settings in the user's
// configuration folder under the administrator's locks (which a writable copy of the program
// folder does not escape either), the hand-over file in the user's
// temporary folder, flies saved to and opened from "Genotrix Flies" in the documents folder
// with the sample flies offered beside it. The folder's writability comes from the seam; the
// real check is covered by scripts/test, which runs the installed package as a normal user.

#include "Application.h"
#include "LabTestSupport.h"
#include "Launch.h"
#include "password/MachineConfig.h"
#include "ui/FlyFiles.h"
#include "ui/Places.h"

#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QStandardPaths>
#include <QtTest>

using namespace labtest;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A read-only program folder, for the life of the object. The user's folders are those of the
// sandbox's home, made along with it.
class ReadOnlyInstall {
public:
    ReadOnlyInstall() {
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
            qunsetenv(name);
        SetFolderWritableCheck([](const QString&) { return false; });
    }
    ~ReadOnlyInstall() { SetFolderWritableCheck({}); }
    ReadOnlyInstall(const ReadOnlyInstall&) = delete;
    ReadOnlyInstall& operator=(const ReadOnlyInstall&) = delete;

    QString Home(const QString& path) const {
        return QDir(qEnvironmentVariable("HOME")).filePath(path);
    }
};

} // namespace

class UserFoldersTest : public QObject {
    Q_OBJECT
private slots:
    void theFlyExtensionLooksAtTheFileNameOnly_data();
    void theFlyExtensionLooksAtTheFileNameOnly();
    void settingsLiveInTheUsersFolderUnderTheAdministratorsLocks_data();
    void settingsLiveInTheUsersFolderUnderTheAdministratorsLocks();
    void aWritableProgramFolderKeepsItsOwnSettingsFile();
    void fliesAreSavedAndOpenedInTheUsersFolderWithTheSamplesOffered();
    void theSampleFliesAreNamedInTheSideBar();
    void editFlyHandsTheFlyOverThroughTheUsersTemporaryFolder();
};

void UserFoldersTest::theFlyExtensionLooksAtTheFileNameOnly_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("completed");
    QTest::newRow("bare name") << "/home/ann/myfly"
                               << "/home/ann/myfly.fly";
    QTest::newRow("user name with a full stop") << "/home/first.last/myfly"
                                                << "/home/first.last/myfly.fly";
    QTest::newRow("versioned program folder") << "/opt/genotrix-1.0/Flies/x"
                                              << "/opt/genotrix-1.0/Flies/x.fly";
    QTest::newRow("own extension") << "/home/ann/myfly.txt"
                                   << "/home/ann/myfly.txt";
    QTest::newRow("fly extension") << "/home/first.last/myfly.fly"
                                   << "/home/first.last/myfly.fly";
    QTest::newRow("cancelled") << ""
                               << "";
}

void UserFoldersTest::theFlyExtensionLooksAtTheFileNameOnly() {
    QFETCH(QString, chosen);
    QFETCH(QString, completed);
    QCOMPARE(WithFlyExtension(chosen), completed);
}

void UserFoldersTest::settingsLiveInTheUsersFolderUnderTheAdministratorsLocks_data() {
    QTest::addColumn<bool>("programFolderWritable"); // a copy of the program folder
    QTest::addColumn<QByteArray>("administrator");   // empty: no file
    QTest::addColumn<QByteArray>("student");         // empty: no file
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<bool>("firstRun");
    const QByteArray defaults = "-2147483618 1 0 0 1 0 1 1 0 0 0 0.04 10";
    // The teacher locks everything and sets other crossing-over values.
    const QByteArray locked = "255 0 0 0 1 1 1 1 0 1 1 0.02 5";
    // The student unlocks everything, changes the crossing-over values and the own choices.
    const QByteArray unlocked = "65280 1 1 1 0 0 0 0 1 0 0 0.5 2.5";
    const QByteArray lockedWins = "65280 1 1 1 0 1 1 1 0 1 1 0.02 5";
    for (const bool writable : {false, true}) {
        const char* folder = writable ? "copied folder: " : "installed: ";
        QTest::addRow("%sneither", folder)
            << writable << QByteArray() << QByteArray() << defaults << true;
        QTest::addRow("%sadministrator only", folder)
            << writable << locked << QByteArray() << locked << true;
        QTest::addRow("%sstudent only", folder)
            << writable << QByteArray() << unlocked << unlocked << false;
        QTest::addRow("%sthe locks win", folder)
            << writable << locked << unlocked << lockedWins << false;
    }
}

void UserFoldersTest::settingsLiveInTheUsersFolderUnderTheAdministratorsLocks() {
    QFETCH(bool, programFolderWritable);
    QFETCH(QByteArray, administrator);
    QFETCH(QByteArray, student);
    QFETCH(QByteArray, loaded);
    QFETCH(bool, firstRun);
    ReadOnlyInstall install;
    SetFolderWritableCheck(
        [programFolderWritable](const QString&) { return programFolderWritable; });
    Sandbox sandbox;
    // The administrator's file is this computer's, never the program folder's.
    if (!administrator.isEmpty()) {
        QVERIFY(QDir().mkpath(sandbox.Path("machine")));
        Sandbox::Overwrite(MachineSettingsFile(), administrator + "\n");
    }
    const QString own = programFolderWritable ? sandbox.Path("settings")
                                              : install.Home(".config/Genotrix/settings");
    QCOMPARE(UserSettingsFile(), install.Home(".config/Genotrix/settings"));
    if (!student.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(own).path()));
        Sandbox::Overwrite(own, student + "\n");
    }

    settings().LoadSettings();
    QCOMPARE(settings().SettingsLine(), loaded);
    QCOMPARE(settings().FirstRun, firstRun);
    QCOMPARE(settings().CrossOverFixed, !administrator.isEmpty());

    // Saving writes the user's own file only.
    settings().ShowTipsAtStartup = !settings().ShowTipsAtStartup;
    settings().SaveSettings();
    QCOMPARE(ReadAll(own), settings().SettingsLine() + "\n");
    QCOMPARE(ReadAll(MachineSettingsFile()),
             administrator.isEmpty() ? QByteArray() : administrator + "\n");
}

void UserFoldersTest::aWritableProgramFolderKeepsItsOwnSettingsFile() {
    ReadOnlyInstall install;
    SetFolderWritableCheck([](const QString&) { return true; });
    Sandbox sandbox;
    Sandbox::Overwrite(sandbox.Path("settings"), "255 0 0 0 1 1 1 1 0 1 1 0.02 5\n");
    settings().LoadSettings();
    QVERIFY(!settings().FirstRun);
    settings().ProtectEditor = false;
    settings().SaveSettings();
    QCOMPARE(ReadAll(sandbox.Path("settings")), QByteArray("255 0 0 0 1 1 0 1 0 1 1 0.02 5\n"));
    QVERIFY(!QFile::exists(UserSettingsFile()));
}

void UserFoldersTest::fliesAreSavedAndOpenedInTheUsersFolderWithTheSamplesOffered() {
    ReadOnlyInstall install;
    Lab lab;
    const QString flies = install.Home("Documents/Genotrix Flies");
    const QString samples = lab.sandbox.Path("Flies");
    TExperimentForm* experiment = lab.Open();
    QVERIFY(experiment);
    QVERIFY(QFileInfo(flies).isDir()); // created when the open dialog asked
    // The user has no flies of their own yet: the dialogs start among the sample flies.
    QCOMPARE(lab.sandbox.fake.openFolders, std::vector<QString>(2, samples));

    experiment->CurrentFly = experiment->NextMother();
    lab.sandbox.fake.saveFiles = {flies + "/keeper"};
    experiment->Saveflytofile1Click();
    QVERIFY(lab.sandbox.fake.boxes.empty());
    QVERIFY(ReadAll(flies + "/keeper.fly").startsWith("[F]"));
    QCOMPARE(lab.sandbox.fake.saveFolders, std::vector<QString>{flies});
    // Every fly dialog offered the sample flies; none is offered once the question is over.
    QCOMPARE(lab.sandbox.fake.filePlaces,
             std::vector<QStringList>(3, QStringList({flies, samples})));
    QVERIFY(Dialogs::ExtraPlaces().isEmpty());

    // The saved fly is opened again as a parent, from the user's folder, where it now starts.
    QVERIFY(NewExperiment(lab.main, lab.sandbox, lab.male, flies + "/keeper.fly", "Again"));
    QVERIFY(lab.sandbox.fake.boxes.empty());
    QCOMPARE(lab.sandbox.fake.openFolders, std::vector<QString>({samples, samples, flies, flies}));
}

void UserFoldersTest::theSampleFliesAreNamedInTheSideBar() {
    ReadOnlyInstall install;
    Sandbox sandbox;
    SetDialogs(nullptr);
    const QString samples = sandbox.Path("Flies");
    QStringList shownPlaces;
    QString startFolder;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Time for the dialog to read its folders, which refreshes the side bar's names.
        QTest::qWait(500);
        const QAbstractItemModel* places = dialog->findChild<QListView*>("sidebar")->model();
        for (int row = 0; row < places->rowCount(); ++row)
            shownPlaces << places->index(row, 0).data().toString();
        startFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    QVERIFY(OpenFlyFile(nullptr, "Select male fly", sandbox.dir.path(), "Saved flies (*.fly)")
                .isEmpty());
    QVERIFY2(shownPlaces.mid(shownPlaces.size() - 2) ==
                 QStringList({"Genotrix Flies", "Sample flies"}),
             qPrintable(shownPlaces.join(", ")));
    QCOMPARE(startFolder, samples);
}

void UserFoldersTest::editFlyHandsTheFlyOverThroughTheUsersTemporaryFolder() {
    ReadOnlyInstall install;
    Lab lab;
    QStringList arguments;
    SetProcessStarter([&arguments](const QString&, const QStringList& given) {
        arguments = given;
        return true;
    });
    TExperimentForm* experiment = lab.Open();
    QVERIFY(experiment);
    experiment->CurrentFly = experiment->Generations.front()->Flies.front().get();
    experiment->Editfly1->trigger();
    SetProcessStarter({});

    const QString handOver = install.Home(".cache/Genotrix/temp.fly");
    QCOMPARE(HandOverPath(), handOver);
    QCOMPARE(arguments, QStringList{handOver});
    QVERIFY(ReadAll(handOver).startsWith("["));
    QVERIFY(!QFile::exists(lab.sandbox.Path("Karyopad/temp.fly")));
}

int main(int argc, char** argv) {
    TGenotrixApplication application(argc, argv);
    UserFoldersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "UserFoldersTest.moc"
