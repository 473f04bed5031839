#pragma once
// The orientation pass on a surface whose triangles already wind
// consistently: when every edge is met by at most two triangles that run
// along it in opposite directions, and no triangle repeats a corner, the
// pass reverses nothing, and its result depends only on whether it reaches
// every edge. One union-find pass over the edge groups finds that out
// without walking the triangle list breadth-first, which on a large model
// jumps through memory at every step.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tarvelle {

class EdgeGroups;

// The result OrientConsistently gives on such a surface: 0 when every edge
// has two triangles and all triangles are joined to the first through shared
// edges, else UnpairedDirectedEdge. Nothing for other surfaces, which need
// the full pass.
std::optional<std::int32_t> OrientationResultWithoutFlips(const EdgeGroups& groups, std::size_t triangleCount);

}  // namespace tarvelle
