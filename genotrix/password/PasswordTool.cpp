/*
 * Carries out the administrator program's two jobs and turns each outcome into its exit status.
 * Both first check that the target can be written, then gather and check their input, write
 * through WriteMachineFile and finish in ReportClosedToOthers, whose ToolDone or
 * ToolWrittenButClosed becomes the status; each earlier failure prints why and returns
 * ToolChangedNothing.
 */
#include "password/PasswordTool.h"

#include "password/MachineConfig.h"
#include "password/PasswordStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <cmath>
#include <optional>

namespace {

// Far more than the one line of thirteen values Genotrix writes.
constexpr qint64 MaxSettingsFileSize = 1024;

// The program's texts for translation.
struct Texts {
    // Gives tr the context "PasswordTool", the one main uses for its usage text.
    Q_DECLARE_TR_FUNCTIONS(PasswordTool)
};

// Echo is off only around the read and back on whether or not a line came; the line is ended here
// because the typed Enter was not echoed. End of input gives none, while an empty line is a valid
// entry.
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

// Says that the file was written but another user cannot reach it, and how to open the way.
int ReportClosedToOthers(QTextStream& out, const QString& file) {
    const QString closed = ClosedToOtherUsers(file);
    if (closed.isEmpty())
        return ToolDone;
    // A file needs read permission for others (o+r), a folder search permission (o+x).
    const bool isFile = QFileInfo(closed).isFile();
    out << Texts::tr(
               "Other users cannot read %1, because %2 is closed to them: Genotrix then keeps "
               "every protected feature locked for them. Open it, for example: sudo chmod %3 %2")
               .arg(file, closed, isFile ? "o+r" : "o+x")
        << Qt::endl;
    return ToolWrittenButClosed;
}

// The settings file's line with single spaces, when `text` is one: a whole number, ten flags
// "0" or "1" and two finite numbers.
std::optional<QByteArray> SettingsLine(const QByteArray& text) {
    // simplified() folds every run of whitespace, line breaks included, into one space, so values
    // spread over several lines pass and are rejoined on one; empty text splits into one empty
    // token and fails the count.
    const QList<QByteArray> tokens = text.simplified().split(' ');
    if (tokens.size() != 13)
        return std::nullopt;
    bool ok = false;
    // The C locale reads the numbers the same way whatever the administrator's locale; a value
    // that parses but is not finite is refused below.
    QLocale::c().toInt(QString::fromLatin1(tokens[0]), &ok);
    if (!ok)
        return std::nullopt;
    for (int i = 1; i <= 10; ++i)
        if (tokens[i] != "0" && tokens[i] != "1")
            return std::nullopt;
    for (int i = 11; i <= 12; ++i) {
        const float value = QLocale::c().toFloat(QString::fromLatin1(tokens[i]), &ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
    }
    return tokens.join(' ');
}

} // namespace

int RunPasswordTool(QTextStream& in, QTextStream& out, const std::function<void(bool)>& echo) {
    const QString store = PasswordStoreFile();
    // Asked first, so that nobody types a password twice for nothing.
    if (!MachineFileWritable(store)) {
        out << Texts::tr("Cannot write the teacher password to %1: this needs administrator rights "
                         "(for example: sudo genotrix-password). Nothing was changed.")
                   .arg(store)
            << Qt::endl;
        return ToolChangedNothing;
    }
    const std::optional<QString> first =
        ReadSecret(in, out, echo, Texts::tr("New teacher password: "));
    if (!first) {
        out << Texts::tr("No password given. Nothing was changed.") << Qt::endl;
        return ToolChangedNothing;
    }
    const std::optional<QString> second = ReadSecret(in, out, echo, Texts::tr("The same again: "));
    // End of input at the second prompt counts as a mismatch.
    if (!second || *second != *first) {
        out << Texts::tr("The two entries differ. Nothing was changed.") << Qt::endl;
        return ToolChangedNothing;
    }
    if (!StorePassword(*first)) {
        out << Texts::tr("Could not write the teacher password to %1. Nothing was changed.")
                   .arg(store)
            << Qt::endl;
        return ToolChangedNothing;
    }
    // An empty password is stored as an empty value, which StoredPassword reads as the default.
    if (first->isEmpty())
        out << Texts::tr("The teacher password of this computer is the default one again.")
            << Qt::endl;
    else
        out << Texts::tr("The teacher password of this computer is set.") << Qt::endl;
    return ReportClosedToOthers(out, store);
}

int InstallAdministratorSettings(const QString& source, QTextStream& out) {
    const QString target = MachineSettingsFile();
    if (!MachineFileWritable(target)) {
        out << Texts::tr(
                   "Cannot write the administrator's settings to %1: this needs administrator "
                   "rights (for example: sudo genotrix-password --install-settings FILE). "
                   "Nothing was changed.")
                   .arg(target)
            << Qt::endl;
        return ToolChangedNothing;
    }
    QFile file(source);
    const QFileInfo info(source);
    std::optional<QByteArray> line;
    // isFile() refuses folders and pipes, and the size check refuses a large file unread; the read
    // is capped at the same bound should the file grow in between.
    if (info.isFile() && info.size() <= MaxSettingsFileSize && file.open(QIODevice::ReadOnly))
        line = SettingsLine(file.read(MaxSettingsFileSize));
    if (!line) {
        out << Texts::tr("%1 is not a settings file of Genotrix (one line of thirteen values, as "
                         "Genotrix writes ~/.config/Genotrix/settings). Nothing was changed.")
                   .arg(source)
            << Qt::endl;
        return ToolChangedNothing;
    }
    // The normalized line gets its newline here.
    if (!WriteMachineFile(target, *line + '\n')) {
        out << Texts::tr("Could not write the administrator's settings to %1. Nothing was changed.")
                   .arg(target)
            << Qt::endl;
        return ToolChangedNothing;
    }
    out << Texts::tr("The administrator's settings of this computer are installed in %1: their "
                     "teacher switches and crossing-over values apply to every user.")
               .arg(target)
        << Qt::endl;
    return ReportClosedToOthers(out, target);
}
