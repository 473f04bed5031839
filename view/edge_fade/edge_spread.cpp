#include "view/edge_fade/edge_spread.h"

#include <algorithm>
#include <cmath>

#include "model/edges/edge_list.h"
#include "model/surface/surface.h"

namespace tarvelle {

namespace {

double Distance(const Vector3D& a, const Vector3D& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

EdgeSpread MeasureEdgeSpread(const Surface& surface, const EdgeList& edges)
{
    EdgeSpread spread;
    if (surface.vertices.Size() == 0)
        return spread;
    Vector3D low = surface.vertices[0];
    Vector3D high = low;
    for (const Vertex& v : surface.vertices) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], v[axis]);
            high[axis] = std::max(high[axis], v[axis]);
        }
    }
    spread.centre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    double twiceArea = 0.0;
    for (const Triangle& triangle : surface.triangles) {
        twiceArea += triangle.Normal().Length();
    }
    double length = 0.0;
    edges.ForEach([&length](const Vertex& a, const Vertex& b) { length += Distance(a, b); });
    if (length > 0.0 && std::isfinite(twiceArea) && std::isfinite(length))
        spread.spacing = twiceArea / length;
    return spread;
}

}  // namespace tarvelle
