#include "model/triangle_edges.h"

#include <algorithm>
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
    // The groups list each distinct edge once, under its greater vertex
    // number: the key's first vertex. Walking them in their own order and
    // bucketing the seconds' ranks by the first's rank reads the large event
    // array front to back instead of jumping through it in rank order.
    const std::size_t vertexCount = surface.vertices.Size();
    std::vector<std::uint32_t> start(vertexCount + 1, 0);
    groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t, std::size_t, std::size_t) {
        ++start[ranks.RankOf(static_cast<std::int32_t>(greater)) + 1];
    });
    for (std::size_t r = 0; r < vertexCount; ++r)
        start[r + 1] += start[r];
    std::vector<std::uint32_t> seconds(start[vertexCount]);
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t, std::size_t) {
            seconds[next[ranks.RankOf(static_cast<std::int32_t>(greater))]++] =
                ranks.RankOf(static_cast<std::int32_t>(smaller));
        });
    }
    std::vector<EdgeKey> keys;
    keys.reserve(seconds.size());
    for (std::uint32_t rank = 0; rank < vertexCount; ++rank) {
        const auto begin = seconds.begin() + start[rank];
        const auto end = seconds.begin() + start[rank + 1];
        std::sort(begin, end);
        const Vertex* first = &surface.vertices[static_cast<std::size_t>(ranks.NumberAt(rank))];
        for (auto second = begin; second != end; ++second)
            keys.push_back(EdgeKey{first, &surface.vertices[static_cast<std::size_t>(ranks.NumberAt(*second))]});
    }
    std::vector<std::uint32_t>().swap(seconds);
    std::vector<std::uint32_t>().swap(start);
    surface.triangleEdges.AssignInThreadOrder(keys);
}

}  // namespace tarvelle
