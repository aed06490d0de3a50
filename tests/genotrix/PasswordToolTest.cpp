// The administrator's password program: it reads the password twice with the echo off, stores
// it as the laboratory does (the laboratory's prompt then accepts it), and changes nothing when
// the entries differ or the store cannot be written.

#include "password/PasswordTool.h"

#include "LabTestSupport.h"
#include "tools/PassCheckForm.h"

#include <QLineEdit>
#include <QtTest>

using namespace labtest;

class PasswordToolTest : public QObject {
    Q_OBJECT
private slots:
    void thePasswordIsStoredOnlyWhenBothEntriesAgree_data();
    void thePasswordIsStoredOnlyWhenBothEntriesAgree();
    void withoutRightsItSaysSoAndChangesNothing();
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
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, sandbox.Path("blocked"));

    QString typed = "owl\nowl\n";
    QString shown;
    QTextStream in(&typed);
    QTextStream out(&shown);
    QCOMPARE(RunPasswordTool(in, out, [](bool) {}), 1);
    QVERIFY2(shown.contains("this needs administrator rights"), qPrintable(shown));
    QVERIFY2(shown.contains("Nothing was changed."), qPrintable(shown));
    QCOMPARE(StoredPassword(), QString("846")); // nothing there, not even for this process

    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, sandbox.Path("store"));
    QCOMPARE(StoredPassword(), QString("old"));
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), before);
}

QTEST_MAIN(PasswordToolTest)
#include "PasswordToolTest.moc"
