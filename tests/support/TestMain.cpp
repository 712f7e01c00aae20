// main() of the tests that need no Qt: the database client is shut down after
// the last test, so its engine threads do not outlive the process's statics.
#include <gtest/gtest.h>

#include "Database.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    kavlora::ShutdownDatabaseClient();
    return result;
}
