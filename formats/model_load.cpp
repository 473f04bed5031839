#include "formats/model_load.h"

#include <chrono>
#include <new>

#include "model/model.h"
#include "model/post_load.h"

namespace tarvelle {

namespace {

using Clock = std::chrono::steady_clock;

// Times each stage from the end of the one before it.
class StageClock {
public:
    explicit StageClock(LoadReport& report) : report_(report), mark_(Clock::now()) {}
    void End(LoadStage stage)
    {
        const Clock::time_point now = Clock::now();
        report_.SecondsOf(stage) += std::chrono::duration<double>(now - mark_).count();
        mark_ = now;
    }

private:
    LoadReport& report_;
    Clock::time_point mark_;
};

bool Cancelled(const LoadRequest& request, LoadReport& report)
{
    if (!request.cancel || !request.cancel->load(std::memory_order_relaxed))
        return false;
    report.status = ObjStatus::Cancelled;
    report.reason = DescribeObjStatus(ObjStatus::Cancelled);
    return true;
}

void Load(const LoadRequest& request, LoadResult& result)
{
    LoadReport& report = result.report;
    result.model = std::make_unique<Model>();
    Model& model = *result.model;

    ObjReader reader;
    if (request.files)
        reader.SetFileSource(*request.files);
    reader.SetTextureDecoder(request.textures);
    reader.SetRecordFaceEdges(request.recordFaceEdges);
    reader.SetScale(request.scale);
    reader.SetCancel(request.cancel);
    if (request.progress)
        reader.SetProgress(request.progress);
    reader.SetWarnings([&request, &report](const LoadWarning& warning) {
        report.warnings.push_back(warning);
        if (request.warnings)
            request.warnings(warning);
    });
    StageClock clock(report);
    reader.SetAnalysisProgress([&request, &clock](LoadStage stage, std::size_t done, std::size_t total) {
        clock.End(stage);
        if (request.stages)
            request.stages(stage, done, total);
    });

    report.status = reader.LoadObj(request.path.c_str(), model);
    report.line = reader.StoppedAtLine();
    report.refusedTriangles = reader.RefusedTriangles();
    report.refusedForSize = reader.RefusedSmall().Count();
    report.keepingGrowth = reader.RefusedSmall().Growth();
    report.filesRead = reader.FilesRead();
    if (!report.Succeeded()) {
        report.reason = reader.FailureReason().empty() ? DescribeObjStatus(report.status) : reader.FailureReason();
        return;
    }
    // The tree is filled before centring: its measurements are those of the
    // model as read.
    if (Cancelled(request, report))
        return;
    result.tree = WalkObjectTree(model);
    clock.End(LoadStage::ObjectTree);
    if (request.stages)
        request.stages(LoadStage::ObjectTree, 1, 1);
    if (Cancelled(request, report)) {
        result.tree = {};
        return;
    }
    CentreModel(model);
    clock.End(LoadStage::Centring);
    if (request.stages)
        request.stages(LoadStage::Centring, 1, 1);
}

}  // namespace

LoadResult LoadModel(const LoadRequest& request)
{
    LoadResult result;
    try {
        Load(request, result);
    } catch (const std::bad_alloc&) {
        // The reader catches its own; this covers the model, the analysis
        // and the tree. A partial tree would refer to a model left half-done.
        result.tree = {};
        result.report.status = ObjStatus::OutOfMemory;
        result.report.reason = DescribeObjStatus(ObjStatus::OutOfMemory);
    }
    return result;
}

}  // namespace tarvelle
