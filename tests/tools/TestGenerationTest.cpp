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

class TestGenerationTest : public QObject {
    Q_OBJECT

private:
    static QStringList Column(const TTestGenerationForm& form, int column) {
        QStringList texts;
        for (int row = 0; row < form.Classes->rowCount(); ++row)
            texts << form.Classes->item(row, column)->text();
        return texts;
    }

    // Types into the ratio cell of a row as a user does: click it, type, Enter.
    static void TypePart(TTestGenerationForm& form, int row, const QString& text) {
        QTableWidgetItem* cell = form.Classes->item(row, TTestGenerationForm::RatioColumn);
        const QRect place = form.Classes->visualItemRect(cell);
        QTest::mouseClick(form.Classes->viewport(), Qt::LeftButton, {}, place.center());
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != form.Classes);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the text at the next turn of the event loop.
        QTRY_COMPARE(cell->text(), text);
    }

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void ClassesAreListedLargestFirst() {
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

        QCOMPARE(Column(form, TTestGenerationForm::ExpectedColumn),
                 (QStringList{"150.00", "50.00", ""})); // cv left out
        QCOMPARE(Column(form, TTestGenerationForm::ContributionColumn),
                 (QStringList{"0.027", "0.080", ""}));
        QCOMPARE(form.ChiSquare->text(), QString("0.10667"));
        QCOMPARE(form.Freedom->text(), QString("1"));
        QCOMPARE(form.Crit->text(), QString("3.84146"));
        QCOMPARE(form.PValue->text(), QString("0.744"));
        QCOMPARE(form.Verdict->text(),
                 QString("The deviation is not significant at the 5 % level."));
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
        QTest::newRow("decimal parts") << "en_US" << QStringList{"1.5", "0,5", ""} << "0.10667"
                                       << "";
        QTest::newRow("decimal comma") << "de_DE" << QStringList{"1,5", "0.5", ""} << "0,10667"
                                       << "";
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
        QTest::newRow("one class") << "en_US" << QStringList{"3", "", ""} << ""
                                   << "Give at least two classes a ratio part to test.";
    }

    void PartsAndWarnings() {
        QFETCH(QString, locale);
        QFETCH(QStringList, parts);
        QFETCH(QString, chiSquare);
        QFETCH(QString, warning);
        QLocale::setDefault(QLocale(locale));
        TTestGenerationForm form("F2", {{"Wild", 152}, {"w", 48}, {"cv", 7}});
        for (int row = 0; row < parts.size(); ++row)
            form.Classes->item(row, TTestGenerationForm::RatioColumn)->setText(parts[row]);
        QCOMPARE(form.ChiSquare->text(), chiSquare);
        QCOMPARE(form.Warning->text(), warning);
        QCOMPARE(form.ToCalculator->isEnabled(), !chiSquare.isEmpty());
    }

    // A common ratio gives its largest part to the largest class, and so on.
    void CommonRatioPicked_data() {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("pValue");
        QTest::addColumn<QString>("warning");
        QTest::newRow("9:3:3:1") << "9:3:3:1" << QStringList{"9", "3", "3", "1"} << "0.925"
                                 << "";
        QTest::newRow("1:2:1") << "1:2:1" << QStringList{"2", "1", "1", ""} << "0.0639"
                               << "";
        QTest::newRow("3:1") << "3:1" << QStringList{"3", "1", "", ""} << "0.801"
                             << "";
        QTest::newRow("fewer parts than classes")
            << "12:3:1" << QStringList{"12", "3", "1", ""} << "< 0.001"
            << "";
    }

    void CommonRatioPicked() {
        QFETCH(QString, ratio);
        QFETCH(QStringList, parts);
        QFETCH(QString, pValue);
        QFETCH(QString, warning);
        // Mendel's peas, as flies, and a 1:2:1 set.
        const PhenotypeCounts mendel = {{"b", 101}, {"Wild", 315}, {"vg", 108}, {"b, vg", 32}};
        const PhenotypeCounts oneTwoOne = {{"Wild", 30}, {"Cy", 55}, {"b", 15}, {"vg", 0}};
        TTestGenerationForm form("F2", ratio == "1:2:1" ? oneTwoOne : mendel);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int index = form.CommonRatio->findText(ratio);
        QVERIFY(index > 0);
        // Picked with the keyboard, as a user does.
        form.CommonRatio->setFocus();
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
        for (int i = 1; i < form.CommonRatio->count(); ++i)
            offered << form.CommonRatio->itemText(i);
        QCOMPARE(offered, (QStringList{"1:1", "3:1", "1:2:1", "9:3:3:1", "1:1:1:1", "9:3:4", "9:7",
                                       "12:3:1", "15:1"}));
    }

    void RatioWithMoreClassesThanShown() {
        TTestGenerationForm form("F2", {{"Wild", 30}, {"b", 10}});
        form.CommonRatio->setCurrentIndex(form.CommonRatio->findText("9:3:3:1"));
        form.CommonRatioChange(form.CommonRatio->currentIndex());
        QCOMPARE(form.Warning->text(),
                 QString("The ratio 9:3:3:1 has 4 classes, but this generation shows only 2. "
                         "Breed more flies, or test a ratio that fits."));
    }

    // The calculator gets the classes tested, calculates, and agrees with the test.
    void HandedOverToTheCalculator() {
        QWidget main;
        RecordingDialogs dialogs;
        auto* form = ShowTestGeneration(&main, "F2", {{"Wild", 152}, {"w", 48}, {"cv", 7}});
        form->Classes->item(0, TTestGenerationForm::RatioColumn)->setText("3");
        form->Classes->item(1, TTestGenerationForm::RatioColumn)->setText("1");

        form->ToCalculator->click();

        const QList<TChiSquareForm*> calculators = main.findChildren<TChiSquareForm*>();
        QCOMPARE(calculators.size(), 1);
        TChiSquareForm* calculator = calculators.front();
        QVERIFY(calculator->isVisible());
        QCOMPARE(calculator->FreqTable->item(0, 0)->text(), QString("152"));
        QCOMPARE(calculator->FreqTable->item(0, 1)->text(), QString("150"));
        QCOMPARE(calculator->FreqTable->item(1, 1)->text(), QString("50"));
        QVERIFY(calculator->FreqTable->item(2, 0)->text().isEmpty());
        QCOMPARE(calculator->Result->text(), form->ChiSquare->text());
        QCOMPARE(calculator->PValue->text(), form->PValue->text());
        QCOMPARE(dialogs.messages, QStringList());
    }

    void TenClassesDoNotFitTheCalculator() {
        QWidget main;
        RecordingDialogs dialogs;
        PhenotypeCounts classes;
        for (int i = 0; i < 10; ++i)
            classes.emplace_back("class " + std::to_string(i), 10 + i);
        auto* form = ShowTestGeneration(&main, "F2", classes);
        for (int row = 0; row < 10; ++row)
            form->Classes->item(row, TTestGenerationForm::RatioColumn)->setText("1");
        form->ToCalculator->click();
        QCOMPARE(dialogs.messages,
                 QStringList{"Warning: The chi-square calculator takes at most nine classes."});
        QVERIFY(main.findChildren<TChiSquareForm*>().isEmpty());
    }
};

QTEST_MAIN(TestGenerationTest)
#include "TestGenerationTest.moc"
