#include "password/PasswordStore.h"

#include <QSettings>

namespace {

QSettings PasswordStore() {
    return QSettings(QSettings::IniFormat, QSettings::SystemScope, "Genotrix", "Genotrix");
}

} // namespace

QByteArray ScramblePassword(const QByteArray& text) {
    constexpr int keyLength = sizeof(PasswordKey) - 1;
    QByteArray result = text;
    for (qsizetype i = 0; i < result.size(); ++i)
        result[i] = static_cast<char>(result[i] ^ PasswordKey[i % keyLength]);
    return result;
}

QString StoredPassword() {
    const QByteArray stored = PasswordStore().value(PasswordStoreKey).toByteArray();
    return stored.isEmpty() ? QString(DefaultPassword)
                            : QString::fromUtf8(ScramblePassword(stored));
}

bool StorePassword(const QString& password) {
    QSettings store = PasswordStore();
    const QVariant previous = store.value(PasswordStoreKey);
    store.setValue(PasswordStoreKey, ScramblePassword(password.toUtf8()));
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    // The process keeps unwritten values of the store for later readers: take it back.
    if (previous.isValid())
        store.setValue(PasswordStoreKey, previous);
    else
        store.remove(PasswordStoreKey);
    return false;
}

QString PasswordStoreFile() {
    return PasswordStore().fileName();
}
