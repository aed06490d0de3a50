#pragma once

// This computer's configuration of Genotrix, which only an administrator writes: the teacher
// password's store and the administrator's settings. They live in one folder at a fixed path,
// where the file-system standard puts the host configuration of a package in /opt, so that no
// environment variable and no copy of the program folder moves them. Qt Core only: the
// administrator's command-line program and the laboratory share it.

#include <QByteArray>
#include <QString>

// "/etc/opt/genotrix", unless a test put another folder in its place.
QString MachineConfigFolder();
// Test seam: puts another folder in place of the fixed one; an empty path restores it.
void SetMachineConfigFolder(const QString& folder);

// The administrator's settings: the settings file's line, whose teacher switches and
// crossing-over values apply to every user.
QString MachineSettingsFile();

enum class MachineFileAccess {
    Absent,    // nothing there: the built-in defaults apply
    Readable,  // a regular file this user can read
    Unreadable // there, but this user cannot read it (or cannot even tell whether it is there)
};

// Whether this user can read a file of the machine's folder. A folder that exists but cannot be
// searched, the machine's folder or one above it, makes each file below it Unreadable: what is
// there cannot be told, and the administrator may have meant something there.
// `blocked`, when given, receives what stands in the way (the file or the folder).
MachineFileAccess MachineFileAccessOf(const QString& file, QString* blocked = nullptr);

// True when this user can create or replace the file (its folder, or the nearest existing
// folder above it, can be written). Checked before anything is asked or written.
bool MachineFileWritable(const QString& file);

// Creates the file's folder where missing, every folder it creates and the file's own folder
// with the permissions 0755, whatever the process's umask. False when it cannot.
bool MakeMachineFolder(const QString& file);
// Gives the file the permissions 0644, whatever the umask it was written under.
bool ShareMachineFile(const QString& file);

// The first place on the way to the file that another user cannot pass: a folder without
// search permission for others, or the file itself without read permission for others. Empty
// when every user can read the file.
QString ClosedToOtherUsers(const QString& file);

// Writes the file whole or not at all through the folder's temporary file, readable by every
// user; false, with the old file unchanged, when it cannot.
bool WriteMachineFile(const QString& file, const QByteArray& contents);
