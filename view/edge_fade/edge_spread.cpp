/*
 * Measures where a surface lies and how far apart its edges are: the centre of its vertex box, and
 * twice its triangle area over the total length of the given edges. There are three phases, each
 * able to run through the pacer: the vertices in steps of 65536, the triangles likewise, then the
 * edges in one step. The box, the area and the length are locals captured by reference, so each
 * step adds to what the one before left.
 */
#include "view/edge_fade/edge_spread.h"

#include <algorithm>
#include <cmath>

#include "model/edges/edge_list.h"
#include "model/surface/surface.h"
#include "view/jobs/idle_pacer.h"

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

EdgeSpread MeasureEdgeSpread(const Surface& surface, const EdgeList& edges, IdlePacer* pacer)
{
    EdgeSpread spread;
    // With no vertices, the spacing stays 0 and the centre stays default.
    if (surface.vertices.Size() == 0)
        return spread;
    // In steps of a millisecond or two, each taking up where the last ended:
    // the sums are those of one pass.
    constexpr std::size_t step = 65536;
    // The box starts at the first vertex, so min and max need no infinite starting value.
    Vector3D low = surface.vertices[0];
    Vector3D high = low;
    for (std::size_t first = 0; first < surface.vertices.Size(); first += step) {
        RunPaced(pacer, [&] {
            const std::size_t end = std::min(surface.vertices.Size(), first + step);
            for (std::size_t i = first; i < end; ++i) {
                const Vertex& v = surface.vertices[i];
                for (int axis = 0; axis < 3; ++axis) {
                    low[axis] = std::min(low[axis], v[axis]);
                    high[axis] = std::max(high[axis], v[axis]);
                }
            }
        });
    }
    spread.centre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    double twiceArea = 0.0;
    for (std::size_t first = 0; first < surface.triangles.Size(); first += step) {
        RunPaced(pacer, [&] {
            using Walk = decltype(surface.triangles)::const_iterator;
            const std::size_t end = std::min(surface.triangles.Size(), first + step);
            for (Walk it(&surface.triangles, first), stop(&surface.triangles, end); it != stop; ++it)
                twiceArea += it->Normal().Length();
        });
    }
    double length = 0.0;
    RunPaced(pacer, [&] { edges.ForEach([&length](const Vertex& a, const Vertex& b) { length += Distance(a, b); }); });
    // The spacing stays 0 when there is no edge length or a sum is not finite. A 10 x 10 grid of
    // unit squares gives 200 / 220, about 0.91.
    if (length > 0.0 && std::isfinite(twiceArea) && std::isfinite(length))
        spread.spacing = twiceArea / length;
    return spread;
}

}  // namespace tarvelle
