#include "model/triangle_edges.h"

#include <vector>

#include "model/edge_groups.h"
#include "model/edge_set.h"
#include "model/surface.h"
#include "model/vertex_ranks.h"

namespace tarvelle {

void BuildTriangleEdges(Surface& surface)
{
    surface.triangleEdges.Clear();
    if (surface.triangles.Empty())
        return;
    BuildTriangleEdges(surface, EdgeGroups(surface), VertexRanks(surface.vertices));
}

void BuildTriangleEdges(Surface& surface, const EdgeGroups& groups, const VertexRanks& ranks)
{
    surface.triangleEdges.Clear();
    // The groups hold each vertex's edges towards smaller numbers: the edges
    // whose key has it first.
    const std::vector<EdgeKey> keys = KeysInThreadOrder(
        surface.vertices, ranks, groups.EventCount() / 2 + 1, [&](std::int32_t first, std::vector<std::uint32_t>& out) {
            const std::size_t end = groups.BucketEnd(static_cast<std::size_t>(first));
            for (std::size_t i = groups.BucketBegin(static_cast<std::size_t>(first)); i < end; ++i) {
                const std::uint32_t second = EdgeGroups::Smaller(groups.Event(i));
                if (out.empty() || out.back() != second)
                    out.push_back(second);
            }
        });
    surface.triangleEdges.AssignInThreadOrder(keys);
}

}  // namespace tarvelle
