/*
 * Decides where the programs read and write by testing whether the program folder accepts a new
 * file. It then picks folders inside the program folder or under the user's standard locations.
 * FolderWritable asks the test hook first. UserFliesFolder and HandOverFilePath each run the check
 * again on every call, and the per-user folders are created on demand.
 */
#include "ui/Places.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

std::function<bool(const QString&)>& WritableCheck() {
    // A function-local static, so the hook exists before its first use regardless of the order in
    // which statics are initialised.
    static std::function<bool(const QString&)> check;
    return check;
}

// The folder, created when missing; its path either way.
QString Created(const QString& folder) {
    QDir().mkpath(folder);
    return folder;
}

} // namespace

bool FolderWritable(const QString& folder) {
    if (WritableCheck())
        return WritableCheck()(folder);
    // Permission bits alone do not tell (read-only mounts, access lists): try it.
    QTemporaryFile probe(QDir(folder).filePath("write-probe-XXXXXX"));
    // The probe is removed when it goes out of scope. open() also fails when the folder does not
    // exist, which counts as not writable.
    return probe.open();
}

void SetFolderWritableCheck(std::function<bool(const QString&)> check) {
    WritableCheck() = std::move(check);
}

QString SampleFliesFolder(const QString& programFolder) {
    return QDir::cleanPath(programFolder + "/Flies");
}

QString UserFliesFolder(const QString& programFolder) {
    if (FolderWritable(programFolder))
        return SampleFliesFolder(programFolder);
    return Created(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                       .filePath("Genotrix Flies"));
}

QString UserTemporaryFolder() {
    return Created(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                       .filePath("Genotrix"));
}

QString HandOverFilePath(const QString& programFolder) {
    if (FolderWritable(programFolder))
        return QDir(programFolder).absoluteFilePath("Karyopad/temp.fly");
    return QDir(UserTemporaryFolder()).filePath("temp.fly");
}

QString UserConfigFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("Genotrix");
}
