// The new-experiment, new-generation and generation-info dialogs and the status window.

#include "GenInfo.h"
#include "Image.h"
#include "LabTestSupport.h"
#include "NewExp.h"
#include "NewGen.h"
#include "StatusForm.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace labtest;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void theNewExperimentDialogStartsEmpty();
    void okNeedsBothParentsInEitherOrder_data();
    void okNeedsBothParentsInEitherOrder();
    void parentFilesAreCheckedByTheirFirstWord_data();
    void parentFilesAreCheckedByTheirFirstWord();
    void cancellingTheFileDialogChangesNothing();
    void jarNamesAreAddedShortenedAndRemoved();
    void theNewGenerationDialogProposesTheNextFilialName();
    void closingAdvancesTheCounterOnlyForFAndADigit_data();
    void closingAdvancesTheCounterOnlyForFAndADigit();
    void theOffspringLimitsDependOnTheDisplay_data();
    void theOffspringLimitsDependOnTheDisplay();
    void tablesAndChartsMayNeedThePassword_data();
    void tablesAndChartsMayNeedThePassword();
    void generationInfoShowsItsValues();
    void generationInfoTextsAreWholeInAnyFont_data();
    void generationInfoTextsAreWholeInAnyFont();
    void theStatusWindowIsAThinProgressBar();
};

// Checks the fresh dialog. It has a fixed size and holds the default name with the whole text
// selected. It proposes P1 as the parental generation, has no parent files and keeps OK disabled.
// Because the default name is fully selected, typing "Crossing w" replaces it, and ExperimentName
// must then hold exactly the typed text.
void DialogsTest::theNewExperimentDialogStartsEmpty() {
    Sandbox sandbox;
    TNewExpDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Create new experiment"));
    QCOMPARE(dialog.size(), QSize(313, 486));
    QCOMPARE(dialog.NameLabel->text(), QString("Untitled experiment"));
    QCOMPARE(dialog.NameLabel->selectedText(), QString("Untitled experiment"));
    QCOMPARE(dialog.ParentGenName->text(), QString("P1"));
    QVERIFY(!dialog.OKBtn->isEnabled());
    QVERIFY(dialog.MaleParentFile.isEmpty() && dialog.FemaleParentFile.isEmpty());
    QCOMPARE(dialog.FemaleImage->toolTip(), QString("Click to load female fly"));
    // The parent image is a small fixed 22 by 29 widget that takes the clicks that open the file
    // dialog.
    QCOMPARE(dialog.MaleImage->size(), QSize(22, 29));

    QTest::keyClicks(dialog.NameLabel, "Crossing w");
    QCOMPARE(dialog.ExperimentName, QString("Crossing w"));
}

// Two rows, so the rule that OK waits for both parents is checked whichever parent image is
// clicked first.
void DialogsTest::okNeedsBothParentsInEitherOrder_data() {
    QTest::addColumn<bool>("maleFirst");
    QTest::newRow("male first") << true;
    QTest::newRow("female first") << false;
}

void DialogsTest::okNeedsBothParentsInEitherOrder() {
    QFETCH(bool, maleFirst);
    Sandbox sandbox;
    const QString male = sandbox.SaveFly("wild male.fly", WildFly(false));
    const QString female = sandbox.SaveFly("white female.fly", MutantFly(true, {{ChrX, Locus_w}}));
    TNewExpDlg dialog;
    // The fake open dialog returns these paths in order, one per click, so the first click gets
    // the file of the sex clicked first.
    sandbox.fake.openFiles = {maleFirst ? male : female, maleFirst ? female : male};

    QTest::mouseClick(maleFirst ? dialog.MaleImage : dialog.FemaleImage, Qt::LeftButton);
    // With only one parent loaded, OK must stay disabled.
    QVERIFY(!dialog.OKBtn->isEnabled());
    QTest::mouseClick(maleFirst ? dialog.FemaleImage : dialog.MaleImage, Qt::LeftButton);
    QVERIFY(dialog.OKBtn->isEnabled());

    // No message box was raised, so both files passed the sex check on their first word.
    QVERIFY(sandbox.fake.boxes.empty());
    QCOMPARE(dialog.MaleParentFile, male);
    QCOMPARE(dialog.FemaleParentFile, female);
    QCOMPARE(dialog.MaleLabel->text(), QString("Male: wild male.fly"));
    QCOMPARE(dialog.FemaleLabel->text(), QString("Female: white female.fly"));
    // The recorded captions show which sex each open dialog asked for, in click order.
    QCOMPARE(sandbox.fake.openCaptions,
             (std::vector<QString>{maleFirst ? "Select male fly" : "Select female fly",
                                   maleFirst ? "Select female fly" : "Select male fly"}));
    // The first open dialog starts in the sandbox's Flies folder. Afterwards the working directory
    // is the sandbox folder, compared by canonical path so a temporary folder reached through a
    // link still matches.
    QCOMPARE(sandbox.fake.openFolders.front(), sandbox.Path("Flies"));
    QCOMPARE(QDir::currentPath(), QDir(sandbox.dir.path()).canonicalPath());
}

// Rows for the first-word check, with an empty message meaning the file must pass. A file passes
// only when its first blank-separated word is exactly the marker for the sex that was clicked.
// Leading spaces, tabs and line breaks are skipped, but "[M]w" counts as one word, and the
// marker's case matters. Empty and binary content fail.
void DialogsTest::parentFilesAreCheckedByTheirFirstWord_data() {
    QTest::addColumn<bool>("male");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("male marker") << true << QByteArray("[M]\nw -\n") << "";
    QTest::newRow("blanks before the marker") << true << QByteArray(" \t\r\n [M] x") << "";
    QTest::newRow("female picked for the male")
        << true << QByteArray("[F]\n") << "You must select a male fly.";
    QTest::newRow("male picked for the female")
        << false << QByteArray("[M]\n") << "You must select a female fly.";
    QTest::newRow("marker run into the next word")
        << true << QByteArray("[M]w -\n") << "You must select a male fly.";
    QTest::newRow("lower case") << false << QByteArray("[f]\n") << "You must select a female fly.";
    QTest::newRow("empty file") << false << QByteArray() << "You must select a female fly.";
    QTest::newRow("binary") << true << QByteArray("\x89PNG\r\n\x1a\n", 8)
                            << "You must select a male fly.";
}

// The other parent is first loaded from a valid file, so afterwards the OK button's state depends
// only on the picked file.
void DialogsTest::parentFilesAreCheckedByTheirFirstWord() {
    QFETCH(bool, male);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    Sandbox sandbox;
    // The other parent: a female when the male is picked, and the other way round.
    const QString earlier = sandbox.SaveFly("earlier.fly", WildFly(male));
    const QString picked = sandbox.WriteFile("picked.fly", text);
    TNewExpDlg dialog;
    sandbox.fake.openFiles = {earlier, picked};
    // The first click goes to the image of the opposite sex, which receives the valid earlier file
    // from the queue.
    TImage* image = male ? dialog.FemaleImage : dialog.MaleImage;
    QTest::mouseClick(image, Qt::LeftButton); // the other parent, loaded first
    image = male ? dialog.MaleImage : dialog.FemaleImage;
    QTest::mouseClick(image, Qt::LeftButton);

    // A reference to the field of the sex under check: the picked file either lands there or
    // leaves it empty.
    const QString& path = male ? dialog.MaleParentFile : dialog.FemaleParentFile;
    if (message.isEmpty()) {
        QVERIFY(sandbox.fake.boxes.empty());
        QCOMPARE(path, picked);
        QVERIFY(dialog.OKBtn->isEnabled());
    } else {
        // A rejected file raises an Error box with the sex-specific message. The field stays
        // empty, so OK remains disabled even though the other parent is loaded.
        QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
        QCOMPARE(sandbox.fake.LastText(), message);
        QVERIFY(path.isEmpty());
        QVERIFY(!dialog.OKBtn->isEnabled());
    }
}

// Three queued answers: a valid male file, a null path that stands for a cancelled dialog, and a
// path to a file that does not exist.
void DialogsTest::cancellingTheFileDialogChangesNothing() {
    Sandbox sandbox;
    const QString male = sandbox.SaveFly("male.fly", WildFly(false));
    TNewExpDlg dialog;
    sandbox.fake.openFiles = {male, QString(), sandbox.Path("Flies/missing.fly")};
    QTest::mouseClick(dialog.MaleImage, Qt::LeftButton);
    QTest::mouseClick(dialog.MaleImage, Qt::LeftButton); // cancelled
    QCOMPARE(dialog.MaleParentFile, male);
    QVERIFY(sandbox.fake.boxes.empty());
    QTest::mouseClick(dialog.MaleImage, Qt::LeftButton); // a file that is not there
    // The missing file raises "Couldn't open file." and the male chosen first is kept.
    QCOMPARE(sandbox.fake.LastText(), QString("Couldn't open file."));
    QCOMPARE(dialog.MaleParentFile, male);
}

// Each Addjar1Click consumes one queued input. The null QString acts as a cancel and adds nothing,
// while "" adds an empty entry, so five inputs give four jars. "Vestigial wings" (15 characters)
// keeps its first 10 characters followed by "...", while the 10-character "0123456789" stays
// whole.
void DialogsTest::jarNamesAreAddedShortenedAndRemoved() {
    Sandbox sandbox;
    TNewExpDlg dialog;
    sandbox.fake.inputs = {"Jar 1", "Vestigial wings", QString(), "", "0123456789"};
    for (int i = 0; i < 5; ++i)
        dialog.Addjar1Click();
    QCOMPARE(dialog.JarNameList(), (QStringList{"Jar 1", "Vestigial ...", "", "0123456789"}));
    QCOMPARE(sandbox.fake.inputPrompts[0].caption, QString("Add jar"));
    // The fake records prompt and default joined by "|". The proposed default is "Jar n", where n
    // is one more than the current count: at the third call two jars exist, so the proposal is
    // "Jar 3".
    QCOMPARE(sandbox.fake.inputPrompts[0].text, QString("Enter jar label:|Jar 1"));
    QCOMPARE(sandbox.fake.inputPrompts[2].text, QString("Enter jar label:|Jar 3"));

    // Removing with no current row must leave all four jars.
    dialog.Removejar1Click(); // nothing selected
    QCOMPARE(dialog.JarNames->count(), 4);
    // Row 1 is "Vestigial ...". Removing it lets the empty entry move up to row 1.
    dialog.JarNames->setCurrentRow(1);
    dialog.Removejar1Click();
    QCOMPARE(dialog.JarNameList(), (QStringList{"Jar 1", "", "0123456789"}));
}

// The counter is passed by reference. With 1 the proposed name is F1, and the offspring spin box
// starts at 100 within 1 to 50000, with icons as the display.
void DialogsTest::theNewGenerationDialogProposesTheNextFilialName() {
    Sandbox sandbox;
    int counter = 1;
    TNewGenDlg dialog(nullptr, counter);
    QCOMPARE(dialog.windowTitle(), QString("New generation"));
    QCOMPARE(dialog.size(), QSize(313, 270));
    QCOMPARE(dialog.NameLabel->text(), QString("F1"));
    QCOMPARE(dialog.OffspringCount->value(), 100);
    QCOMPARE(dialog.OffspringCount->minimum(), 1);
    QCOMPARE(dialog.OffspringCount->maximum(), 50000);
    QCOMPARE(dialog.Kind(), Icons);
    QCOMPARE(dialog.Type->title(), QString("Show result as..."));
}

// Rows: a counter starting at 1 becomes 2 when the name at closing is F followed by a digit,
// whether the dialog is confirmed or cancelled. "F7" also yields 2, not 8, so the counter is
// stepped on rather than read from the name. Lower-case f, a lone F, an empty name and "FF" leave
// it at 1.
void DialogsTest::closingAdvancesTheCounterOnlyForFAndADigit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("counter");
    QTest::newRow("confirmed F1") << "F1" << true << 2;
    QTest::newRow("cancelled F1") << "F1" << false << 2;
    QTest::newRow("renamed F7") << "F7" << true << 2;
    QTest::newRow("F and a digit, then more") << "F2 backcross" << false << 2;
    QTest::newRow("Backcross") << "Backcross" << true << 1;
    QTest::newRow("lower-case f") << "f3" << true << 1;
    QTest::newRow("F alone") << "F" << true << 1;
    QTest::newRow("empty") << "" << true << 1;
    QTest::newRow("FF") << "FF" << false << 1;
}

// The first dialog is closed with OK or Cancel after its name is replaced. The result code, the
// updated counter and GenerationName are checked, and GenerationName must return the typed name in
// both cases.
void DialogsTest::closingAdvancesTheCounterOnlyForFAndADigit() {
    QFETCH(QString, name);
    QFETCH(bool, confirm);
    QFETCH(int, counter);
    Sandbox sandbox;
    int next = 1;
    TNewGenDlg dialog(nullptr, next);
    dialog.show();
    dialog.NameLabel->setText(name);
    (confirm ? dialog.OKBtn : dialog.CancelBtn)->click();
    QCOMPARE(dialog.result(), confirm ? QDialog::Accepted : QDialog::Rejected);
    QCOMPARE(next, counter);
    QCOMPARE(dialog.GenerationName(), name);

    // The close box counts as well.
    TNewGenDlg again(nullptr, next);
    // A second dialog built from the updated counter proposes F and that number. Because this name
    // is again F and a digit, closing it advances the counter once more.
    QCOMPARE(again.NameLabel->text(), QString("F%1").arg(counter));
    again.show();
    again.close();
    QCOMPARE(next, counter + 1);
}

// Icons are capped at 500 offspring, while tables and charts accept up to the spin box maximum of
// 50000. The one-icon row checks the lower end.
void DialogsTest::theOffspringLimitsDependOnTheDisplay_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("500 icons") << int(Icons) << 500 << true;
    QTest::newRow("501 icons") << int(Icons) << 501 << false;
    QTest::newRow("50000 in a table") << int(Table) << 50000 << true;
    QTest::newRow("50000 in a chart") << int(Chart) << 50000 << true;
    QTest::newRow("1 icon") << int(Icons) << 1 << true;
}

void DialogsTest::theOffspringLimitsDependOnTheDisplay() {
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(bool, accepted);
    Sandbox sandbox;
    int next = 1;
    TNewGenDlg dialog(nullptr, next);
    dialog.show();
    // The button ids of TypeChoice match the display kinds, so button(kind) picks the radio button
    // for the row's kind, and Kind() later reports the same value.
    dialog.TypeChoice->button(kind)->click();
    dialog.OffspringCount->setValue(count);
    dialog.OKBtn->click();
    // A refused count raises a Warning and leaves the dialog open; an accepted count closes it.
    QCOMPARE(dialog.isVisible(), !accepted);
    if (accepted) {
        QVERIFY(sandbox.fake.boxes.empty());
        QCOMPARE(dialog.Offspring(), count);
        QCOMPARE(int(dialog.Kind()), kind);
    } else {
        QCOMPARE(sandbox.fake.LastCaption(), QString("Warning"));
        QCOMPARE(sandbox.fake.LastText(), QString("The maximum number of offspring is 500."));
    }
    // No row here may lead to a password prompt.
    QVERIFY(sandbox.fake.passwordNotes.empty());
}

// Rows: icons never ask for a password. A table or chart asks only when its own protect flag is
// set. A null answer acts as a cancelled prompt, and "846" is the answer the rows treat as
// correct. A wrong or cancelled answer leaves the dialog open.
void DialogsTest::tablesAndChartsMayNeedThePassword_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("protectTable");
    QTest::addColumn<bool>("protectChart");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("icons, everything protected")
        << int(Icons) << true << true << "" << false << true;
    QTest::newRow("table unprotected") << int(Table) << false << true << "" << false << true;
    QTest::newRow("table, right password") << int(Table) << true << false << "846" << true << true;
    QTest::newRow("table, wrong password") << int(Table) << true << false << "1" << true << false;
    QTest::newRow("chart, cancelled") << int(Chart) << false << true << QString() << true << false;
    QTest::newRow("chart, right password") << int(Chart) << false << true << "846" << true << true;
}

void DialogsTest::tablesAndChartsMayNeedThePassword() {
    QFETCH(int, kind);
    QFETCH(bool, protectTable);
    QFETCH(bool, protectChart);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, accepted);
    Sandbox sandbox;
    // Password checking is switched on, and each display's protection is set from the row before
    // the dialog is built.
    settings().PasswordEnabled = true;
    settings().ProtectTable = protectTable;
    settings().ProtectChart = protectChart;
    sandbox.fake.passwords = {answer};
    // Starting at 4, acceptance moves the counter to 5. A refused password keeps the dialog open,
    // so no closing step runs and the counter stays at 4.
    int next = 4;
    TNewGenDlg dialog(nullptr, next);
    dialog.show();
    dialog.TypeChoice->button(kind)->click();
    dialog.OffspringCount->setValue(250);
    dialog.OKBtn->click();
    QCOMPARE(sandbox.fake.passwordNotes.size(), std::size_t(asked ? 1 : 0));
    QCOMPARE(dialog.isVisible(), !accepted);
    // A refused password keeps the user's choices.
    QCOMPARE(dialog.OffspringCount->value(), 250);
    QCOMPARE(int(dialog.Kind()), kind);
    QCOMPARE(next, accepted ? 5 : 4);
}

// The dialog takes its values as text and numbers. The float 0.04 is shown as "0.04", and 10.0 as
// "10" with no decimals.
void DialogsTest::generationInfoShowsItsValues() {
    TGenInfoDlg dialog(nullptr, "P1", 2, "None", "None", 0.04f, 10.0f);
    QCOMPARE(dialog.windowTitle(), QString("Generation info"));
    QVERIFY(dialog.width() >= 313);
    QCOMPARE(dialog.GenName->text(), QString("P1"));
    QCOMPARE(dialog.OffspringCount->text(), QString("2"));
    QCOMPARE(dialog.Mother->text(), QString("None"));
    QCOMPARE(dialog.Father->text(), QString("None"));
    QCOMPARE(dialog.Resolution->text(), QString("0.04"));
    QCOMPARE(dialog.MinDistance->text(), QString("10"));
}

// One font set in pixels and two in points. QFont(QString(), size) keeps the default family and
// changes only the size.
void DialogsTest::generationInfoTextsAreWholeInAnyFont_data() {
    QTest::addColumn<QFont>("font");
    QFont program;
    program.setPixelSize(11);
    QTest::newRow("the main window's 11 pixels") << program;
    QTest::newRow("14 points") << QFont(QString(), 14);
    QTest::newRow("20 points") << QFont(QString(), 20);
}

// The dialog inherits the owner's font through its parent and is given long texts. Each of its 12
// labels must be at least as wide as its text, lie fully inside the dialog and overlap no other
// label. The OK button must also fit inside the dialog and be no narrower than its size hint.
void DialogsTest::generationInfoTextsAreWholeInAnyFont() {
    QFETCH(QFont, font);
    QWidget owner;
    owner.setFont(font);
    TGenInfoDlg dialog(&owner, "Backcross to the white-eyed mother", 50000, "F1 (12)", "P1 (1)",
                       0.04f, 10.0f);
    dialog.show();
    // Waiting for the window to be exposed makes sure the layout has run before any geometry is
    // read.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 12);
    for (const QLabel* label : labels) {
        // mapTo puts every label's rectangle into dialog coordinates, so labels inside different
        // containers can be compared.
        const QRect shown(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->text()));
        QVERIFY2(dialog.rect().contains(shown), qPrintable(label->text()));
        for (const QLabel* other : labels)
            if (other != label)
                QVERIFY2(
                    !shown.intersects(QRect(other->mapTo(&dialog, QPoint(0, 0)), other->size())),
                    qPrintable(label->text() + " / " + other->text()));
    }
    // The first QPushButton found is taken as the dialog's OK button.
    const auto* ok = dialog.findChild<QPushButton*>();
    QVERIFY(dialog.rect().contains(QRect(ok->mapTo(&dialog, QPoint(0, 0)), ok->size())));
    QVERIFY(ok->width() >= ok->sizeHint().width());
}

// The status window is a fixed 443 by 16 strip whose progress bar runs from 0 to 100.
void DialogsTest::theStatusWindowIsAThinProgressBar() {
    TStatusScreen status;
    QCOMPARE(status.windowTitle(), QString("Generating..."));
    QCOMPARE(status.size(), QSize(443, 16));
    QCOMPARE(status.ProgressBar->minimum(), 0);
    QCOMPARE(status.ProgressBar->maximum(), 100);
}

// QTEST_MAIN supplies main, which creates the application and runs every slot. The moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
