#include "model/topology/closedness.h"

#include <algorithm>
#include <optional>

#include "model/surface/surface.h"
#include "model/topology/directed_edge_set.h"
#include "model/topology/topology_internal.h"

namespace tarvelle {

namespace {

// At most this many directed edges wait at once on the direct walk.
constexpr std::size_t WaitingLimit = std::size_t{1} << 16;

// The walk as the closedness test defines it: a directed edge waits until
// its opposite arrives. Files list faces in spatial order, so only a frontier
// waits and the set stays small; empty when more than WaitingLimit edges
// wait at once, for the grouped replay to take over.
std::optional<std::int32_t> WalkDirectedEdges(const Surface& surface)
{
    DirectedEdgeSet waiting(std::min(WaitingLimit, surface.triangles.Size() * 3));
    for (const Triangle& triangle : surface.triangles) {
        for (int i = 0; i < 3; ++i) {
            const Vertex* from = triangle.corner[i];
            const Vertex* to = triangle.Corner(i + 1);
            const DirectedEdgeKey edge = DirectedEdgeKey::Of(from, to);
            if (waiting.Contains(edge))
                return RepeatedDirectedEdge;
            if (waiting.Erase(DirectedEdgeKey::Of(to, from)))
                continue;
            if (!waiting.Insert(edge))
                return std::nullopt;
        }
    }
    return waiting.Size() == 0 ? ClosedSurface : UnpairedDirectedEdge;
}

}  // namespace

bool TestClosed(const Surface& surface, std::int32_t& code)
{
    if (surface.triangles.Empty()) {
        code = NoTriangles;
        return false;
    }
    if (const std::optional<std::int32_t> walked = WalkDirectedEdges(surface)) {
        code = *walked;
        return code == ClosedSurface;
    }
    return TestClosed(surface, EdgeGroups(surface), code);
}

bool TestClosed(const Surface& surface, const EdgeGroups& groups, std::int32_t& code)
{
    if (surface.triangles.Empty()) {
        code = NoTriangles;
        return false;
    }
    // Walking the triangles with one set of waiting directed edges: an edge
    // either waits in one direction or not at all, and a meeting in the
    // waiting direction ends the walk with RepeatedDirectedEdge wherever it
    // happens. So each edge can be replayed on its own, in slot order.
    bool repeated = false;
    bool unpaired = false;
    groups.ForEachEdge([&](std::uint32_t, std::uint32_t, std::size_t begin, std::size_t end) {
        if (repeated)
            return;
        int waiting = 0;  // +1: a descending slot waits, -1: an ascending one
        for (std::size_t i = begin; i < end; ++i) {
            const int direction = EdgeGroups::Descending(groups.Event(i)) ? 1 : -1;
            if (waiting == direction) {
                repeated = true;
                return;
            }
            waiting = waiting == -direction ? 0 : direction;
        }
        if (waiting != 0)
            unpaired = true;
    });
    code = repeated ? RepeatedDirectedEdge : unpaired ? UnpairedDirectedEdge : ClosedSurface;
    return code == ClosedSurface;
}

}  // namespace tarvelle
