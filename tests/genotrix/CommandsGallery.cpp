// Draws the settings window's two pages (also with the administrator's crossing-over values) and
// the main window with each of its menus open into PNG files, for looking at them (run under an
// X server, with a window manager for the frames; "dark" draws them in a dark palette):
//   commands_gallery OUTPUT_FOLDER [dark]

#include "Application.h"
#include "ProgramFolder.h"
#include "main.h"
#include "password/MachineConfig.h"
#include "tools/Settings.h"
#include "tools/SettingsForm.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Gives the default teacher password whenever it is asked for.
class TeacherAtTheKeyboard : public Dialogs {
public:
    std::optional<QString> Password(QWidget*, bool) override { return QString(DefaultPassword); }
};

void Settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

} // namespace

int main(int argc, char** argv) {
    TGenotrixApplication application(argc, argv);
    if (argc < 2) {
        qWarning("usage: commands_gallery OUTPUT_FOLDER");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (argc > 2 && QByteArray(argv[2]) == "dark") {
        QApplication::setStyle("Fusion");
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 32));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Button, QColor(60, 60, 64));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        QApplication::setPalette(dark);
    }
    QTemporaryDir programFolder;
    SetProgramFolder(programFolder.path());
    SetMachineConfigFolder(programFolder.filePath("machine"));
    // Not a first run, and no tip of the day: the windows come up alone.
    QFile settingsFile(programFolder.filePath("settings"));
    settingsFile.open(QIODevice::WriteOnly);
    settingsFile.write("-2147483618 1 0 0 0 0 1 1 0 0 0 0.04 10\n");
    settingsFile.close();
    TeacherAtTheKeyboard teacher;
    SetDialogs(&teacher);

    TMainForm main;
    main.resize(1000, 700);
    main.move(0, 0);
    main.show();
    Settle();

    TSettingsForm& form = *main.SettingsForm;
    main.ToolsSettings->trigger();
    Settle();
    form.grab().save(output.filePath("settings-general.png"));
    form.PageControl1->setCurrentIndex(TSettingsForm::TeacherPageIndex);
    Settle();
    form.grab().save(output.filePath("settings-teacher.png"));
    form.hide();

    // The administrator's crossing-over values, read-only, in the window's frame.
    QScreen* screen = QGuiApplication::primaryScreen();
    QDir().mkpath(programFolder.filePath("machine"));
    QFile administrator(MachineSettingsFile());
    administrator.open(QIODevice::WriteOnly);
    administrator.write("-2147483618 1 0 0 0 1 1 1 0 1 1 0.02 5\n");
    administrator.close();
    {
        TSettingsForm administered(&main);
        administered.show();
        Settle();
        const QRect frame = administered.frameGeometry();
        screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(output.filePath("settings-administered.png"));
    }

    for (QMenu* menu :
         {main.FileMenu, main.WindowMenu, main.ExperimentMenu, main.ToolsMenu, main.HelpMenu}) {
        main.menuBar()->setActiveAction(menu->menuAction());
        Settle();
        const QRect area = main.frameGeometry().united(menu->geometry());
        screen->grabWindow(0, area.x(), area.y(), area.width(), std::min(area.height(), 320))
            .save(output.filePath("menu-" + menu->title().remove('&').toLower() + ".png"));
        menu->hide();
        Settle();
    }
    SetDialogs(nullptr);
    return 0;
}
