#include "formats/load_worker.h"

namespace tarvelle {

LoadWorker::LoadWorker(LoadRequest request, AfterLoad after, std::function<void()> finished)
{
    request.cancel = &cancel_;
    std::promise<LoadResult> promise;
    result_ = promise.get_future();
    thread_ = std::thread([this, request = std::move(request), after = std::move(after),
                           finished = std::move(finished), promise = std::move(promise)]() mutable {
        LoadResult result = LoadModel(request);
        if (after)
            after(result, cancel_);
        promise.set_value(std::move(result));
        if (finished)
            finished();
    });
}

LoadWorker::~LoadWorker()
{
    Cancel();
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

LoadResult LoadWorker::Take()
{
    LoadResult result = result_.get();
    if (thread_.joinable())
        thread_.join();
    return result;
}

}  // namespace tarvelle
