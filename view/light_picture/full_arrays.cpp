#include "view/light_picture/full_arrays.h"

#include <QtConcurrent/QtConcurrentRun>

namespace tarvelle {

FullArrays::~FullArrays() { Cancel(); }

void FullArrays::Start(std::vector<const Surface*> surfaces, const DrawPasses& passes)
{
    Cancel();
    cancel_.store(false);
    pending_ = true;
    job_ = QtConcurrent::run([surfaces = std::move(surfaces), passes, cancel = &cancel_] {
        return PrepareDrawData(surfaces, passes, cancel);
    });
    watcher_.setFuture(job_);
}

void FullArrays::Cancel()
{
    if (!pending_)
        return;
    // The job reads the model, which may go once this returns.
    cancel_.store(true);
    job_.waitForFinished();
    job_ = {};
    pending_ = false;
}

DrawData FullArrays::Take()
{
    if (!pending_)
        return {};
    job_.waitForFinished();
    pending_ = false;
    DrawData arrays = job_.takeResult();
    job_ = {};
    return arrays;
}

}  // namespace tarvelle
