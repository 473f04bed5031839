#include "model/edges/vertex_ranks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>

#include "core/containers/radix_sort.h"

namespace tarvelle {

namespace {

// Maps a coordinate to an unsigned key whose order is the order of doubles:
// -0 and +0 are one key (they compare equal), NaN comes after +infinity.
std::uint64_t OrderKey(double d)
{
    if (std::isnan(d))
        return ~std::uint64_t{0};
    if (d == 0.0)
        d = 0.0;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    constexpr std::uint64_t sign = std::uint64_t{1} << 63;
    return (bits & sign) ? ~bits : bits | sign;
}

// The high half of x's key and the vertex number: 8 bytes, so the linear
// sort moves little memory.
struct ByPrefix {
    std::uint32_t prefix;
    std::uint32_t number;
};

}  // namespace

VertexRanks::VertexRanks(const ChunkedVector<Vertex>& vertices)
{
    const std::size_t n = vertices.Size();
    // Sorted in linear time by the high 32 bits of x (sign, exponent and 20
    // bits of mantissa), which leave few vertices tied; each run of equal
    // prefix is then ordered by x, y, z and number. The full x keys are kept
    // by number in one compact array, so that ordering a run seldom has to
    // reach back into the vertices, which sit far apart in memory.
    std::vector<std::uint64_t> xKeys(n);
    std::vector<ByPrefix> order;
    order.reserve(n);
    std::size_t i = 0;
    for (const Vertex& vertex : vertices) {
        if (std::isnan(vertex.x) || std::isnan(vertex.y) || std::isnan(vertex.z))
            hasUnordered_ = true;
        xKeys[i] = OrderKey(vertex.x);
        order.push_back({static_cast<std::uint32_t>(xKeys[i] >> 32), static_cast<std::uint32_t>(i)});
        ++i;
    }
    RadixSortBy(order, 32, [](const ByPrefix& entry) { return entry.prefix; });
    const auto before = [&](const ByPrefix& a, const ByPrefix& b) {
        const std::uint64_t xa = xKeys[a.number];
        const std::uint64_t xb = xKeys[b.number];
        if (xa != xb)
            return xa < xb;
        const Vertex& va = vertices[a.number];
        const Vertex& vb = vertices[b.number];
        return std::make_tuple(OrderKey(va.y), OrderKey(va.z), a.number) <
               std::make_tuple(OrderKey(vb.y), OrderKey(vb.z), b.number);
    };
    for (std::size_t begin = 0; begin < n;) {
        std::size_t end = begin + 1;
        while (end < n && order[end].prefix == order[begin].prefix)
            ++end;
        if (end - begin > 1)
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(begin), order.begin() + static_cast<std::ptrdiff_t>(end),
                      before);
        begin = end;
    }
    rankOf_.resize(n);
    byRank_.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        byRank_[r] = order[r].number;
        rankOf_[order[r].number] = static_cast<std::uint32_t>(r);
    }
}

}  // namespace tarvelle
