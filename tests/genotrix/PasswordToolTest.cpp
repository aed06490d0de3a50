// The administrator's password program: it reads the password twice with the echo off, stores
// it as the laboratory does (the laboratory's prompt then accepts it), and changes nothing when
// the entries differ or the store cannot be written. What it writes, the password store and the
// administrator's settings, every user can read whatever the administrator's umask.

#include "password/PasswordTool.h"

#include "LabTestSupport.h"
#include "password/MachineConfig.h"
#include "tools/PassCheckForm.h"

#include <QLineEdit>
#include <QtTest>
#include <sys/stat.h>

using namespace labtest;

namespace {

constexpr QFile::Permissions Shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther | QFile::ReadUser | QFile::WriteUser;
constexpr QFile::Permissions SharedFolder =
    Shared | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser;

// The sandbox's own folder is private to the test; opened like /etc, so that only what the
// program writes decides whether other users can read it.
void OpenToOthers(const Sandbox& sandbox) {
    QVERIFY(QFile::setPermissions(sandbox.Path(""), SharedFolder));
}

// Runs the program's password dialogue with `typed` as the input; what it said into `shown`.
int RunTool(const QString& typed, QString& shown) {
    QString input = typed;
    QTextStream in(&input);
    QTextStream out(&shown);
    return RunPasswordTool(in, out, [](bool) {});
}

// The process's umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    ~Umask() { ::umask(previous); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous;
};

} // namespace

class PasswordToolTest : public QObject {
    Q_OBJECT
private slots:
    void thePasswordIsStoredOnlyWhenBothEntriesAgree_data();
    void thePasswordIsStoredOnlyWhenBothEntriesAgree();
    void withoutRightsItSaysSoAndChangesNothing();
    void whatItWritesEveryUserCanRead_data();
    void whatItWritesEveryUserCanRead();
    void aFolderClosedToOthersIsReported();
    void onlyASettingsLineIsInstalled_data();
    void onlyASettingsLineIsInstalled();
};

void PasswordToolTest::thePasswordIsStoredOnlyWhenBothEntriesAgree_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("said");
    QTest::newRow("set") << "owl\nowl\n"
                         << 0 << "owl"
                         << "The teacher password of this computer is set.";
    QTest::newRow("blanks kept") << " owl 2\n owl 2\n"
                                 << 0 << " owl 2"
                                 << "The teacher password of this computer is set.";
    QTest::newRow("back to the default") << "\n\n"
                                         << 0 << "846"
                                         << "is the default one again.";
    QTest::newRow("entries differ") << "owl\nOwl\n"
                                    << 1 << "old"
                                    << "The two entries differ. Nothing was changed.";
    QTest::newRow("input ends") << "owl\n"
                                << 1 << "old"
                                << "The two entries differ. Nothing was changed.";
    QTest::newRow("no input") << "" << 1 << "old"
                              << "No password given. Nothing was changed.";
}

void PasswordToolTest::thePasswordIsStoredOnlyWhenBothEntriesAgree() {
    QFETCH(QString, input);
    QFETCH(int, status);
    QFETCH(QString, stored);
    QFETCH(QString, said);
    Sandbox sandbox;
    OpenToOthers(sandbox);
    QVERIFY(StorePassword("old"));

    QString typed = input;
    QString shown;
    QTextStream in(&typed);
    QTextStream out(&shown);
    std::vector<bool> echo;
    QCOMPARE(RunPasswordTool(in, out, [&echo](bool on) { echo.push_back(on); }), status);
    QVERIFY2(shown.contains(said), qPrintable(shown));
    QVERIFY(shown.startsWith("New teacher password: "));
    QCOMPARE(StoredPassword(), stored);
    // The echo is off exactly while a password is typed.
    QVERIFY(!echo.empty() && echo.size() % 2 == 0);
    for (std::size_t i = 0; i < echo.size(); ++i)
        QCOMPARE(echo[i], i % 2 == 1);

    // The laboratory's prompt accepts the stored password at its next start.
    settings().LoadSettings();
    TPassCheck prompt;
    prompt.Edit1->setText(stored);
    prompt.Button1Click();
    QCOMPARE(prompt.result(), QDialog::Accepted);
}

void PasswordToolTest::withoutRightsItSaysSoAndChangesNothing() {
    Sandbox sandbox;
    QVERIFY(StorePassword("old"));
    const QString file = PasswordStoreFile();
    const QByteArray before = [&file] {
        QFile stored(file);
        return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    }();
    QVERIFY(!before.isEmpty());
    // Tests run as root, which every permission lets through: a store folder that is a file
    // cannot be written by anyone.
    Sandbox::Overwrite(sandbox.Path("blocked"), "a file, not a folder");
    SetMachineConfigFolder(sandbox.Path("blocked"));

    // Said before any password is asked for.
    QString shown;
    QCOMPARE(RunTool("owl\nowl\n", shown), ToolChangedNothing);
    QVERIFY2(shown.contains("this needs administrator rights"), qPrintable(shown));
    QVERIFY2(shown.contains("Nothing was changed."), qPrintable(shown));
    QVERIFY2(!shown.contains("password: "), qPrintable(shown));
    QString settingsShown;
    QTextStream out(&settingsShown);
    Sandbox::Overwrite(sandbox.Path("mine"), "0 1 0 0 1 1 1 1 0 1 1 0.02 5\n");
    QCOMPARE(InstallAdministratorSettings(sandbox.Path("mine"), out), ToolChangedNothing);
    QVERIFY2(settingsShown.contains("this needs administrator rights"), qPrintable(settingsShown));

    SetMachineConfigFolder(sandbox.Path("machine"));
    QCOMPARE(StoredPassword(), QString("old"));
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), before);
    QVERIFY(!QFile::exists(MachineSettingsFile()));
}

void PasswordToolTest::whatItWritesEveryUserCanRead_data() {
    QTest::addColumn<int>("umask");
    QTest::addColumn<bool>("folderThere"); // the store's folder made beforehand under the umask
    QTest::newRow("umask 022") << 022 << false;
    QTest::newRow("umask 027") << 027 << false;
    QTest::newRow("umask 077") << 077 << false;
    QTest::newRow("umask 027, folder made closed") << 027 << true;
}

void PasswordToolTest::whatItWritesEveryUserCanRead() {
    QFETCH(int, umask);
    QFETCH(bool, folderThere);
    Sandbox sandbox;
    OpenToOthers(sandbox);
    // Two levels to make, as /etc/opt/genotrix where /etc/opt is missing.
    SetMachineConfigFolder(sandbox.Path("opt/genotrix"));
    Umask mask(static_cast<mode_t>(umask));
    if (folderThere) { // the store's own folder closed, the one above open
        QVERIFY(QDir().mkpath(sandbox.Path("opt/genotrix")));
        QVERIFY(QFile::setPermissions(sandbox.Path("opt"), SharedFolder));
    }

    QString shown;
    QCOMPARE(RunTool("owl\nowl\n", shown), ToolDone);
    QVERIFY2(shown.contains("is set."), qPrintable(shown));
    Sandbox::Overwrite(sandbox.Path("mine"), "0 1 0 0 1 1 1 1 0 1 1 0.02 5\n");
    QTextStream out(&shown);
    QCOMPARE(InstallAdministratorSettings(sandbox.Path("mine"), out), ToolDone);

    QCOMPARE(QFile::permissions(PasswordStoreFile()), Shared);
    QCOMPARE(QFile::permissions(MachineSettingsFile()), Shared);
    QCOMPARE(QFile::permissions(sandbox.Path("opt/genotrix")), SharedFolder);
    QCOMPARE(QFile::permissions(sandbox.Path("opt")), SharedFolder);
    QVERIFY(ClosedToOtherUsers(PasswordStoreFile()).isEmpty());
    QVERIFY(!shown.contains("cannot read"));

    // Written again: still readable by everybody.
    QCOMPARE(RunTool("lark\nlark\n", shown), ToolDone);
    QCOMPARE(QFile::permissions(PasswordStoreFile()), Shared);
    settings().LoadSettings();
    QCOMPARE(settings().TeacherPassword, QString("lark"));
    QCOMPARE(settings().SettingsLine(), QByteArray("0 1 0 0 1 1 1 1 0 1 1 0.02 5"));
}

void PasswordToolTest::aFolderClosedToOthersIsReported() {
    Sandbox sandbox;
    OpenToOthers(sandbox);
    // A folder above the store, not the tool's own, that other users cannot pass.
    QVERIFY(QDir().mkpath(sandbox.Path("etc")));
    QVERIFY(QFile::setPermissions(sandbox.Path("etc"), SharedFolder & ~QFile::ExeOther));
    SetMachineConfigFolder(sandbox.Path("etc/genotrix"));
    QString shown;
    QCOMPARE(RunTool("owl\nowl\n", shown), ToolWrittenButClosed);
    QVERIFY2(shown.contains("Other users cannot read " + PasswordStoreFile() + ", because " +
                            sandbox.Path("etc") + " is closed to them"),
             qPrintable(shown));
    QVERIFY2(shown.contains("sudo chmod o+x " + sandbox.Path("etc")), qPrintable(shown));
    // The tool leaves folders it did not make as they are.
    QCOMPARE(QFile::permissions(sandbox.Path("etc")), SharedFolder & ~QFile::ExeOther);
}

void PasswordToolTest::onlyASettingsLineIsInstalled_data() {
    QTest::addColumn<QByteArray>("given");     // null: a folder is given
    QTest::addColumn<QByteArray>("installed"); // null: refused
    const QByteArray line = "255 0 0 0 1 1 1 1 0 1 1 0.02 5";
    QTest::newRow("a line as Genotrix writes it") << line + "\n" << line + "\n";
    QTest::newRow("tabs, CR LF, no final break")
        << QByteArray("255\t0 0 0 1 1 1 1 0 1 1\r\n0.02 5") << line + "\n";
    QTest::newRow("a value missing")
        << QByteArray("255 0 0 0 1 1 1 1 0 1 1 0.02\n") << QByteArray();
    QTest::newRow("a value too many") << line + " 7\n" << QByteArray();
    QTest::newRow("a flag 2") << QByteArray("255 0 0 2 1 1 1 1 0 1 1 0.02 5\n") << QByteArray();
    QTest::newRow("a colour that is no number")
        << QByteArray("red 0 0 0 1 1 1 1 0 1 1 0.02 5\n") << QByteArray();
    QTest::newRow("not finite") << QByteArray("255 0 0 0 1 1 1 1 0 1 1 inf 5\n") << QByteArray();
    QTest::newRow("another file") << QByteArray("[General]\nkey=value\n") << QByteArray();
    QTest::newRow("empty") << QByteArray("") << QByteArray();
    QTest::newRow("large") << line + QByteArray(2000, ' ') << QByteArray();
    QTest::newRow("a folder") << QByteArray() << QByteArray();
}

void PasswordToolTest::onlyASettingsLineIsInstalled() {
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, installed);
    Sandbox sandbox;
    OpenToOthers(sandbox);
    const QString source = sandbox.Path("mine");
    if (given.isNull())
        QVERIFY(QDir().mkpath(source));
    else
        Sandbox::Overwrite(source, given);
    QString shown;
    QTextStream out(&shown);
    const int status = InstallAdministratorSettings(source, out);
    QFile file(MachineSettingsFile());
    if (installed.isNull()) {
        QCOMPARE(status, ToolChangedNothing);
        QVERIFY2(shown.contains("is not a settings file of Genotrix"), qPrintable(shown));
        QVERIFY(!file.exists());
        return;
    }
    QCOMPARE(status, ToolDone);
    QVERIFY2(shown.contains("settings of this computer are installed"), qPrintable(shown));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), installed);
}

QTEST_MAIN(PasswordToolTest)
#include "PasswordToolTest.moc"
