#include "password/PasswordStore.h"

#include "password/MachineConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

QByteArray ScramblePassword(const QByteArray& text) {
    constexpr int keyLength = sizeof(PasswordKey) - 1;
    QByteArray result = text;
    for (qsizetype i = 0; i < result.size(); ++i)
        result[i] = static_cast<char>(result[i] ^ PasswordKey[i % keyLength]);
    return result;
}

QString PasswordStoreFile() {
    return QDir(MachineConfigFolder()).filePath("password.ini");
}

std::optional<QString> StoredPassword() {
    switch (MachineFileAccessOf(PasswordStoreFile())) {
    case MachineFileAccess::Absent:
        return QString(DefaultPassword);
    case MachineFileAccess::Unreadable:
        return std::nullopt;
    case MachineFileAccess::Readable:
        break;
    }
    const QSettings store(PasswordStoreFile(), QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return std::nullopt;
    const QByteArray stored = store.value(PasswordStoreKey).toByteArray();
    return stored.isEmpty() ? QString(DefaultPassword)
                            : QString::fromUtf8(ScramblePassword(stored));
}

namespace {

// The store's text with the password set, as QSettings writes it, made in a scratch copy beside
// the store. QSettings' own commit can put an empty file in place of the old store when the disk
// is full; this way the store itself is replaced whole or not at all.
std::optional<QByteArray> StoreTextWith(const QString& file, const QString& password) {
    const QTemporaryDir scratch(QFileInfo(file).absolutePath() + "/.password-XXXXXX");
    if (!scratch.isValid())
        return std::nullopt;
    const QString copy = scratch.filePath("password.ini");
    if (QFileInfo::exists(file) && !QFile::copy(file, copy))
        return std::nullopt;
    {
        QSettings store(copy, QSettings::IniFormat);
        store.setValue(PasswordStoreKey, ScramblePassword(password.toUtf8()));
        store.sync();
        if (store.status() != QSettings::NoError)
            return std::nullopt;
    }
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = written.readAll();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

bool StorePassword(const QString& password) {
    const QString file = PasswordStoreFile();
    if (!MachineFileWritable(file) || !MakeMachineFolder(file))
        return false;
    const std::optional<QByteArray> text = StoreTextWith(file, password);
    return text && WriteMachineFile(file, *text);
}
