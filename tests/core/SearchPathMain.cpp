// The core tests' main. With GENOTRIX_SIMD set to a search path of the random generator
// ("avx512", "avx2", "plain") every test runs with that path; a path this processor cannot run
// skips the whole run (exit status 77).

#include "genetics/Random.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (const char* path = std::getenv("GENOTRIX_SIMD")) {
        if (!UseRandomSearchPath(path)) {
            std::printf("Skipped: this processor cannot run the search path %s.\n", path);
            return 77;
        }
        std::printf("Search path: %s\n", path);
    }
    return RUN_ALL_TESTS();
}
