#pragma once

// The laboratory's settings: one object for the whole run whose fields every window reads
// directly. They are kept in the one-line text file "settings" in the program's folder, or,
// where this user cannot write that folder, in the user's configuration folder. The
// administrator's "settings" in this computer's configuration folder (MachineConfig.h) gives
// the starting values and the teacher's locks, wherever the program folder is. The teacher
// password is kept apart, scrambled, in the per-machine store of the same folder.

#include "password/PasswordStore.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// A colour reference: 0x00BBGGRR for a chosen colour; bit 31 set and a system-colour index in
// the low byte for a colour of the desktop. The default is the menu-bar colour.
inline constexpr std::int32_t MenuBarSystemColor = -2147483618; // 0x8000001E

// The RGB value a colour reference stands for, system colours resolved through the palette.
QColor ResolveColor(std::int32_t colorRef);

// The grey the microscope shows where the desktop's colour would hide a black or a white fly:
// both stand out on it by more than 3:1.
inline const QColor NeutralMicroscopeGrey(128, 128, 128);

// The microscope's background for a colour reference: the colour itself, except that a
// desktop colour too close to black or to white gives way to NeutralMicroscopeGrey.
QColor MicroscopeBackground(std::int32_t colorRef);

class TSettings {
public:
    // The stored fields, in the order of the settings file. The crossing-over parameters are
    // the genome's own process-wide values (CrossOverResolution, CrossOverMinDistance).
    std::int32_t MicroscopeColor = MenuBarSystemColor;
    bool DragFromMicroscope = true;
    bool SeparateSexes = false;
    bool Charts3D = false;
    bool ShowTipsAtStartup = true;
    bool PasswordEnabled = false;
    bool ProtectEditor = true;
    bool ProtectChromosomeMap = true;
    bool ReservedFlag = false; // kept only to be written back unchanged
    bool ProtectTable = false;
    bool ProtectChart = false;

    // MicroscopeBackground(MicroscopeColor) as red, green and blue from 0 to 1.
    std::array<float, 3> MicroscopeRGB{};
    // Nothing when the machine's store is there but cannot be read: then no entry is the
    // password, and every teacher switch is on.
    std::optional<QString> TeacherPassword = QString(DefaultPassword);
    // True when no settings file of this user was read at start-up (an administrator's file
    // alone leaves it true: the welcome window is for each new user).
    bool FirstRun = true;
    // The administrator's settings hold the crossing-over values (or cannot be read, when the
    // defaults hold): this user's file and the settings dialog cannot change them.
    bool CrossOverFixed = false;
    // The files of this computer's configuration (or its folder) that are there but cannot be
    // read by this user; while there are any, every teacher switch is on.
    QStringList UnreadableMachineFiles;

    // Back to the defaults, then the settings files and the stored password.
    void LoadSettings();
    // Writes this user's settings file from the fields. False when it could not be written (the
    // old one is then untouched). The password store is written only by a change of the
    // password, so that an administrator's password set meanwhile stays.
    bool SaveSettings() const;
    // Whether a typed entry is the teacher password; never while the password is unknown.
    bool IsTeacherPassword(const QString& entry) const;
    // Whether the password in effect is the default one anybody can read in the help.
    bool PasswordIsDefault() const;
    // Takes a colour reference over as MicroscopeColor, recomputing MicroscopeRGB.
    void SetMicroscopeColor(std::int32_t colorRef);
    // The settings file's line for the current fields, without its line break.
    QByteArray SettingsLine() const;

private:
    // Takes over the fields a settings file holds; false when it cannot be opened.
    bool ReadSettingsFile(const QString& path);
    // Every teacher switch on, for when the administrator's intent cannot be read.
    void LockEverything();
};

// This user's own settings file where the program folder cannot be written.
QString UserSettingsFile();

// The settings object of the run.
TSettings& settings();

class QWidget;
// Saves the settings of the run; when their file cannot be written, says so in a box over
// `parent` (the settings still hold for this run).
void SaveSettingsOrSay(QWidget* parent);
