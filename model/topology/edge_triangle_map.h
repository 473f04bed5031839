#pragma once
// EdgeTriangleMap: for every edge of a surface, the first two triangles that
// met it, in triangle list order (the one that met it first is the first).
// Triangles are named by their position in the surface's triangle list.
//
// Nothing walks the map in order and the orientation pass always reaches an
// entry from one of its triangles, so it is kept by triangle slot (slot
// 3t + i is the edge from corner i to corner i+1 of triangle t): each slot
// knows its partner slot across the edge, and whether the entry is still
// held. No edge key is ever looked up.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvelle {

class Surface;
class EdgeGroups;

inline constexpr std::int32_t NoTriangle = -1;

struct EdgeTriangles {
    std::int32_t first = NoTriangle;
    std::int32_t second = NoTriangle;
};

class EdgeTriangleMap {
public:
    // Number of entries held.
    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    void Clear();

    // Whether the entry of the edge at corner i of triangle t is held.
    bool Holds(std::size_t t, int i) const { return count_ != 0 && !removed_[Slot(t, i)]; }
    // The entry of the edge at corner i of triangle t; valid while held.
    EdgeTriangles EntryAt(std::size_t t, int i) const;
    // Removes the entry of the edge at corner i of triangle t.
    void Remove(std::size_t t, int i);
    // Follows a swap of corners i and i+1 of triangle t: the edges of the
    // other two corners change places.
    void FollowCornerSwap(std::size_t t, int i);

private:
    friend std::int32_t BuildEdgeTriangleMap(const Surface&, const EdgeGroups&, EdgeTriangleMap&);

    static constexpr std::uint32_t NoSlot = 0xFFFFFFFFu;

    static std::size_t Slot(std::size_t t, int i) { return t * 3 + static_cast<std::size_t>(i); }

    std::vector<std::uint32_t> partner_;  // per slot: the slot across the edge
    std::vector<bool> removed_;           // per slot
    std::size_t count_ = 0;
};

// Fills the map from the surface's triangles: 1, or -1 (map left empty) when
// a third triangle meets an edge that already has two.
std::int32_t BuildEdgeTriangleMap(const Surface& surface, EdgeTriangleMap& map);
std::int32_t BuildEdgeTriangleMap(const Surface& surface, const EdgeGroups& groups, EdgeTriangleMap& map);

}  // namespace tarvelle
