#include "model/topology/orientation.h"

#include <optional>
#include <vector>

#include "model/surface/surface.h"
#include "model/topology/closedness.h"
#include "model/topology/consistent_winding.h"
#include "model/topology/edge_triangle_map.h"
#include "model/topology/topology_internal.h"

namespace tarvelle {

double SignedVolume(const Surface& surface)
{
    if (surface.triangles.Size() <= 3)
        return 0.0;
    double sum = 0.0;
    for (const Triangle& triangle : surface.triangles) {
        const Vertex& c0 = *triangle.corner[0];
        const Vertex& c1 = *triangle.corner[1];
        const Vertex& c2 = *triangle.corner[2];
        // x component of (c1 - c0) x (c2 - c0)
        const double nx = (c2.z - c0.z) * (c1.y - c0.y) - (c2.y - c0.y) * (c1.z - c0.z);
        sum = sum + nx * (c0.x + c1.x + c2.x);
    }
    return sum * 0.16666666666666666;
}

std::int32_t OrientConsistently(Surface& surface)
{
    if (surface.triangles.Empty())
        return NoTriangles;
    return OrientConsistently(surface, EdgeGroups(surface));
}

std::int32_t OrientConsistently(Surface& surface, const EdgeGroups& groups, std::vector<bool>* turned)
{
    if (turned)
        turned->clear();
    if (surface.triangles.Empty())
        return NoTriangles;
    if (const std::optional<std::int32_t> result = OrientationResultWithoutFlips(groups, surface.triangles.Size()))
        return *result;
    // After a crowded edge the map is empty: nothing propagates.
    EdgeTriangleMap map;
    BuildEdgeTriangleMap(surface, groups, map);
    std::int32_t flips = 0;
    if (map.Empty())
        return flips;

    // Each entry is consumed once, so the walk ends even on a surface that
    // cannot be oriented. A triangle is met once per shared edge, but its
    // first visit consumes every entry of its edges that has a partner, so
    // later visits would find nothing to do: it is queued only once.
    std::vector<std::uint32_t> queue;
    std::vector<bool> queued(surface.triangles.Size(), false);
    queue.reserve(surface.triangles.Size());
    queue.push_back(0);
    queued[0] = true;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t t = queue[head];
        for (int v = 0; v < 3; ++v) {
            if (!map.Holds(t, v))
                continue;
            const EdgeTriangles entry = map.EntryAt(t, v);
            const std::int32_t other = entry.first == static_cast<std::int32_t>(t) ? entry.second : entry.first;
            if (other == NoTriangle)
                continue;
            const Triangle& first = surface.triangles[static_cast<std::size_t>(entry.first)];
            const Triangle& second = surface.triangles[static_cast<std::size_t>(entry.second)];
            if (first.SharedDirectedEdge(second) != -1) {
                // Corners v and v+1 of the neighbour, by this triangle's index:
                // any swap reverses it.
                surface.triangles[static_cast<std::size_t>(other)].SwapCorners(v, v + 1);
                map.FollowCornerSwap(static_cast<std::size_t>(other), v);
                ++flips;
                if (turned) {
                    turned->resize(surface.triangles.Size(), false);
                    (*turned)[static_cast<std::size_t>(other)] = !(*turned)[static_cast<std::size_t>(other)];
                }
            }
            map.Remove(t, v);
            if (!queued[static_cast<std::size_t>(other)]) {
                queued[static_cast<std::size_t>(other)] = true;
                queue.push_back(static_cast<std::uint32_t>(other));
            }
        }
    }
    if (!map.Empty())
        return UnpairedDirectedEdge;
    return flips;
}

std::int32_t OrientOutward(Surface& surface, bool outward)
{
    if (surface.triangles.Empty())
        return NoTriangles;
    return OrientOutward(surface, EdgeGroups(surface), outward);
}

std::int32_t OrientOutward(Surface& surface, const EdgeGroups& groups, bool outward, std::vector<bool>* turned)
{
    const std::int32_t rc = OrientConsistently(surface, groups, turned);
    if (rc >= 0) {
        const double volume = SignedVolume(surface);
        if (outward ? volume < 0.0 : volume > 0.0)
            surface.FlipAllTriangles();
    }
    return rc;
}

}  // namespace tarvelle
