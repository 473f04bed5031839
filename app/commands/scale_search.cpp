#include "app/commands/scale_search.h"

#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {

ScaledLoad LoadAtAutoScale(LoadRequest request)
{
    request.read.scale = 1.0;
    LoadResult atOne = LoadModel(request);
    return ContinueAutoScale(std::move(request), std::move(atOne));
}

ScaledLoad ContinueAutoScale(LoadRequest request, LoadResult atOne)
{
    // The count need not fall at every step (a triangle can sit right at the
    // tolerance for one scale), so every power is tried until none is
    // refused, and the smallest scale with the fewest refused is kept.
    ScaledLoad best;
    double scale = 1.0;
    for (int power = 0; power <= 6; ++power, scale *= 10.0) {
        request.read.scale = scale;
        LoadResult result = power == 0 ? std::move(atOne) : LoadModel(request);
        if (!result.report.Succeeded())
            return ScaledLoad{scale, std::move(result)};
        if (power == 0 || result.report.refusedTriangles < best.result.report.refusedTriangles)
            best = ScaledLoad{scale, std::move(result)};
        if (best.result.report.refusedTriangles == 0)
            break;
    }
    return best;
}

std::optional<double> SmallUnitsScale(const LoadReport& report, long long kept, double scale)
{
    const long long small = report.refusedForSize;
    if (!report.Succeeded() || small <= 0 || 2 * small < kept + report.refusedTriangles)
        return std::nullopt;
    return scale * report.keepingGrowth;
}

long long KeptTriangles(const Model& model)
{
    long long count = 0;
    for (const GeometryItem* item : model.VisibleItems()) {
        if (const Surface* surface = item->SurfaceOrNull())
            count += surface->TriangleCount();
    }
    return count;
}

RuleOutcome FollowScaleRule(ScaleRule rule, LoadRequest request, LoadResult& result, const std::atomic<bool>& cancel)
{
    RuleOutcome outcome;
    outcome.scale = request.read.scale;
    if (rule == ScaleRule::Given || !result.report.Succeeded() || !result.model)
        return outcome;
    request.read.warnings = {};
    request.read.cancel = &cancel;
    if (rule == ScaleRule::Search) {
        ScaledLoad best = ContinueAutoScale(std::move(request), std::move(result));
        result = std::move(best.result);
        outcome.scale = best.scale;
        return outcome;
    }
    const long long kept = KeptTriangles(*result.model);
    const std::optional<double> scale = SmallUnitsScale(result.report, kept, 1.0);
    if (!scale)
        return outcome;
    outcome.rescaled = true;
    outcome.readAtOne = kept + result.report.refusedTriangles;
    outcome.smallAtOne = result.report.refusedForSize;
    outcome.scale = *scale;
    request.read.scale = *scale;
    // The first model goes before the second is read: both at once could
    // double the peak of a large load.
    result = {};
    result = LoadModel(request);
    return outcome;
}

long long RefusedForSize(const LoadRequest& request, long long refused)
{
    // The same files, quietly: the first load told its progress and warnings.
    LoadRequest probe = request;
    probe.read.scale = request.read.scale * 1e6;
    probe.read.progress = {};
    probe.stages = {};
    probe.read.warnings = {};
    probe.read.textures = nullptr;
    probe.inspect = false;
    const LoadResult larger = LoadModel(probe);
    if (!larger.report.Succeeded() || larger.report.refusedTriangles >= refused)
        return 0;
    return refused - larger.report.refusedTriangles;
}

}  // namespace tarvelle
