#include "Application.h"

TKaryopadApplication::TKaryopadApplication(int& argc, char** argv)
    : TGuardedApplication(argc, argv) {
    setApplicationName("Cromosome Editor");
}
