#pragma once
// Edge keys. EdgeKey names an undirected edge of a surface by its two
// vertices, the greater vertex number first, so that both directions of the
// edge give the same key. The persistent edge sets compare these keys
// geometrically (CompareEdges); walking a set in thread order visits the keys
// in ascending lexicographic order of (first, second) coordinates.
// DirectedEdgeKey is a directed edge packed into 8 bytes: only its equality
// matters.

#include <cstdint>

#include "geom/vertex.h"

namespace tarvelle {

struct EdgeKey {
    const Vertex* first = nullptr;
    const Vertex* second = nullptr;

    friend bool operator==(const EdgeKey&, const EdgeKey&) = default;
};

// The key of the edge between a and b in canonical order.
inline EdgeKey MakeEdgeKey(const Vertex* a, const Vertex* b)
{
    return a->number > b->number ? EdgeKey{a, b} : EdgeKey{b, a};
}

// Geometric edge comparison, for a search key and a stored key: 0 when both
// endpoints are equal within GeometryTolerance; +1 when the stored key comes
// after the search key in lexicographic order (CompareLex of first, then of
// second); -1 otherwise.
int CompareEdges(const EdgeKey& search, const EdgeKey& stored);

// 0 when x and y are equal within tolerance with the endpoints in the same or
// in swapped order; otherwise CompareLex of the firsts, then of the seconds.
int EdgeOrder(const EdgeKey& x, const EdgeKey& y);

struct DirectedEdgeKey {
    std::uint64_t packed = 0;

    static DirectedEdgeKey Of(const Vertex* from, const Vertex* to)
    {
        return {static_cast<std::uint64_t>(static_cast<std::uint32_t>(from->number)) << 32 |
                static_cast<std::uint32_t>(to->number)};
    }
    std::int32_t From() const { return static_cast<std::int32_t>(packed >> 32); }
    std::int32_t To() const { return static_cast<std::int32_t>(packed & 0xFFFFFFFFu); }

    friend bool operator==(const DirectedEdgeKey&, const DirectedEdgeKey&) = default;
};

static_assert(sizeof(DirectedEdgeKey) == 8);

}  // namespace tarvelle
