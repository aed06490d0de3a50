/*
 * Starts the editor program detached, through a starter that tests can replace. Handing a fly to
 * the editor writes the hand-over file first and only then starts the editor.
 */
#include "Launch.h"

#include "ProgramFolder.h"
#include "fly/Drosophila.h"
#include "fly/Error.h"
#include "ui/Dialogs.h"
#include "ui/Places.h"
#include "ui/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

ProcessStarter& Starter() {
    // A function-local static exists before the first call to SetProcessStarter, whatever the
    // order of static initialisation.
    static ProcessStarter starter;
    return starter;
}

bool StartProcess(const QString& program, const QStringList& arguments) {
    // An empty std::function tests false, so the detached start is used until a starter is set.
    if (Starter())
        return Starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

} // namespace

void SetProcessStarter(ProcessStarter starter) {
    Starter() = std::move(starter);
}

void StartEditor(QWidget* parent, const QStringList& arguments) {
    // Resolved against the program folder, wherever the user last picked a file.
    const QString program = QDir(ProgramFolder()).absoluteFilePath(EditorProgram);
    if (StartProcess(program, arguments))
        return;
    // The message only tells a missing program apart from any other failure to start it.
    ShowMessage(parent, "Error",
                QFileInfo::exists(program) ? "Unknown error." : "Couldn't find file.",
                QMessageBox::Critical);
}

QString HandOverPath() {
    return HandOverFilePath(ProgramFolder());
}

void EditFlyInEditor(QWidget* parent, const CDrosophila& fly) {
    const QString handOver = HandOverPath();
    try {
        WriteFlyFile(fly, handOver);
    } catch (const CGeneralError& error) {
        ShowMessage(parent, "Error", QString::fromStdString(error.message), QMessageBox::Critical);
        return;
    }
    // One argument, the full path: the process start keeps a path with blanks together.
    StartEditor(parent, {handOver});
}
