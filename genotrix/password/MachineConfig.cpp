#include "password/MachineConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

constexpr char FixedMachineConfigFolder[] = "/etc/opt/genotrix";

constexpr QFile::Permissions SharedFolderPermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
    QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions SharedFilePermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

QString& TestFolder() {
    static QString folder;
    return folder;
}

QString FolderOf(const QString& file) {
    return QFileInfo(file).absolutePath();
}

} // namespace

QString MachineConfigFolder() {
    return TestFolder().isEmpty() ? QString(FixedMachineConfigFolder) : TestFolder();
}

void SetMachineConfigFolder(const QString& folder) {
    TestFolder() = folder;
}

QString MachineSettingsFile() {
    return QDir(MachineConfigFolder()).filePath("settings");
}

MachineFileAccess MachineFileAccessOf(const QString& file, QString* blocked) {
    const auto unreadable = [blocked](const QString& what) {
        if (blocked)
            *blocked = what;
        return MachineFileAccess::Unreadable;
    };
    const QFileInfo folder(FolderOf(file));
    if (!folder.exists()) {
        // Missing, or hidden behind a folder above that this user cannot search.
        QString above = folder.absolutePath();
        while (!QFileInfo::exists(above) && QFileInfo(above).absolutePath() != above)
            above = QFileInfo(above).absolutePath();
        const QFileInfo nearest(above);
        if (nearest.isDir() && !nearest.isExecutable())
            return unreadable(above);
        return MachineFileAccess::Absent;
    }
    // Without search permission a file there looks absent: whether it is cannot be told.
    if (!folder.isDir() || !folder.isExecutable())
        return unreadable(folder.filePath());
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return MachineFileAccess::Absent;
    // Only a regular file: a folder or a pipe in its place is not the administrator's file.
    if (!info.isFile())
        return unreadable(file);
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        return unreadable(file);
    return MachineFileAccess::Readable;
}

bool MachineFileWritable(const QString& file) {
    QString folder = FolderOf(file);
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return false;
        folder = parent;
    }
    if (folder != FolderOf(file)) {
        const QFileInfo existing(folder);
        return existing.isDir() && existing.isWritable();
    }
    const QFileInfo target(file);
    if (target.exists() && !target.isFile())
        return false;
    // Permission bits alone do not tell (read-only mounts, access lists): try it.
    QTemporaryFile probe(QDir(folder).filePath("write-probe-XXXXXX"));
    return probe.open();
}

bool MakeMachineFolder(const QString& file) {
    const QString folder = FolderOf(file);
    QStringList missing;
    for (QString path = folder; !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString& path : missing)
        if (!QDir().mkdir(path) || !QFile::setPermissions(path, SharedFolderPermissions))
            return false;
    return QFileInfo(folder).isDir() && QFile::setPermissions(folder, SharedFolderPermissions);
}

bool ShareMachineFile(const QString& file) {
    return QFile::setPermissions(file, SharedFilePermissions);
}

QString ClosedToOtherUsers(const QString& file) {
    const QFileInfo info(file);
    if (!info.permissions().testFlag(QFile::ReadOther))
        return info.absoluteFilePath();
    for (QDir folder = info.absoluteDir();;) {
        if (!QFileInfo(folder.absolutePath()).permissions().testFlag(QFile::ExeOther))
            return folder.absolutePath();
        if (!folder.cdUp())
            return QString();
    }
}

bool WriteMachineFile(const QString& file, const QByteArray& contents) {
    if (!MakeMachineFolder(file))
        return false;
    QSaveFile out(file);
    // The buffer is flushed and checked before the commit renames anything: a commit whose own
    // flush fails may still put an empty file in place of the old one.
    if (!out.open(QIODevice::WriteOnly) || out.write(contents) != contents.size() || !out.flush())
        return false;
    return out.commit() && ShareMachineFile(file);
}
