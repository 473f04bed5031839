#pragma once
// The bulk build of the persistent edge sets, for the model layer only.
//
// Thread order is ascending (first, second) in CompareLex order, which for
// welded vertices (never within tolerance of each other, no NaN coordinate)
// is ascending (rank of first, rank of second): bucketing the edges by the
// rank of their first vertex and sorting each small bucket gives every key in
// thread order, with no global sort.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/containers/chunked_vector.h"
#include "model/edges/edge_set.h"
#include "model/edges/vertex_ranks.h"

namespace tarvelle {

// The distinct edges given as second ranks bucketed by first rank (bucket r
// is seconds[start[r], start[r + 1])), repeats allowed, as pairs of vertex
// numbers packed by PackEdgeNumbers, in rank order. Both vectors are used up.
void RankBucketPairs(const VertexRanks& ranks, std::vector<std::uint32_t>& start,
                     std::vector<std::uint32_t>& seconds, std::vector<std::uint64_t>& pairs);

// Whether pairs, in rank order, are in thread order: the keys and order that
// inserting them one at a time ("insert unless an equal key is there")
// gives. They are not when vertices moved within tolerance of each other
// after welding; inserting one at a time then depends on the order of
// insertion, which the caller knows.
bool PairsInThreadOrder(const ChunkedVector<Vertex>& vertices, const std::vector<std::uint64_t>& pairs);

// RankBucketPairs of the pairs that forEachPair(visit) hands out by calling
// visit(first, second) with the numbers of a canonical key's vertices,
// repeats allowed. It is called twice and must give the same pairs both
// times. False without looking at them when a vertex has no consistent
// order (NaN).
template <class ForEachPair>
bool EdgePairsByRank(const VertexRanks& ranks, ForEachPair&& forEachPair, std::vector<std::uint64_t>& pairs)
{
    if (ranks.HasUnorderedVertex())
        return false;
    const std::size_t rankCount = ranks.Size();
    std::vector<std::uint32_t> start(rankCount + 1, 0);
    forEachPair([&](std::int32_t first, std::int32_t) { ++start[ranks.RankOf(first) + 1]; });
    for (std::size_t r = 0; r < rankCount; ++r)
        start[r + 1] += start[r];
    std::vector<std::uint32_t> seconds(start[rankCount]);
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        forEachPair([&](std::int32_t first, std::int32_t second) {
            seconds[next[ranks.RankOf(first)]++] = ranks.RankOf(second);
        });
    }
    RankBucketPairs(ranks, start, seconds, pairs);
    return true;
}

// EdgePairsByRank, false also when the pairs are not in thread order.
template <class ForEachPair>
bool EdgePairsInThreadOrder(const ChunkedVector<Vertex>& vertices, const VertexRanks& ranks,
                            ForEachPair&& forEachPair, std::vector<std::uint64_t>& pairs)
{
    return EdgePairsByRank(ranks, forEachPair, pairs) && PairsInThreadOrder(vertices, pairs);
}

// Replaces the content of set (ordered by CompareEdges, as every edge set
// is), in one balanced build, with the keys of pairs, which are in thread
// order (from EdgePairsInThreadOrder). False, with the set left empty, when
// memory ran out.
bool AssignPairsInThreadOrder(EdgeSet& set, const ChunkedVector<Vertex>& vertices,
                              const std::vector<std::uint64_t>& pairs);

// Inserts the keys of pairs into set one at a time, in their order: a key
// equal within tolerance to one already there is left out.
void InsertPairs(EdgeSet& set, const ChunkedVector<Vertex>& vertices, const std::vector<std::uint64_t>& pairs);

}  // namespace tarvelle
