#include "view/camera/view_framing.h"

#include <algorithm>
#include <cmath>

#include "model/geometry_item.h"
#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {

float FramingScale(const Model& model)
{
    double farthest = 0.0;  // squared
    for (const GeometryItem* item : model.VisibleItems()) {
        const Surface* surface = item->SurfaceOrNull();
        if (!surface)
            continue;
        for (const Vertex& v : surface->vertices)
            farthest = std::max(farthest, v.x * v.x + v.y * v.y + v.z * v.z);
    }
    const double radius = std::sqrt(farthest);
    if (!(radius > 0.0) || !std::isfinite(radius))
        return 1.0f;
    return static_cast<float>(FramedRadius / radius);
}

}  // namespace tarvelle
