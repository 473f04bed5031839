#include "model/topology/edge_set_internal.h"

#include <algorithm>

namespace tarvelle {

bool AssignRankBuckets(EdgeSet& set, const ChunkedVector<Vertex>& vertices, const VertexRanks& ranks,
                       std::vector<std::uint32_t>& start, std::vector<std::uint32_t>& seconds)
{
    // Each bucket is sorted and rid of repeats while it is at hand, moving
    // the distinct seconds down in place (the face outlines list most edges
    // twice). The keys are then two vertex numbers each, made into edge keys
    // only as the tree takes them: their memory is a fifth of the nodes'.
    // The tree checks the keys' order and builds itself in passes of their
    // own, whose memory reads do not wait on each other.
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
    seconds.resize(distinct);
    seconds.shrink_to_fit();
    std::vector<std::uint32_t> firsts(distinct);
    for (std::uint32_t rank = 0; rank + 1 < start.size(); ++rank) {
        const auto first = static_cast<std::uint32_t>(ranks.NumberAt(rank));
        for (std::uint32_t k = start[rank]; k < start[rank + 1]; ++k) {
            firsts[k] = first;
            seconds[k] = static_cast<std::uint32_t>(ranks.NumberAt(seconds[k]));
        }
    }
    std::vector<std::uint32_t>().swap(start);
    const bool built = set.AssignIfInThreadOrder(distinct, [&](std::size_t k) {
        return EdgeKey{&vertices[firsts[k]], &vertices[seconds[k]]};
    });
    std::vector<std::uint32_t>().swap(seconds);
    return built;
}

}  // namespace tarvelle
