// The settings object, its one-line file and the stored teacher password.

#include "LabTestSupport.h"
#include "fly/CrossOverSettings.h"
#include "password/MachineConfig.h"

#include <QFile>
#include <QLocale>
#include <QtTest>
#include <locale>
#include <sys/stat.h>

using namespace labtest;

namespace {

// A C++ locale that writes and reads numbers with a decimal comma.
struct CommaDecimal : std::numpunct<char> {
    // Only the decimal point is overridden, so once this facet is in the global C++ locale, any
    // stream that uses that locale writes 0.25 as "0,25". A save that relied on the global locale
    // would put commas in the file.
    char do_decimal_point() const override { return ','; }
};

// If the file cannot be opened, readAll on the closed QFile returns an empty array. The test then
// fails at the comparison with the expected line rather than here.
QByteArray ReadSettingsFile(const Sandbox& sandbox) {
    QFile file(sandbox.Path("settings"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A failing QVERIFY only returns from this helper. The calling test still runs on, though the
// failure is recorded. The QFile closes when it leaves scope, so the text is flushed before the
// caller loads it.
void WriteSettingsFile(const Sandbox& sandbox, const QByteArray& text) {
    QFile file(sandbox.Path("settings"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Slots that touch files create a Sandbox first. The settings() object and the CrossOverResolution
// and CrossOverMinDistance globals are shared between slots, so each test sets or loads every
// value it then checks.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void firstRunUsesDefaultsAndSavesTheDefaultLine();
    void aFullLineLoadsAndSavesBackUnchanged();
    void aNamedPipeInPlaceOfTheFileReadsAsAFirstRun();
    void theFileIsWrittenTheSameInADecimalCommaLocale();
    void tinyAndLongNumbersAreWrittenSoTheyReadBackExactly();
    // QtTest runs each _data slot to fill a table of rows, then runs the matching test slot once
    // per row, fetching the columns with QFETCH.
    void crossingOverValuesTheDialogRefusesReadAsTheDefaults_data();
    void crossingOverValuesTheDialogRefusesReadAsTheDefaults();
    void malformedTokensKeepTheirDefaults_data();
    void malformedTokensKeepTheirDefaults();
    void colourReferencesResolve();
    void aDesktopColourThatHidesFliesGivesWayToGrey_data();
    void aDesktopColourThatHidesFliesGivesWayToGrey();
    void scramblingIsItsOwnInverseWithTheKeyRepeating();
    void passwordsSurviveTheStore_data();
    void passwordsSurviveTheStore();
    void anEmptyPasswordReadsBackAsTheDefault();
    void savingTheSettingsLeavesThePasswordStoreAlone();
    void theStoreCannotBeMovedByTheEnvironment();
};

// The sandbox has no settings file, so settings() must report a first run and hold every default,
// including the teacher password "846".
void SettingsTest::firstRunUsesDefaultsAndSavesTheDefaultLine() {
    Sandbox sandbox;
    const TSettings& current = settings();
    QVERIFY(current.FirstRun);
    QCOMPARE(current.MicroscopeColor, MenuBarSystemColor);
    QVERIFY(current.DragFromMicroscope && current.ShowTipsAtStartup && current.ProtectEditor &&
            current.ProtectChromosomeMap);
    QVERIFY(!current.SeparateSexes && !current.Charts3D && !current.PasswordEnabled &&
            !current.ReservedFlag && !current.ProtectTable && !current.ProtectChart);
    QCOMPARE(current.TeacherPassword, QString("846"));
    QCOMPARE(CrossOverResolution, 0.04f);
    QCOMPARE(CrossOverMinDistance, 10.0f);

    current.SaveSettings();
    // The line holds the colour reference, then ten 0/1 flags, then the resolution and the minimum
    // distance. The flags run in this order: DragFromMicroscope, SeparateSexes, Charts3D,
    // ShowTipsAtStartup, PasswordEnabled, ProtectEditor, ProtectChromosomeMap, ReservedFlag,
    // ProtectTable, ProtectChart. The line ends with one newline.
    QCOMPARE(ReadSettingsFile(sandbox), QByteArray("-2147483618 1 0 0 1 0 1 1 0 0 0 0.04 10\n"));
}

void SettingsTest::aNamedPipeInPlaceOfTheFileReadsAsAFirstRun() {
    Sandbox sandbox;
    // mkfifo returns 0 on success, which leaves a pipe where the settings file would be.
    // LoadSettings must then return and treat the pipe as if there were no file.
    QCOMPARE(mkfifo(QFile::encodeName(sandbox.Path("settings")).constData(), 0644), 0);
    // Opened for reading, the pipe would wait for a writer for ever.
    TSettings& current = settings();
    current.LoadSettings();
    QVERIFY(current.FirstRun);
    QCOMPARE(CrossOverResolution, 0.04f);
}

void SettingsTest::aFullLineLoadsAndSavesBackUnchanged() {
    Sandbox sandbox;
    // Every flag here differs from its default, so a field read into the wrong slot would show up
    // in the checks below or in the saved line.
    WriteSettingsFile(sandbox, "0 1 1 1 0 1 0 0 1 1 1 0.5 2.5\n");
    TSettings& current = settings();
    current.LoadSettings();

    QVERIFY(!current.FirstRun);
    QCOMPARE(current.MicroscopeColor, 0);
    // Colour reference 0 resolves to black, so the view colour follows from the loaded reference.
    QCOMPARE(current.MicroscopeRGB, (std::array<float, 3>{0, 0, 0}));
    QVERIFY(current.DragFromMicroscope && current.SeparateSexes && current.Charts3D);
    QVERIFY(!current.ShowTipsAtStartup);
    QVERIFY(current.PasswordEnabled);
    QVERIFY(!current.ProtectEditor && !current.ProtectChromosomeMap);
    QVERIFY(current.ReservedFlag && current.ProtectTable && current.ProtectChart);
    QCOMPARE(CrossOverResolution, 0.5f);
    QCOMPARE(CrossOverMinDistance, 2.5f);

    current.SaveSettings();
    QCOMPARE(ReadSettingsFile(sandbox), QByteArray("0 1 1 1 0 1 0 0 1 1 1 0.5 2.5\n"));
}

void SettingsTest::theFileIsWrittenTheSameInADecimalCommaLocale() {
    Sandbox sandbox;
    // std::locale::global returns the locale it replaces; that value is kept so it can be
    // restored.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Both the C++ global locale and Qt's default locale use a decimal comma now. Loading and
    // saving must depend on neither.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    WriteSettingsFile(sandbox, "255 1 0 0 1 0 1 1 0 0 0 0.25 7.5\n");
    settings().LoadSettings();
    QCOMPARE(CrossOverResolution, 0.25f);
    QCOMPARE(CrossOverMinDistance, 7.5f);
    settings().SaveSettings();
    const QByteArray written = ReadSettingsFile(sandbox);

    // Both locales are restored before any QCOMPARE. A failing QCOMPARE returns from the slot and
    // would otherwise leave the comma locale in place for later tests.
    std::locale::global(previous);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(written, QByteArray("255 1 0 0 1 0 1 1 0 0 0 0.25 7.5\n"));
    QCOMPARE(settings().MicroscopeRGB, (std::array<float, 3>{1, 0, 0}));
}

void SettingsTest::tinyAndLongNumbersAreWrittenSoTheyReadBackExactly() {
    // Six significant digits as the standard stream writes them, more only where six would
    // change the 32-bit value.
    const struct {
        float resolution, minDistance;
        QByteArray written;
    } cases[] = {
        {0.04f, 1e-05f, "0.04 1e-05"},
        {SmallestAcceptedResolution(), 3.8147e-06f, "0.0028571428 3.8147e-06"},
        {0.5f, 0.1234567f, "0.5 0.1234567"},
        {0.04f, 123456.79f, "0.04 123456.79"},
    };
    // Worked case: 123456.79f written with six digits would be "123457". Floats near that size are
    // 0.0078125 apart, so "123457" reads back as a different float, and eight digits are needed.
    for (const auto& c : cases) {
        Sandbox sandbox;
        CrossOverResolution = c.resolution;
        CrossOverMinDistance = c.minDistance;
        settings().SaveSettings();
        QCOMPARE(ReadSettingsFile(sandbox), "-2147483618 1 0 0 1 0 1 1 0 0 0 " + c.written + '\n');
        // The values are reset to the defaults between saving and loading. Only a correct load,
        // not the values still in memory, can then bring back the saved ones.
        CrossOverResolution = 0.04f;
        CrossOverMinDistance = 10.0f;
        settings().LoadSettings();
        // Exactly, not within QCOMPARE's tolerance for floats.
        QVERIFY2(CrossOverResolution == c.resolution, c.written);
        QVERIFY2(CrossOverMinDistance == c.minDistance, c.written);
    }
}

// The resolution and the distance are judged each on its own. "0.01 5" resets only the resolution,
// while "0.5 -1" keeps 0.5 and resets only the distance to 10. Zero distances are kept. A line
// that stops after the resolution leaves the distance at 10.
void SettingsTest::crossingOverValuesTheDialogRefusesReadAsTheDefaults_data() {
    QTest::addColumn<QByteArray>("numbers");
    QTest::addColumn<float>("resolution");
    QTest::addColumn<float>("minDistance");
    QTest::newRow("a coarse chance per step") << QByteArray("0.01 5") << 0.04f << 5.0f;
    QTest::newRow("just below the smallest accepted") << QByteArray("0.0028571") << 0.04f << 10.0f;
    QTest::newRow("one generator value for a thousandth") << QByteArray("0.001 5") << 0.04f << 5.0f;
    QTest::newRow("a step of 2^-18") << QByteArray("3.8147e-06 5") << 0.04f << 5.0f;
    QTest::newRow("1e-45") << QByteArray("1e-45 0") << 0.04f << 0.0f;
    QTest::newRow("zero") << QByteArray("0 2.5") << 0.04f << 2.5f;
    QTest::newRow("negative") << QByteArray("-0.04 2.5") << 0.04f << 2.5f;
    QTest::newRow("more than certain") << QByteArray("150 0") << 0.04f << 0.0f;
    QTest::newRow("a negative distance") << QByteArray("0.5 -1") << 0.5f << 10.0f;
    QTest::newRow("the smallest accepted, kept")
        << QByteArray("0.0028571428 0") << SmallestAcceptedResolution() << 0.0f;
    QTest::newRow("near enough, kept") << QByteArray("0.003 1e-05") << 0.003f << 1e-05f;
}

// Whatever happens to the two numbers, the file still counts as loaded and the colour 255 is kept.
// A refused value therefore does not throw away the rest of the line.
void SettingsTest::crossingOverValuesTheDialogRefusesReadAsTheDefaults() {
    QFETCH(QByteArray, numbers);
    QFETCH(float, resolution);
    QFETCH(float, minDistance);
    Sandbox sandbox;
    WriteSettingsFile(sandbox, "255 1 0 0 1 0 1 1 0 0 0 " + numbers + '\n');
    settings().LoadSettings();
    QVERIFY(!settings().FirstRun);
    QCOMPARE(settings().MicroscopeColor, 255);
    // Plain == is used because the expected values are exact defaults or exact readings.
    QVERIFY(CrossOverResolution == resolution);
    QVERIFY(CrossOverMinDistance == minDistance);
}

void SettingsTest::malformedTokensKeepTheirDefaults_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("savedLine");
    const QByteArray defaults = "-2147483618 1 0 0 1 0 1 1 0 0 0 0.04 10";
    QTest::newRow("empty file") << QByteArray() << defaults;
    QTest::newRow("not numbers") << QByteArray("blue yes no\n") << defaults;
    QTest::newRow("cut short") << QByteArray("0 0 1")
                               << QByteArray("0 0 1 0 1 0 1 1 0 0 0 0.04 10");
    QTest::newRow("flag 2 and bad float") << QByteArray("16777215 2 1 1 0 1 0 0 1 1 1 abc 2.5")
                                          << QByteArray("16777215 1 1 1 0 1 0 0 1 1 1 0.04 2.5");
    QTest::newRow("colour too large") << QByteArray("99999999999 0 0 0 0 0 0 0 0 0 0 1 1")
                                      << QByteArray("-2147483618 0 0 0 0 0 0 0 0 0 0 1 1");
    QTest::newRow("infinite and nan") << QByteArray("0 1 0 0 1 0 1 1 0 0 0 inf nan")
                                      << QByteArray("0 1 0 0 1 0 1 1 0 0 0 0.04 10");
    // The explicit length of 10 keeps the embedded zero byte. The junk counts as one token, so the
    // colour takes its default, 7 is refused as the first flag, and the final 1 sets
    // SeparateSexes.
    QTest::newRow("binary junk") << QByteArray("\x01\xff\x00 7 \n\t 1", 10)
                                 << QByteArray("-2147483618 1 1 0 1 0 1 1 0 0 0 0.04 10");
    // Tabs, line feeds and a carriage return all separate tokens just as spaces do.
    QTest::newRow("tabs and line breaks") << QByteArray("0\t1\n1 1 0 1 0 0 1 1 1\r\n0.5 2.5")
                                          << QByteArray("0 1 1 1 0 1 0 0 1 1 1 0.5 2.5");
}

void SettingsTest::malformedTokensKeepTheirDefaults() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, savedLine);
    Sandbox sandbox;
    WriteSettingsFile(sandbox, text);
    settings().LoadSettings();
    QVERIFY(!settings().FirstRun);
    // SettingsLine gives the line that saving would write, without the trailing newline that the
    // file holds.
    QCOMPARE(settings().SettingsLine(), savedLine);
}

void SettingsTest::colourReferencesResolve() {
    // 0x00FF8000 has 0x00 in the lowest byte, 0x80 next and 0xFF in the third byte, and resolves
    // to red 0x00, green 0x80, blue 0xFF.
    QCOMPARE(ResolveColor(0x00FF8000), QColor(0x00, 0x80, 0xFF));
    QCOMPARE(ResolveColor(MenuBarSystemColor), QApplication::palette().color(QPalette::Window));
    TSettings chosen;
    chosen.SetMicroscopeColor(0x00FF0000);
    QCOMPARE(chosen.MicroscopeRGB, (std::array<float, 3>{0, 0, 1}));
}

// The light and dark desktop colours are swapped for NeutralMicroscopeGrey, while the mid-tone one
// is kept. Chosen black and white stay as chosen, so the grey replaces only colours taken from the
// system reference.
void SettingsTest::aDesktopColourThatHidesFliesGivesWayToGrey_data() {
    QTest::addColumn<QColor>("desktop");
    QTest::addColumn<std::int32_t>("reference");
    QTest::addColumn<QColor>("shown");
    const QColor grey = NeutralMicroscopeGrey;
    QTest::newRow("light desktop") << QColor(239, 239, 239) << MenuBarSystemColor << grey;
    QTest::newRow("dark desktop") << QColor(53, 53, 53) << MenuBarSystemColor << grey;
    QTest::newRow("mid-tone desktop")
        << QColor(110, 120, 150) << MenuBarSystemColor << QColor(110, 120, 150);
    QTest::newRow("chosen black") << QColor(53, 53, 53) << std::int32_t(0) << QColor(Qt::black);
    QTest::newRow("chosen white") << QColor(239, 239, 239) << std::int32_t(0xFFFFFF)
                                  << QColor(Qt::white);
}

void SettingsTest::aDesktopColourThatHidesFliesGivesWayToGrey() {
    QFETCH(QColor, desktop);
    QFETCH(std::int32_t, reference);
    QFETCH(QColor, shown);
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    palette.setColor(QPalette::Window, desktop);
    // The palette must be set before SetMicroscopeColor resolves the reference. It is restored
    // before the comparisons, which can return early.
    QApplication::setPalette(palette);
    TSettings current;
    current.SetMicroscopeColor(reference);
    QApplication::setPalette(before);
    // The stored reference stays what it was; only the view shows the grey.
    QCOMPARE(current.MicroscopeColor, reference);
    QCOMPARE(
        current.MicroscopeRGB,
        (std::array<float, 3>{float(shown.redF()), float(shown.greenF()), float(shown.blueF())}));
}

void SettingsTest::scramblingIsItsOwnInverseWithTheKeyRepeating() {
    const QByteArray text = "a password that is longer than the forty-nine character key";
    const QByteArray scrambled = ScramblePassword(text);
    // The scramble keeps the length. Applying it twice gives back the text.
    QCOMPARE(scrambled.size(), text.size());
    QCOMPARE(ScramblePassword(scrambled), text);
    QCOMPARE(scrambled[0], char('a' ^ 'p'));
    QCOMPARE(scrambled[48], char(text[48] ^ 'u'));
    // Byte 49 is scrambled with the same key byte as byte 0, and byte 50 with the key byte for
    // byte 1, so the key starts over every 49 bytes.
    QCOMPARE(scrambled[49], char(text[49] ^ 'p'));
    QCOMPARE(scrambled[50], char(text[50] ^ 'q'));
}

void SettingsTest::passwordsSurviveTheStore_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << QString("teacher");
    // Each byte here scrambles to zero, and the password must still read back in full.
    QTest::newRow("bytes equal to their key bytes") << QString("pqwmXbx");
    // Sixty characters make the key wrap once.
    QTest::newRow("longer than the key") << QString(60, QChar('k'));
    QTest::newRow("accents") << QString::fromUtf8("l\xc3\xa4rare");
    QTest::newRow("spaces kept") << QString(" 846 ");
}

void SettingsTest::passwordsSurviveTheStore() {
    QFETCH(QString, password);
    Sandbox sandbox;
    // TeacherPassword is overwritten after storing, so only reading the store in LoadSettings can
    // bring the password back.
    QVERIFY(StorePassword(password));
    settings().TeacherPassword = "something else";
    settings().LoadSettings();
    QCOMPARE(settings().TeacherPassword, password);
    QVERIFY(settings().IsTeacherPassword(password));
}

void SettingsTest::anEmptyPasswordReadsBackAsTheDefault() {
    Sandbox sandbox;
    // A stored empty password is not taken as a password. Loading gives "846", and
    // PasswordIsDefault reports it.
    QVERIFY(StorePassword(""));
    settings().LoadSettings();
    QCOMPARE(settings().TeacherPassword, QString("846"));
    QVERIFY(settings().PasswordIsDefault());
}

void SettingsTest::savingTheSettingsLeavesThePasswordStoreAlone() {
    Sandbox sandbox;
    QVERIFY(StorePassword("owl"));
    settings().LoadSettings();
    // An administrator sets another password while this run goes on.
    QVERIFY(StorePassword("lark"));
    settings().ShowTipsAtStartup = false;
    settings().SaveSettings();
    // Saving did not write the loaded "owl" back over "lark", and the line below shows no password
    // in the settings file. Only the fourth flag, ShowTipsAtStartup, has changed.
    QCOMPARE(StoredPassword(), QString("lark"));
    QCOMPARE(ReadSettingsFile(sandbox), QByteArray("-2147483618 1 0 0 0 0 1 1 0 0 0 0.04 10\n"));
}

void SettingsTest::theStoreCannotBeMovedByTheEnvironment() {
    Sandbox sandbox;
    QVERIFY(StorePassword("owl"));
    // What a student could prepare: a store of their own where the variables point.
    const QString own = sandbox.Path("home/x");
    QVERIFY(QDir().mkpath(own + "/Genotrix"));
    // The planted store and settings file differ from the sandbox ones. Reading either of them
    // would show up in the password or in the file paths checked below.
    Sandbox::Overwrite(own + "/Genotrix/Genotrix.ini", "[Software]\nGtCi8721=@ByteArray(GF)\n");
    Sandbox::Overwrite(own + "/Genotrix/settings", "0 1 0 0 1 0 0 0 0 0 0 0.5 2.5\n");
    // The old value is kept so it can be restored after the loop.
    const QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
    // Both a folder holding the planted files and a path that does not exist are tried.
    for (const QByteArray& value : {QFile::encodeName(own), QByteArray("/nonexistent")}) {
        qputenv("XDG_CONFIG_DIRS", value);
        settings().LoadSettings();
        QCOMPARE(settings().TeacherPassword, QString("owl"));
        // The store and the machine settings stay in the sandbox's machine folder whatever the
        // variable says.
        QCOMPARE(PasswordStoreFile(), sandbox.Path("machine/password.ini"));
        QCOMPARE(MachineSettingsFile(), sandbox.Path("machine/settings"));
    }
    // isNull tells an unset variable from one set to empty, so an unset variable is unset again
    // rather than left set to empty.
    if (dirs.isNull())
        qunsetenv("XDG_CONFIG_DIRS");
    else
        qputenv("XDG_CONFIG_DIRS", dirs);
    // Where the sandbox is not in place, the one fixed folder.
    SetMachineConfigFolder(QString());
    QCOMPARE(PasswordStoreFile(), QString("/etc/opt/genotrix/password.ini"));
    QCOMPARE(MachineSettingsFile(), QString("/etc/opt/genotrix/settings"));
}

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
