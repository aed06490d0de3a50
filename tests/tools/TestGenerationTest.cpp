// "Test generation...": a ratio typed class by class or picked from the common ones gives the
// chi-square test of the generation's counts, with warnings where it is unreliable, and the
// table goes over to the chi-square calculator.

#include "tools/TestGeneration.h"

#include "RecordingDialogs.h"
#include "tools/Chisquare.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Lets PhenotypeCounts be a QTest data column and be read back with QFETCH in WhatTheTestSays.
Q_DECLARE_METATYPE(PhenotypeCounts)

class TestGenerationTest : public QObject {
    Q_OBJECT

private:
    // Collects the text of one column for every row, top to bottom. Every row must have an item in
    // that column.
    static QStringList Column(const TTestGenerationForm& form, int column) {
        QStringList texts;
        for (int row = 0; row < form.Classes->rowCount(); ++row)
            texts << form.Classes->item(row, column)->text();
        return texts;
    }

    // Types into the ratio cell of a row as a user does: click it, type, Enter.
    static void TypePart(TTestGenerationForm& form, int row, const QString& text) {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport. The window
        // must be shown and active for the click to open an editor that takes the focus.
        QTableWidgetItem* cell = form.Classes->item(row, TTestGenerationForm::RatioColumn);
        const QRect place = form.Classes->visualItemRect(cell);
        QTest::mouseClick(form.Classes->viewport(), Qt::LeftButton, {}, place.center());
        QWidget* editor = QApplication::focusWidget();
        // If this fails, QVERIFY returns only from this helper; the calling test is still marked
        // failed.
        QVERIFY(editor && editor != form.Classes);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the text at the next turn of the event loop.
        QTRY_COMPARE(cell->text(), text);
    }

private slots:
    // Runs after each test function and each data row. It puts the default locale back to C, so a
    // row that set en_US or de_DE does not change how later tests format numbers.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void ClassesAreListedLargestFirst() {
        // The counts are given unsorted; the rows must come out largest first: 152, 48, 0. No
        // ratio parts are set, so there is no result and the calculator button stays off.
        TTestGenerationForm form("F2", {{"w (M)", 48}, {"Wild (F)", 152}, {"w (F)", 0}});
        QCOMPARE(form.windowTitle(), QString("Test generation F2"));
        QCOMPARE(Column(form, TTestGenerationForm::PhenotypeColumn),
                 (QStringList{"Wild (F)", "w (M)", "w (F)"}));
        QCOMPARE(Column(form, TTestGenerationForm::ObservedColumn),
                 (QStringList{"152", "48", "0"}));
        QVERIFY(form.ChiSquare->text().isEmpty());
        QVERIFY(!form.ToCalculator->isEnabled());
        QVERIFY(form.Warning->text().isEmpty());
    }

    void RatioTyped() {
        TTestGenerationForm form("F2", {{"Wild", 152}, {"w", 48}, {"cv", 7}});
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TypePart(form, 0, "3");
        TypePart(form, 1, "1");
        QCOMPARE(Column(form, TTestGenerationForm::RatioColumn), (QStringList{"3", "1", ""}));

        // cv has no part, so only 200 flies are tested at 3:1. The expected counts are 200·3/4 =
        // 150 and 200·1/4 = 50. The contributions are (152−150)²/150 ≈ 0.027 and (48−50)²/50 =
        // 0.080, which sum to 0.10667. Two classes give 1 degree of freedom, whose 5 % critical
        // value is 3.84146.
        QCOMPARE(Column(form, TTestGenerationForm::ExpectedColumn),
                 (QStringList{"150.00", "50.00", ""})); // cv left out
        QCOMPARE(Column(form, TTestGenerationForm::ContributionColumn),
                 (QStringList{"0.027", "0.080", ""}));
        QCOMPARE(form.ChiSquare->text(), QString("0.10667"));
        QCOMPARE(form.Freedom->text(), QString("1"));
        QCOMPARE(form.Crit->text(), QString("3.84146"));
        QCOMPARE(form.PValue->text(), QString("0.744"));
        QCOMPARE(form.Verdict->text(),
                 QString("The deviation is not significant at the 5\u00a0% level."));
        QVERIFY(form.Warning->text().isEmpty());
        QVERIFY(form.ToCalculator->isEnabled());
    }

    // Parts may be decimals in either notation, and need not be whole; wrong ones are named.
    void PartsAndWarnings_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("chiSquare"); // empty: no result
        QTest::addColumn<QString>("warning");
        const QString small = "An expected count is below 5: the chi-square test is unreliable "
                              "there. Merge small classes or breed more flies.";
        // In en_US both "1.5" and "0,5" are read, and 1.5:0.5 is 3:1, so the sum matches
        // RatioTyped. In de_DE the same sum is shown with a decimal comma.
        QTest::newRow("decimal parts") << "en_US" << QStringList{"1.5", "0,5", ""} << "0.10667"
                                       << "";
        QTest::newRow("decimal comma") << "de_DE" << QStringList{"1,5", "0.5", ""} << "0,10667"
                                       << "";
        // With 10:10:0.1 on 207 flies, cv expects 207·0.1/20.1 ≈ 1.03, which is below 5. A result
        // is still given, together with the warning.
        QTest::newRow("small expected")
            << "en_US" << QStringList{"10", "10", "0.1"} << "87.29507" << small;
        QTest::newRow("zero part")
            << "en_US" << QStringList{"3", "0", ""} << ""
            << "\"0\" is not a ratio part. Type a number above 0, such as 9 or 2.5, or leave the "
               "class empty.";
        QTest::newRow("not a number")
            << "en_US" << QStringList{"3", "one", ""} << ""
            << "\"one\" is not a ratio part. Type a number above 0, such as 9 or 2.5, or leave "
               "the class empty.";
        // A single part leaves nothing to compare, so no sum is shown.
        QTest::newRow("one class") << "en_US" << QStringList{"3", "", ""} << ""
                                   << "Give at least two classes a ratio part to test.";
    }

    void PartsAndWarnings() {
        QFETCH(QString, locale);
        QFETCH(QStringList, parts);
        QFETCH(QString, chiSquare);
        QFETCH(QString, warning);
        // The locale is set before the form is built, so both the parsing of parts and the shown
        // result use it.
        QLocale::setDefault(QLocale(locale));
        TTestGenerationForm form("F2", {{"Wild", 152}, {"w", 48}, {"cv", 7}});
        // Setting item text directly, with no editor, is enough to make the form recalculate.
        for (int row = 0; row < parts.size(); ++row)
            form.Classes->item(row, TTestGenerationForm::RatioColumn)->setText(parts[row]);
        QCOMPARE(form.ChiSquare->text(), chiSquare);
        QCOMPARE(form.Warning->text(), warning);
        // The calculator button is on exactly when a chi-square is shown.
        QCOMPARE(form.ToCalculator->isEnabled(), !chiSquare.isEmpty());
    }

    // A common ratio gives its largest part to the largest class, and so on.
    void CommonRatioPicked_data() {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("pValue");
        QTest::addColumn<QString>("warning");
        // Against mendel, sorted as Wild 315, vg 108, b 101 and "b, vg" 32, the parts 9, 3, 3 and
        // 1 go down the rows in that order.
        QTest::newRow("9:3:3:1") << "9:3:3:1" << QStringList{"9", "3", "3", "1"} << "0.925"
                                 << "";
        // oneTwoOne sorts as Cy 55, Wild 30, b 15, vg 0. So 2, 1 and 1 fill the first three rows,
        // and vg, with no flies, gets no part and causes no warning.
        QTest::newRow("1:2:1") << "1:2:1" << QStringList{"2", "1", "1", ""} << "0.0639"
                               << "";
        // A common ratio claims every class: classes with flies but no part leave no verdict.
        QTest::newRow("3:1")
            << "3:1" << QStringList{"3", "1", "", ""} << ""
            << "The ratio 3:1 has 2 parts, but 4 classes hold flies: \"b\", \"b, "
               "vg\" would be left out, though the ratio predicts no such flies. Test "
               "a ratio that fits, or type the parts yourself.";
        // Three parts cover Wild, vg and b, which leaves "b, vg", with 32 flies, unclaimed.
        QTest::newRow("fewer parts than classes")
            << "12:3:1" << QStringList{"12", "3", "1", ""} << ""
            << "The ratio 12:3:1 has 3 parts, but 4 classes hold flies: \"b, vg\" would be left "
               "out, though the ratio predicts no such flies. Test a ratio that fits, or type the "
               "parts "
               "yourself.";
    }

    void CommonRatioPicked() {
        QFETCH(QString, ratio);
        QFETCH(QStringList, parts);
        QFETCH(QString, pValue);
        QFETCH(QString, warning);
        // Mendel's peas, as flies, and a 1:2:1 set.
        const PhenotypeCounts mendel = {{"b", 101}, {"Wild", 315}, {"vg", 108}, {"b, vg", 32}};
        const PhenotypeCounts oneTwoOne = {{"Wild", 30}, {"Cy", 55}, {"b", 15}, {"vg", 0}};
        // Only the 1:2:1 rows use the 1:2:1 counts; every other row uses mendel.
        TTestGenerationForm form("F2", ratio == "1:2:1" ? oneTwoOne : mendel);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int index = form.CommonRatio->findText(ratio);
        // Index 0 is not a common ratio: EveryCommonRatioIsOffered skips it, and typing over a
        // part returns the box to it. A found ratio is therefore above 0.
        QVERIFY(index > 0);
        // Picked with the keyboard, as a user does.
        form.CommonRatio->setFocus();
        // Starting from index 0, pressing Down index times lands on the ratio. This needs the box
        // to have focus and the window to be exposed.
        form.CommonRatio->setCurrentIndex(0);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(form.CommonRatio, Qt::Key_Down);
        QCOMPARE(form.CommonRatio->currentText(), ratio);
        QCOMPARE(Column(form, TTestGenerationForm::RatioColumn), parts);
        QCOMPARE(form.PValue->text(), pValue);
        QCOMPARE(form.Warning->text(), warning);
    }

    void EveryCommonRatioIsOffered() {
        TTestGenerationForm form("F2", {{"Wild", 1}, {"w", 1}});
        QStringList offered;
        // Starts at 1 to skip the first entry, then checks the remaining entries in their shown
        // order.
        for (int i = 1; i < form.CommonRatio->count(); ++i)
            offered << form.CommonRatio->itemText(i);
        QCOMPARE(offered, (QStringList{"1:1", "3:1", "1:2:1", "9:3:3:1", "1:1:1:1", "9:3:4", "9:7",
                                       "12:3:1", "15:1"}));
    }

    // What the window says for each kind of data: a result with its verdict only where the
    // ratio fits the classes, and every warning that applies, one a line.
    void WhatTheTestSays_data() {
        QTest::addColumn<PhenotypeCounts>("classes");
        QTest::addColumn<int>("addedClasses");  // with 0 observed, after the generation's own
        QTest::addColumn<QString>("ratio");     // a common ratio, or empty
        QTest::addColumn<QStringList>("parts"); // typed after the ratio, row by row
        QTest::addColumn<QString>("pValue");    // empty: no result and no verdict
        QTest::addColumn<QStringList>("warnings");
        const PhenotypeCounts f2 = {{"Wild", 30}, {"b", 10}};
        const PhenotypeCounts f1 = {{"Wild", 20}};
        const PhenotypeCounts mendel = {{"Wild", 315}, {"b", 108}, {"vg", 101}, {"b, vg", 32}};
        const QString small = "An expected count is below 5: the chi-square test is unreliable "
                              "there. Merge small classes or breed more flies.";
        const auto notAPart = [](const QString& text) {
            return "\"" + text +
                   "\" is not a ratio part. Type a number above 0, such as 9 or 2.5, or leave "
                   "the class empty.";
        };
        // Four parts cannot be laid on two classes, so there is no result and the student is told
        // to add classes.
        QTest::newRow("9:3:3:1 on two classes")
            << f2 << 0 << "9:3:3:1" << QStringList() << ""
            << QStringList{"The ratio 9:3:3:1 has 4 parts, but this generation shows only 2 "
                           "classes. If the ratio predicts a class that has no flies, add it with "
                           "\"Add class\"; otherwise test a ratio that fits."};
        // Two added classes with 0 flies allow 9:3:3:1. On 40 flies the expected counts are 22.5,
        // 7.5, 7.5 and 2.5, which gives 2.5 + 0.833 + 7.5 + 2.5 = 13.33 on 3 d.f. The 2.5 is below
        // 5, hence the warning.
        QTest::newRow("9:3:3:1 with two classes added")
            << f2 << 2 << "9:3:3:1" << QStringList() << "0.00397" << QStringList{small};
        QTest::newRow("20 wild-type flies against 3:1")
            << f1 << 0 << "3:1" << QStringList() << ""
            << QStringList{"The ratio 3:1 has 2 parts, but this generation shows only 1 classes. "
                           "If the ratio predicts a class that has no flies, add it with \"Add "
                           "class\"; otherwise test a ratio that fits."};
        // 20:0 against 15:5: chi-square 6.667 with 1 d.f.
        QTest::newRow("20 wild-type flies and an empty class against 3:1")
            << f1 << 1 << "3:1" << QStringList() << "0.00982" << QStringList();
        // The expected warning follows ReadNumber on "1e-320": if it accepts the text, the parts
        // are too far apart; if not, the text is no ratio part.
        QTest::newRow("a tiny part")
            << mendel << 0 << "" << QStringList{"1", "1e-320"} << ""
            << QStringList{ReadNumber("1e-320") ? "The parts 1 and 1e-320 are too far apart: the "
                                                  "largest part may be at most a million times "
                                                  "the smallest."
                                                : notAPart("1e-320")};
        // 9 / 0.000001 is 9,000,000, more than a million times.
        QTest::newRow("parts too far apart")
            << mendel << 0 << "" << QStringList{"9", "0.000001"} << ""
            << QStringList{"The parts 9 and 0.000001 are too far apart: the largest part may be "
                           "at most a million times the smallest."};
        // Each part over 1000000 gets its own line, so the same message appears twice.
        QTest::newRow("two huge parts")
            << mendel << 0 << "" << QStringList{"1e308", "1e308"} << ""
            << QStringList{"\"1e308\" is too large for a ratio part: type parts up to 1000000.",
                           "\"1e308\" is too large for a ratio part: type parts up to 1000000."};
        // Only "3" is read. Each rejected part gets its own line, in row order, and "1:" is
        // rejected too.
        QTest::newRow("three parts that are no numbers")
            << mendel << 0 << "" << QStringList{"nine", "3", "three", "1:"} << ""
            << QStringList{notAPart("nine"), notAPart("three"), notAPart("1:")};
        // The empty texts are skipped when typing, so the rows keep whatever the common ratio put
        // there.
        QTest::newRow("1:2:1 on four classes")
            << mendel << 0 << "1:2:1" << QStringList{"", "", "", ""} << ""
            << QStringList{
                   "The ratio 1:2:1 has 3 parts, but 4 classes hold flies: \"b, vg\" "
                   "would be left out, though the ratio predicts no such flies. Test a ratio "
                   "that fits, or type the parts yourself."};
        // 100:100:100:1 on 556 flies expects about 1.85 in the last class. The result is still
        // shown, with its p-value as "< 0.001".
        QTest::newRow("small expected counts")
            << mendel << 0 << "" << QStringList{"100", "100", "100", "1"} << "< 0.001"
            << QStringList{small};
    }

    void WhatTheTestSays() {
        QFETCH(PhenotypeCounts, classes);
        QFETCH(int, addedClasses);
        QFETCH(QString, ratio);
        QFETCH(QStringList, parts);
        QFETCH(QString, pValue);
        QFETCH(QStringList, warnings);
        RecordingDialogs dialogs;
        TTestGenerationForm form("F2", classes);
        for (int i = 0; i < addedClasses; ++i)
            form.AddClass->click();
        // Added rows come after the generation's own rows and are not sorted in. The last row then
        // shows 0, or the last given count when no row was added.
        QCOMPARE(form.Classes->rowCount(), int(classes.size()) + addedClasses);
        QCOMPARE(
            form.Classes->item(form.Classes->rowCount() - 1, TTestGenerationForm::ObservedColumn)
                ->text(),
            addedClasses ? QString("0") : QString::number(classes.back().second));
        if (!ratio.isEmpty()) {
            // A common ratio is applied first. Parts typed afterwards overwrite its rows one by
            // one, and empty texts leave them as they are.
            form.CommonRatio->setCurrentIndex(form.CommonRatio->findText(ratio));
            form.CommonRatioChange(form.CommonRatio->currentIndex());
        }
        for (int row = 0; row < parts.size(); ++row)
            if (!parts[row].isEmpty())
                form.Classes->item(row, TTestGenerationForm::RatioColumn)->setText(parts[row]);

        QCOMPARE(form.PValue->text(), pValue);
        QCOMPARE(form.Verdict->text().isEmpty(), pValue.isEmpty());
        QCOMPARE(form.ChiSquare->text().isEmpty(), pValue.isEmpty());
        QCOMPARE(form.ToCalculator->isEnabled(), !pValue.isEmpty());
        QCOMPARE(form.Warning->text(), warnings.join('\n'));
        // Every case must be reported in the window alone; no message dialog may be raised.
        QCOMPARE(dialogs.messages, QStringList());
    }

    // Typing over a part makes the ratio the student's own: the box lets go of the common one.
    void TypingOverAPartResetsTheCommonRatio() {
        TTestGenerationForm form("F2", {{"Wild", 90}, {"b", 30}, {"vg", 0}});
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.CommonRatio->setCurrentIndex(form.CommonRatio->findText("9:7"));
        form.CommonRatioChange(form.CommonRatio->currentIndex());
        // 9:7 fills the two classes with flies; vg, with 0 flies, stays empty.
        QCOMPARE(Column(form, TTestGenerationForm::RatioColumn), (QStringList{"9", "7", ""}));
        // Retyping 7 as 3 makes the ratio 9:3, which is 3:1 on 120 flies. That expects exactly 90
        // and 30, so the sum is 0 and p is 1.00.
        TypePart(form, 1, "3");
        QCOMPARE(form.CommonRatio->currentIndex(), 0);
        QCOMPARE(form.PValue->text(), QString("1.00"));
    }

    // An added class is named by the student and counts 0 flies.
    void AnAddedClassIsNamedByTheStudent() {
        TTestGenerationForm form("F1", {{"Wild", 20}});
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.AddClass->click();
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != form.Classes);
        // Ctrl+A selects whatever the new name cell starts with, so "vg" replaces it instead of
        // being added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "vg");
        QTest::keyClick(editor, Qt::Key_Return);
        // The name is committed at a later turn of the event loop, so the check retries.
        QTRY_COMPARE(Column(form, TTestGenerationForm::PhenotypeColumn),
                     (QStringList{"Wild", "vg"}));
        QCOMPARE(Column(form, TTestGenerationForm::ObservedColumn), (QStringList{"20", "0"}));
    }

    // The calculator gets the classes tested, calculates, and agrees with the test.
    void HandedOverToTheCalculator() {
        QWidget main;
        RecordingDialogs dialogs;
        auto* form = ShowTestGeneration(&main, "F2", {{"Wild", 152}, {"w", 48}, {"cv", 7}});
        form->Classes->item(0, TTestGenerationForm::RatioColumn)->setText("3");
        form->Classes->item(1, TTestGenerationForm::RatioColumn)->setText("1");

        // The calculator is created as a descendant of main, which is why findChildren on main
        // finds it.
        form->ToCalculator->click();

        const QList<TChiSquareForm*> calculators = main.findChildren<TChiSquareForm*>();
        QCOMPARE(calculators.size(), 1);
        TChiSquareForm* calculator = calculators.front();
        QVERIFY(calculator->isVisible());
        // Observed counts go to column 0 and expected ones to column 1. cv, which has no part, is
        // not handed over, so row 2 stays empty.
        QCOMPARE(calculator->FreqTable->item(0, 0)->text(), QString("152"));
        QCOMPARE(calculator->FreqTable->item(0, 1)->text(), QString("150"));
        QCOMPARE(calculator->FreqTable->item(1, 1)->text(), QString("50"));
        QVERIFY(calculator->FreqTable->item(2, 0)->text().isEmpty());
        QCOMPARE(calculator->Result->text(), form->ChiSquare->text());
        QCOMPARE(calculator->PValue->text(), form->PValue->text());
        QCOMPARE(dialogs.messages, QStringList());
    }

    // Expected counts such as 6750 / 13 are shown rounded, and the calculator still works with
    // the exact ones, so both windows give the same sum; a cell the student changes counts as
    // typed.
    void HandedOverCountsAreRounded_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
    }

    void HandedOverCountsAreRounded() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QWidget main;
        RecordingDialogs dialogs;
        auto* form = ShowTestGeneration(&main, "F2", {{"Wild", 500}, {"b", 175}});
        form->Classes->item(0, TTestGenerationForm::RatioColumn)->setText("10");
        form->Classes->item(1, TTestGenerationForm::RatioColumn)->setText("3");
        form->ToCalculator->click();
        TChiSquareForm* calculator = main.findChild<TChiSquareForm*>();
        QVERIFY(calculator);
        const QLocale user;
        // At 10:3, 675 flies expect 6750/13 ≈ 519.23 and 2025/13 ≈ 155.77. They are shown rounded
        // in the user's locale, while the sums still agree because the exact values are used.
        QCOMPARE(calculator->FreqTable->item(0, 1)->text(), user.toString(519.23));
        QCOMPARE(calculator->FreqTable->item(1, 1)->text(), user.toString(155.77));
        QCOMPARE(calculator->Result->text(), form->ChiSquare->text());
        QCOMPARE(calculator->PValue->text(), form->PValue->text());

        // Only the changed cell is read from its text; the untouched one keeps its exact 2025/13.
        calculator->FreqTable->item(0, 1)->setText(user.toString(519.5));
        calculator->Button1Click();
        // (500 - 519.5)^2 / 519.5 + (175 - 2025 / 13)^2 / (2025 / 13)
        QCOMPARE(calculator->Result->text(), user.toString(3.10612, 'f', 5));
        QCOMPARE(dialogs.messages, QStringList());
    }

    // A refused part after a result leaves nothing of that result behind.
    void ARefusedPartClearsTheResult() {
        TTestGenerationForm form("F2", {{"Wild", 152}, {"w", 48}});
        form.Classes->item(0, TTestGenerationForm::RatioColumn)->setText("3");
        form.Classes->item(1, TTestGenerationForm::RatioColumn)->setText("1");
        QVERIFY(!form.Verdict->text().isEmpty());
        // However "1e-320" is read, it is refused here, so the warning is set and every trace of
        // the earlier 3:1 result must be cleared.
        form.Classes->item(1, TTestGenerationForm::RatioColumn)->setText("1e-320");
        for (QLineEdit* field : {form.ChiSquare, form.Freedom, form.Crit, form.PValue})
            QVERIFY(field->text().isEmpty());
        QVERIFY(form.Verdict->text().isEmpty());
        QCOMPARE(Column(form, TTestGenerationForm::ExpectedColumn), (QStringList{"", ""}));
        QCOMPARE(Column(form, TTestGenerationForm::ContributionColumn), (QStringList{"", ""}));
        QVERIFY(!form.ToCalculator->isEnabled());
        QVERIFY(!form.Warning->text().isEmpty());
    }

    void TenClassesDoNotFitTheCalculator() {
        QWidget main;
        RecordingDialogs dialogs;
        PhenotypeCounts classes;
        // Ten classes with counts 10 to 19, each given part 1, so the test itself has a result.
        for (int i = 0; i < 10; ++i)
            classes.emplace_back("class " + std::to_string(i), 10 + i);
        auto* form = ShowTestGeneration(&main, "F2", classes);
        for (int row = 0; row < 10; ++row)
            form->Classes->item(row, TTestGenerationForm::RatioColumn)->setText("1");
        form->ToCalculator->click();
        // The hand-over is refused with a warning, and no calculator window is created.
        QCOMPARE(dialogs.messages,
                 QStringList{"Warning: The chi-square calculator takes at most nine classes."});
        QVERIFY(main.findChildren<TChiSquareForm*>().isEmpty());
    }
};

// Creates the application and runs each private slot as a test. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestGenerationTest)
#include "TestGenerationTest.moc"
