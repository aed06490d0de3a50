// genotrix-password: sets the teacher password of this computer for every user of Genotrix.
// It takes no arguments; run it as an administrator.

#include "password/PasswordTool.h"
#include "password/TerminalEcho.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    if (argc > 1) {
        out << "Usage: genotrix-password (as an administrator; it asks for the new password)"
            << Qt::endl;
        return 2;
    }
    return RunPasswordTool(in, out, SetTerminalEcho);
}
