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

}  // namespace

void RankBucketPairs(const VertexRanks& ranks, std::vector<std::uint32_t>& start,
                     std::vector<std::uint32_t>& seconds, std::vector<std::uint64_t>& pairs)
{
    // Each bucket is sorted and rid of repeats while it is at hand, moving
    // the distinct seconds down in place (the face outlines list most edges
    // twice), so that the pairs take the memory of the distinct edges only:
    // a fifth of the nodes' they become.
    std::size_t distinct = 0;
    for (std::uint32_t rank = 0; rank + 1 < start.size(); ++rank) {
        const auto begin = seconds.begin() + static_cast<std::ptrdiff_t>(start[rank]);
        const auto end = seconds.begin() + static_cast<std::ptrdiff_t>(start[rank + 1]);
        std::sort(begin, end);
        start[rank] = static_cast<std::uint32_t>(distinct);
        for (auto second = begin; second != end; ++second) {
            if (second == begin || *second != *(second - 1))
                seconds[distinct++] = *second;
        }
    }
    start.back() = static_cast<std::uint32_t>(distinct);
    pairs.clear();
    pairs.reserve(distinct);
    for (std::uint32_t rank = 0; rank + 1 < start.size(); ++rank) {
        const std::int32_t first = ranks.NumberAt(rank);
        for (std::uint32_t k = start[rank]; k < start[rank + 1]; ++k)
            pairs.push_back(PackEdgeNumbers(first, ranks.NumberAt(seconds[k])));
    }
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
