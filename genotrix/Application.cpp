#include "Application.h"

TGenotrixApplication::TGenotrixApplication(int& argc, char** argv)
    : TGuardedApplication(argc, argv) {
    setApplicationName("Genotrix");
    setOrganizationName("Genotrix");
}
