#pragma once
// Self-intersections: the triangles of a surface that meet a triangle with
// which they share no vertex, found through a tree of the triangles' boxes
// and decided by the exact test of triangle_meet.h.

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvelle {

class SheetNodes;
class Surface;
class TriangleTree;

// The search in two steps, so that a caller can build the tree beside other
// work and then give the walk both threads.
class SelfIntersectionSearch {
public:
    // Builds the tree of the triangles' boxes. Both arguments must outlive
    // the search.
    SelfIntersectionSearch(const Surface& surface, const std::vector<std::uint32_t>& corners);
    ~SelfIntersectionSearch();
    SelfIntersectionSearch(const SelfIntersectionSearch&) = delete;
    SelfIntersectionSearch& operator=(const SelfIntersectionSearch&) = delete;

    // Lets the walk skip the pairs within sheets (SheetNodes).
    // trianglesAcross: SheetNodes::TrianglesAcross of the surface.
    void UseSheets(std::vector<std::uint32_t> trianglesAcross);

    // As SelfIntersectingTriangles.
    std::vector<std::uint32_t> Run(bool parallel);

private:
    const Surface& surface_;
    const std::vector<std::uint32_t>& corners_;
    std::unique_ptr<TriangleTree> tree_;
    std::unique_ptr<SheetNodes> sheets_;
};

// corners: the vertex numbers of triangle t at 3t, 3t + 1, 3t + 2. The
// positions of the self-intersecting triangles, ascending. Triangles with a
// coordinate that is not finite have no place and are left out. parallel:
// the pairs are shared by two threads; the result is the same. sheets:
// with SheetNodes, which changes nothing but the time.
std::vector<std::uint32_t> SelfIntersectingTriangles(const Surface& surface, const std::vector<std::uint32_t>& corners,
                                                     bool parallel, bool sheets = true);

// The same answer by testing every pair, for checking the tree against.
std::vector<std::uint32_t> SelfIntersectingTrianglesByAllPairs(const Surface& surface,
                                                               const std::vector<std::uint32_t>& corners);

}  // namespace tarvelle
