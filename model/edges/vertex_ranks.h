#pragma once
// VertexRanks: the vertices of a surface in ascending CompareLex order. Two
// vertices of one surface are never equal within tolerance (welding), so this
// order decides the geometric order of edge keys: the edge sets are built in
// bulk by sorting keys of ranks instead of inserting edge by edge.
//
// CompareLex is no strict weak order where a coordinate is NaN (unordered
// counts as smaller both ways); such vertices are placed after all others,
// and vertices equal under CompareLex (possible only for points with an
// infinite coordinate, which welding never merges) by number, so the sort
// always sees a consistent order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/containers/chunked_vector.h"
#include "geom/vertex.h"

namespace tarvelle {

class VertexRanks {
public:
    explicit VertexRanks(const ChunkedVector<Vertex>& vertices);

    // Number of vertices ordered.
    std::size_t Size() const { return byRank_.size(); }
    // Position of vertex `number` in the order.
    std::uint32_t RankOf(std::int32_t number) const { return rankOf_[static_cast<std::size_t>(number)]; }
    // Number of the vertex at position `rank`.
    std::int32_t NumberAt(std::uint32_t rank) const { return static_cast<std::int32_t>(byRank_[rank]); }
    // True when some vertex has a NaN coordinate: CompareLex then has no
    // consistent order, and no sorted order of edges matches it.
    bool HasUnorderedVertex() const { return hasUnordered_; }

private:
    std::vector<std::uint32_t> rankOf_;
    std::vector<std::uint32_t> byRank_;
    bool hasUnordered_ = false;
};

}  // namespace tarvelle
