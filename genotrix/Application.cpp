#include "Application.h"

TGenotrixApplication::TGenotrixApplication(int& argc, char** argv)
    : TGuardedApplication(argc, argv) {
    setApplicationName("Genotrix");
    setOrganizationName("Genotrix");
    // Matches the windows to the menu entry, whose StartupWMClass is the application name.
    setDesktopFileName("org.example.genotrix.Genotrix");
}
