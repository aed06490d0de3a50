// Not a test: the laboratory process that the recovery test kills. It opens the experiment file
// it is given, adds a jar named "Crash" and says "written" once the experiment's recovery file is
// there; then it waits to be killed.

#include "ChildWin.h"
#include "ExperimentFiles.h"
#include "Recovery.h"

#include <QApplication>
#include <QDirIterator>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Genotrix");
    QApplication::setOrganizationName("Genotrix");
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Opened from its file, as the main window opens one.
    TExperimentForm window(OpenExperimentFile(path));
    window.SavedPath = path;
    window.show();
    window.AddCountingJar("Crash");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        if (!QDirIterator(RecoveryFolder(), {"*.gtx"}, QDir::Files, QDirIterator::Subdirectories)
                 .hasNext())
            return;
        poll.stop();
        std::puts("written");
        std::fflush(stdout);
    });
    poll.start(50);
    return QApplication::exec();
}
