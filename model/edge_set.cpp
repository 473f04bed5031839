/*
 * Turns packed pairs of vertex numbers into the distinct edge keys in thread order. A counting
 * sort buckets each pair's second number under its first, and then KeysInThreadOrder walks the
 * vertices by rank and reads each bucket.
 */
#include "model/edge_set.h"

namespace tarvelle {

std::vector<EdgeKey> EdgeKeysInThreadOrder(const ChunkedVector<Vertex>& vertices, const VertexRanks& ranks,
                                           std::vector<std::uint64_t>& pairs)
{
    // The second numbers bucketed by first number, in one counting pass.
    const std::size_t vertexCount = vertices.Size();
    std::vector<std::uint32_t> start(vertexCount + 1, 0);
    for (std::uint64_t pair : pairs)
        ++start[(pair >> 32) + 1];
    for (std::size_t v = 0; v < vertexCount; ++v)
        start[v + 1] += start[v];
    std::vector<std::uint32_t> seconds(pairs.size());
    {
        // Each bucket's write position starts at its start; the block frees this vector before the
        // walk.
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::uint64_t pair : pairs)
            seconds[next[pair >> 32]++] = static_cast<std::uint32_t>(pair);
    }
    // This is read before pairs is released; since it counts repeats, it is an upper bound for the
    // reserve.
    const std::size_t expected = pairs.size();
    std::vector<std::uint64_t>().swap(pairs);
    return KeysInThreadOrder(vertices, ranks, expected, [&](std::int32_t first, std::vector<std::uint32_t>& out) {
        const auto f = static_cast<std::size_t>(first);
        out.insert(out.end(), seconds.begin() + start[f], seconds.begin() + start[f + 1]);
    });
}

void AssignEdgeSet(EdgeSet& set, const ChunkedVector<Vertex>& vertices, const VertexRanks& ranks,
                   std::vector<std::uint64_t>& pairs)
{
    set.AssignInThreadOrder(EdgeKeysInThreadOrder(vertices, ranks, pairs));
}

}  // namespace tarvelle
