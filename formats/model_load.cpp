#include "formats/model_load.h"

#include <chrono>
#include <cmath>
#include <new>

#include "formats/obj_read.h"
#include "model/analysis/post_load.h"
#include "model/model.h"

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

ObjReadOptions ReadOptionsOf(const LoadRequest& request, LoadReport& report)
{
    ObjReadOptions options = request.read;
    options.warnings = [&request, &report](const LoadWarning& warning) {
        report.warnings.push_back(warning);
        if (request.read.warnings)
            request.read.warnings(warning);
    };
    return options;
}

bool Raised(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// A volume or an area beyond the largest double is measured as infinity
// (a volume, summed from infinite parts, may come out as no number): each
// is told, as the tree alone would show it only as "inf" or "N/A".
void TellOverflows(const GroupEntry& entry, const WarningCallback& warn)
{
    for (const SurfaceEntry& surface : entry.surfaces) {
        const char* name = entry.Name();
        if (surface.info.closed && !std::isfinite(surface.info.volume))
            warn(LoadWarning{LoadWarning::Kind::MeasureOverflow, name, 0, MtlStatus::Ok, "volume"});
        if (std::isinf(surface.info.area))
            warn(LoadWarning{LoadWarning::Kind::MeasureOverflow, name, 0, MtlStatus::Ok, "surface area"});
    }
    for (const GroupEntry& child : entry.children)
        TellOverflows(child, warn);
}

// Analyse, take the tree (only after the full analysis), centre: each stage
// told as it ends. False when cancelled, with the tree left empty.
// inspection: where the surfaces' inspections go, when they are wanted.
bool Finish(Model& model, LoadRequest::Analyser analyse, const StageCallback& ended, const std::atomic<bool>* cancel,
            const PeakPassed& peakPassed, double scale, GroupEntry& tree, ModelInspection* inspection = nullptr,
            bool places = false)
{
    std::optional<ModelAnalysis> analysis;
    const bool analysed = analyse ? analyse(model, ended, cancel, peakPassed)
                                  : (analysis = RunPostLoadSteps(model, ended, cancel, peakPassed,
                                                                 inspection != nullptr))
                                        .has_value();
    if (!analysed || Raised(cancel))
        return false;
    // The tree is filled before centring: its measurements are those of the
    // model as read, in the file's units.
    if (analysis)
        tree = WalkObjectTree(model, &*analysis, scale);
    // Inspected where the tree was measured, the coordinates as read; its
    // time counts with the tree's. A cancel leaves it incomplete, and it
    // goes below.
    if (analysis && inspection)
        InspectModel(tree, *analysis, places, cancel, *inspection);
    ended(LoadStage::ObjectTree, 1, 1);
    if (Raised(cancel)) {
        tree = {};
        if (inspection)
            inspection->clear();
        return false;
    }
    CentreModel(model);
    ended(LoadStage::Centring, 1, 1);
    return true;
}

// Read, analyse, take the tree, centre: each stage timed and told as it ends.
void Load(const LoadRequest& request, LoadResult& result)
{
    LoadReport& report = result.report;
    result.model = std::make_unique<Model>();
    Model& model = *result.model;
    StageClock clock(report);
    const auto ended = [&request, &clock](LoadStage stage, std::size_t done, std::size_t total) {
        clock.End(stage);
        if (request.stages)
            request.stages(stage, done, total);
    };

    const ObjReadOptions options = ReadOptionsOf(request, report);
    ObjReadResult read = ReadObj(request.path.c_str(), options, model);
    report.status = read.status;
    report.line = read.stoppedAtLine;
    report.refusedTriangles = read.refusedTriangles;
    report.refusedForSize = read.refusedSmall.Count();
    report.keepingGrowth = read.refusedSmall.Growth();
    report.pointsRead = read.pointsRead;
    report.pointBox = read.pointBox;
    report.filesRead = std::move(read.filesRead);
    report.modelBytes = read.bytesRead;
    if (!report.Succeeded()) {
        report.reason = read.failureReason.empty() ? DescribeObjStatus(report.status) : read.failureReason;
        return;
    }
    ended(LoadStage::Reading, 1, 1);

    if (!Finish(model, request.analyse, ended, request.read.cancel, request.peakPassed, request.read.scale,
                result.tree, request.inspect ? &result.inspection : nullptr, request.inspectPlaces)) {
        report.status = ObjStatus::Cancelled;
        report.reason = DescribeObjStatus(ObjStatus::Cancelled);
        return;
    }
    TellOverflows(result.tree, options.warnings);
}

}  // namespace

LoadResult::LoadResult() = default;
LoadResult::LoadResult(LoadResult&&) noexcept = default;
LoadResult& LoadResult::operator=(LoadResult&&) noexcept = default;
LoadResult::~LoadResult() = default;

bool FinishPartialModel(LoadResult& result, double scale, const std::atomic<bool>& cancel)
{
    if (!result.model || result.report.Succeeded())
        return false;
    const ObjStatus status = result.report.status;
    const Model& model = *result.model;
    const bool nothingRead = model.children.Count() == 0 && model.items.Count() == 0;
    if (status == ObjStatus::Cancelled || status == ObjStatus::OutOfMemory || nothingRead)
        return false;
    try {
        return Finish(*result.model, nullptr, [](LoadStage, std::size_t, std::size_t) {}, &cancel, {}, scale,
                      result.tree) &&
               !Raised(&cancel);
    } catch (const std::bad_alloc&) {
        result.tree = {};
        return false;
    }
}

LoadResult LoadModel(const LoadRequest& request)
{
    LoadResult result;
    try {
        Load(request, result);
    } catch (const std::bad_alloc&) {
        // The reader catches its own; this covers the model, the analysis
        // and the tree. A partial tree would refer to a model left half-done.
        result.tree = {};
        result.inspection.clear();
        result.report.status = ObjStatus::OutOfMemory;
        result.report.reason = DescribeObjStatus(ObjStatus::OutOfMemory);
    }
    return result;
}

}  // namespace tarvelle
