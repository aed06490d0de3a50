#include "ExperimentFiles.h"

#include "fly/Error.h"
#include "model/ExperimentFile.h"
#include "ui/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

QString SafeFileName(const QString& name) {
    // Characters, not bytes: at three bytes each, with an extension, within the 255 bytes a
    // file name may have on common file systems.
    constexpr qsizetype MaxLength = 80;
    QString safe;
    for (const QChar c : name) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            safe += '-';
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            safe += ' ';
        else
            safe += c;
    }
    safe = safe.simplified();
    // A leading full stop hides the file; trailing ones and blanks are dropped by some systems.
    while (safe.startsWith('.') || safe.startsWith(' '))
        safe.remove(0, 1);
    if (safe.size() > MaxLength) {
        safe.truncate(MaxLength);
        if (safe.back().isHighSurrogate())
            safe.chop(1);
    }
    while (safe.endsWith('.') || safe.endsWith(' '))
        safe.chop(1);
    // Names that some systems keep for devices.
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com\\d|lpt\\d)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(safe).hasMatch())
        safe += '-';
    return safe.isEmpty() ? QStringLiteral("Experiment") : safe;
}

void SaveExperimentFile(const Experiment& experiment, const QString& path) {
    if (!WriteWholeFile(path, QByteArray::fromStdString(WriteExperiment(experiment))))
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
