#include "model/topology/edge_set.h"

#include <algorithm>

namespace tarvelle {

bool AssignRankBuckets(EdgeSet& set, const ChunkedVector<Vertex>& vertices, const VertexRanks& ranks,
                       std::vector<std::uint32_t>& start, std::vector<std::uint32_t>& seconds)
{
    // Each bucket is sorted and rid of repeats while it is at hand; the tree
    // then checks the keys' order and builds itself in passes of their own,
    // whose memory reads do not wait on each other.
    std::vector<EdgeKey> keys;
    keys.reserve(seconds.size());
    for (std::uint32_t rank = 0; rank + 1 < start.size(); ++rank) {
        const auto begin = seconds.begin() + static_cast<std::ptrdiff_t>(start[rank]);
        const auto end = seconds.begin() + static_cast<std::ptrdiff_t>(start[rank + 1]);
        std::sort(begin, end);
        const Vertex* first = &vertices[static_cast<std::size_t>(ranks.NumberAt(rank))];
        for (auto second = begin; second != end; ++second) {
            if (second == begin || *second != *(second - 1))
                keys.push_back(EdgeKey{first, &vertices[static_cast<std::size_t>(ranks.NumberAt(*second))]});
        }
    }
    std::vector<std::uint32_t>().swap(seconds);
    std::vector<std::uint32_t>().swap(start);
    return set.AssignIfInThreadOrder(keys);
}

}  // namespace tarvelle
