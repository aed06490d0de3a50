#pragma once

// The machine-wide store of the teacher password: one scrambled value in the per-machine
// settings store. Qt Core only, so that the administrator's command-line program stores the
// password exactly as the laboratory does.

#include <QByteArray>
#include <QString>

inline constexpr char DefaultPassword[] = "846";
inline constexpr char PasswordKey[] = "pqwmzbx82tyrua95kvcelgo31jdhnx;wrqt46fzkvmpa7byeu";
// Where the scrambled password lives in the per-machine store.
inline constexpr char PasswordStoreKey[] = "Software/GtCi8721";

// Exclusive-or of every byte with the key byte at its position (the key repeating every 49
// bytes); the same call scrambles and unscrambles.
QByteArray ScramblePassword(const QByteArray& text);

// The stored password; the default when nothing (or an empty value) is stored.
QString StoredPassword();
// Scrambles and stores the password and writes the store through. False, with the store
// unchanged, when it cannot be written (normally: the user lacks the rights).
bool StorePassword(const QString& password);
// The file that holds the store, for messages.
QString PasswordStoreFile();
