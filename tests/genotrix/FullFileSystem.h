#pragma once

// A file system of its own, small enough to fill: a 64 KiB tmpfs mounted for the life of the
// object, so that a writer meets a full disk as on a real one (the write fails when its data
// reach the disk, not when the file is opened). Mounting needs root, which the tests have; where
// it is refused, Mounted() is false and Why() says what the mount said.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class FullFileSystem {
public:
    FullFileSystem() {
        QDir().mkpath(root());
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start("mount", {"-t", "tmpfs", "-o", "size=64k,mode=0755", "genotrix-test", root()});
        mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit &&
                  mount.exitCode() == 0;
        why = mounted ? QString() : QString::fromLocal8Bit(mount.readAll()).trimmed();
        if (why.isEmpty() && !mounted)
            why = mount.errorString();
    }
    ~FullFileSystem() {
        if (mounted && QProcess::execute("umount", {root()}) != 0)
            QProcess::execute("umount", {"-l", root()});
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool Mounted() const { return mounted; }
    QString Why() const { return why; }
    // A path on the small file system; its folders are made.
    QString Path(const QString& name) const {
        const QString path = QDir(root()).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        return path;
    }
    // Takes every free byte: from here on any write of data fails.
    void Fill() const {
        QFile filler(Path(FillerName));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
    }
    // Gives the space taken by Fill back.
    void Free() const { QFile::remove(Path(FillerName)); }
    // Everything on the file system but the filler, by path relative to its root.
    QStringList Files() const {
        QStringList files;
        QDirIterator it(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(root()).relativeFilePath(it.next());
            if (file != FillerName)
                files << file;
        }
        files.sort();
        return files;
    }

private:
    static constexpr const char* FillerName = ".filler";
    QString root() const { return dir.filePath("fs"); }

    QTemporaryDir dir;
    bool mounted = false;
    QString why;
};

#define SKIP_WITHOUT_FULL_FILE_SYSTEM(fs)                                                          \
    do {                                                                                           \
        if (!(fs).Mounted())                                                                       \
            QSKIP(qPrintable("A full disk is made of a tmpfs of its own, and mounting one "        \
                             "needs root: " +                                                      \
                             (fs).Why()));                                                         \
    } while (false)
