#include "model/vertex_ranks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>

#include "model/radix_sort.h"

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
    // prefix is then ordered by x, y, z and number.
    std::vector<ByPrefix> order;
    order.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        order.push_back({static_cast<std::uint32_t>(OrderKey(vertices[i].x) >> 32), static_cast<std::uint32_t>(i)});
    RadixSortBy(order, 32, [](const ByPrefix& entry) { return entry.prefix; });
    std::vector<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::uint32_t>> run;
    for (std::size_t begin = 0; begin < n;) {
        std::size_t end = begin + 1;
        while (end < n && order[end].prefix == order[begin].prefix)
            ++end;
        if (end - begin > 1) {
            run.clear();
            for (std::size_t i = begin; i < end; ++i) {
                const Vertex& v = vertices[order[i].number];
                run.emplace_back(OrderKey(v.x), OrderKey(v.y), OrderKey(v.z), order[i].number);
            }
            std::sort(run.begin(), run.end());
            for (std::size_t i = begin; i < end; ++i)
                order[i].number = std::get<3>(run[i - begin]);
        }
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
