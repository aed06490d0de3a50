#include "Application.h"

TKaryopadApplication::TKaryopadApplication(int& argc, char** argv)
    : TGuardedApplication(argc, argv) {
    setApplicationName("Cromosome Editor");
    // Matches the windows to the menu entry, whose StartupWMClass is the application name.
    setDesktopFileName("org.example.genotrix.Karyopad");
}
