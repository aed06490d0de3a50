#pragma once

// Experiment files on disk: the default folder, atomic writes and bounded reads, and the
// recovery copies of experiments with unsaved changes.

#include "model/Experiment.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

inline const QString ExperimentFilter = QStringLiteral("Genotrix experiments (*.gtx)");

// "Genotrix Experiments" in the user's documents folder, created on first use.
QString ExperimentsFolder();

// Writes the experiment through QSaveFile: the file is replaced whole or not at all. Raises
// CGeneralError("Could not write to file.") on any failure.
void SaveExperimentFile(const Experiment& experiment, const QString& path);

// Reads an experiment file; raises CGeneralError saying what is wrong. Reads no more than
// MaxExperimentFileSize bytes, whatever the file's size. Anything but a regular file (a folder,
// a named pipe, a device) is refused without being opened: "Could not open file: ", the path
// and why.
std::unique_ptr<Experiment> OpenExperimentFile(const QString& path);

// The recovery folder in the user's application data, created on first use.
QString RecoveryFolder();

struct RecoveryFile {
    QString path;
    QString name; // the experiment's
    QDateTime saved;
};
// The recovery files left behind, oldest first; unreadable ones are left out.
std::vector<RecoveryFile> RecoveryFiles();
