// main() of the tests that need no Qt: the database client is shut down after
// the last test, so its engine threads do not outlive the process's statics,
// and only then goes the folder that held its lock files.
#include <gtest/gtest.h>

#include "TempDatabase.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    kavlora::testing::ShutDownEngineAndRemoveItsFolders();
    return result;
}
