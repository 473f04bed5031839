#pragma once
// LoadWorker: runs one LoadModel on its own thread, so that a window stays
// responsive; the caller polls or waits, then takes the result and swaps the
// model in. The request's callbacks run on the worker thread. Destroying the
// worker cancels the load and waits for it to end.

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "formats/model_load.h"

namespace tarvelle {

class LoadWorker {
public:
    // Starts at once. The request's own cancel flag is replaced by the
    // worker's, which Cancel raises.
    explicit LoadWorker(LoadRequest request);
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

private:
    std::atomic<bool> cancel_{false};
    std::future<LoadResult> result_;
    std::thread thread_;
};

}  // namespace tarvelle
