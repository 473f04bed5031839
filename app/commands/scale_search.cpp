#include "app/commands/scale_search.h"

namespace tarvelle {

ScaledLoad LoadAtAutoScale(LoadRequest request)
{
    // The count need not fall at every step (a triangle can sit right at the
    // tolerance for one scale), so every power is tried until none is
    // refused, and the smallest scale with the fewest refused is kept.
    ScaledLoad best;
    double scale = 1.0;
    for (int power = 0; power <= 6; ++power, scale *= 10.0) {
        request.scale = scale;
        LoadResult result = LoadModel(request);
        if (!result.report.Succeeded())
            return ScaledLoad{scale, std::move(result)};
        if (power == 0 || result.report.refusedTriangles < best.result.report.refusedTriangles)
            best = ScaledLoad{scale, std::move(result)};
        if (best.result.report.refusedTriangles == 0)
            break;
    }
    return best;
}

long long RefusedForSize(const LoadRequest& request, long long refused)
{
    // The same files, quietly: the first load told its progress and warnings.
    LoadRequest probe = request;
    probe.scale = request.scale * 1e6;
    probe.progress = {};
    probe.stages = {};
    probe.warnings = {};
    probe.textures = nullptr;
    const LoadResult larger = LoadModel(probe);
    if (!larger.report.Succeeded() || larger.report.refusedTriangles >= refused)
        return 0;
    return refused - larger.report.refusedTriangles;
}

}  // namespace tarvelle
