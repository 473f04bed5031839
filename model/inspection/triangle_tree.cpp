#include "model/inspection/triangle_tree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/containers/radix_sort.h"

namespace tarvelle {

namespace {

// A thousand cells along each axis order the triangles well enough, and
// the 30-bit keys sort in three passes.
constexpr int AxisBits = 10;

// The float next to f towards -inf, or +inf when up; f finite or infinite,
// never NaN. Done on the bits: the library's call costs more than the rest
// of a box.
float Step(float f, bool up)
{
    if (f == 0.0f)
        return up ? std::numeric_limits<float>::denorm_min() : -std::numeric_limits<float>::denorm_min();
    if (std::isinf(f) && (f > 0.0f) == up)
        return f;
    std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    bits = (f > 0.0f) == up ? bits + 1 : bits - 1;
    return std::bit_cast<float>(bits);
}

float Down(double v)
{
    const float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? Step(f, false) : f;
}

float Up(double v)
{
    const float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? Step(f, true) : f;
}

// The bits of v spread to every third place.
std::uint64_t Spread(std::uint64_t v)
{
    v &= 0x3FF;
    v = (v | v << 16) & 0x1F0000FF0000FFull;
    v = (v | v << 8) & 0x100F00F00F00F00Full;
    v = (v | v << 4) & 0x10C30C30C30C30C3ull;
    v = (v | v << 2) & 0x1249249249249249ull;
    return v;
}

}  // namespace

TriangleBox BoxOfPoint(double x, double y, double z)
{
    return {{Down(x), Down(y), Down(z)}, {Up(x), Up(y), Up(z)}};
}

TriangleBox Union(const TriangleBox& a, const TriangleBox& b)
{
    TriangleBox box;
    for (int k = 0; k < 3; ++k) {
        box.lo[k] = std::min(a.lo[k], b.lo[k]);
        box.hi[k] = std::max(a.hi[k], b.hi[k]);
    }
    return box;
}

TriangleBox Intersection(const TriangleBox& a, const TriangleBox& b)
{
    TriangleBox box;
    for (int k = 0; k < 3; ++k) {
        box.lo[k] = std::max(a.lo[k], b.lo[k]);
        box.hi[k] = std::min(a.hi[k], b.hi[k]);
    }
    return box;
}

TriangleTree::TriangleTree(const std::vector<TriangleBox>& points, const std::vector<std::uint8_t>& placed,
                           const std::vector<std::uint32_t>& corners)
{
    // The boxes are made from the points again at each pass rather than
    // kept: an array of them would cost more in fresh memory than the
    // unions do.
    const auto boxOf = [&](std::size_t t) {
        const std::uint32_t* c = &corners[t * 3];
        return Union(Union(points[c[0]], points[c[1]]), points[c[2]]);
    };
    const auto isPlaced = [&](std::size_t t) {
        const std::uint32_t* c = &corners[t * 3];
        return (placed[c[0]] & placed[c[1]] & placed[c[2]]) != 0;
    };
    const std::size_t triangleCount = corners.size() / 3;
    std::size_t count = 0;
    for (std::size_t t = 0; t < triangleCount; ++t)
        count += isPlaced(t) ? 1 : 0;
    // The curve spans the placed points, a pass in order where the
    // triangles' centres would take one in the corners' order.
    float lo[3] = {INFINITY, INFINITY, INFINITY};
    float hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (std::size_t v = 0; v < points.size(); ++v) {
        if (!placed[v])
            continue;
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], points[v].lo[k]);
            hi[k] = std::max(hi[k], points[v].hi[k]);
        }
    }
    if (count == 0)
        return;
    // Each record is a key above the triangle's position, sorted by the key.
    std::vector<std::uint64_t> order;
    order.reserve(count);
    const double cells = static_cast<double>((1u << AxisBits) - 1);
    double perUnit[3];
    for (int k = 0; k < 3; ++k) {
        const double span = static_cast<double>(hi[k]) - lo[k];
        perUnit[k] = span > 0.0 && std::isfinite(span) ? cells / span : 0.0;
    }
    for (std::size_t t = 0; t < triangleCount; ++t) {
        if (!isPlaced(t))
            continue;
        const TriangleBox box = boxOf(t);
        std::uint64_t key = 0;
        for (int k = 0; k < 3; ++k) {
            const double centre = 0.5 * box.lo[k] + 0.5 * box.hi[k];
            double at = (centre - lo[k]) * perUnit[k];
            // Boxes past the range of a float have no centre to order by.
            if (!(at >= 0.0))
                at = 0.0;
            key |= Spread(static_cast<std::uint64_t>(std::min(at, cells))) << k;
        }
        order.push_back(key << 32 | t);
    }
    RadixSortBy(order, AxisBits * 3, [](std::uint64_t record) { return record >> 32; });
    members_.resize(count);
    memberBoxes_.resize(count);
    memberCorners_.resize(count * 3);
    keys_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t t = order[i] & 0xFFFFFFFFu;
        members_[i] = static_cast<std::uint32_t>(t);
        memberBoxes_[i] = boxOf(t);
        for (std::size_t k = 0; k < 3; ++k)
            memberCorners_[i * 3 + k] = corners[t * 3 + k];
        keys_[i] = static_cast<std::uint32_t>(order[i] >> 32);
    }
    std::vector<std::uint64_t>().swap(order);
    // A split leaves both sides non-empty, so there are fewer than two nodes
    // a member.
    nodes_.reserve(count * 2);
    nodes_.emplace_back();
    Build(0, 0, static_cast<std::uint32_t>(count));
    std::vector<std::uint32_t>().swap(keys_);
}

void TriangleTree::Build(std::uint32_t self, std::uint32_t begin, std::uint32_t end)
{
    if (end - begin <= LeafCapacity) {
        TriangleBox box = memberBoxes_[begin];
        for (std::uint32_t i = begin + 1; i < end; ++i)
            box = Union(box, memberBoxes_[i]);
        nodes_[self] = Node{box, begin, end - begin, 0};
        return;
    }
    const auto left = static_cast<std::uint32_t>(nodes_.size());
    nodes_.resize(nodes_.size() + 2);
    // Split where the highest bit in which the keys of the range differ
    // turns on: each child then covers one cell of the curve's octree, a
    // compact box. Keys all alike are halved.
    std::uint32_t middle = begin + (end - begin) / 2;
    const std::uint32_t differ = keys_[begin] ^ keys_[end - 1];
    if (differ != 0) {
        const std::uint32_t bit = 1u << (31 - std::countl_zero(differ));
        middle = static_cast<std::uint32_t>(
            std::partition_point(keys_.begin() + begin, keys_.begin() + end,
                                 [bit](std::uint32_t key) { return (key & bit) == 0; }) -
            keys_.begin());
    }
    Build(left, begin, middle);
    Build(left + 1, middle, end);
    nodes_[self] = Node{Union(nodes_[left].box, nodes_[left + 1].box), 0, 0, left};
}

}  // namespace tarvelle
