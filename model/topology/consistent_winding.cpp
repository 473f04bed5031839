#include "model/topology/consistent_winding.h"

#include "core/containers/disjoint_sets.h"
#include "model/topology/closedness.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {

std::optional<std::int32_t> OrientationResultWithoutFlips(const EdgeGroups& groups, std::size_t triangleCount)
{
    bool consistent = true;
    bool boundary = false;
    // Triangles joined across shared edges.
    DisjointSets sets(triangleCount);
    groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t begin, std::size_t end) {
        if (!consistent)
            return;
        // A repeated corner makes an edge from a vertex to itself.
        if (greater == smaller || end - begin > 2) {
            consistent = false;
            return;
        }
        if (end - begin == 1) {
            boundary = true;
            return;
        }
        const std::uint64_t first = groups.Event(begin);
        const std::uint64_t second = groups.Event(begin + 1);
        if (EdgeGroups::Descending(first) == EdgeGroups::Descending(second)) {
            consistent = false;
            return;
        }
        sets.Join(EdgeGroups::Slot(first) / 3, EdgeGroups::Slot(second) / 3);
    });
    if (!consistent)
        return std::nullopt;
    // An edge with one triangle is never crossed, so its entry stays behind.
    if (boundary || !sets.AllJoined())
        return UnpairedDirectedEdge;
    return 0;
}

}  // namespace tarvelle
