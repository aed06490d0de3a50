#pragma once

// The machine-wide store of the teacher password: one scrambled value in an INI file of this
// computer's configuration folder (MachineConfig.h). Qt Core only, so that the administrator's
// command-line program stores the password exactly as the laboratory does.

#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr char DefaultPassword[] = "846";
inline constexpr char PasswordKey[] = "pqwmzbx82tyrua95kvcelgo31jdhnx;wrqt46fzkvmpa7byeu";
// Where the scrambled password lives in the store.
inline constexpr char PasswordStoreKey[] = "Software/GtCi8721";

// Exclusive-or of every byte with the key byte at its position (the key repeating every 49
// bytes); the same call scrambles and unscrambles.
QByteArray ScramblePassword(const QByteArray& text);

// The stored password; the default when there is no store or it holds no (or an empty) value.
// Nothing when the store is there but this user cannot read it: then no password is known,
// and the default must not stand in for the administrator's.
std::optional<QString> StoredPassword();
// Scrambles and stores the password and writes the store through, readable by every user
// (its folder 0755, the file 0644, whatever the umask). False, with the store unchanged, when
// it cannot be written (normally: the user lacks the rights).
bool StorePassword(const QString& password);
// The file that holds the store.
QString PasswordStoreFile();
