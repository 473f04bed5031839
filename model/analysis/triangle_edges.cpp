#include "model/analysis/triangle_edges.h"

#include <utility>

#include "model/edges/edge_set_internal.h"
#include "model/surface/surface.h"
#include "model/topology/topology_internal.h"

namespace tarvelle {

namespace {

// Where the key of slot 3t + i (from corner i to corner i+1) goes in the
// order the triangles list their keys: (0, 1), (0, 2), (1, 2).
std::size_t ListedPosition(std::uint32_t slot)
{
    const std::uint32_t corner = slot % 3;
    return slot - corner + (corner == 0 ? 0 : 3 - corner);
}

}  // namespace

void BuildTriangleEdges(Surface& surface)
{
    surface.triangleEdges.Clear();
    if (surface.triangles.Empty())
        return;
    TriangleEdgeKeys keys = TakeTriangleEdges(surface, EdgeGroups(surface), VertexRanks(surface.vertices));
    BuildTriangleEdges(surface, std::move(keys));
}

TriangleEdgeKeys TakeTriangleEdges(const Surface& surface, const EdgeGroups& groups, const VertexRanks& ranks)
{
    TriangleEdgeKeys keys;
    // The groups list each distinct edge once, under its greater vertex
    // number: the key's first vertex.
    keys.inThreadOrder = EdgePairsInThreadOrder(
        surface.vertices, ranks,
        [&](auto&& visit) {
            groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t, std::size_t) {
                visit(static_cast<std::int32_t>(greater), static_cast<std::int32_t>(smaller));
            });
        },
        keys.pairs);
    if (keys.inThreadOrder)
        return keys;
    std::vector<std::uint64_t>().swap(keys.pairs);
    keys.pairs.resize(groups.EventCount());
    groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t begin, std::size_t end) {
        const std::uint64_t pair =
            PackEdgeNumbers(static_cast<std::int32_t>(greater), static_cast<std::int32_t>(smaller));
        for (std::size_t i = begin; i < end; ++i)
            keys.pairs[ListedPosition(EdgeGroups::Slot(groups.Event(i)))] = pair;
    });
    return keys;
}

void BuildTriangleEdges(Surface& surface, TriangleEdgeKeys keys)
{
    surface.triangleEdges.Clear();
    if (keys.inThreadOrder && surface.triangleEdges.AssignInThreadOrder(surface.vertices, keys.pairs))
        return;
    // Keys in thread order are distinct: one at a time they give the same
    // edges.
    surface.triangleEdges.InsertPairs(surface.vertices, keys.pairs);
}

}  // namespace tarvelle
