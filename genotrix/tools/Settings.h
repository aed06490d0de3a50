#pragma once

// The laboratory's settings: one object for the whole run whose fields every window reads
// directly. They are kept in the one-line text file "settings" in the program's folder, or,
// where this user cannot write that folder, in the user's configuration folder, with an
// administrator's "settings" in the program folder giving the starting values and the teacher's
// locks. The teacher password is kept apart, scrambled, in the per-machine store.

#include "password/PasswordStore.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

// A colour reference: 0x00BBGGRR for a chosen colour; bit 31 set and a system-colour index in
// the low byte for a colour of the desktop. The default is the menu-bar colour.
inline constexpr std::int32_t MenuBarSystemColor = -2147483618; // 0x8000001E

// The RGB value a colour reference stands for, system colours resolved through the palette.
QColor ResolveColor(std::int32_t colorRef);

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

    // MicroscopeColor as red, green and blue from 0 to 1.
    std::array<float, 3> MicroscopeRGB{};
    QString TeacherPassword = DefaultPassword;
    // True when no settings file of this user was read at start-up (an administrator's file
    // alone leaves it true: the welcome window is for each new user).
    bool FirstRun = true;

    // Back to the defaults, then the settings files and the stored password.
    void LoadSettings();
    // Writes this user's settings file and the stored password from the fields. False when the
    // settings file could not be written (the old one is then untouched). A password that
    // cannot be stored is left as it was in the store, without a message.
    bool SaveSettings() const;
    // Takes a colour reference over as MicroscopeColor, recomputing MicroscopeRGB.
    void SetMicroscopeColor(std::int32_t colorRef);
    // The settings file's line for the current fields, without its line break.
    QByteArray SettingsLine() const;

private:
    // Takes over the fields a settings file holds; false when it cannot be opened.
    bool ReadSettingsFile(const QString& path);
};

// This user's own settings file where the program folder cannot be written.
QString UserSettingsFile();

// The settings object of the run.
TSettings& settings();

class QWidget;
// Saves the settings of the run; when their file cannot be written, says so in a box over
// `parent` (the settings still hold for this run).
void SaveSettingsOrSay(QWidget* parent);
