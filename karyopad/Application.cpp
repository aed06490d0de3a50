#include "Application.h"

#include "fly/Error.h"
#include "ui/Dialogs.h"

#include <exception>

TKaryopadApplication::TKaryopadApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Cromosome Editor");
}

bool TKaryopadApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const CGeneralError& error) {
        ShowMessage(activeWindow(), applicationName(), QString::fromStdString(error.message),
                    QMessageBox::Critical);
    } catch (const std::exception& error) {
        ShowMessage(activeWindow(), applicationName(), QString::fromLocal8Bit(error.what()),
                    QMessageBox::Critical);
    }
    return false;
}
