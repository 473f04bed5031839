#include "formats/load_worker.h"

namespace tarvelle {

LoadWorker::LoadWorker(LoadRequest request)
{
    request.cancel = &cancel_;
    std::promise<LoadResult> promise;
    result_ = promise.get_future();
    thread_ = std::thread([request = std::move(request), promise = std::move(promise)]() mutable {
        promise.set_value(LoadModel(request));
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
