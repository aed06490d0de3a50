#include "password/PasswordTool.h"

#include "password/PasswordStore.h"

#include <optional>

namespace {

std::optional<QString> ReadSecret(QTextStream& in, QTextStream& out,
                                  const std::function<void(bool)>& echo, const QString& prompt) {
    out << prompt << Qt::flush;
    echo(false);
    QString line;
    const bool read = in.readLineInto(&line);
    echo(true);
    out << Qt::endl;
    if (!read)
        return std::nullopt;
    return line;
}

} // namespace

int RunPasswordTool(QTextStream& in, QTextStream& out, const std::function<void(bool)>& echo) {
    const std::optional<QString> first = ReadSecret(in, out, echo, "New teacher password: ");
    if (!first) {
        out << "No password given. Nothing was changed." << Qt::endl;
        return 1;
    }
    const std::optional<QString> second = ReadSecret(in, out, echo, "The same again: ");
    if (!second || *second != *first) {
        out << "The two entries differ. Nothing was changed." << Qt::endl;
        return 1;
    }
    if (!StorePassword(*first)) {
        out << "Cannot write the teacher password to " << PasswordStoreFile()
            << ": this needs administrator rights (for example: sudo genotrix-password). "
               "Nothing was changed."
            << Qt::endl;
        return 1;
    }
    if (first->isEmpty())
        out << "The teacher password of this computer is the default one again." << Qt::endl;
    else
        out << "The teacher password of this computer is set." << Qt::endl;
    return 0;
}
