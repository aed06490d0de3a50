// The settings window: its pages and controls, what "OK" and "Cancel" take over, the numbers in
// the user's notation, the colour swatch, the password-guarded teacher page and the password
// change, and the microscope redrawn on "OK".

#include "tools/SettingsForm.h"

#include "Application.h"
#include "LabTestSupport.h"
#include "phenotype/MicroscopeView.h"
#include "tools/NewPassForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

using namespace labtest;

namespace {

// Reads the user's settings file in the sandbox; when the file is missing, the result is an empty
// array, so a comparison with an expected line fails instead of this helper.
QByteArray ReadSettingsFile(const Sandbox& sandbox) {
    QFile file(sandbox.Path("settings"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A caption as it shows, without the ampersand that marks its mnemonic.
QString Shown(QString caption) {
    // The caption is taken by value, so remove() changes only the copy and leaves the widget's
    // text, mnemonic marker included, as it is.
    return caption.remove(QLatin1Char('&'));
}

// findChildren searches the whole page and returns the groups in its own order, so comparing the
// list checks their order as well as their titles.
QStringList GroupTitles(QWidget* page) {
    QStringList titles;
    for (QGroupBox* group : page->findChildren<QGroupBox*>())
        titles << group->title();
    return titles;
}

// The user's locale for the life of the object.
class UserLocale {
public:
    // Sets the process-wide default locale, which the form's number fields use to read and show
    // decimals.
    explicit UserLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Resets the default to the C locale, not to whatever default was set before, so each test
    // starts from the same notation.
    ~UserLocale() { QLocale::setDefault(QLocale::c()); }
};

// German uses a comma as the decimal separator and a point to group thousands; US English does the
// opposite, which is what the "grouped thousands" refusal depends on.
const QLocale DecimalComma(QLocale::German, QLocale::Germany);
const QLocale DecimalPoint(QLocale::English, QLocale::UnitedStates);

} // namespace

class SettingsFormTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowHasItsPagesGroupsAndSize();
    void everyControlHasItsCaptionHintAndDefault();
    void theDefaultNumbersShowInTheUsersNotationAndSaveAsDefaults_data();
    void theDefaultNumbersShowInTheUsersNotationAndSaveAsDefaults();
    void loadedNumbersShowFiveDecimals();
    void okTakesEveryControlOverSavesAndHides();
    void cancelTakesNothingOverButTheControlsKeepTheChange();
    void everyStoredNumberShowsSoThatOkKeepsIt_data();
    void everyStoredNumberShowsSoThatOkKeepsIt();
    void aTinyMinimumDistanceIsAcceptedAndSavedInExponentNotation();
    void resolutionsDrawnAsExactlyAsTheDefaultAreTakenOver_data();
    void resolutionsDrawnAsExactlyAsTheDefaultAreTakenOver();
    void unusableNumbersAreRefusedAndNothingIsTakenOver_data();
    void unusableNumbersAreRefusedAndNothingIsTakenOver();
    void theSwatchChoosesAColourTakenOverOnlyByOk();
    void theTeacherPageAsksForThePasswordEveryTime_data();
    void theTeacherPageAsksForThePasswordEveryTime();
    void hidingOnTheTeacherPageReturnsToGeneral();
    void aChangedPasswordIsSavedAtOnce();
    void okRedrawsTheActiveMicroscopeInTheNewColour();
    void theAdministratorsCrossingOverValuesAreShownReadOnly_data();
    void theAdministratorsCrossingOverValuesAreShownReadOnly();
};

void SettingsFormTest::theWindowHasItsPagesGroupsAndSize() {
    Sandbox sandbox;
    TSettingsForm form;
    QCOMPARE(form.windowTitle(), QString("Settings"));
    // As designed, or larger where the desktop font needs more room.
    QVERIFY(form.width() >= 307 && form.height() >= 439);
    QCOMPARE(form.PageControl1->count(), 2);
    QCOMPARE(Shown(form.PageControl1->tabText(0)), QString("General"));
    QCOMPARE(Shown(form.PageControl1->tabText(1)), QString("Teacher settings"));
    QCOMPARE(GroupTitles(form.GeneralPage),
             (QStringList{"Microscope", "Generations", "Misc", "Advanced"}));
    QCOMPARE(GroupTitles(form.TeacherPage),
             (QStringList{"Teacher password", "Password protection"}));
    QCOMPARE(form.Button1->text(), QString("OK"));
    QCOMPARE(form.Button2->text(), QString("Cancel"));
    QCOMPARE(form.Shape1->size(), QSize(17, 17));
    QCOMPARE(form.Shape1->toolTip(), QString("Click to set background color of microscope"));

    // Everything stays whole inside the window and its page.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QWidget* button : {form.Button1, form.Button2})
        QVERIFY(form.rect().contains(button->geometry()));
    // Switching to the teacher page asks for the password, so an answer is queued first; without
    // it the page would not open and its controls could not be checked.
    sandbox.fake.passwords = {"846"};
    for (QWidget* page : {form.GeneralPage, form.TeacherPage}) {
        form.PageControl1->setCurrentWidget(page);
        QCOMPARE(form.PageControl1->currentWidget(), page);
        // Hidden controls are skipped; each shown one must lie wholly inside its page and be at
        // least as wide as its own minimum size hint, so no caption is cut.
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (!control->isVisible())
                continue;
            const QRect onPage(control->mapTo(page, QPoint(0, 0)), control->size());
            const QByteArray name = control->metaObject()->className();
            QVERIFY2(page->rect().contains(onPage), name);
            QVERIFY2(control->width() >= control->minimumSizeHint().width(), name);
        }
    }
}

void SettingsFormTest::everyControlHasItsCaptionHintAndDefault() {
    Sandbox sandbox;
    TSettingsForm form;
    struct Box {
        QCheckBox* box;
        const char* caption;
        const char* hint;
        bool checked;
    };
    // Caption, tool tip and initial check state for each check box of a fresh sandbox; an empty
    // hint means the box has no tool tip.
    const Box boxes[] = {
        {form.CheckBox1, "Enable dragging of flies from microscope",
         "Set this to be able to drag flies from the microscope", true},
        {form.CheckBox2, "Separate males from females in charts and tables",
         "Check to create separate entries for males and females in charts and tables", false},
        {form.CheckBox12, "3D charts", "", false},
        {form.CheckBox4, "Show tips on startup", "Check to display tip of the day on startup",
         true},
        {form.CheckBox5, "Enable teacher password", "Check to enable password protection", false},
        {form.CheckBox6, "Chromosome editor", "Demand password to open the chromosome editor",
         true},
        {form.CheckBox7, "Chromosome chart and Map three genes",
         "Demand password to view the chromosome chart and to map three genes", true},
        {form.CheckBox10, "Represent generation as table", "Demand password to create tables",
         false},
        {form.CheckBox11, "Represent generation as chart", "Demand password to create charts",
         false},
    };
    for (const Box& box : boxes) {
        QVERIFY2(Shown(box.box->text()) == box.caption, box.caption);
        QVERIFY2(box.box->toolTip() == box.hint, box.caption);
        QVERIFY2(box.box->isChecked() == box.checked, box.caption);
    }
    QCOMPARE(Shown(form.Button3->text()), QString("Set/change teacher password"));
    QCOMPARE(form.Button3->toolTip(), QString("Click to set or change the teacher password"));
    QCOMPARE(form.Label2->text(), QString("Require password for the following actions:"));
    // Finds the label whose buddy is the given edit and returns its shown caption, or an empty
    // string when no label names that edit.
    const auto buddyText = [&form](QLineEdit* edit) {
        for (QLabel* label : form.findChildren<QLabel*>())
            if (label->buddy() == edit)
                return Shown(label->text());
        return QString();
    };
    QCOMPARE(buddyText(form.ResEdit), QString("Resolution for crossing-over:"));
    QCOMPARE(buddyText(form.MinDistEdit), QString("Minimum distance for crossing-over:"));
    // The swatch keeps the unresolved system-colour value, while its painted background is that
    // value resolved to a real colour.
    QCOMPARE(form.SwatchColor(), MenuBarSystemColor);
    QCOMPARE(form.Shape1->palette().color(QPalette::Window), ResolveColor(MenuBarSystemColor));
}

void SettingsFormTest::theDefaultNumbersShowInTheUsersNotationAndSaveAsDefaults_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("minDistance");
    // The defaults show with as few decimals as they need ("0,04", "10,0"), unlike values read
    // from a file, which show five.
    QTest::newRow("decimal comma") << DecimalComma << "0,04"
                                   << "10,0";
    QTest::newRow("decimal point") << DecimalPoint << "0.04"
                                   << "10.0";
}

void SettingsFormTest::theDefaultNumbersShowInTheUsersNotationAndSaveAsDefaults() {
    QFETCH(QLocale, locale);
    QFETCH(QString, resolution);
    QFETCH(QString, minDistance);
    UserLocale user(locale);
    Sandbox sandbox;
    TSettingsForm form;
    QCOMPARE(form.ResEdit->text(), resolution);
    QCOMPARE(form.MinDistEdit->text(), minDistance);
    form.show();
    form.Button1->click();
    QVERIFY(sandbox.fake.boxes.empty());
    QVERIFY(!form.isVisible());
    // The saved line holds the microscope colour, ten flags and the two crossing-over numbers; the
    // numbers are written with a point whatever the user's locale.
    QCOMPARE(ReadSettingsFile(sandbox), QByteArray("-2147483618 1 0 0 1 0 1 1 0 0 0 0.04 10\n"));
}

void SettingsFormTest::loadedNumbersShowFiveDecimals() {
    UserLocale user(DecimalComma);
    Sandbox sandbox;
    // Colour 0, then flags matching the nine boxes below except the eighth flag, which no box
    // shows; the 1 there must survive the save.
    sandbox.WriteFile("../settings", "0 1 1 1 0 1 0 0 1 1 1 0.5 2.5\n");
    TSettingsForm form;
    QCOMPARE(form.ResEdit->text(), QString("0,50000"));
    QCOMPARE(form.MinDistEdit->text(), QString("2,50000"));
    QCOMPARE(form.SwatchColor(), 0);
    // Expected states in the order of the boxes array: the eighth flag in the file is skipped, so
    // the last two entries come from the file's ninth and tenth flags.
    const bool expected[] = {true, true, true, false, true, false, false, true, true};
    const QCheckBox* boxes[] = {form.CheckBox1, form.CheckBox2,  form.CheckBox12,
                                form.CheckBox4, form.CheckBox5,  form.CheckBox6,
                                form.CheckBox7, form.CheckBox10, form.CheckBox11};
    for (int i = 0; i < 9; ++i)
        QVERIFY2(boxes[i]->isChecked() == expected[i], qPrintable(boxes[i]->text()));

    // "OK" without changes writes the same line, the reserved flag included.
    form.show();
    form.Button1->click();
    // The same line comes back, so reading and writing are exact inverses for these values,
    // including the flag that has no control.
    QCOMPARE(ReadSettingsFile(sandbox), QByteArray("0 1 1 1 0 1 0 0 1 1 1 0.5 2.5\n"));
}

void SettingsFormTest::okTakesEveryControlOverSavesAndHides() {
    UserLocale user(DecimalComma);
    Sandbox sandbox;
    TSettingsForm form;
    form.show();
    // Toggling every box turns each default into its opposite, so any flag that OK did not take
    // over would show up in the settings below.
    for (QCheckBox* box :
         {form.CheckBox1, form.CheckBox2, form.CheckBox12, form.CheckBox4, form.CheckBox5,
          form.CheckBox6, form.CheckBox7, form.CheckBox10, form.CheckBox11})
        box->toggle();
    form.ResEdit->setText("0,25");
    form.MinDistEdit->setText("7,5");
    // The spy counts SettingsTakenOver, which OK must emit once after it has taken the values
    // over.
    QSignalSpy takenOver(&form, &TSettingsForm::SettingsTakenOver);
    form.Button1->click();

    QVERIFY(!form.isVisible());
    QCOMPARE(takenOver.count(), 1);
    const TSettings& current = settings();
    QVERIFY(!current.DragFromMicroscope && current.SeparateSexes && current.Charts3D);
    QVERIFY(!current.ShowTipsAtStartup && current.PasswordEnabled);
    QVERIFY(!current.ProtectEditor && !current.ProtectChromosomeMap);
    QVERIFY(current.ProtectTable && current.ProtectChart);
    QCOMPARE(CrossOverResolution, 0.25f);
    QCOMPARE(CrossOverMinDistance, 7.5f);
    // Each of the nine box flags is the opposite of its default, while the eighth flag keeps its
    // 0, since no box toggled it.
    QCOMPARE(ReadSettingsFile(sandbox), QByteArray("-2147483618 0 1 1 0 1 0 0 0 1 1 0.25 7.5\n"));
}

void SettingsFormTest::cancelTakesNothingOverButTheControlsKeepTheChange() {
    Sandbox sandbox;
    TSettingsForm form;
    form.show();
    form.CheckBox12->setChecked(true);
    form.ResEdit->setText("0.5");
    form.Button2->click();
    QVERIFY(!form.isVisible());
    QVERIFY(!settings().Charts3D);
    QCOMPARE(CrossOverResolution, 0.04f);
    // Cancel writes nothing: no settings file exists in the sandbox afterwards.
    QVERIFY(!QFile::exists(sandbox.Path("settings")));

    form.show();
    // The controls are not reset on Cancel, so showing the form again shows the edited, untaken
    // values.
    QVERIFY(form.CheckBox12->isChecked());
    QCOMPARE(form.ResEdit->text(), QString("0.5"));
    // Escape cancels the same way.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QVERIFY(!settings().Charts3D);
}

void SettingsFormTest::everyStoredNumberShowsSoThatOkKeepsIt_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("numbers");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("minDistance");
    // Five decimals where they keep the value, otherwise as many digits as that takes.
    QTest::newRow("more digits than five decimals")
        << DecimalComma << QByteArray("0.0028571428 3.8147e-06") << "0,0028571428"
        << "3,8147E-06";
    // "0.04" shows with five decimals since they keep the value; 0.1234567 needs seven, so it
    // shows all seven rather than being rounded to 0,12346.
    QTest::newRow("seven digits") << DecimalComma << QByteArray("0.04 0.1234567") << "0,04000"
                                  << "0,1234567";
    // 123456.79 read as a float is 123456.7890625, so five decimals show the float's value,
    // 123456,78906, and OK writes back the same text.
    QTest::newRow("large numbers") << DecimalComma << QByteArray("100 123456.79") << "100,00000"
                                   << "123456,78906";
    QTest::newRow("decimal point")
        << DecimalPoint << QByteArray("0.0030517578 3.8147e-06") << "0.0030517578"
        << "3.8147E-06";
}

void SettingsFormTest::everyStoredNumberShowsSoThatOkKeepsIt() {
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, numbers);
    QFETCH(QString, resolution);
    QFETCH(QString, minDistance);
    UserLocale user(locale);
    Sandbox sandbox;
    // Colour and flags are the defaults; only the two numbers vary between rows.
    const QByteArray line = "-2147483618 1 0 0 1 0 1 1 0 0 0 " + numbers + '\n';
    sandbox.WriteFile("../settings", line);
    TSettingsForm form;
    QCOMPARE(form.ResEdit->text(), resolution);
    QCOMPARE(form.MinDistEdit->text(), minDistance);
    const float storedResolution = CrossOverResolution;
    const float storedMinDistance = CrossOverMinDistance;

    form.show();
    form.Button1->click();
    QVERIFY(sandbox.fake.boxes.empty());
    QVERIFY(!form.isVisible());
    // Compared exactly: showing a number and reading it back on OK must give the same float, or
    // the saved line would differ.
    QVERIFY(CrossOverResolution == storedResolution);
    QVERIFY(CrossOverMinDistance == storedMinDistance);
    QCOMPARE(ReadSettingsFile(sandbox), line);
}

void SettingsFormTest::aTinyMinimumDistanceIsAcceptedAndSavedInExponentNotation() {
    UserLocale user(DecimalComma);
    Sandbox sandbox;
    TSettingsForm form;
    form.show();
    form.MinDistEdit->setText("0,00001");
    form.Button1->click();
    QVERIFY(sandbox.fake.boxes.empty());
    QCOMPARE(CrossOverMinDistance, 1e-05f);
    // A distance this small is written by the standard stream notation, "1e-05", not with fixed
    // decimals.
    QCOMPARE(ReadSettingsFile(sandbox), QByteArray("-2147483618 1 0 0 1 0 1 1 0 0 0 0.04 1e-05\n"));
}

void SettingsFormTest::resolutionsDrawnAsExactlyAsTheDefaultAreTakenOver_data() {
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("the default") << "0,04" << 0.04f << QByteArray("0.04");
    // The smallest value accepted is also the one the refusal messages below name.
    QTest::newRow("the smallest, as the refusal names it")
        << "0,0028572" << 0.0028572f << QByteArray("0.0028572");
    QTest::newRow("near enough below the default") << "0,003" << 0.003f << QByteArray("0.003");
    QTest::newRow("coarse steps") << "0,5" << 0.5f << QByteArray("0.5");
    QTest::newRow("every step but one value in 32768") << "100" << 100.0f << QByteArray("100");
}

void SettingsFormTest::resolutionsDrawnAsExactlyAsTheDefaultAreTakenOver() {
    QFETCH(QString, resolution);
    QFETCH(float, value);
    QFETCH(QByteArray, written);
    UserLocale user(DecimalComma);
    Sandbox sandbox;
    TSettingsForm form;
    form.show();
    form.ResEdit->setText(resolution);
    form.Button1->click();
    QVERIFY(sandbox.fake.boxes.empty());
    QVERIFY(!form.isVisible());
    QVERIFY(CrossOverResolution == value);
    QCOMPARE(ReadSettingsFile(sandbox), "-2147483618 1 0 0 1 0 1 1 0 0 0 " + written + " 10\n");
}

// Each row makes OK refuse with the given message in an "Error" box while the window stays open.
void SettingsFormTest::unusableNumbersAreRefusedAndNothingIsTakenOver_data() {
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("minDistance");
    QTest::addColumn<QString>("message");
    QTest::newRow("resolution not a number")
        << "abc"
        << "5,0"
        << "Resolution for crossing-over: \"abc\" is not a number.";
    QTest::newRow("distance not a number")
        << "0,5"
        << ""
        << "Minimum distance for crossing-over: \"\" is not a number.";
    // In the German locale the point is only a group separator, so "0.5" is no number there; the
    // next row shows that grouped digits are refused too.
    QTest::newRow("point where the separator is a comma")
        << "0.5"
        << "5,0"
        << "Resolution for crossing-over: \"0.5\" is not a number.";
    QTest::newRow("grouped thousands")
        << "0,5"
        << "1.000"
        << "Minimum distance for crossing-over: \"1.000\" is not a number.";
    // Spelt-out infinity and NaN are refused as not numbers, whatever their letter case.
    QTest::newRow("infinite") << "inf"
                              << "5,0"
                              << "Resolution for crossing-over: \"inf\" is not a number.";
    QTest::newRow("not a number, spelt out")
        << "nan"
        << "5,0"
        << "Resolution for crossing-over: \"nan\" is not a number.";
    QTest::newRow("distance not a number, spelt out")
        << "0,5"
        << "NaN"
        << "Minimum distance for crossing-over: \"NaN\" is not a number.";
    // Zero and negative resolutions give the same message, with no chance computed.
    QTest::newRow("zero resolution")
        << "0"
        << "5,0"
        << "Resolution for crossing-over must be greater than 0. The smallest accepted value is "
           "0,0028572.";
    QTest::newRow("negative resolution")
        << "-0,04"
        << "5,0"
        << "Resolution for crossing-over must be greater than 0. The smallest accepted value is "
           "0,0028572.";
    // Chances per step that the generator draws too coarsely: each message names accepted values.
    QTest::newRow("a chance a fifth too high")
        << "0,01"
        << "5,0"
        << "Resolution for crossing-over: at 0,01 a step of the crossing-over walk can only cross "
           "over with a chance of 4 in 32768 (0,0122 %) instead of 0,01 %, so crossovers would "
           "happen 22,1 % more often than the map says. The nearest values that are drawn as "
           "exactly as the default are 0,0091555 and 0,011429. The smallest accepted value is "
           "0,0028572.";
    // 0,04275 % of 32768 is 14.01, rounded up to 15, giving 0,0458 %, 7.1 % high; 14 in 32768 is
    // 0,042725 %, the nearest accepted value below. The default itself is drawn 6.8 % high (13.1
    // rounded up to 14), and values drawn further off than that are refused.
    QTest::newRow("just above the default's run")
        << "0,04275"
        << "5,0"
        << "Resolution for crossing-over: at 0,04275 a step of the crossing-over walk can only "
           "cross over with a chance of 15 in 32768 (0,0458 %) instead of 0,04275 %, so "
           "crossovers would happen 7,1 % more often than the map says. The nearest values that "
           "are drawn as exactly as the default are 0,042725 and 0,042858. The smallest accepted "
           "value is 0,0028572.";
    // 0,0028571 % of 32768 is 0.936, drawn as 1 in 32768, or 0,00305 %, just over the default's
    // 6.8 %; one digit more, 0,0028572, falls within it.
    QTest::newRow("just below the smallest")
        << "0,0028571"
        << "5,0"
        << "Resolution for crossing-over: at 0,0028571 a step of the crossing-over walk can only "
           "cross over with a chance of 1 in 32768 (0,00305 %) instead of 0,0028571 %, so "
           "crossovers would happen 6,8 % more often than the map says. The smallest accepted "
           "value is 0,0028572.";
    // 0,001 % of 32768 is 0.033, still drawn as 1 in 32768, so the rate is 0,00305/0,001 = 3.05
    // times too high, and the message says "times as often" instead of a percentage.
    QTest::newRow("a thousandth")
        << "0,001"
        << "5,0"
        << "Resolution for crossing-over: at 0,001 a step of the crossing-over walk can only "
           "cross over with a chance of 1 in 32768 (0,00305 %) instead of 0,001 %, so crossovers "
           "would happen 3,05 times as often as the map says. The smallest accepted value is "
           "0,0028572.";
    QTest::newRow("1e-7")
        << "1e-7"
        << "5,0"
        << "Resolution for crossing-over: at 1e-7 a step of the crossing-over walk can only "
           "cross over with a chance of 1 in 32768 (0,00305 %) instead of 1e-7 %, so crossovers "
           "would happen 3,05E+04 times as often as the map says. The smallest accepted value "
           "is 0,0028572.";
    // 1e-45 is read as the smallest float, about 1.4e-45, which is why the factor is 2,18E+42 and
    // not 3,05E+42.
    QTest::newRow("1e-45")
        << "1e-45"
        << "5,0"
        << "Resolution for crossing-over: at 1e-45 a step of the crossing-over walk can only "
           "cross over with a chance of 1 in 32768 (0,00305 %) instead of 1e-45 %, so crossovers "
           "would happen 2,18E+42 times as often as the map says. The smallest accepted value "
           "is 0,0028572.";
    // 150 % of 32768 is 49152, more than the 32768 draws there are, so the chance is capped at
    // certain: 100/150 gives 33.3 % too rarely.
    QTest::newRow("more than certain")
        << "150"
        << "5,0"
        << "Resolution for crossing-over: at 150 a step of the crossing-over walk can only cross "
           "over with a chance of 32768 in 32768 (100 %) instead of 150 %, so crossovers would "
           "happen 33,3 % less often than the map says. The nearest value that is drawn as "
           "exactly as the default is 107,3. The smallest accepted value is 0,0028572.";
    // A negative distance is refused, but zero or tiny ones are accepted, as
    // aTinyMinimumDistanceIsAcceptedAndSavedInExponentNotation shows.
    QTest::newRow("negative distance")
        << "0,5"
        << "-1"
        << "Minimum distance for crossing-over must not be negative.";
}

void SettingsFormTest::unusableNumbersAreRefusedAndNothingIsTakenOver() {
    QFETCH(QString, resolution);
    QFETCH(QString, minDistance);
    QFETCH(QString, message);
    UserLocale user(DecimalComma);
    Sandbox sandbox;
    TSettingsForm form;
    form.show();
    // A box change made beside the bad numbers must be lost as well, proving that a refused OK
    // takes nothing over.
    form.CheckBox12->setChecked(true);
    form.ResEdit->setText(resolution);
    form.MinDistEdit->setText(minDistance);
    QSignalSpy takenOver(&form, &TSettingsForm::SettingsTakenOver);
    form.Button1->click();

    QCOMPARE(sandbox.fake.LastText(), message);
    QCOMPARE(sandbox.fake.LastCaption(), QString("Error"));
    QVERIFY(form.isVisible());
    QCOMPARE(takenOver.count(), 0);
    QVERIFY(!settings().Charts3D);
    QCOMPARE(CrossOverResolution, 0.04f);
    QCOMPARE(CrossOverMinDistance, 10.0f);
    // A refused OK writes no file, and neither crossing-over value leaves its default of 0.04 and
    // 10.
    QVERIFY(!QFile::exists(sandbox.Path("settings")));
}

void SettingsFormTest::theSwatchChoosesAColourTakenOverOnlyByOk() {
    Sandbox sandbox;
    TSettingsForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Colours the dialog will answer in turn; the invalid first one leaves the swatch as it was,
    // as the next comparison shows.
    sandbox.fake.colours = {QColor(), QColor(10, 20, 30)};

    // The dialog is opened with the swatch's colour resolved, not the raw system-colour value.
    QTest::mouseClick(form.Shape1, Qt::LeftButton);
    QCOMPARE(sandbox.fake.colourInitials.back(), ResolveColor(MenuBarSystemColor));
    QCOMPARE(form.SwatchColor(), MenuBarSystemColor);

    // The right button also opens the dialog, which this time answers with the second queued
    // colour.
    QTest::mouseClick(form.Shape1, Qt::RightButton);
    // Red in the low byte, then green and blue: 10 + 20·256 + 30·65536 = 1971210.
    const std::int32_t chosen = 10 | 20 << 8 | 30 << 16;
    QCOMPARE(form.SwatchColor(), chosen);
    QCOMPARE(form.Shape1->palette().color(QPalette::Window), QColor(10, 20, 30));
    // Choosing only changes the swatch; the settings keep the old colour until OK.
    QCOMPARE(settings().MicroscopeColor, MenuBarSystemColor);

    form.Button1->click();
    QCOMPARE(settings().MicroscopeColor, chosen);
    QCOMPARE(settings().MicroscopeRGB,
             (std::array<float, 3>{10 / 255.0f, 20 / 255.0f, 30 / 255.0f}));
    // The colour is the first number in the saved line.
    QVERIFY(ReadSettingsFile(sandbox).startsWith(QByteArray::number(chosen) + ' '));

    // The next choice starts from the swatch's colour.
    form.show();
    QTest::mouseClick(form.Shape1, Qt::LeftButton);
    QCOMPARE(sandbox.fake.colourInitials.back(), QColor(10, 20, 30));
}

void SettingsFormTest::theTeacherPageAsksForThePasswordEveryTime_data() {
    QTest::addColumn<bool>("passwordEnabled");
    QTest::addColumn<QString>("answer"); // null: cancelled
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    // The password is asked whether or not password protection is on; "846" is the answer these
    // rows treat as right.
    QTest::newRow("right, password off") << false << QString("846") << true << QString();
    QTest::newRow("right, password on") << true << QString("846") << true << QString();
    QTest::newRow("wrong") << false << QString("848") << false << QString("Invalid password.");
    // A null answer stands for the prompt being cancelled: the form returns to General with no
    // message.
    QTest::newRow("cancelled") << true << QString() << false << QString();
}

void SettingsFormTest::theTeacherPageAsksForThePasswordEveryTime() {
    QFETCH(bool, passwordEnabled);
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    Sandbox sandbox;
    settings().PasswordEnabled = passwordEnabled;
    TSettingsForm form;
    form.show();
    // The answer is queued after show() and before the page switch, which is what triggers the
    // prompt.
    sandbox.fake.passwords = {answer};
    form.PageControl1->setCurrentIndex(TSettingsForm::TeacherPageIndex);

    // Exactly one prompt was shown, with its note flag set.
    QCOMPARE(sandbox.fake.passwordNotes, std::vector<bool>{true});
    QCOMPARE(form.PageControl1->currentIndex(),
             opens ? TSettingsForm::TeacherPageIndex : TSettingsForm::GeneralPageIndex);
    QCOMPARE(form.TeacherControls->isVisible(), opens);
    QCOMPARE(sandbox.fake.LastText(), message);
    if (!opens)
        return;

    // Back to "General" is never asked; the teacher page asks again.
    form.PageControl1->setCurrentIndex(TSettingsForm::GeneralPageIndex);
    // Going back to General adds no prompt.
    QCOMPARE(sandbox.fake.passwordNotes.size(), std::size_t(1));
    sandbox.fake.passwords = {"wrong"};
    // A second visit asks again instead of remembering the first answer, and a wrong answer sends
    // the form back to General.
    form.PageControl1->setCurrentIndex(TSettingsForm::TeacherPageIndex);
    QCOMPARE(sandbox.fake.passwordNotes.size(), std::size_t(2));
    QCOMPARE(form.PageControl1->currentIndex(), TSettingsForm::GeneralPageIndex);
    QVERIFY(!form.TeacherControls->isVisible());
}

void SettingsFormTest::hidingOnTheTeacherPageReturnsToGeneral() {
    Sandbox sandbox;
    TSettingsForm form;
    form.show();
    sandbox.fake.passwords = {"846"};
    form.PageControl1->setCurrentIndex(TSettingsForm::TeacherPageIndex);
    QCOMPARE(form.PageControl1->currentIndex(), TSettingsForm::TeacherPageIndex);
    // Cancel while the teacher page is current; showing the form again must open on General
    // without a new prompt.
    form.Button2->click();
    form.show();
    QCOMPARE(form.PageControl1->currentIndex(), TSettingsForm::GeneralPageIndex);
    QCOMPARE(sandbox.fake.passwordNotes.size(), std::size_t(1));
    QVERIFY(!form.TeacherControls->isVisible());
}

void SettingsFormTest::aChangedPasswordIsSavedAtOnce() {
    Sandbox sandbox;
    TSettingsForm form;
    form.show();
    form.CheckBox12->setChecked(true);
    // WhenModal answers the password dialog once it runs modally: the old password, then the new
    // one twice.
    WhenModal<TNewPass>([](TNewPass* dialog) {
        dialog->OldEdit->setText("846");
        dialog->NewEdit->setText("Mendel");
        dialog->AgainEdit->setText("Mendel");
        dialog->OKButton->click();
    });
    // "Success!" is the caption of the box after a successful change.
    form.Button3->click();
    QCOMPARE(sandbox.fake.LastCaption(), QString("Success!"));
    form.Button2->click();

    // The password reached the store; the page's other changes were cancelled.
    QVERIFY(!settings().Charts3D);
    // The in-memory password is overwritten and the store reloaded, so "Mendel" can only come from
    // what was written to the file.
    settings().TeacherPassword = "forgotten";
    settings().LoadSettings();
    QCOMPARE(settings().TeacherPassword, QString("Mendel"));
    // The reload also shows that the Charts3D change, cancelled afterwards, was not written with
    // the password.
    QVERIFY(!settings().Charts3D);

    // A cancelled change saves nothing.
    QFile::remove(sandbox.Path("settings"));
    // The file was removed first, so any write by the cancelled dialog would recreate it.
    WhenModal<TNewPass>([](TNewPass* dialog) { dialog->CancelButton->click(); });
    form.Button3->click();
    QVERIFY(!QFile::exists(sandbox.Path("settings")));
}

void SettingsFormTest::okRedrawsTheActiveMicroscopeInTheNewColour() {
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    QVERIFY(experiment);
    // Wait until the microscope is exposed and has had time to draw once, so the spy counts only
    // the redraw that follows OK.
    QVERIFY(QTest::qWaitForWindowExposed(experiment->GLPanel));
    QTest::qWait(200);
    QSignalSpy redrawn(experiment->GLPanel, &QOpenGLWidget::frameSwapped);

    lab.main.ToolsSettings->trigger();
    QVERIFY(lab.main.SettingsForm->isVisible());
    // A left click on the swatch opens the colour dialog, which answers with this red.
    lab.sandbox.fake.colours = {QColor(200, 0, 0)};
    QTest::mouseClick(lab.main.SettingsForm->Shape1, Qt::LeftButton);
    lab.main.SettingsForm->Button1->click();

    QTRY_VERIFY(redrawn.count() > 0);
    const QImage picture = experiment->GLPanel->grabFramebuffer();
    // A pixel near the corner is compared with the chosen colour.
    QCOMPARE(picture.pixelColor(1, 1).rgb(), QColor(200, 0, 0).rgb());
}

void SettingsFormTest::theAdministratorsCrossingOverValuesAreShownReadOnly_data() {
    // An empty value means no administrator's file is written for that row.
    QTest::addColumn<QByteArray>("administrator"); // empty: no file
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QByteArray>("saved");
    // The saved line keeps the administrator's 0.02 and 5, although the edits were given 0.5 and
    // 2.5; only the 3D-charts flag changes.
    QTest::newRow("administrator's values")
        << QByteArray("-2147483618 1 0 0 1 0 1 1 0 0 0 0.02 5\n") << true
        << QByteArray("-2147483618 1 0 1 1 0 1 1 0 0 0 0.02 5\n");
    QTest::newRow("no administrator's file")
        << QByteArray() << false << QByteArray("-2147483618 1 0 1 1 0 1 1 0 0 0 0.5 2.5\n");
}

void SettingsFormTest::theAdministratorsCrossingOverValuesAreShownReadOnly() {
    QFETCH(QByteArray, administrator);
    QFETCH(bool, fixed);
    QFETCH(QByteArray, saved);
    UserLocale locale(DecimalPoint);
    Sandbox sandbox;
    if (!administrator.isEmpty()) {
        QVERIFY(QDir().mkpath(sandbox.Path("machine")));
        // The administrator's settings file sits in the sandbox's machine folder, beside the
        // user's file.
        Sandbox::Overwrite(sandbox.Path("machine/settings"), administrator);
    }
    TSettingsForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.CrossOverFixedLabel->isVisible(), fixed);
    QCOMPARE(form.CrossOverFixedLabel->text(),
             QString("The administrator of this computer has set these values."));
    for (QLineEdit* edit : {form.ResEdit, form.MinDistEdit}) {
        QCOMPARE(edit->isReadOnly(), fixed);
        // Typing changes nothing where the values are the administrator's.
        edit->setFocus();
        edit->selectAll();
        // selectAll and a typed "7" would replace the text in an editable field; a read-only field
        // keeps it.
        QTest::keyClicks(edit, "7");
    }
    QCOMPARE(form.ResEdit->text() == "7", !fixed);
    // The label stays whole inside its window.
    if (fixed)
        QVERIFY(form.rect().contains(QRect(form.CrossOverFixedLabel->mapTo(&form, QPoint(0, 0)),
                                           form.CrossOverFixedLabel->size())));

    // Even a text put there behind the user's back is not taken over.
    form.ResEdit->setText("0.5");
    // setText works even on a read-only field, yet OK must still save the administrator's values.
    form.MinDistEdit->setText("2.5");
    form.CheckBox12->setChecked(true);
    form.Button1->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(ReadSettingsFile(sandbox), saved);
}

int main(int argc, char** argv) {
    // The program's own application object is made before the tests run, in place of the one
    // QTEST_MAIN would make.
    TGenotrixApplication application(argc, argv);
    SettingsFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SettingsFormTest.moc"
