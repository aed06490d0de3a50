#pragma once

// The laboratory's application object; errors escaping a handler are shown under its name.

#include "ui/GuardedApplication.h"

class TGenotrixApplication : public TGuardedApplication {
    Q_OBJECT
public:
    TGenotrixApplication(int& argc, char** argv);
};
