/*
 * Runs LoadModel on a thread that the constructor starts, and hands the result back through a
 * promise and its future. A mutex-guarded flag and a condition variable mark the memory peak. The
 * flag is raised by the request's peak callback and again after the result is set, so WaitPastPeak
 * never outlasts the load.
 */
#include "formats/load_worker.h"

namespace tarvelle {

LoadWorker::LoadWorker(LoadRequest request, AfterLoad after, std::function<void()> finished)
{
    // Cancel and the destructor reach the reader and the analysis through this flag.
    request.read.cancel = &cancel_;
    request.peakPassed = [this, told = std::move(request.peakPassed)] {
        if (told)
            told();
        PassPeak();
    };
    std::promise<LoadResult> promise;
    result_ = promise.get_future();
    thread_ = std::thread([this, request = std::move(request), after = std::move(after),
                           finished = std::move(finished), promise = std::move(promise)]() mutable {
        LoadResult result = LoadModel(request);
        if (after)
            after(result, cancel_);
        promise.set_value(std::move(result));
        // Also raised for a load that never reported its peak, so that a waiter is released.
        PassPeak();
        if (finished)
            finished();
    });
}

LoadWorker::~LoadWorker()
{
    Cancel();
    // The thread is joined after the cancel, so it never outlives the members it uses through
    // this.
    if (thread_.joinable())
        thread_.join();
}

bool LoadWorker::Done() const
{
    return WaitFor(std::chrono::milliseconds(0));
}

bool LoadWorker::WaitFor(std::chrono::milliseconds timeout) const
{
    return result_.valid() && result_.wait_for(timeout) == std::future_status::ready;
}

void LoadWorker::PassPeak()
{
    const std::lock_guard<std::mutex> lock(peakMutex_);
    pastPeak_ = true;
    peakPassed_.notify_all();
}

void LoadWorker::WaitPastPeak()
{
    std::unique_lock<std::mutex> lock(peakMutex_);
    peakPassed_.wait(lock, [this] { return pastPeak_; });
}

LoadResult LoadWorker::Take()
{
    LoadResult result = result_.get();
    // After get the thread may still be running finished; the join waits for that.
    if (thread_.joinable())
        thread_.join();
    return result;
}

}  // namespace tarvelle
