// Not a CTest entry: scripts/test-package runs it as a normal user against the program folder
// of the unpacked, read-only Debian package (GENOTRIX_INSTALLED_FOLDER), with that user's real
// home folder and the machine's configuration folder. It drives the laboratory's windows
// in-process and starts the package's own editor; the answers to file dialogs and prompts come
// from the dialog seam. GENOTRIX_TEACHER_PASSWORD is the password the administrator set
// beforehand with the package's genotrix-password. GENOTRIX_UNREADABLE, when set, names what
// the script made unreadable for this user; then only unreadableTeacherSettingsLockEverything
// is run.

#include "Application.h"
#include "LabTestSupport.h"
#include "Launch.h"
#include "password/MachineConfig.h"
#include "tools/NewPassForm.h"
#include "tools/PassCheckForm.h"
#include "tools/SettingsForm.h"
#include "ui/Places.h"

#include <QCheckBox>
#include <QDateTime>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace labtest;

namespace {

QString Installed() {
    return qEnvironmentVariable("GENOTRIX_INSTALLED_FOLDER");
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The test's fake dialogs with the installed program folder and the machine's configuration
// folder in place of the sandbox's.
class InstalledSandbox : public Sandbox {
public:
    InstalledSandbox() {
        UseRealHome();
        SetMachineConfigFolder(QString());
        SetProgramFolder(Installed());
        settings().LoadSettings();
    }
};

// A main window of the installed laboratory; the welcome window of a first run is closed.
struct InstalledLab {
    InstalledLab() {
        if (settings().FirstRun)
            WhenModal<TWelcomeForm>([](TWelcomeForm* welcome) { welcome->Button1->click(); });
        main.resize(1200, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTest::qWait(200);
    }
    InstalledSandbox sandbox;
    TMainForm main;
};

} // namespace

class InstalledLabTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theProgramFolderCannotBeWrittenByThisUser();
    void theAdministratorsLocksWinOverTheStudentsFile();
    void thePasswordTheAdministratorSetIsAcceptedAndCannotBeChangedHere();
    void aChangedSettingSurvivesARestart();
    void aFlyIsSavedInTheUsersFolderAndOpenedAgain();
    void editFlyHandsTheFlyOverToTheInstalledEditor();
    void unreadableTeacherSettingsLockEverything();
};

void InstalledLabTest::initTestCase() {
    QVERIFY2(QFileInfo(Installed() + "/Genotrix").isExecutable(),
             "GENOTRIX_INSTALLED_FOLDER must name the unpacked program folder");
    CRsrcMgr::Instance().LoadAll(Installed() + "/Data/Models", Installed() + "/Data/Skins");
}

void InstalledLabTest::theProgramFolderCannotBeWrittenByThisUser() {
    QVERIFY(!FolderWritable(Installed()));
    QVERIFY(!FolderWritable(Installed() + "/Karyopad"));
}

void InstalledLabTest::theAdministratorsLocksWinOverTheStudentsFile() {
    InstalledSandbox sandbox;
    // The administrator's file (installed by the script with genotrix-password) locks
    // everything and sets 0.02 and 5, whatever the student's environment says.
    QCOMPARE(MachineSettingsFile(), QString("/etc/opt/genotrix/settings"));
    QCOMPARE(ReadAll(MachineSettingsFile()),
             QByteArray("-2147483618 1 0 0 1 1 1 1 0 1 1 0.02 5\n"));
    QVERIFY(settings().UnreadableMachineFiles.isEmpty());
    QVERIFY(settings().CrossOverFixed);
    QVERIFY(settings().FirstRun);
    QVERIFY(QDir().mkpath(UserConfigFolder()));
    Sandbox::Overwrite(UserSettingsFile(), "0 1 1 1 0 0 0 0 0 0 0 0.5 2.5\n");
    settings().LoadSettings();
    QCOMPARE(settings().SettingsLine(), QByteArray("0 1 1 1 0 1 1 1 0 1 1 0.02 5"));
    QVERIFY(!settings().FirstRun);
}

void InstalledLabTest::thePasswordTheAdministratorSetIsAcceptedAndCannotBeChangedHere() {
    InstalledSandbox sandbox;
    const QString password = qEnvironmentVariable("GENOTRIX_TEACHER_PASSWORD");
    QVERIFY(!password.isEmpty());
    TPassCheck prompt;
    prompt.Edit1->setText(password);
    prompt.Button1Click();
    QCOMPARE(prompt.result(), QDialog::Accepted);

    // A student's change cannot reach the machine's store: said so, nothing changed.
    TNewPass dialog;
    dialog.show();
    dialog.OldEdit->setText(password);
    dialog.NewEdit->setText("lark");
    dialog.AgainEdit->setText("lark");
    dialog.OKButton->click();
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QCOMPARE(sandbox.fake.LastText(), QString(PasswordNotStoredMessage));
    QCOMPARE(settings().TeacherPassword, password);
    QCOMPARE(StoredPassword(), password);
}

void InstalledLabTest::aChangedSettingSurvivesARestart() {
    bool separate = false;
    {
        InstalledLab lab;
        separate = !settings().SeparateSexes;
        lab.main.SettingsForm->CheckBox2->setChecked(separate);
        lab.main.SettingsForm->Button1->click();
    }
    settings() = TSettings();
    InstalledLab again;
    QCOMPARE(settings().SeparateSexes, separate);
    QCOMPARE(again.main.SettingsForm->CheckBox2->isChecked(), separate);
}

void InstalledLabTest::aFlyIsSavedInTheUsersFolderAndOpenedAgain() {
    InstalledLab lab;
    const QString flies =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Genotrix Flies";
    const QString samples = Installed() + "/Flies";
    TExperimentForm* experiment = NewExperiment(
        lab.main, lab.sandbox, samples + "/wild type male.fly", samples + "/white female.fly");
    QVERIFY(experiment);
    experiment->CurrentFly = experiment->NextMother();
    lab.sandbox.fake.saveFiles = {flies + "/kept"};
    experiment->Saveflytofile1Click();
    QVERIFY(lab.sandbox.fake.boxes.empty());
    QCOMPARE(lab.sandbox.fake.saveFolders, std::vector<QString>{flies});
    QCOMPARE(lab.sandbox.fake.filePlaces.back(), QStringList({flies, samples}));
    QVERIFY(ReadAll(flies + "/kept.fly").startsWith("[F]"));

    QVERIFY(NewExperiment(lab.main, lab.sandbox, samples + "/wild type male.fly",
                          flies + "/kept.fly", "Again"));
    QVERIFY(lab.sandbox.fake.boxes.empty());
    QCOMPARE(lab.sandbox.fake.openFolders.back(), flies);
}

void InstalledLabTest::editFlyHandsTheFlyOverToTheInstalledEditor() {
    InstalledLab lab;
    const QString samples = Installed() + "/Flies";
    TExperimentForm* experiment = NewExperiment(lab.main, lab.sandbox, samples + "/white male.fly",
                                                samples + "/wild type female.fly");
    QVERIFY(experiment);
    // The editor is locked by the administrator.
    lab.sandbox.fake.passwords = {qEnvironmentVariable("GENOTRIX_TEACHER_PASSWORD")};
    QProcess editor;
    QString started;
    QStringList arguments;
    SetProcessStarter([&](const QString& program, const QStringList& given) {
        started = program;
        arguments = given;
        editor.start(program, given);
        return editor.waitForStarted(10000);
    });
    experiment->CurrentFly = experiment->NextFather();
    experiment->Editfly1->trigger();
    SetProcessStarter({});

    const QString handOver = HandOverPath();
    QCOMPARE(started, Installed() + "/Karyopad/Karyopad");
    QCOMPARE(arguments, QStringList{handOver});
    QVERIFY(handOver.startsWith(QDir::homePath()));
    QVERIFY(ReadAll(handOver).startsWith("[M]"));
    QVERIFY(lab.sandbox.fake.boxes.empty());
    // The editor reads the file once its preview is ready; the read shows in the file's access
    // time where the file system records one (the probe tells), and the editor runs either way.
    const QDateTime written = QFileInfo(handOver).lastModified();
    const QString probe = QFileInfo(handOver).dir().filePath("probe");
    Sandbox::Overwrite(probe, "probe");
    QTest::qWait(20);
    ReadAll(probe);
    const bool recorded = QFileInfo(probe).lastRead() > QFileInfo(probe).lastModified();
    QFile::remove(probe);
    if (recorded)
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(handOver).lastRead() > written, 30000);
    else
        QTest::qWait(5000);
    QCOMPARE(editor.state(), QProcess::Running);
    editor.kill();
    editor.waitForFinished(5000);
}

void InstalledLabTest::unreadableTeacherSettingsLockEverything() {
    const QString unreadable = qEnvironmentVariable("GENOTRIX_UNREADABLE");
    if (unreadable.isEmpty())
        QSKIP("run by scripts/test-package with GENOTRIX_UNREADABLE");
    InstalledSandbox sandbox;
    // The student's own file unlocks everything (and has the tip of the day off).
    QVERIFY(QDir().mkpath(UserConfigFolder()));
    Sandbox::Overwrite(UserSettingsFile(), "0 1 1 1 0 0 0 0 0 0 0 0.5 2.5\n");
    settings().LoadSettings();
    const TSettings& current = settings();
    QCOMPARE(current.UnreadableMachineFiles, QStringList{unreadable});
    QVERIFY(current.PasswordEnabled && current.ProtectEditor && current.ProtectChromosomeMap &&
            current.ProtectTable && current.ProtectChart);
    QVERIFY(current.CrossOverFixed);
    // The default never opens anything; the administrator's password only while it is known.
    const bool passwordKnown = unreadable == MachineSettingsFile();
    QCOMPARE(current.TeacherPassword.has_value(), passwordKnown);
    sandbox.fake.passwords = {"846", qEnvironmentVariable("GENOTRIX_TEACHER_PASSWORD")};
    QVERIFY(!CheckPassword(current.ProtectEditor));
    QCOMPARE(CheckPassword(current.ProtectEditor), passwordKnown);
    QCOMPARE(sandbox.fake.passwordNotes, std::vector<bool>(2, false));

    // One box when the window is up (the student's file has the tip of the day off).
    sandbox.fake.boxes.clear();
    TMainForm main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(300);
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QVERIFY(sandbox.fake.LastText().contains(unreadable));
}

int main(int argc, char** argv) {
    TGenotrixApplication application(argc, argv);
    InstalledLabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "InstalledLabTest.moc"
