// The test programs' entry point: GoogleTest's, plus the leak check run before returning
// (see engine/core/LeakCheck.h for why not at exit).
#include <gtest/gtest.h>

#include "engine/core/LeakCheck.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    engine::RunLeakCheckNow();
    return result;
}
