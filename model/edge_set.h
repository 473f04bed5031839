#pragma once
// The persistent edge sets of a surface (triangle edges, face outline edges):
// ordered trees of EdgeKey under the geometric comparison, walked in thread
// order by the drawing code.
//
// They are built in bulk. Thread order is ascending (first, second) in
// CompareLex order, which for welded vertices (never within tolerance of
// each other) is ascending (rank of first, rank of second): walking the
// vertices by rank and sorting the few edges that have each one first gives
// every key in thread order, with no global sort.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/chunked_vector.h"
#include "core/ordered_tree.h"
#include "model/edge_key.h"
#include "model/vertex_ranks.h"

namespace tarvelle {

using EdgeSet = OrderedSet<EdgeKey>;
using TriangleEdgeSet = EdgeSet;
using FaceEdgeSet = EdgeSet;

// Packs the numbers of a canonical key's vertices, first (greater) high.
inline std::uint64_t PackEdgeNumbers(std::int32_t first, std::int32_t second)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32 | static_cast<std::uint32_t>(second);
}

// The distinct keys in thread order. secondsOf(first, out) appends to out
// the numbers of the second vertices of the keys whose first vertex is
// `first`, in any order and with repeats.
template <class SecondsOf>
std::vector<EdgeKey> KeysInThreadOrder(const ChunkedVector<Vertex>& vertices, const VertexRanks& ranks,
                                       std::size_t expectedKeys, SecondsOf&& secondsOf)
{
    std::vector<EdgeKey> keys;
    keys.reserve(expectedKeys);
    std::vector<std::uint32_t> seconds;
    for (std::uint32_t rank = 0; rank < vertices.Size(); ++rank) {
        const std::int32_t first = ranks.NumberAt(rank);
        seconds.clear();
        secondsOf(first, seconds);
        for (std::uint32_t& second : seconds)
            second = ranks.RankOf(static_cast<std::int32_t>(second));
        std::sort(seconds.begin(), seconds.end());
        seconds.erase(std::unique(seconds.begin(), seconds.end()), seconds.end());
        const Vertex* firstVertex = &vertices[static_cast<std::size_t>(first)];
        for (std::uint32_t secondRank : seconds)
            keys.push_back(EdgeKey{firstVertex, &vertices[static_cast<std::size_t>(ranks.NumberAt(secondRank))]});
    }
    return keys;
}

// The distinct edges among `pairs` (packed vertex numbers of canonical keys,
// as PackEdgeNumbers makes them) in thread order: the keys, order and number
// that inserting them one at a time ("insert unless an equal key is there")
// gives. `pairs` is consumed (left empty, its memory released).
std::vector<EdgeKey> EdgeKeysInThreadOrder(const ChunkedVector<Vertex>& vertices, const VertexRanks& ranks,
                                           std::vector<std::uint64_t>& pairs);

// Replaces the content of set with EdgeKeysInThreadOrder of the pairs.
void AssignEdgeSet(EdgeSet& set, const ChunkedVector<Vertex>& vertices, const VertexRanks& ranks,
                   std::vector<std::uint64_t>& pairs);

}  // namespace tarvelle
