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
#include "model/edges/run_both.h"
#include "model/edges/vertex_ranks.h"

namespace tarvelle {

// The distinct edges given as second ranks bucketed by first rank (bucket r
// is seconds[start[r], start[r + 1])), repeats allowed, as pairs of vertex
// numbers packed by PackEdgeNumbers, in rank order. Both vectors are used up.
// Many edges are sorted and packed on two threads, each over the buckets of
// about half of them: the same pairs.
void RankBucketPairs(const VertexRanks& ranks, std::vector<std::uint32_t>& start,
                     std::vector<std::uint32_t>& seconds, std::vector<std::uint64_t>& pairs);

// Whether pairs, in rank order, are in thread order: the keys and order that
// inserting them one at a time ("insert unless an equal key is there")
// gives. They are not when vertices moved within tolerance of each other
// after welding; inserting one at a time then depends on the order of
// insertion, which the caller knows.
bool PairsInThreadOrder(const ChunkedVector<Vertex>& vertices, const std::vector<std::uint64_t>& pairs);

// RankBucketPairs of the pairs that forEachPairIn(half, visit) hands out,
// for half 0 and then 1, by calling visit(first, second) with the numbers of
// a canonical key's vertices, repeats allowed. It is called twice for each
// half and must give the same pairs both times. With split, the two halves
// are counted and placed on two threads side by side (forEachPairIn must
// then read nothing the other half writes): the same pairs as in turn.
// False without looking at them when a vertex has no consistent order
// (NaN).
template <class ForEachPairIn>
bool EdgePairsByRankInHalves(const VertexRanks& ranks, ForEachPairIn&& forEachPairIn, bool split,
                             std::vector<std::uint64_t>& pairs)
{
    if (ranks.HasUnorderedVertex())
        return false;
    const std::size_t rankCount = ranks.Size();
    // Counts by rank: start[r + 1] those of half 0 (of both in turn), later[r]
    // those of half 1 when split.
    std::vector<std::uint32_t> start(rankCount + 1, 0);
    std::vector<std::uint32_t> later(split ? rankCount : 0, 0);
    const auto count = [&](int half, std::vector<std::uint32_t>& into, std::size_t shift) {
        forEachPairIn(half, [&](std::int32_t first, std::int32_t) { ++into[ranks.RankOf(first) + shift]; });
    };
    RunBoth(split, [&] { count(0, start, 1); }, [&] { count(1, split ? later : start, split ? 0 : 1); });
    // Each bucket takes half 0's edges first, then half 1's: next[r] and
    // later[r] are where each places its next one.
    std::vector<std::uint32_t> next(rankCount);
    for (std::size_t r = 0; r < rankCount; ++r) {
        const std::uint32_t own = start[r + 1];
        const std::uint32_t other = split ? later[r] : 0;
        next[r] = start[r];
        if (split)
            later[r] = start[r] + own;
        start[r + 1] = start[r] + own + other;
    }
    std::vector<std::uint32_t> seconds(start[rankCount]);
    const auto place = [&](int half, std::vector<std::uint32_t>& at) {
        forEachPairIn(half, [&](std::int32_t first, std::int32_t second) {
            seconds[at[ranks.RankOf(first)]++] = ranks.RankOf(second);
        });
    };
    RunBoth(split, [&] { place(0, next); }, [&] { place(1, split ? later : next); });
    std::vector<std::uint32_t>().swap(next);
    std::vector<std::uint32_t>().swap(later);
    RankBucketPairs(ranks, start, seconds, pairs);
    return true;
}

// EdgePairsByRankInHalves of the pairs forEachPair(visit) hands out, all in
// one half.
template <class ForEachPair>
bool EdgePairsByRank(const VertexRanks& ranks, ForEachPair&& forEachPair, std::vector<std::uint64_t>& pairs)
{
    return EdgePairsByRankInHalves(
        ranks,
        [&](int half, auto&& visit) {
            if (half == 0)
                forEachPair(visit);
        },
        false, pairs);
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
