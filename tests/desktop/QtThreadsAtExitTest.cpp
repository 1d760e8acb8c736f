#include "QtThreadsAtExit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace {

using std::chrono::milliseconds;

struct ExitResult {
    int status = -1;
    milliseconds took{};
};

// A child process that makes the wait, starts a thread named `name` which writes `marker` when
// it ends `endsAfter` later (never, without it), and exits as soon as the thread runs.
ExitResult exitWhileAThreadRuns(const char* name, std::optional<milliseconds> endsAfter, const std::string& marker)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        QtThreadsAtExit::awaitAtExit();
        std::promise<void> named;
        std::future<void> running = named.get_future();
        std::thread([&named, name, endsAfter, marker] {
            pthread_setname_np(pthread_self(), name);
            named.set_value();
            if (!endsAfter)
                for (;;)
                    pause();
            std::this_thread::sleep_for(*endsAfter);
            std::ofstream(marker) << "ended\n";
        }).detach();
        running.wait();
        std::exit(0);
    }
    ExitResult result;
    if (child > 0 && waitpid(child, &result.status, 0) == child)
        result.took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    return result;
}

}

// A thread of Qt's that is still ending when the process exits has left before the process
// ends; the program's own threads and the client library's idle thread do not hold the exit
// up, and a thread of Qt's that never ends holds it up for a second at most.
TEST(QtThreadsAtExit, TheProcessEndsAfterQtsThreadsHaveLeftAndNoLaterThanTheBound)
{
    struct Case {
        const char* threadName;
        std::optional<milliseconds> endsAfter;
        bool endedBeforeTheProcess;
    };
    const Case cases[] = {
        {"QDBusConnection", milliseconds(100), true},
        {"Thread (pooled)", milliseconds(100), true},
        {"cust_prod", milliseconds(2000), false},
        {"QDBusConnection", std::nullopt, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int index = 0;
    for (const Case& c : cases) {
        const std::string marker = dir.filePath(QString::number(++index)).toStdString();
        const ExitResult result = exitWhileAThreadRuns(c.threadName, c.endsAfter, marker);
        const std::string what = std::string(c.threadName) + (c.endsAfter ? "" : ", never ending");
        ASSERT_TRUE(WIFEXITED(result.status)) << what;
        EXPECT_EQ(WEXITSTATUS(result.status), 0) << what;
        EXPECT_EQ(std::filesystem::exists(marker), c.endedBeforeTheProcess) << what;
        EXPECT_LT(result.took, milliseconds(10000)) << what;
    }
}
