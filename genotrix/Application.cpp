#include "Application.h"

#include "fly/Error.h"
#include "ui/Dialogs.h"

#include <exception>

namespace {
TGenotrixApplication::DocumentOpener& Opener() {
    static TGenotrixApplication::DocumentOpener opener;
    return opener;
}
} // namespace

TGenotrixApplication::TGenotrixApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Genotrix");
    setOrganizationName("Genotrix");
}

bool TGenotrixApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const CGeneralError& error) {
        ShowMessage(activeWindow(), "Genotrix", QString::fromStdString(error.message),
                    QMessageBox::Critical);
    } catch (const std::exception& error) {
        ShowMessage(activeWindow(), "Genotrix", QString::fromLocal8Bit(error.what()),
                    QMessageBox::Critical);
    }
    return false;
}

void TGenotrixApplication::SetDocumentOpener(DocumentOpener opener) {
    Opener() = std::move(opener);
}

void TGenotrixApplication::OpenDocumentArgument() const {
    const QString path = arguments().value(1);
    if (!path.isEmpty() && Opener())
        Opener()(path);
}
