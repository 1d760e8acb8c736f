#include "BackgroundFetch.h"

#include <QMetaObject>
#include <QTimer>

#include <algorithm>

namespace {

// The fetches whose threads are running; a statement from elsewhere stops them first.
std::mutex registryMutex;
std::vector<BackgroundFetch*> running;
thread_local bool onFetchThread = false;

// Thrown by the row hand-over when the fetch was asked to stop: the driver then drops the
// statement and ends its transaction.
struct FetchStopped : std::exception {
    const char* what() const noexcept override { return "the fetch was stopped"; }
};

}

BackgroundFetch::BackgroundFetch(RowStreamer stream, std::function<void()> arrived)
    : arrived_(std::move(arrived))
{
    {
        std::lock_guard lock(registryMutex);
        running.push_back(this);
    }
    thread_ = std::thread([this, stream = std::move(stream)] { run(stream); });
}

BackgroundFetch::~BackgroundFetch()
{
    stop();
}

void BackgroundFetch::run(const RowStreamer& stream)
{
    onFetchThread = true;
    std::exception_ptr failure;
    bool complete = false;
    try {
        stream(
            [this](const std::vector<FieldDesc>& fields) {
                std::lock_guard lock(mutex_);
                fields_ = fields;
            },
            [this](DataRow& row) {
                if (stopRequested_)
                    throw FetchStopped();
                bool wanted = false;
                {
                    std::lock_guard lock(mutex_);
                    rows_.push_back(std::move(row));
                    wanted = rows_.size() == wanted_;
                }
                if (wanted)
                    changed_.notify_all();
                notify();
            });
        complete = true;
    } catch (...) {
        if (!stopRequested_)
            failure = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        error_ = failure;
        complete_ = complete;
        if (failure)
            fields_.clear();
        ended_ = true;
    }
    changed_.notify_all();
    // The end is handed over at once, whatever batch is still being held back.
    QMetaObject::invokeMethod(&receiver_, [this] { handOver(); }, Qt::QueuedConnection);
}

void BackgroundFetch::notify()
{
    if (notifyPending_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &receiver_,
        [this] {
            // Batches are handed over at most every kHandOverInterval, so that the thread
            // taking them spends its time on rows rather than on showing each few of them
            // (what arrives meanwhile is handed over with the next batch).
            const qint64 since = lastHandOver_.isValid() ? lastHandOver_.elapsed() : kHandOverInterval;
            if (since < kHandOverInterval) {
                QTimer::singleShot(kHandOverInterval - since, &receiver_, [this] { handOver(); });
                return;
            }
            handOver();
        },
        Qt::QueuedConnection);
}

void BackgroundFetch::handOver()
{
    notifyPending_ = false;
    lastHandOver_.start();
    if (arrived_)
        arrived_();
}

void BackgroundFetch::waitFor(size_t rows)
{
    std::unique_lock lock(mutex_);
    wanted_ = rows;
    changed_.wait(lock, [&] { return ended_ || rows_.size() >= rows; });
}

void BackgroundFetch::waitForEnd()
{
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(registryMutex);
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

void BackgroundFetch::stop()
{
    stopRequested_ = true;
    waitForEnd();
}

std::vector<DataRow> BackgroundFetch::take()
{
    std::lock_guard lock(mutex_);
    return std::exchange(rows_, {});
}

std::vector<FieldDesc> BackgroundFetch::fields() const
{
    std::lock_guard lock(mutex_);
    return fields_;
}

bool BackgroundFetch::complete() const
{
    std::lock_guard lock(mutex_);
    return complete_;
}

std::exception_ptr BackgroundFetch::error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

void BackgroundFetch::stopAll()
{
    if (onFetchThread)
        return;
    std::vector<BackgroundFetch*> fetches;
    {
        std::lock_guard lock(registryMutex);
        fetches = running;
    }
    for (BackgroundFetch* fetch : fetches)
        fetch->stop();
}

size_t BackgroundFetch::runningCount()
{
    std::lock_guard lock(registryMutex);
    return running.size();
}
