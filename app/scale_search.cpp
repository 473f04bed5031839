/*
 * Searches for a load scale by loading the model at scales 1, 10 and so on up to 1e6, keeping the
 * scale with the fewest refused triangles. RefusedForSize loads once more at a million times the
 * scale to estimate how many refusals a larger size would remove.
 */
#include "app/scale_search.h"

namespace tarvelle {

ScaledLoad LoadAtAutoScale(LoadRequest request)
{
    ScaledLoad best;
    double scale = 1.0;
    for (int power = 0; power <= 6; ++power, scale *= 10.0) {
        request.scale = scale;
        LoadResult result = LoadModel(request);
        const bool first = power == 0;
        // A failed load ends the search at once and is returned with its scale.
        if (!result.report.Succeeded())
            return ScaledLoad{scale, std::move(result)};
        // Stops once a larger scale refuses no fewer triangles than the best so far: 40 refused at
        // 1, 12 at 10 and 12 at 100 returns scale 10.
        if (!first && result.report.refusedTriangles >= best.result.report.refusedTriangles)
            return best;
        best = ScaledLoad{scale, std::move(result)};
        if (best.result.report.refusedTriangles == 0)
            return best;
    }
    return best;
}

long long RefusedForSize(const LoadRequest& request, long long refused)
{
    LoadRequest probe;
    probe.path = request.path;
    probe.scale = request.scale * 1e6;
    probe.cancel = request.cancel;
    const LoadResult larger = LoadModel(probe);
    // 0 when the larger load fails or refuses no fewer; otherwise refused minus its refusals, so
    // 30 and 5 give 25.
    if (!larger.report.Succeeded() || larger.report.refusedTriangles >= refused)
        return 0;
    return refused - larger.report.refusedTriangles;
}

}  // namespace tarvelle
