#pragma once
// EdgeSet: an ordered tree of EdgeKey under the geometric comparison, whose
// thread order is the order a surface's edges are walked in (edge_list.h
// keeps them); its bulk build is in edge_set_internal.h.

#include <cstdint>

#include "core/containers/ordered_tree.h"
#include "model/edges/edge_key.h"

namespace tarvelle {

using EdgeSet = OrderedSet<EdgeKey>;

// Packs the numbers of a canonical key's vertices, first (greater) high.
inline std::uint64_t PackEdgeNumbers(std::int32_t first, std::int32_t second)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32 | static_cast<std::uint32_t>(second);
}

}  // namespace tarvelle
