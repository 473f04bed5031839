#include "model/topology/triangle_edges.h"

#include "model/surface.h"
#include "model/topology/edge_set_internal.h"
#include "model/topology/topology_internal.h"

namespace tarvelle {

void BuildTriangleEdges(Surface& surface)
{
    surface.triangleEdges.Clear();
    if (surface.triangles.Empty())
        return;
    BuildTriangleEdges(surface, EdgeGroups(surface), VertexRanks(surface.vertices));
}

void BuildTriangleEdges(Surface& surface, const EdgeGroups& groups, const VertexRanks& ranks,
                        const std::function<void()>& groupsDone)
{
    surface.triangleEdges.Clear();
    // The groups list each distinct edge once, under its greater vertex
    // number: the key's first vertex.
    const bool built = AssignEdgeSet(
        surface.triangleEdges, surface.vertices, ranks,
        [&](auto&& visit) {
            groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t, std::size_t) {
                visit(static_cast<std::int32_t>(greater), static_cast<std::int32_t>(smaller));
            });
        },
        groupsDone);
    if (built)
        return;
    // Vertices without a consistent order: the keys go in one at a time, in
    // the order the triangles list them.
    for (const Triangle& triangle : surface.triangles) {
        surface.triangleEdges.Insert(MakeEdgeKey(triangle.corner[0], triangle.corner[1]));
        surface.triangleEdges.Insert(MakeEdgeKey(triangle.corner[0], triangle.corner[2]));
        surface.triangleEdges.Insert(MakeEdgeKey(triangle.corner[1], triangle.corner[2]));
    }
}

}  // namespace tarvelle
