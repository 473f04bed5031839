#pragma once
// The persistent edge set of a surface's triangle edges: an ordered tree of
// EdgeKey under the geometric comparison, walked in thread order by the
// drawing code. Its bulk build is in edge_set_internal.h.

#include <cstdint>

#include "core/containers/ordered_tree.h"
#include "model/edges/edge_key.h"

namespace tarvelle {

using EdgeSet = OrderedSet<EdgeKey>;
using TriangleEdgeSet = EdgeSet;

// Packs the numbers of a canonical key's vertices, first (greater) high.
inline std::uint64_t PackEdgeNumbers(std::int32_t first, std::int32_t second)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32 | static_cast<std::uint32_t>(second);
}

}  // namespace tarvelle
