// A program that ends the client libraries before it exits has the embedded engine's threads,
// which outlive the last connection, ended when DriverClients::endAll returns; at most the
// client library's own idle thread (it waits on a semaphore until the process exits) is left.
// The case runs in a process of its own, as the library cannot be used after it has ended.

#include "DbTestSupport.h"
#include "DriverClients.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

int threadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

}

TEST(DriverClientsDeathTest, EndAllEndsTheEnginesThreads)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int alone = threadCount();
            {
                DbTestEnvironment env;
                auto db = env.connect(env.createDatabase(Engine::Embedded, "end.fdb"), Engine::Embedded);
                db->execute("CREATE TABLE T (A INTEGER)", {});
                db->execute("INSERT INTO T VALUES (1)", {});
            }
            const int afterLastConnection = threadCount();
            DriverClients::endAll();
            const int ended = threadCount();
            std::fprintf(stderr, "threads: %d alone, %d after the last connection, %d once ended\n", alone,
                         afterLastConnection, ended);
            // Without threads left by the engine there would be nothing to show.
            std::exit(afterLastConnection > alone + 1 && ended <= alone + 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "threads: ");
}
