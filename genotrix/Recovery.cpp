#include "Recovery.h"

#include "ExperimentFiles.h"
#include "fly/Error.h"
#include "ui/Dialogs.h"
#include "ui/WholeFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace {

const QString LockName = QStringLiteral("owner.lock");
const QString CopyExtension = QStringLiteral(".gtx");
const QString OriginExtension = QStringLiteral(".origin");
const QString PutAsideExtension = QStringLiteral(".unreadable");
// The record holds one path; anything longer is not one this program wrote.
constexpr qint64 MaxOriginSize = 64 * 1024;

// The program's own folder in the user's application data. Not QStandardPaths'
// AppDataLocation, which is made of the organisation and the application name and so gave
// ".../Genotrix/Genotrix".
QString DataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath("Genotrix");
}

QString RecoveryPath() {
    return DataFolder() + "/Recovery";
}

// Where earlier versions kept their copies, without owners.
QString EarlierRecoveryPath() {
    return DataFolder() + "/Genotrix/Recovery";
}

QString OriginPath(const QString& copyPath) {
    const QFileInfo copy(copyPath);
    return copy.dir().filePath(copy.completeBaseName() + OriginExtension);
}

QString ReadOrigin(const QString& copyPath) {
    QFile file(OriginPath(copyPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString path = QString::fromUtf8(file.read(MaxOriginSize)).section('\n', 0, 0);
    return QFileInfo(path).isAbsolute() ? path : QString();
}

// This process's folder of copies and the lock that marks it as owned while the process runs.
struct OwnFolder {
    QString root; // the recovery folder it was made in
    QString path;
    std::unique_ptr<QLockFile> lock;

    void Release() {
        if (!lock)
            return;
        lock.reset();       // removes the lock file
        QDir().rmdir(path); // only when no copy is left
    }
    ~OwnFolder() { Release(); }
};

OwnFolder& Own() {
    static OwnFolder own;
    return own;
}

bool copiesFailSaid = false;

} // namespace

QString RecoveryFolder() {
    const QString folder = RecoveryPath();
    QDir().mkpath(folder);
    return folder;
}

QString NewRecoveryPath() {
    OwnFolder& own = Own();
    const QString root = RecoveryFolder();
    if (!own.lock || own.root != root) {
        own.Release();
        own.root = root;
        own.path = QDir(root).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!QDir().mkpath(own.path))
            return {};
        auto lock = std::make_unique<QLockFile>(QDir(own.path).filePath(LockName));
        // Owned for as long as the process runs, however long: only a dead owner frees it.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            QDir().rmdir(own.path);
            return {};
        }
        own.lock = std::move(lock);
    }
    return QDir(own.path).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                   CopyExtension);
}

bool WriteRecoveryCopy(const Experiment& experiment, const QString& experimentFile,
                       const QString& copyPath) {
    if (copyPath.isEmpty())
        return false;
    const QString origin = OriginPath(copyPath);
    const QString file =
        experimentFile.isEmpty() ? QString() : QFileInfo(experimentFile).absoluteFilePath();
    if (file.isEmpty())
        QFile::remove(origin);
    else if (ReadOrigin(copyPath) != file && !WriteWholeFile(origin, file.toUtf8() + '\n'))
        return false;
    try {
        SaveExperimentFile(experiment, copyPath);
    } catch (const CGeneralError&) {
        return false;
    }
    return true;
}

void RemoveRecoveryCopy(const QString& copyPath) {
    if (copyPath.isEmpty())
        return;
    QFile::remove(copyPath);
    QFile::remove(OriginPath(copyPath));
}

void SayRecoveryCopiesFail(QWidget* parent) {
    if (copiesFailSaid)
        return;
    // Not in the middle of a drag or a menu: the box waits until the mouse is let go.
    if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget()) {
        QTimer::singleShot(500, [window = QPointer<QWidget>(parent)] {
            if (window)
                SayRecoveryCopiesFail(window);
        });
        return;
    }
    copiesFailSaid = true;
    ShowMessage(parent, QCoreApplication::translate("Recovery", "Warning"),
                QCoreApplication::translate(
                    "Recovery",
                    "Genotrix cannot write recovery copies of experiments with unsaved changes "
                    "into the folder %1.\n\nIf Genotrix ends unexpectedly, the changes made since "
                    "the last save are lost: save your experiments often.")
                    .arg(QDir::toNativeSeparators(RecoveryPath())));
}

LeftRecoveryCopies::LeftRecoveryCopies() {
    const auto collect = [this](const QString& folder) {
        const QFileInfoList files = QDir(folder).entryInfoList({"*" + CopyExtension}, QDir::Files);
        for (const QFileInfo& info : files) {
            try {
                const auto experiment = OpenExperimentFile(info.filePath());
                Copies.push_back({info.filePath(), QString::fromStdString(experiment->Name),
                                  info.lastModified(), ReadOrigin(info.filePath())});
            } catch (const CGeneralError& error) {
                // Put aside, so that it is mentioned once and never offered again.
                const QString aside =
                    QDir(RecoveryFolder()).filePath(info.completeBaseName() + PutAsideExtension);
                QFile::remove(aside);
                QFile::rename(info.filePath(), aside);
                QFile::remove(OriginPath(info.filePath()));
                Unreadable << QDir::toNativeSeparators(aside) + ": " +
                                  QString::fromStdString(error.message);
            }
        }
    };
    const QString own = Own().lock ? Own().path : QString();
    for (const QString& root : {RecoveryPath(), EarlierRecoveryPath()}) {
        // Copies directly in the folder are an earlier version's, which kept no owner.
        collect(root);
        const QFileInfoList owners = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo& owner : owners) {
            if (owner.filePath() == own)
                continue;
            auto lock = std::make_unique<QLockFile>(QDir(owner.filePath()).filePath(LockName));
            lock->setStaleLockTime(0);
            // Free only when its owner no longer runs.
            if (lock->tryLock(0))
                taken.push_back(std::move(lock));
            else if (lock->error() == QLockFile::LockFailedError)
                continue;
            // Otherwise no owner holds it, but no lock of ours could be written (a full disk):
            // the copies are offered all the same.
            folders << owner.filePath();
            collect(owner.filePath());
        }
    }
    std::stable_sort(
        Copies.begin(), Copies.end(),
        [](const RecoveryFile& a, const RecoveryFile& b) { return a.saved < b.saved; });
}

LeftRecoveryCopies::~LeftRecoveryCopies() {
    taken.clear(); // removes the lock files
    for (const QString& folder : folders)
        QDir().rmdir(folder);
    // The earlier versions' folders, once emptied.
    QDir().rmdir(EarlierRecoveryPath());
    QDir().rmdir(QFileInfo(EarlierRecoveryPath()).path());
}

void LeftRecoveryCopies::Discard(const RecoveryFile& copy) {
    RemoveRecoveryCopy(copy.path);
}
