#include "model/edges/edge_set_internal.h"

#include <algorithm>

#include "model/edges/run_both.h"

namespace tarvelle {

namespace {

EdgeKey KeyOf(const ChunkedVector<Vertex>& vertices, std::uint64_t pair)
{
    return EdgeKey{&vertices[static_cast<std::size_t>(pair >> 32)],
                   &vertices[static_cast<std::size_t>(pair & 0xFFFFFFFFu)]};
}

// Whether pairs[begin, end) are in the order the set's comparison gives,
// which is the rank order unless vertices came within tolerance of each
// other.
bool InThreadOrder(const ChunkedVector<Vertex>& vertices, const std::vector<std::uint64_t>& pairs, std::size_t begin,
                   std::size_t end)
{
    end = std::min(end, pairs.size());
    if (begin >= end)
        return true;
    EdgeKey before = KeyOf(vertices, pairs[begin]);
    for (std::size_t k = begin + 1; k < end; ++k) {
        const EdgeKey key = KeyOf(vertices, pairs[k]);
        if (CompareEdges(key, before) >= 0)
            return false;
        before = key;
    }
    return true;
}

// Sorts buckets [from, to) of seconds (the last ending at end) and moves
// their distinct seconds down to begin at write, each bucket's new start
// in start; answers where the last one ends.
std::size_t CompactBuckets(std::vector<std::uint32_t>& start, std::vector<std::uint32_t>& seconds, std::size_t from,
                           std::size_t to, std::size_t end, std::size_t write)
{
    for (std::size_t rank = from; rank < to; ++rank) {
        const auto begin = seconds.begin() + static_cast<std::ptrdiff_t>(start[rank]);
        const auto stop = seconds.begin() + static_cast<std::ptrdiff_t>(rank + 1 < to ? start[rank + 1] : end);
        std::sort(begin, stop);
        start[rank] = static_cast<std::uint32_t>(write);
        for (auto second = begin; second != stop; ++second) {
            if (second == begin || *second != *(second - 1))
                seconds[write++] = *second;
        }
    }
    return write;
}

// Packs the compacted buckets [from, to) (the last ending at end) into pairs
// from at on.
void PackBuckets(const VertexRanks& ranks, const std::vector<std::uint32_t>& start,
                 const std::vector<std::uint32_t>& seconds, std::size_t from, std::size_t to, std::size_t end,
                 std::vector<std::uint64_t>& pairs, std::size_t at)
{
    for (std::size_t rank = from; rank < to; ++rank) {
        const std::int32_t first = ranks.NumberAt(static_cast<std::uint32_t>(rank));
        const std::size_t stop = rank + 1 < to ? start[rank + 1] : end;
        for (std::size_t k = start[rank]; k < stop; ++k)
            pairs[at++] = PackEdgeNumbers(first, ranks.NumberAt(seconds[k]));
    }
}

}  // namespace

void RankBucketPairs(const VertexRanks& ranks, std::vector<std::uint32_t>& start,
                     std::vector<std::uint32_t>& seconds, std::vector<std::uint64_t>& pairs)
{
    // Each bucket is sorted and rid of repeats while it is at hand, moving
    // the distinct seconds down in place (the face outlines list most edges
    // twice), so that the pairs take the memory of the distinct edges only:
    // a fifth of the nodes' they become. Many edges go on two threads, the
    // buckets split where about half the edges lie before.
    const std::size_t rankCount = start.size() - 1;
    const std::size_t total = start.back();
    const bool split = total >= TwoThreadTriangles;
    const std::size_t middle =
        split ? static_cast<std::size_t>(std::lower_bound(start.begin(), start.end() - 1,
                                                          static_cast<std::uint32_t>(total / 2)) -
                                         start.begin())
              : rankCount;
    const std::size_t middleStart = start[middle];
    std::size_t firstEnd = 0;
    std::size_t secondEnd = middleStart;
    RunBoth(split, [&] { firstEnd = CompactBuckets(start, seconds, 0, middle, middleStart, 0); },
            [&] { secondEnd = CompactBuckets(start, seconds, middle, rankCount, total, middleStart); });
    pairs.clear();
    pairs.resize(firstEnd + (secondEnd - middleStart));
    RunBoth(split, [&] { PackBuckets(ranks, start, seconds, 0, middle, firstEnd, pairs, 0); },
            [&] { PackBuckets(ranks, start, seconds, middle, rankCount, secondEnd, pairs, firstEnd); });
    std::vector<std::uint32_t>().swap(seconds);
    std::vector<std::uint32_t>().swap(start);
}

bool PairsInThreadOrder(const ChunkedVector<Vertex>& vertices, const std::vector<std::uint64_t>& pairs)
{
    // A large list is checked in two halves side by side: the check runs
    // while the analysis waits for it, with the groups held.
    const std::size_t count = pairs.size();
    bool first = true;
    bool second = true;
    RunBoth(count >= TwoThreadTriangles, [&] { first = InThreadOrder(vertices, pairs, 0, count / 2 + 1); },
            [&] { second = InThreadOrder(vertices, pairs, count / 2, count); });
    return first && second;
}

bool AssignPairsInThreadOrder(EdgeSet& set, const ChunkedVector<Vertex>& vertices,
                              const std::vector<std::uint64_t>& pairs)
{
    return set.AssignInCheckedThreadOrder(pairs.size(),
                                          [&](std::size_t k) { return KeyOf(vertices, pairs[k]); });
}

void InsertPairs(EdgeSet& set, const ChunkedVector<Vertex>& vertices, const std::vector<std::uint64_t>& pairs)
{
    for (const std::uint64_t pair : pairs)
        set.Insert(KeyOf(vertices, pair));
}

}  // namespace tarvelle
