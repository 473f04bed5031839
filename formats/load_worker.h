#pragma once
// LoadWorker: runs one LoadModel on its own thread, so that a window stays
// responsive; the caller waits or is told through finished, then takes the
// result and swaps the model in. The request's callbacks run on the worker
// thread. Destroying the worker cancels the load and waits for it to end.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "formats/model_load.h"

namespace tarvelle {

// Further stages of a caller's own, run on the worker after the load (also a
// failed one) and before the result is ready; cancel is the worker's flag.
using AfterLoad = std::function<void(LoadResult& result, const std::atomic<bool>& cancel)>;

class LoadWorker {
public:
    // Starts at once. The request's own cancel flag is replaced by the
    // worker's, which Cancel raises. finished runs on the worker thread once
    // the result is ready, as the last thing the worker does with it.
    explicit LoadWorker(LoadRequest request, AfterLoad after = {}, std::function<void()> finished = {});
    LoadWorker(const LoadWorker&) = delete;
    LoadWorker& operator=(const LoadWorker&) = delete;
    ~LoadWorker();

    // The load ends as Cancelled at its next line or analysis step.
    void Cancel() { cancel_.store(true, std::memory_order_relaxed); }
    // True once the result is ready (and until it is taken).
    bool Done() const;
    // Waits at most timeout; true when the result is ready.
    bool WaitFor(std::chrono::milliseconds timeout) const;
    // Waits for the end and hands the result over; once only.
    LoadResult Take();
    // Waits until the load's memory has passed its peak (see PeakPassed) or
    // the load has ended, whichever comes first: from then on a caller's
    // own large allocations do not add to the load's peak.
    void WaitPastPeak();

private:
    void PassPeak();

    std::atomic<bool> cancel_{false};
    std::future<LoadResult> result_;
    std::mutex peakMutex_;
    std::condition_variable peakPassed_;
    bool pastPeak_ = false;
    std::thread thread_;
};

}  // namespace tarvelle
