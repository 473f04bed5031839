#include "app/window/loading/model_loader.h"

#include <functional>
#include <new>

#include "formats/files/disk_file_source.h"
#include "formats/files/replay_file_source.h"
#include "model/model.h"
#include "view/light_picture/light_picture_data.h"

namespace tarvelle {

namespace {

using LoadToken = JobToken<ModelLoader::Progress>;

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
            bundle.lightPictureData = PrepareFirstLightPicture(
                *result.model, &cancel, [&] { bundle.framing = FrameShown(*result.model); });
        } else {
            step(ViewStep::DrawArrays);
            bundle.drawData = PrepareDrawData(*result.model, passes);
        }
    } catch (const std::bad_alloc&) {
        // The view makes what it lacks when it first draws, and the light
        // picture off the GUI thread.
        bundle.drawData = {};
        bundle.lightPictureData = {};
        bundle.framing.reset();
    }
}

// The load of path at scale, following rule (see FollowScaleRule: its loads
// at scale 1 only), then what the window needs of it.
LoadBundle Load(const QString& path, LoadRequest request, double scale, ScaleRule rule, const DrawPasses& passes,
                LoadToken& token)
{
    LoadBundle bundle;
    bundle.path = path;
    request.read.scale = scale;
    request.read.cancel = &token.CancelFlag();
    DiskFileSource disk;
    // A piped model is read once, also by the load at another scale.
    ReplayFileSource files(request.read.files ? *request.read.files : disk);
    request.read.files = &files;
    request.read.progress = [&token](float percent) {
        token.Report([percent](ModelLoader::Progress& progress) { progress = percent; });
    };
    request.stages = [&token](LoadStage stage, std::size_t done, std::size_t total) {
        token.Report([&](ModelLoader::Progress& progress) { progress = ModelLoader::StageReport{stage, done, total}; });
    };
    LoadResult result = LoadModel(request);
    bundle.scaling = FollowScaleRule(rule, request, result, token.CancelFlag());
    bundle.scale = bundle.scaling.scale;
    PrepareBundle(result, bundle, passes, token.CancelFlag(), [&token](ViewStep step) {
        token.Report([step](ModelLoader::Progress& progress) { progress = step; });
    });
    bundle.result = std::move(result);
    return bundle;
}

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

ModelLoader::ModelLoader(QObject* parent) : QObject(parent)
{
    connect(&job_.Signals(), &JobSignals::progressed, this, [this] { Reported(); });
    connect(&job_.Signals(), &JobSignals::ready, this, [this] { Ended(); });
}

void ModelLoader::Start(const QString& path, LoadRequest request, double scale, ScaleRule rule,
                        const DrawPasses& passes)
{
    if (scale != 1.0)
        rule = ScaleRule::Given;
    job_.Start([path, request = std::move(request), scale, rule, passes](LoadToken& token) mutable {
        return Load(path, std::move(request), scale, rule, passes, token);
    });
}

void ModelLoader::Reported()
{
    const Progress& latest = job_.LatestProgress();
    if (const float* percent = std::get_if<float>(&latest))
        emit progress(*percent);
    else if (const StageReport* report = std::get_if<StageReport>(&latest))
        emit stage(static_cast<int>(report->stage), report->done, report->total);
    else if (const ViewStep* step = std::get_if<ViewStep>(&latest))
        emit viewStep(static_cast<int>(*step));
}

void ModelLoader::Ended()
{
    done_ = job_.Take();
    emit finished();
}

LoadBundle ModelLoader::Take()
{
    return std::move(done_);
}

}  // namespace tarvelle
