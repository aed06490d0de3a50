#include "password/PasswordStore.h"

#include "password/MachineConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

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

bool StorePassword(const QString& password) {
    const QString file = PasswordStoreFile();
    if (!MachineFileWritable(file) || !MakeMachineFolder(file))
        return false;
    QSettings store(file, QSettings::IniFormat);
    const QVariant previous = store.value(PasswordStoreKey);
    store.setValue(PasswordStoreKey, ScramblePassword(password.toUtf8()));
    store.sync();
    // A flush that fails inside the store's own commit leaves an empty file and no error.
    if (store.status() == QSettings::NoError && QFileInfo(file).size() > 0 &&
        ShareMachineFile(file))
        return true;
    // The process keeps unwritten values of the store for later readers: take it back.
    if (previous.isValid())
        store.setValue(PasswordStoreKey, previous);
    else
        store.remove(PasswordStoreKey);
    return false;
}
