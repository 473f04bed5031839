#pragma once
// TriangleTree: a bounding-volume tree over triangles' boxes, made by
// ordering the triangles along a space-filling curve through their centres
// (a linear sort) and splitting that order where the curve passes from one
// cell of its octree to the next: neighbours in space end up in neighbouring
// leaves, and nodes have compact boxes.

#include <cstdint>
#include <vector>

namespace tarvelle {

// An axis-aligned box in single precision, rounded outward from the double
// coordinates it holds, so that two boxes that hold touching points overlap.
struct TriangleBox {
    float lo[3];
    float hi[3];

    bool Overlaps(const TriangleBox& other) const
    {
        return lo[0] <= other.hi[0] && other.lo[0] <= hi[0] && lo[1] <= other.hi[1] && other.lo[1] <= hi[1] &&
               lo[2] <= other.hi[2] && other.lo[2] <= hi[2];
    }
};

// A point's coordinates rounded down and up to floats: the box of a point.
TriangleBox BoxOfPoint(double x, double y, double z);

// The smallest box holding both.
TriangleBox Union(const TriangleBox& a, const TriangleBox& b);

// The box both hold; meaningful only when they overlap.
TriangleBox Intersection(const TriangleBox& a, const TriangleBox& b);

class TriangleTree {
public:
    // The most members a leaf holds.
    static constexpr std::uint32_t LeafCapacity = 12;

    struct Node {
        TriangleBox box;
        // A leaf holds members [first, first + count) of Members(); an inner
        // node has count 0 and its children at left and left + 1.
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t left = 0;

        bool Leaf() const { return count != 0; }
    };

    // corners: the vertex numbers of triangle t at 3t, 3t + 1, 3t + 2;
    // points[v]: the box of vertex v, which has a place when placed[v] is
    // set. The members are the triangles, by position, whose corners all
    // have a place.
    TriangleTree(const std::vector<TriangleBox>& points, const std::vector<std::uint8_t>& placed,
                 const std::vector<std::uint32_t>& corners);

    bool Empty() const { return nodes_.empty(); }
    std::size_t NodeCount() const { return nodes_.size(); }
    // The root is node 0.
    const Node& NodeAt(std::uint32_t n) const { return nodes_[n]; }
    // The members in leaf order, and their boxes in the same order.
    const std::vector<std::uint32_t>& Members() const { return members_; }
    const std::vector<TriangleBox>& MemberBoxes() const { return memberBoxes_; }
    // The members' corners, three by three in the same order.
    const std::vector<std::uint32_t>& MemberCorners() const { return memberCorners_; }

private:
    // Makes node self of members [begin, end), its children appended.
    void Build(std::uint32_t self, std::uint32_t begin, std::uint32_t end);

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> members_;
    std::vector<TriangleBox> memberBoxes_;
    std::vector<std::uint32_t> memberCorners_;
    std::vector<std::uint32_t> keys_;  // of the members, while building
};

}  // namespace tarvelle
