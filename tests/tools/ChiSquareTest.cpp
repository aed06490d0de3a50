/*
 * Drives the chi-square calculator form the way a user would. Each test fills the observed and
 * expected columns of the table, clicks the calculate button, and then reads the result, critical
 * value, p-value and verdict fields along with the messages gathered by RecordingDialogs. Most
 * tests run under both a German and a US locale. That matters because the form reads numbers in
 * the user's notation, and in the other decimal notation when that is unambiguous, and writes them
 * back in the user's notation. Expected numbers are written with a decimal point and passed
 * through Local before comparing.
 */
#include "tools/Chisquare.h"

#include "RecordingDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using Rows = QList<QPair<QString, QString>>; // observed, expected

class ChiSquareTest : public QObject {
    Q_OBJECT

private:
    // The number a text begins with is written with a decimal point; shown in the user's
    // notation.
    static QString Local(QString text) {
        // Only the first point changes. Under de_DE, "0.0350" becomes "0,0350" and "< 0.001"
        // becomes "< 0,001"; under en_US or the C locale the text is unchanged.
        return text.replace(text.indexOf('.'), 1, QLocale().decimalPoint());
    }

    // Writes into the items already present in the first rows of the table, so there must not be
    // more rows than the form's nine. Rows below those given keep whatever they held.
    static void Fill(TChiSquareForm& form, const Rows& rows) {
        for (int row = 0; row < rows.size(); ++row) {
            form.FreqTable->item(row, 0)->setText(rows[row].first);
            form.FreqTable->item(row, 1)->setText(rows[row].second);
        }
    }

private slots:
    // Runs after every test row, so a locale set with QLocale::setDefault does not carry over into
    // the next row or test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void Calculate_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("result"); // with a decimal point
        QTest::addColumn<QString>("crit");   // with a decimal point; "before" when unchanged
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("pValue"); // with a decimal point; empty when not shown
        QTest::addColumn<bool>("significant");

        const Rows perfectFit = {{"90", "90"}, {"30", "30"}};
        // (100-90)^2/90 + (20-30)^2/30 = 1.11111 + 3.33333 = 4.44444, and its p of 0.0350 is below
        // 5 %, so it is significant.
        const Rows deviation = {{"100", "90"}, {"20", "30"}};
        // One row gives no degree of freedom. The sum (10-12)^2/12 = 0.33333 is still shown, but
        // the too-few-rows message appears and the critical value keeps its old text.
        const Rows singleRow = {{"10", "12"}};
        // The fourth row's empty expected value ends the table, so the 1000/1 row is never
        // counted. The sum is 4.44444 plus 0 from the 5/5 row, over three rows and 2 d.f.
        const Rows endsAtEmptyExpected = {
            {"100", "90"}, {"20", "30"}, {"5", "5"}, {"7", ""}, {"1000", "1"}};
        // 12.5 is refused as an observed count. The first two rows still set the 1 d.f. critical
        // value, while the result shows the failure text "0.0".
        const Rows nonIntegerInRow3 = {{"90", "90"}, {"30", "30"}, {"12.5", "10"}};
        const Rows nonIntegerInRow1 = {{"x", "90"}, {"30", "30"}};
        // A zero expected value is refused with the same message as a bad entry, and that leaves
        // too few rows.
        const Rows zeroExpected = {{"90", "90"}, {"30", "0"}};
        const Rows notANumber = {{"90", "90"}, {"30", "thirty"}};
        // Eight rows of 1/1 add nothing and the 2/1 row adds (2-1)^2/1 = 1, giving 1.00000 at 8
        // d.f.
        const Rows nineRows = {{"1", "1"}, {"1", "1"}, {"1", "1"}, {"1", "1"}, {"1", "1"},
                               {"1", "1"}, {"1", "1"}, {"1", "1"}, {"2", "1"}};
        const QString tooFew = "Error: Too few rows.";
        const QString notInteger = "Error: Enter an integer value.";

        for (const char* locale : {"de_DE", "en_US"}) {
            // Prefixes each row name with the locale, for example "de_DE perfect fit". It returns
            // the row's address because a lambda's deduced return type would not be a reference.
            auto row = [&](const char* name) {
                return &QTest::newRow(QByteArray(locale).append(' ').append(name).constData());
            };
            *row("perfect fit") << locale << perfectFit << "0.00000"
                                << "3.84146  (1 d.f.)" << QStringList() << "1.00" << false;
            *row("deviation") << locale << deviation << "4.44444"
                              << "3.84146  (1 d.f.)" << QStringList() << "0.0350" << true;
            *row("single row") << locale << singleRow << "0.33333"
                               << "before" << QStringList{tooFew} << "" << false;
            *row("ends at empty expected")
                << locale << endsAtEmptyExpected << "4.44444"
                << "5.99146  (2 d.f.)" << QStringList() << "0.108" << false;
            *row("non-integer observed in row 3")
                << locale << nonIntegerInRow3 << "0.0"
                << "3.84146  (1 d.f.)" << QStringList{notInteger} << "" << false;
            *row("non-integer observed in row 1")
                << locale << nonIntegerInRow1 << "0.0"
                << "before" << QStringList{notInteger, tooFew} << "" << false;
            *row("zero expected") << locale << zeroExpected << "0.0"
                                  << "before" << QStringList{notInteger, tooFew} << "" << false;
            *row("expected not a number")
                << locale << notANumber << "0.0"
                << "before" << QStringList{notInteger, tooFew} << "" << false;
            *row("nine rows") << locale << nineRows << "1.00000"
                              << "15.50731  (8 d.f.)" << QStringList() << "0.998" << false;
        }
    }

    void Calculate() {
        QFETCH(QString, locale);
        QFETCH(Rows, rows);
        QFETCH(QString, result);
        QFETCH(QString, crit);
        QFETCH(QStringList, messages);
        QFETCH(QString, pValue);
        QFETCH(bool, significant);
        QLocale::setDefault(QLocale(locale));
        RecordingDialogs dialogs;
        TChiSquareForm form;
        // A marker text, so that a row can tell whether the calculation left the critical value
        // untouched.
        form.Crit->setText("before");
        Fill(form, rows);

        form.Button1->click();

        // "0.0" after a failure is a fixed text, not a number in the user's notation.
        QCOMPARE(form.Result->text(), result == "0.0" ? result : Local(result));
        QCOMPARE(form.Crit->text(), crit == "before" ? crit : Local(crit));
        QCOMPARE(dialogs.messages, messages);
        QCOMPARE(form.PValue->text(), Local(pValue));
        // A verdict appears only together with a p-value, and the space before % is a non-breaking
        // one.
        const QString verdict = pValue.isEmpty() ? QString()
                                : significant
                                    ? "The deviation is significant at the 5\u00a0% level."
                                    : "The deviation is not significant at the 5\u00a0% level.";
        QCOMPARE(form.Verdict->text(), verdict);
    }

    // Three significant digits, and a floor below which the digits mean nothing to a student.
    void PValueText_data() {
        QTest::addColumn<double>("p");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1.0 << "1.00";
        QTest::newRow("five percent") << 0.05 << "0.0500";
        // 0.09996 rounds to 0.100, keeping three significant digits of the new decade rather than
        // becoming 0.1000.
        QTest::newRow("rounds up a decade") << 0.09996 << "0.100";
        QTest::newRow("just at the floor") << 0.001 << "0.00100";
        // Anything below 0.001 is shown as a bound instead of digits, while 0.001 itself still
        // gets three digits.
        QTest::newRow("below the floor") << 0.000999 << "< 0.001";
        QTest::newRow("tiny") << 1e-45 << "< 0.001";
    }

    void PValueText() {
        QFETCH(double, p);
        QFETCH(QString, text);
        // The same expectation must hold in both notations, with only the decimal mark changed by
        // Local.
        for (const char* locale : {"en_US", "de_DE"}) {
            QLocale::setDefault(QLocale(locale));
            QCOMPARE(::PValueText(p), Local(text));
        }
    }

    // A number is read only when it means one thing: in the user's notation, or with the other
    // decimal mark and no grouping. Anything else is refused with the message for a bad entry.
    void AmbiguousNumbers_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value"); // 0 when refused
        QTest::addColumn<QString>("shown");
        // Holds each case's value in each locale, where 0 means refused. "3,750" could be 3750
        // grouped under en_US, so only de_DE reads it as 3.75; "3.750" is the reverse, and an
        // entry with a space is refused in both.
        const struct {
            const char* typed;
            double english;
            double german;
        } cases[] = {
            {"3,750", 0, 3.75}, {"3.750", 3.75, 0}, {"1,5", 1.5, 1.5},
            {"1.5", 1.5, 1.5},  {"1 500", 0, 0},    {"1e3", 1000, 1000},
        };
        for (const auto& c : cases) {
            const QString typed = c.typed;
            QString english = typed;
            QString german = typed;
            // An accepted entry is shown with the user's decimal mark, so "1,5" becomes "1.5"
            // under en_US. An entry with an exponent is shown as typed, and so is any refused
            // entry.
            if (!typed.contains('e') && !typed.contains(' ')) {
                english.replace(',', '.');
                german.replace('.', ',');
            }
            QTest::newRow(qPrintable("en_US " + typed))
                << "en_US" << typed << c.english << (c.english ? english : typed);
            QTest::newRow(qPrintable("de_DE " + typed))
                << "de_DE" << typed << c.german << (c.german ? german : typed);
        }
    }

    void AmbiguousNumbers() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(locale));
        RecordingDialogs dialogs;
        TChiSquareForm form;
        // The first row adds nothing, so the result comes from row 2 alone. For 1.5 that is
        // (10-1.5)^2/1.5 = 48.16667.
        Fill(form, {{"10", "10"}, {"10", typed}});

        form.Button1->click();

        QCOMPARE(form.FreqTable->item(1, 1)->text(), shown);
        // Refusing the only row with a difference leaves a single row, which is why both messages
        // appear.
        if (value == 0) {
            QCOMPARE(form.Result->text(), QString("0.0"));
            QCOMPARE(dialogs.messages,
                     QStringList({"Error: Enter an integer value.", "Error: Too few rows."}));
        } else {
            const double sum = (10 - value) * (10 - value) / value;
            // The form writes five decimals in the user's notation, without group separators.
            QCOMPARE(form.Result->text(),
                     QLocale().toString(sum, 'f', 5).remove(QLocale().groupSeparator()));
            QCOMPARE(dialogs.messages, QStringList());
        }
    }

    // Observed counts are whole numbers; a grouped count that could be a decimal is refused.
    void AmbiguousObservedCounts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // A single separator group could be a decimal in the other notation, so "1,000" and
        // "1.000" are refused. "1,000,000" has two groups and is read as a whole number.
        QTest::newRow("en_US 1,000") << "en_US"
                                     << "1,000" << false;
        QTest::newRow("de_DE 1.000") << "de_DE"
                                     << "1.000" << false;
        QTest::newRow("en_US 12.5") << "en_US"
                                    << "12.5" << false;
        QTest::newRow("de_DE 1000") << "de_DE"
                                    << "1000" << true;
        QTest::newRow("en_US 1,000,000") << "en_US"
                                         << "1,000,000" << true;
    }

    void AmbiguousObservedCounts() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QLocale::setDefault(QLocale(locale));
        RecordingDialogs dialogs;
        TChiSquareForm form;
        Fill(form, {{typed, "10"}, {"10", "10"}});

        form.Button1->click();

        // Only whether some message appeared is checked, not which one.
        QCOMPARE(dialogs.messages.isEmpty(), accepted);
    }

    // Both decimal notations are read on any desktop, and shown in the user's own afterwards.
    void BothDecimalNotations_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("decimal comma") << "de_DE";
        QTest::newRow("decimal point") << "en_US";
    }

    void BothDecimalNotations() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        RecordingDialogs dialogs;
        TChiSquareForm form;
        // Each row uses a different decimal mark, and both must be read whatever the locale.
        Fill(form, {{"8", "7.5"}, {"7", "7,5"}});

        form.Button1->click();

        QCOMPARE(form.FreqTable->item(0, 1)->text(), Local("7.5"));
        QCOMPARE(form.FreqTable->item(1, 1)->text(), Local("7.5"));
        QCOMPARE(form.Result->text(), Local("0.06667")); // 2 x 0.5^2 / 7.5
        QCOMPARE(dialogs.messages, QStringList());
    }

    void WindowLooksAsDesigned() {
        TChiSquareForm form;
        QCOMPARE(form.windowTitle(), QString("Chi-square calculator"));
        // The form has a fixed size and nine table rows, which Fill relies on.
        QCOMPARE(form.size(), QSize(297, 450));
        QCOMPARE(form.FreqTable->rowCount(), 9);
        QCOMPARE(form.FreqTable->horizontalHeaderItem(0)->text(), QString("Observed:"));
        QCOMPARE(form.FreqTable->horizontalHeaderItem(1)->text(), QString("Expected:"));
        QVERIFY(form.Result->isReadOnly());
        QVERIFY(form.Crit->isReadOnly());
        QVERIFY(form.PValue->isReadOnly());
        QVERIFY(form.Verdict->text().isEmpty());
    }

    // Another window hands its table over; the calculator shows it ready to calculate.
    void SetRowsFillsTheTable() {
        QLocale::setDefault(QLocale("de_DE"));
        RecordingDialogs dialogs;
        TChiSquareForm form;
        Fill(form, {{"1", "1"}, {"2", "2"}, {"3", "3"}});
        // SetRows replaces the whole table: the third row filled before is emptied, and 562.5
        // appears as "562,5".
        form.SetRows({{560, 562.5}, {190, 187.5}});
        QCOMPARE(form.FreqTable->item(0, 1)->text(), QString("562,5"));
        QCOMPARE(form.FreqTable->item(2, 0)->text(), QString());
        form.Button1->click();
        // 6.25/562.5 + 6.25/187.5 = 0.01111 + 0.03333 = 0.04444.
        QCOMPARE(form.Result->text(), QString("0,04444"));
        QCOMPARE(dialogs.messages, QStringList());
    }

    // Every command opens another calculator; a closed one is released.
    void EachCommandOpensAnotherWindow() {
        QWidget main;
        // Each call adds a new form below main, so findChildren finds both.
        ShowChiSquareCalculator(&main);
        ShowChiSquareCalculator(&main);
        QList<TChiSquareForm*> forms = main.findChildren<TChiSquareForm*>();
        QCOMPARE(forms.size(), 2);
        QVERIFY(forms[0]->isVisible());
        QPointer<TChiSquareForm> closed = forms[0];

        closed->Button2->click();
        // QTRY_VERIFY keeps the event loop running while it waits, so a deletion carried out by
        // the loop is seen.
        QTRY_VERIFY(closed.isNull());
        QVERIFY(forms[1]->isVisible());
    }
};

// QTEST_MAIN creates the application object the forms need. The moc include is required because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(ChiSquareTest)
#include "ChiSquareTest.moc"
