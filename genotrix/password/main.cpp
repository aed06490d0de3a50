// genotrix-password: sets the teacher password of this computer for every user of Genotrix, or
// installs the administrator's settings. Run it as an administrator.

#include "password/PasswordTool.h"
#include "password/TerminalEcho.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty())
        return RunPasswordTool(in, out, SetTerminalEcho);
    if (arguments.size() == 2 && arguments[0] == "--install-settings")
        return InstallAdministratorSettings(arguments[1], out);
    out << QCoreApplication::translate(
               "PasswordTool",
               "Usage: genotrix-password (as an administrator; it asks for the new password)\n"
               "       genotrix-password --install-settings FILE (installs a settings file of "
               "Genotrix as the administrator's settings of this computer)")
        << Qt::endl;
    return ToolUsage;
}
