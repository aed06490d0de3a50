#pragma once

// Every file the two programs write goes through here: it is replaced whole or not at all.
// QSaveFile alone is not enough: when its buffered data cannot be flushed inside commit() (a
// full disk), some Qt versions still rename the short temporary file over the old one and
// report success. So the data are flushed and checked before commit() is asked.

#include <QByteArray>
#include <QString>

class CDrosophila;

// Replaces the file at `path` by `content`. False when anything failed; the old file, if any,
// is then untouched and no temporary file is left.
bool WriteWholeFile(const QString& path, const QByteArray& content);

// Writes the fly as a fly file, whole or not at all. Raises CGeneralError("Could not write to
// file.") when it could not, and the sex test's error before anything is written.
void WriteFlyFile(const CDrosophila& fly, const QString& path);
