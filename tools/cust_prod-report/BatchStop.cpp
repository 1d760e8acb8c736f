#include "BatchStop.h"

#include "SQLConnection.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace {

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

constexpr std::chrono::milliseconds endingLimit{4500};

}

void BatchStop::blockSignals()
{
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

BatchStop::BatchStop(int timeoutSeconds) : thread_([this, timeoutSeconds] { watch(timeoutSeconds); }) {}

BatchStop::~BatchStop()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        connection_ = nullptr;
    }
    finished_.notify_all();
    thread_.join();
}

void BatchStop::setConnection(TSQLConnection* connection)
{
    std::lock_guard lock(mutex_);
    connection_ = connection;
    // A stop that came before the connection was there stops its first statement.
    if (connection_ && stopped())
        connection_->cancel();
}

int BatchStop::status() const
{
    if (signal_ == SIGINT)
        return 130;
    if (signal_ != 0)
        return 143;
    return 1;
}

void BatchStop::watch(int timeoutSeconds)
{
    const sigset_t set = stopSignals();
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (quit_)
                return;
        }
        // Short slices, so that the end of the run is noticed soon.
        timespec slice{0, 100 * 1000 * 1000};
        const int taken = sigtimedwait(&set, nullptr, &slice);
        if (taken > 0) {
            signal_ = taken;
            break;
        }
        if (timeoutSeconds > 0 && Clock::now() >= deadline) {
            timedOut_ = true;
            break;
        }
    }
    stop();
    // The run ends by itself once its statement is cancelled and its table dropped; a run
    // that cannot (a server that does not answer) is ended here.
    const auto limit = Clock::now() + endingLimit;
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (finished_.wait_until(lock, limit) == std::cv_status::timeout && !quit_)
            std::_Exit(status());
    }
}

void BatchStop::stop()
{
    std::lock_guard lock(mutex_);
    if (connection_)
        connection_->cancel();
}
