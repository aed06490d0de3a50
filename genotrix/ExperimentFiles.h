#pragma once

// Experiment files on disk: the default folder, proposed file names, atomic writes and bounded
// reads.

#include "model/Experiment.h"

#include <QString>
#include <memory>

inline const QString ExperimentFilter = QStringLiteral("Genotrix experiments (*.gtx)");

// "Genotrix Experiments" in the user's documents folder, created on first use.
QString ExperimentsFolder();

// A file name, without extension, proposed for a name the user gave (an experiment's, a
// generation's), which may hold characters that no file name takes or that the file dialog
// reads as a list of names: those become "-", control characters blanks. The result is not
// empty, does not start with a full stop and fits a file name with an extension.
QString SafeFileName(const QString& name);

// Writes the experiment file: it is replaced whole or not at all. Raises
// CGeneralError("Could not write to file.") on any failure.
void SaveExperimentFile(const Experiment& experiment, const QString& path);

// Reads an experiment file; raises CGeneralError saying what is wrong. Reads no more than
// MaxExperimentFileSize bytes, whatever the file's size. Anything but a regular file (a folder,
// a named pipe, a device) is refused without being opened: "Could not open file: ", the path
// and why.
std::unique_ptr<Experiment> OpenExperimentFile(const QString& path);
