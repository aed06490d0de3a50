#include "ExperimentFiles.h"

#include "fly/Error.h"
#include "model/ExperimentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <optional>
#include <string>

QString ExperimentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                           "/Genotrix Experiments";
    QDir().mkpath(folder);
    return folder;
}

void SaveExperimentFile(const Experiment& experiment, const QString& path) {
    const std::string text = WriteExperiment(experiment);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit())
        throw CGeneralError("Could not write to file.");
}

namespace {

// Why a path cannot be opened as an experiment file, found before it is opened: opening a named
// pipe for reading waits for a writer, for ever, and a device may never end.
std::optional<std::string> CannotOpen(const QFileInfo& file) {
    if (!file.exists()) {
        // A file in a folder the user may not enter cannot even be looked at.
        const QFileInfo folder(file.absolutePath());
        if (folder.isDir() && !folder.isExecutable())
            return "you have no permission to read it";
        return "there is no such file";
    }
    if (file.isDir())
        return "it is a folder";
    if (!file.isFile())
        return "it is not a regular file (a named pipe or a device)";
    if (!file.isReadable())
        return "you have no permission to read it";
    return std::nullopt;
}

[[noreturn]] void CouldNotOpen(const QString& path, const std::string& reason) {
    throw CGeneralError("Could not open file: " + QFile::encodeName(path).toStdString() + ": " +
                        reason + ".");
}

} // namespace

std::unique_ptr<Experiment> OpenExperimentFile(const QString& path) {
    if (const std::optional<std::string> reason = CannotOpen(QFileInfo(path)))
        CouldNotOpen(path, *reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CouldNotOpen(path, file.error() == QFileDevice::PermissionsError
                               ? std::string("you have no permission to read it")
                               : file.errorString().toStdString());
    // One byte more than the largest allowed, so that the reader sees a file too large.
    const QByteArray text = file.read(static_cast<qint64>(MaxExperimentFileSize) + 1);
    return ReadExperiment(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

namespace {

QString RecoveryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Recovery";
}

} // namespace

QString RecoveryFolder() {
    const QString folder = RecoveryPath();
    QDir().mkpath(folder);
    return folder;
}

std::vector<RecoveryFile> RecoveryFiles() {
    std::vector<RecoveryFile> found;
    const QFileInfoList files =
        QDir(RecoveryPath()).entryInfoList({"*.gtx"}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& info : files) {
        try {
            const auto experiment = OpenExperimentFile(info.filePath());
            found.push_back(
                {info.filePath(), QString::fromStdString(experiment->Name), info.lastModified()});
        } catch (const CGeneralError&) {
        }
    }
    return found;
}
