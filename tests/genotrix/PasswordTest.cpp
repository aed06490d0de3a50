// The teacher-password gate, its prompt and the change-password dialog.

#include "LabTestSupport.h"
#include "password/MachineConfig.h"
#include "tools/NewPassForm.h"
#include "tools/PassCheckForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace labtest;

// Each slot with a _data twin runs once per row. Each test first builds a Sandbox, then checks
// what sandbox.fake recorded in boxes, passwords and passwordNotes instead of showing real message
// boxes.
class PasswordTest : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs once before every other slot, so whatever InstallPasswordPrompt sets up
    // holds for all the tests below.
    void initTestCase() { InstallPasswordPrompt(); }
    void thePromptShowsTheDefaultNoteOnlyForTheDefaultPassword_data();
    void thePromptShowsTheDefaultNoteOnlyForTheDefaultPassword();
    void thePromptAcceptsOnlyTheExactPasswordInOneTry_data();
    void thePromptAcceptsOnlyTheExactPasswordInOneTry();
    void theSeamShowsTheRealPrompt();
    void theGateAsksOnlyWhenTheFlagAndThePasswordAreOn_data();
    void theGateAsksOnlyWhenTheFlagAndThePasswordAreOn();
    void changingThePasswordChecksOldAndRepeatedEntries_data();
    void changingThePasswordChecksOldAndRepeatedEntries();
    void aPasswordThatCannotBeStoredIsNotTakenOver();
    void unreadableTeacherSettingsLockEverything_data();
    void unreadableTeacherSettingsLockEverything();
};

// Only the exact default "846" shows the note and gives an outer height of 137. Any other
// password, empty included, hides the note, and the expected height is derived from
// OuterHeightWithoutNote so that both move together.
void PasswordTest::thePromptShowsTheDefaultNoteOnlyForTheDefaultPassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("noteShown");
    QTest::addColumn<int>("height");
    QTest::newRow("default") << QString("846") << true << 137;
    QTest::newRow("changed") << QString("teacher") << false
                             << TPassCheck::OuterHeightWithoutNote - 30;
    QTest::newRow("empty") << QString("") << false << TPassCheck::OuterHeightWithoutNote - 30;
}

void PasswordTest::thePromptShowsTheDefaultNoteOnlyForTheDefaultPassword() {
    QFETCH(QString, password);
    QFETCH(bool, noteShown);
    QFETCH(int, height);
    Sandbox sandbox;
    // The password is set before the prompt is built, so whatever the prompt reads while it is
    // constructed or shown already sees this row's value.
    settings().TeacherPassword = password;
    TPassCheck prompt;
    prompt.show();
    QCOMPARE(prompt.windowTitle(), QString("Your password, please..."));
    QCOMPARE(prompt.NoteLabel->isVisible(), noteShown);
    QCOMPARE(prompt.size(), QSize(284, height));
    // The note text is checked in every row, hidden or not, so its wording does not depend on the
    // current password.
    QVERIFY(prompt.NoteLabel->text().startsWith("Password is currently set to default (\"846\")."));
    QCOMPARE(prompt.Edit1->echoMode(), QLineEdit::Password);
    // The buttons stay whole inside the window either way.
    QVERIFY(prompt.rect().contains(prompt.OKButton->geometry()));
    QVERIFY(prompt.rect().contains(prompt.CancelButton->geometry()));
    QVERIFY(!prompt.OKButton->isDefault() && !prompt.OKButton->autoDefault());
    // A plain QDialog rejects on Escape; the prompt still being visible afterwards shows that
    // Escape does not close it.
    QTest::keyClick(&prompt, Qt::Key_Escape);
    QVERIFY(prompt.isVisible());
}

// The comparison is exact: a different case, a trailing blank or an empty entry against "Secret"
// all fail.
void PasswordTest::thePromptAcceptsOnlyTheExactPasswordInOneTry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << QString("Secret") << true;
    QTest::newRow("other case") << QString("secret") << false;
    QTest::newRow("trailing blank") << QString("Secret ") << false;
    QTest::newRow("empty") << QString("") << false;
}

void PasswordTest::thePromptAcceptsOnlyTheExactPasswordInOneTry() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Sandbox sandbox;
    settings().TeacherPassword = "Secret";
    TPassCheck prompt;
    prompt.Edit1->setText(typed);
    // Button1Click is called directly, so the dialog never has to be shown; result() alone tells
    // the outcome of this single try.
    prompt.Button1Click();
    QCOMPARE(prompt.result(), accepted ? QDialog::Accepted : QDialog::Rejected);
    if (accepted) {
        // A right entry raises no box at all; a wrong one raises exactly one "Error" box saying
        // "Invalid password.", and the dialog is already rejected, with no second attempt.
        QVERIFY(sandbox.fake.boxes.empty());
    } else {
        QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
        QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
        QCOMPARE(sandbox.fake.LastText(), QString("Invalid password."));
    }
}

// Here the real Dialogs seam is used instead of the fake. Each WhenModal lambda drives the
// TPassCheck that the next real.Password call opens.
void PasswordTest::theSeamShowsTheRealPrompt() {
    Sandbox sandbox;
    Dialogs real;
    WhenModal<TPassCheck>([](TPassCheck* prompt) {
        QTest::keyClicks(prompt->Edit1, "846");
        QTest::mouseClick(prompt->OKButton, Qt::LeftButton);
    });
    // On a right entry Password returns the typed text; on a wrong entry or Cancel it returns
    // nullopt.
    QCOMPARE(real.Password(nullptr, true), std::optional<QString>("846"));

    WhenModal<TPassCheck>([](TPassCheck* prompt) {
        QTest::keyClicks(prompt->Edit1, "845");
        QTest::mouseClick(prompt->OKButton, Qt::LeftButton);
    });
    QCOMPARE(real.Password(nullptr, true), std::nullopt);
    // The real prompt's error still lands in sandbox.fake, so message boxes stay faked even when
    // the prompt is real.
    QCOMPARE(sandbox.fake.LastText(), QString("Invalid password."));

    WhenModal<TPassCheck>([](TPassCheck* prompt) { prompt->CancelButton->click(); });
    QCOMPARE(real.Password(nullptr, true), std::nullopt);
}

// CheckPassword(flag) asks only when both flag and PasswordEnabled are true; otherwise it allows
// without asking. A stored empty password is still asked for.
void PasswordTest::theGateAsksOnlyWhenTheFlagAndThePasswordAreOn_data() {
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("answer"); // a null text cancels the prompt
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("message");
    // The "" literals become empty but non-null QStrings, so the empty answer in "empty password"
    // counts as typed text. Only the null QString() in "cancelled" cancels.
    QTest::newRow("flag off") << false << true << "846"
                              << "x" << false << true << "";
    QTest::newRow("password off") << true << false << "846"
                                  << "x" << false << true << "";
    QTest::newRow("right") << true << true << "846"
                           << "846" << true << true << "";
    QTest::newRow("wrong") << true << true << "846"
                           << "847" << true << false << "Invalid password.";
    QTest::newRow("cancelled") << true << true << "846" << QString() << true << false << "";
    QTest::newRow("changed password") << true << true << "owl"
                                      << "owl" << true << true << "";
    QTest::newRow("empty password") << true << true << ""
                                    << "" << true << true << "";
}

void PasswordTest::theGateAsksOnlyWhenTheFlagAndThePasswordAreOn() {
    QFETCH(bool, flag);
    QFETCH(bool, enabled);
    QFETCH(QString, password);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, allowed);
    QFETCH(QString, message);
    Sandbox sandbox;
    settings().PasswordEnabled = enabled;
    settings().TeacherPassword = password;
    // The fake answers the gate's prompt with this text.
    sandbox.fake.passwords.push_back(answer);

    QCOMPARE(CheckPassword(flag), allowed);
    // passwordNotes gets one entry per prompt: whether the default note was shown. That is true
    // only when the stored password is "846", so "right" records true and "changed password"
    // records false.
    QCOMPARE(sandbox.fake.passwordNotes.size(), std::size_t(asked ? 1 : 0));
    if (asked)
        QCOMPARE(sandbox.fake.passwordNotes.front(), password == "846");
    // Rows where no box is raised expect an empty LastText.
    QCOMPARE(sandbox.fake.LastText(), message);
}

// The old entry is checked first, as "old wrong and mismatch" shows: it reports the old password,
// not the mismatch. An empty new password is accepted as a change.
void PasswordTest::changingThePasswordChecksOldAndRepeatedEntries_data() {
    QTest::addColumn<QString>("oldEntry");
    QTest::addColumn<QString>("newEntry");
    QTest::addColumn<QString>("againEntry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("password");
    QTest::newRow("changed") << "846"
                             << "owl"
                             << "owl"
                             << "Success!"
                             << "Password changed."
                             << "owl";
    QTest::newRow("emptied") << "846"
                             << ""
                             << ""
                             << "Success!"
                             << "Password changed."
                             << "";
    QTest::newRow("old wrong") << "84"
                               << "owl"
                               << "owl"
                               << "Error"
                               << "Old password is incorrect."
                               << "846";
    QTest::newRow("old wrong and mismatch") << "x"
                                            << "owl"
                                            << "owls"
                                            << "Error"
                                            << "Old password is incorrect."
                                            << "846";
    QTest::newRow("mismatch") << "846"
                              << "owl"
                              << "Owl"
                              << "Error"
                              << "Passwords do not match."
                              << "846";
}

void PasswordTest::changingThePasswordChecksOldAndRepeatedEntries() {
    QFETCH(QString, oldEntry);
    QFETCH(QString, newEntry);
    QFETCH(QString, againEntry);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QFETCH(QString, password);
    Sandbox sandbox;
    // The size and title are checked before show(). The dialog is then shown so that isVisible()
    // can later tell whether OK closed it.
    TNewPass dialog;
    QCOMPARE(dialog.windowTitle(), QString("Change/set password"));
    QCOMPARE(dialog.size(), QSize(342, 199));
    dialog.show();
    dialog.OldEdit->setText(oldEntry);
    dialog.NewEdit->setText(newEntry);
    dialog.AgainEdit->setText(againEntry);
    dialog.OKButton->click();

    QCOMPARE(sandbox.fake.LastCaption(), caption);
    QCOMPARE(sandbox.fake.LastText(), message);
    // The sandbox starts with "846" as the password, which is why every failing row leaves it at
    // "846".
    QCOMPARE(settings().TeacherPassword, password);
    const bool changed = caption == "Success!";
    // Success closes the dialog as Accepted. A failure keeps it open with result 0, which equals
    // QDialog::Rejected, because it was never closed.
    QCOMPARE(dialog.isVisible(), !changed);
    QCOMPARE(dialog.result(), changed ? QDialog::Accepted : 0);
    if (!changed) // the entries stay for the user to correct
        QCOMPARE(dialog.NewEdit->text(), newEntry);
    // What is in effect is what the next start reads.
    QCOMPARE(StoredPassword(), password.isEmpty() ? QString("846") : password);
}

void PasswordTest::aPasswordThatCannotBeStoredIsNotTakenOver() {
    Sandbox sandbox;
    // The password "owl" is stored and reloaded, so the dialog's old entry "owl" is right and only
    // the failed store can stop the change.
    QVERIFY(StorePassword("owl"));
    settings().LoadSettings();
    // Tests run as root, which every permission lets through: a store folder that is a file
    // cannot be written by anyone.
    Sandbox::Overwrite(sandbox.Path("blocked"), "a file, not a folder");
    // The store folder now points at a plain file, so writing the new password must fail.
    SetMachineConfigFolder(sandbox.Path("blocked"));
    TNewPass dialog;
    dialog.show();
    dialog.OldEdit->setText("owl");
    dialog.NewEdit->setText("lark");
    dialog.AgainEdit->setText("lark");
    dialog.OKButton->click();

    // There is exactly one box, the store error, and no "Success!" box before or after it.
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QCOMPARE(sandbox.fake.LastText(), QString(PasswordNotStoredMessage));
    QCOMPARE(settings().TeacherPassword, QString("owl"));
    // The dialog closes even though nothing was stored. Its result at the end is Rejected, not
    // Accepted.
    QVERIFY(!dialog.isVisible());
    // Nothing changed in the store, not even for this process.
    SetMachineConfigFolder(sandbox.Path("machine"));
    QCOMPARE(StoredPassword(), QString("owl"));
    QCOMPARE(dialog.result(), QDialog::Rejected);
}

// Each row blocks one machine path. named is the path expected in UnreadableMachineFiles, and
// passwordKnown says whether the teacher password can still be read: it can only when just the
// administrator's settings are blocked.
void PasswordTest::unreadableTeacherSettingsLockEverything_data() {
    // Tests run as root, which reads any file whatever its permissions: what is in the way
    // here is a folder where a file belongs, or a file where the folder belongs. Permissions
    // themselves are tried as a normal user by scripts/test-package.
    QTest::addColumn<QString>("folderInTheWay"); // made a folder, inside "machine"
    QTest::addColumn<bool>("machineIsAFile");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("passwordKnown");
    QTest::newRow("password store") << "password.ini" << false << "machine/password.ini" << false;
    QTest::newRow("administrator's settings") << "settings" << false << "machine/settings" << true;
    // With machineIsAFile set, folderInTheWay is not used, so it is left null.
    QTest::newRow("the folder") << QString() << true << "machine" << false;
}

void PasswordTest::unreadableTeacherSettingsLockEverything() {
    QFETCH(QString, folderInTheWay);
    QFETCH(bool, machineIsAFile);
    QFETCH(QString, named);
    QFETCH(bool, passwordKnown);
    Sandbox sandbox;
    // The password is stored first, so the store exists before it is replaced or buried.
    QVERIFY(StorePassword("owl"));
    if (machineIsAFile) {
        QVERIFY(QDir(sandbox.Path("machine")).removeRecursively());
        Sandbox::Overwrite(sandbox.Path("machine"), "a file, not a folder");
    } else {
        // The result of remove is not checked, so the row works whether or not that file existed
        // before the folder takes its name.
        QFile::remove(sandbox.Path("machine/" + folderInTheWay));
        QVERIFY(QDir(sandbox.Path("machine")).mkdir(folderInTheWay));
    }
    // The student's own file unlocks everything and sets its own crossing-over values.
    Sandbox::Overwrite(sandbox.Path("settings"), "0 1 1 1 0 0 0 0 1 0 0 0.5 2.5\n");
    // The settings are loaded only after both the blocking and the student's file are in place.
    settings().LoadSettings();

    const TSettings& current = settings();
    // Whatever the student's line says, every protection comes on and crossing-over is fixed at
    // 0.04 and 10 while a machine file cannot be read.
    QVERIFY(current.PasswordEnabled && current.ProtectEditor && current.ProtectChromosomeMap &&
            current.ProtectTable && current.ProtectChart);
    QVERIFY(current.CrossOverFixed);
    QCOMPARE(CrossOverResolution, 0.04f);
    QCOMPARE(CrossOverMinDistance, 10.0f);
    // Exactly one path is reported: the one in the way, made absolute through sandbox.Path.
    QCOMPARE(current.UnreadableMachineFiles, QStringList{sandbox.Path(named)});
    QCOMPARE(current.TeacherPassword.has_value(), passwordKnown);
    // PasswordIsDefault stays false even when the password is unknown, which keeps the default
    // note hidden in the prompt below.
    QVERIFY(!current.PasswordIsDefault());

    // The default password opens nothing; the administrator's only while it can be read.
    sandbox.fake.passwords = {"846", "owl"};
    // The "846" answer is refused in every row. The "owl" answer is allowed only where the stored
    // password could be read.
    QVERIFY(!CheckPassword(current.ProtectEditor));
    QCOMPARE(CheckPassword(current.ProtectEditor), passwordKnown);
    // Both prompts ran with the note hidden.
    QCOMPARE(sandbox.fake.passwordNotes, std::vector<bool>(2, false));
    TPassCheck prompt;
    QVERIFY(prompt.NoteLabel->isHidden());

    sandbox.fake.boxes.clear();
    // The report is one Error box that names the blocked path. It adds "no password opens them"
    // only when the password itself is unreadable.
    ReportUnreadableTeacherSettings(nullptr);
    QCOMPARE(sandbox.fake.boxes.size(), std::size_t(1));
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QVERIFY(sandbox.fake.LastText().contains(sandbox.Path(named)));
    QVERIFY(sandbox.fake.LastText().contains("an administrator makes them readable"));
    QCOMPARE(sandbox.fake.LastText().contains("no password opens them"), !passwordKnown);

    // Readable again: the administrator's password and the student's own switches.
    if (machineIsAFile)
        QVERIFY(QFile::remove(sandbox.Path("machine")));
    else
        QVERIFY(QDir(sandbox.Path("machine")).rmdir(folderInTheWay));
    // The password is stored again because clearing the blocking also removed the store, or the
    // whole machine folder in the file row.
    QVERIFY(StorePassword("owl"));
    settings().LoadSettings();
    QVERIFY(settings().UnreadableMachineFiles.isEmpty());
    // Once everything is readable, the student's own line applies again: password off and
    // crossing-over free.
    QVERIFY(!settings().PasswordEnabled && !settings().CrossOverFixed);
    QCOMPARE(settings().TeacherPassword, QString("owl"));
    sandbox.fake.boxes.clear();
    ReportUnreadableTeacherSettings(nullptr);
    // With nothing unreadable, the report raises no box.
    QVERIFY(sandbox.fake.boxes.empty());
}

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(PasswordTest)
#include "PasswordTest.moc"
