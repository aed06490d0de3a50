#pragma once

// The chromosome editor's application object, titled "Cromosome Editor"; errors escaping a
// handler are shown under that title.

#include "ui/GuardedApplication.h"

class TKaryopadApplication : public TGuardedApplication {
    Q_OBJECT
public:
    TKaryopadApplication(int& argc, char** argv);
};
