#include "ExperimentFiles.h"

#include "fly/Error.h"
#include "model/ExperimentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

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

std::unique_ptr<Experiment> OpenExperimentFile(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw CGeneralError("Could not open file: " + QFile::encodeName(path).toStdString());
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
