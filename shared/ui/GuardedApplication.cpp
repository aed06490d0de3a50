/*
 * Catches errors thrown by any event handler during dispatch and shows their message in a critical
 * box over the active window. The event is then reported as unhandled.
 */
#include "GuardedApplication.h"

#include "fly/Error.h"
#include "ui/Dialogs.h"

#include <exception>

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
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
