#include "app/window/loading/model_loader.h"

#include <QMetaObject>

#include <algorithm>
#include <functional>
#include <mutex>
#include <new>

#include "formats/files/disk_file_source.h"
#include "formats/files/replay_file_source.h"
#include "model/model.h"
#include "view/light_picture/light_picture_data.h"

namespace tarvelle {

namespace {

// What the window needs beyond the load, prepared on the worker: the counts
// for the status bar, a failed load's partial model analysed so that the
// user may look at it, and the light picture of a large model or else the
// view's arrays of a small one. A large model shows its light picture first:
// the view makes its full arrays off the GUI thread once it has the model.
void PrepareBundle(LoadResult& result, LoadBundle& bundle, const DrawPasses& passes,
                   const std::atomic<bool>& cancel, const std::function<void(ViewStep)>& step)
{
    if (!result.model)
        return;
    if (!result.report.Succeeded()) {
        bundle.partialShowable = FinishPartialModel(result, bundle.scale, cancel);
        if (!bundle.partialShowable)
            return;
    }
    bundle.summary = SummarizeModel(*result.model, result.tree, result.report, bundle.scale);
    if (cancel.load(std::memory_order_relaxed))
        return;
    try {
        if (WantsFirstLightPicture(ModelTriangles(*result.model))) {
            step(ViewStep::LightPicture);
            bundle.lightPictureData = PrepareFirstLightPicture(*result.model, &cancel);
        } else {
            step(ViewStep::DrawArrays);
            bundle.drawData = PrepareDrawData(*result.model, passes);
        }
    } catch (const std::bad_alloc&) {
        // The view makes what it lacks when it first draws, and the light
        // picture off the GUI thread.
        bundle.drawData = {};
        bundle.lightPictureData = {};
    }
}

struct StageReport {
    LoadStage stage = LoadStage::Reading;
    std::size_t done = 0;
    std::size_t total = 0;
};

}  // namespace

const char* ViewStepText(ViewStep step)
{
    switch (step) {
    case ViewStep::DrawArrays:
        return "drawing arrays";
    case ViewStep::LightPicture:
        return "light picture";
    }
    return "";
}

struct ModelLoader::Running {
    LoadBundle bundle;  // all but result, filled by the worker's last stage
    std::atomic<float> percent{0.0f};
    std::atomic<bool> percentPosted{false};
    std::mutex stageLock;
    StageReport stage;  // the latest, under stageLock
    std::atomic<bool> stagePosted{false};
    DiskFileSource disk;
    // A piped model is read once, also by the load at another scale.
    std::unique_ptr<ReplayFileSource> files;
    std::unique_ptr<LoadWorker> worker;
};

ModelLoader::ModelLoader(QObject* parent) : QObject(parent) {}

ModelLoader::~ModelLoader()
{
    // Each worker is cancelled and joined as it goes.
    running_.reset();
    retired_.clear();
}

void ModelLoader::Start(const QString& path, LoadRequest request, double scale, ScaleRule rule,
                        const DrawPasses& passes)
{
    Retire();
    auto running = std::make_unique<Running>();
    Running* which = running.get();
    which->bundle.path = path;
    which->bundle.scale = scale;
    request.read.scale = scale;
    which->files = std::make_unique<ReplayFileSource>(request.read.files ? *request.read.files : which->disk);
    request.read.files = which->files.get();
    // A reader reports far more often than a window repaints: one report
    // waits in the queue at a time, and it shows the latest percentage.
    request.read.progress = [this, which](float percent) {
        which->percent.store(percent, std::memory_order_relaxed);
        if (which->percentPosted.exchange(true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this, which] {
                which->percentPosted.store(false);
                if (running_.get() == which)
                    emit progress(which->percent.load(std::memory_order_relaxed));
            },
            Qt::QueuedConnection);
    };
    // A stage reports once per surface: the same for its reports.
    request.stages = [this, which](LoadStage stage, std::size_t done, std::size_t total) {
        {
            const std::lock_guard<std::mutex> lock(which->stageLock);
            which->stage = {stage, done, total};
        }
        if (which->stagePosted.exchange(true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this, which] {
                which->stagePosted.store(false);
                StageReport latest;
                {
                    const std::lock_guard<std::mutex> lock(which->stageLock);
                    latest = which->stage;
                }
                if (running_.get() == which)
                    emit this->stage(static_cast<int>(latest.stage), latest.done, latest.total);
            },
            Qt::QueuedConnection);
    };
    if (scale != 1.0)
        rule = ScaleRule::Given;
    auto step = [this, which](ViewStep step) {
        QMetaObject::invokeMethod(
            this,
            [this, which, step] {
                if (running_.get() == which)
                    emit viewStep(static_cast<int>(step));
            },
            Qt::QueuedConnection);
    };
    AfterLoad after = [which, passes, rule, again = request, step](LoadResult& result,
                                                                   const std::atomic<bool>& cancel) {
        which->bundle.scaling = FollowScaleRule(rule, again, result, cancel);
        which->bundle.scale = which->bundle.scaling.scale;
        PrepareBundle(result, which->bundle, passes, cancel, step);
    };
    auto ended = [this, which] {
        QMetaObject::invokeMethod(this, [this, which] { Ended(which); }, Qt::QueuedConnection);
    };
    running_ = std::move(running);
    which->worker = std::make_unique<LoadWorker>(std::move(request), std::move(after), std::move(ended));
}

void ModelLoader::Cancel()
{
    if (running_)
        running_->worker->Cancel();
}

void ModelLoader::Retire()
{
    if (!running_)
        return;
    running_->worker->Cancel();
    retired_.push_back(std::move(running_));
}

void ModelLoader::Ended(Running* which)
{
    if (running_.get() != which) {
        // A cancelled load's thread is done with: it joins at once.
        std::erase_if(retired_, [which](const std::unique_ptr<Running>& r) { return r.get() == which; });
        return;
    }
    std::unique_ptr<Running> ended = std::move(running_);
    done_ = std::move(ended->bundle);
    done_.result = ended->worker->Take();
    ended.reset();
    emit finished();
}

LoadBundle ModelLoader::Take()
{
    return std::move(done_);
}

}  // namespace tarvelle
