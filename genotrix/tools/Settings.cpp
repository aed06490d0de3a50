#include "tools/Settings.h"

#include "ProgramFolder.h"
#include "fly/CrossOverSettings.h"
#include "fly/Drosophila.h"
#include "password/MachineConfig.h"
#include "ui/Contrast.h"
#include "ui/Dialogs.h"
#include "ui/Places.h"
#include "ui/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace {

constexpr char SettingsFileName[] = "settings";
constexpr float DefaultResolution = DefaultCrossOverResolution;
constexpr float DefaultMinDistance = DefaultCrossOverMinDistance;
// Far more than the one line of thirteen values the program writes.
constexpr qint64 MaxSettingsFileSize = 1024;

// The palette role that plays each desktop system colour, by system-colour index.
constexpr QPalette::ColorRole SystemColorRoles[] = {
    QPalette::Mid,             // scroll bar
    QPalette::Dark,            // desktop
    QPalette::Highlight,       // active caption
    QPalette::Mid,             // inactive caption
    QPalette::Window,          // menu
    QPalette::Base,            // window
    QPalette::Shadow,          // window frame
    QPalette::WindowText,      // menu text
    QPalette::Text,            // window text
    QPalette::HighlightedText, // caption text
    QPalette::Window,          // active border
    QPalette::Window,          // inactive border
    QPalette::Dark,            // application workspace
    QPalette::Highlight,       // highlight
    QPalette::HighlightedText, // highlight text
    QPalette::Button,          // button face
    QPalette::Dark,            // button shadow
    QPalette::Mid,             // grey text
    QPalette::ButtonText,      // button text
    QPalette::Text,            // inactive caption text
    QPalette::Light,           // button highlight
    QPalette::Shadow,          // 3D dark shadow
    QPalette::Midlight,        // 3D light
    QPalette::ToolTipText,     // info text
    QPalette::ToolTipBase,     // info background
    QPalette::Window,          // unused index
    QPalette::Link,            // hot-tracked item
    QPalette::Highlight,       // active caption gradient
    QPalette::Mid,             // inactive caption gradient
    QPalette::Highlight,       // highlighted menu item
    QPalette::Window,          // menu bar
};

// A settings-file flag: exactly "0" or "1".
bool ReadFlag(const QByteArray& token, bool& field) {
    if (token != "0" && token != "1")
        return false;
    field = token == "1";
    return true;
}

// A settings-file number, read the same way whatever the user's locale. One that the settings
// dialog would refuse reads as the default, so a file edited by hand, or written before the
// dialog checked, cannot make the genetics wrong.
void ReadFloat(const QByteArray& token, float& field, bool (*accepted)(float), float fallback) {
    bool ok = false;
    const float value = QLocale::c().toFloat(QString::fromLatin1(token), &ok);
    if (ok)
        field = accepted(value) ? value : fallback;
}

// A number as the settings file keeps it: as the standard stream writes it with its default six
// significant digits, or with more where six would not read back as the same 32-bit value.
std::string FloatText(float value) {
    for (int digits = 6;; ++digits) {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text.precision(digits);
        text << static_cast<double>(value);
        if (digits == std::numeric_limits<float>::max_digits10 ||
            QLocale::c().toFloat(QString::fromStdString(text.str())) == value)
            return text.str();
    }
}

} // namespace

QString UserSettingsFile() {
    return QDir(UserConfigFolder()).filePath(SettingsFileName);
}

QColor ResolveColor(std::int32_t colorRef) {
    const auto bits = static_cast<std::uint32_t>(colorRef);
    if (bits & 0x80000000u) {
        const std::uint32_t index = bits & 0xFFu;
        const QPalette::ColorRole role =
            index < std::size(SystemColorRoles) ? SystemColorRoles[index] : QPalette::Window;
        return QGuiApplication::palette().color(QPalette::Active, role);
    }
    return QColor(bits & 0xFFu, (bits >> 8) & 0xFFu, (bits >> 16) & 0xFFu);
}

QColor MicroscopeBackground(std::int32_t colorRef) {
    const QColor resolved = ResolveColor(colorRef);
    const bool desktopColour = static_cast<std::uint32_t>(colorRef) & 0x80000000u;
    // A black fly vanishes on a dark desktop's colour and a white one on a light desktop's;
    // a colour the user chose is theirs to keep.
    constexpr double Visible = 2.5;
    if (desktopColour && (ContrastRatio(resolved, Qt::black) < Visible ||
                          ContrastRatio(resolved, Qt::white) < Visible))
        return NeutralMicroscopeGrey;
    return resolved;
}

void TSettings::SetMicroscopeColor(std::int32_t colorRef) {
    MicroscopeColor = colorRef;
    const QColor rgb = MicroscopeBackground(colorRef);
    MicroscopeRGB = {rgb.red() / 255.0f, rgb.green() / 255.0f, rgb.blue() / 255.0f};
}

void TSettings::LoadSettings() {
    *this = TSettings();
    SetMicroscopeColor(MenuBarSystemColor);
    CrossOverResolution = DefaultResolution;
    CrossOverMinDistance = DefaultMinDistance;

    const auto unreadable = [this](const QString& what) {
        if (!UnreadableMachineFiles.contains(what))
            UnreadableMachineFiles << what;
    };
    // The administrator's file gives the starting values; the teacher's switches and the
    // crossing-over values in it stay, whatever this user's own file says. It is read from the
    // machine's folder whether or not the program folder can be written, so that a copy of the
    // program folder does not escape it.
    QString blocked;
    bool administered = false;
    switch (MachineFileAccessOf(MachineSettingsFile(), &blocked)) {
    case MachineFileAccess::Absent:
        break;
    case MachineFileAccess::Readable:
        administered = ReadSettingsFile(MachineSettingsFile());
        if (!administered)
            unreadable(MachineSettingsFile());
        break;
    case MachineFileAccess::Unreadable:
        unreadable(blocked);
        break;
    }
    // A store that is there but cannot be read leaves the password unknown, never the default.
    TeacherPassword = StoredPassword();
    if (!TeacherPassword) {
        // The folder, where it is the folder that stands in the way.
        blocked.clear();
        MachineFileAccessOf(PasswordStoreFile(), &blocked);
        unreadable(blocked.isEmpty() ? PasswordStoreFile() : blocked);
    }
    const TSettings administrator = *this;
    const float resolution = CrossOverResolution;
    const float minDistance = CrossOverMinDistance;

    EnterProgramFolder();
    FirstRun = !ReadSettingsFile(FolderWritable(ProgramFolder()) ? QString(SettingsFileName)
                                                                 : UserSettingsFile());
    if (administered) {
        PasswordEnabled = administrator.PasswordEnabled;
        ProtectEditor = administrator.ProtectEditor;
        ProtectChromosomeMap = administrator.ProtectChromosomeMap;
        ReservedFlag = administrator.ReservedFlag;
        ProtectTable = administrator.ProtectTable;
        ProtectChart = administrator.ProtectChart;
    }
    if (administered || !UnreadableMachineFiles.isEmpty()) {
        CrossOverResolution = resolution;
        CrossOverMinDistance = minDistance;
        CrossOverFixed = true;
    }
    if (!UnreadableMachineFiles.isEmpty())
        LockEverything();
}

void TSettings::LockEverything() {
    PasswordEnabled = true;
    ProtectEditor = true;
    ProtectChromosomeMap = true;
    ProtectTable = true;
    ProtectChart = true;
}

bool TSettings::IsTeacherPassword(const QString& entry) const {
    return TeacherPassword && entry == *TeacherPassword;
}

bool TSettings::PasswordIsDefault() const {
    return TeacherPassword == QString(DefaultPassword);
}

bool TSettings::ReadSettingsFile(const QString& path) {
    // Only a regular file: opening a named pipe for reading would wait for a writer for ever.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Token by token; a token that is missing or malformed leaves its field as it was. Beyond
    // the longest line the program writes, only the first of it counts.
    const QList<QByteArray> tokens = file.read(MaxSettingsFileSize).simplified().split(' ');
    const auto token = [&tokens](int i) { return i < tokens.size() ? tokens[i] : QByteArray(); };
    bool ok = false;
    const int color = QLocale::c().toInt(QString::fromLatin1(token(0)), &ok);
    bool* const fields[] = {&DragFromMicroscope,   &SeparateSexes,   &Charts3D,
                            &ShowTipsAtStartup,    &PasswordEnabled, &ProtectEditor,
                            &ProtectChromosomeMap, &ReservedFlag,    &ProtectTable,
                            &ProtectChart};
    for (int i = 0; i < 10; ++i)
        ReadFlag(token(1 + i), *fields[i]);
    ReadFloat(token(11), CrossOverResolution, CrossOverResolutionAccepted, DefaultResolution);
    ReadFloat(token(12), CrossOverMinDistance, CrossOverMinDistanceAccepted, DefaultMinDistance);
    if (ok)
        SetMicroscopeColor(color);
    return true;
}

QByteArray TSettings::SettingsLine() const {
    std::ostringstream line;
    line.imbue(std::locale::classic());
    const bool flags[] = {
        DragFromMicroscope, SeparateSexes,        Charts3D,     ShowTipsAtStartup, PasswordEnabled,
        ProtectEditor,      ProtectChromosomeMap, ReservedFlag, ProtectTable,      ProtectChart};
    line << MicroscopeColor;
    for (bool flag : flags)
        line << ' ' << (flag ? 1 : 0);
    line << ' ' << FloatText(CrossOverResolution) << ' ' << FloatText(CrossOverMinDistance);
    return QByteArray::fromStdString(line.str());
}

bool TSettings::SaveSettings() const {
    EnterProgramFolder();
    QString path = SettingsFileName;
    if (!FolderWritable(ProgramFolder())) {
        QDir().mkpath(UserConfigFolder());
        path = UserSettingsFile();
    }
    return WriteWholeFile(path, SettingsLine() + '\n');
}

TSettings& settings() {
    static TSettings instance;
    return instance;
}

void SaveSettingsOrSay(QWidget* parent) {
    if (!settings().SaveSettings())
        ShowMessage(parent, "Error", "Could not write to file.", QMessageBox::Critical);
}
