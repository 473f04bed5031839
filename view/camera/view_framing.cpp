/*
 * Gathers the visible surfaces that have vertices, takes the centre of their bounding box, and
 * finds the vertex farthest from it. The scale maps that distance to FramedRadius, with the centre
 * as pivot. FrameAround reuses FrameShown's scale to recover the shown radius in model units, and
 * it floors a requested close-up radius against that.
 */
#include "view/camera/view_framing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/geometry_item.h"
#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {

namespace {

std::vector<const Surface*> VisibleSurfaces(const Model& model)
{
    std::vector<const Surface*> surfaces;
    for (const GeometryItem* item : model.VisibleItems()) {
        // Empty surfaces are left out, so vertices[0] of the front surface exists.
        if (const Surface* surface = item->SurfaceOrNull(); surface && surface->vertices.Size() > 0)
            surfaces.push_back(surface);
    }
    return surfaces;
}

}  // namespace

Framing FrameShown(const Model& model)
{
    const std::vector<const Surface*> surfaces = VisibleSurfaces(model);
    if (surfaces.empty())
        return {};
    // Seeding with a real vertex rather than zero keeps the origin out of the box.
    Vector3D low = surfaces.front()->vertices[0];
    Vector3D high = low;
    for (const Surface* surface : surfaces) {
        for (const Vertex& v : surface->vertices) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], v[axis]);
                high[axis] = std::max(high[axis], v[axis]);
            }
        }
    }
    // This is the centre of the box, not the mean. For example, vertices at x = 0 and x = 10 give
    // centre 5, radius 5 and scale 1.
    const Vector3D centre((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
    double farthest = 0.0;  // squared
    for (const Surface* surface : surfaces) {
        for (const Vertex& v : surface->vertices) {
            const double dx = v.x - centre.x;
            const double dy = v.y - centre.y;
            const double dz = v.z - centre.z;
            farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
        }
    }
    const double radius = std::sqrt(farthest);
    // The negated comparison also rejects NaN.
    if (!(radius > 0.0) || !std::isfinite(radius))
        return {};
    return {static_cast<float>(FramedRadius / radius), centre};
}

float FramingScale(const Model& model) { return FrameShown(model).scale; }

Framing FrameAround(const Model& model, const Vector3D& centre, double radius)
{
    // When FrameShown falls back to scale 1, the shown radius reads as 5.
    const double shown = FramedRadius / static_cast<double>(FrameShown(model).scale);
    // For example, with a shown radius of 100, a request of 0.1 is raised to 5, giving scale 1.
    radius = std::max(radius, shown / 20.0);
    if (!(radius > 0.0) || !std::isfinite(radius))
        radius = 1.0;
    return {static_cast<float>(FramedRadius / radius), centre};
}

}  // namespace tarvelle
