#pragma once
// SurfaceInspection: the flaws of one surface that keep it from being the
// boundary of a solid, counted, with where each kind lies.
//
// Edges and triangles are those of the surface as the load left it; triangles
// refused at load (degenerate) are not in it and are counted by the load.

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvelle {

class EdgeGroups;
class Surface;

// Where the flaws of each kind lie: triangles by their position in the
// surface's list, edges and vertices by vertex number; each list in
// ascending order.
struct FlawPlaces {
    std::vector<std::uint32_t> openEdges;          // pairs: greater vertex number, smaller
    std::vector<std::uint32_t> nonManifoldEdges;   // pairs, as openEdges
    std::vector<std::uint32_t> nonManifoldVertices;
    std::vector<std::uint32_t> duplicateTriangles;  // the later copies
    std::vector<std::uint32_t> turnedTriangles;
    std::vector<std::uint32_t> selfIntersectingTriangles;
};

struct SurfaceInspection {
    // Pieces joined through edges shared by two or more triangles.
    std::int64_t shells = 0;
    // Loops of open edges: the pieces of the graph those edges make.
    std::int64_t holes = 0;
    // Edges used by one triangle only.
    std::int64_t openEdges = 0;
    // Edges used by more than two triangles.
    std::int64_t nonManifoldEdges = 0;
    // Vertices whose triangles do not form one fan joined through edges.
    std::int64_t nonManifoldVertices = 0;
    // Triangles over the same three vertices as an earlier one, in any order.
    std::int64_t duplicateTriangles = 0;
    // Triangles written against the others of their piece (joined through
    // edges of exactly two triangles): the smaller side of each piece that
    // can be oriented, in the file as read.
    std::int64_t turnedTriangles = 0;
    // False when some piece cannot be oriented at all (a one-sided band).
    bool orientable = true;
    // Triangles that meet, in at least one point, a triangle with which
    // they share no vertex.
    std::int64_t selfIntersectingTriangles = 0;
    // Vertices - edges + triangles, counting the vertices of triangles only;
    // none unless no edge is open (every shell closed).
    std::optional<std::int64_t> eulerCharacteristic;
    // Closed, every edge and vertex manifold, orientable, no duplicate and
    // no self-intersection, and not empty.
    bool solid = false;
    // Filled only when asked for.
    std::optional<FlawPlaces> places;
};

struct InspectionOptions {
    // Run the independent parts on two threads; the result is the same.
    bool parallel = false;
    // Keep where each flaw lies.
    bool places = false;
    // Skip the pairs within sheets when looking for self-intersections
    // (SheetNodes); the result is the same.
    bool sheets = true;
};

// Inspects the surface as it is. turned: by triangle, true where the load's
// orientation reversed it (ModelAnalysis::TurnedOf), so that turned
// triangles are counted against the file as read; null when it reversed
// none. The surface is only read.
SurfaceInspection InspectSurface(const Surface& surface, const std::vector<bool>* turned,
                                 const InspectionOptions& options);

// The same, from the surface's edge groups made of its triangles as read,
// before the load's orientation (ModelAnalysis::groupsAsRead), rather than
// from groups made here; the result is the same. The groups are let go as
// soon as they have been read.
SurfaceInspection InspectSurfaceAsRead(const Surface& surface, EdgeGroups groupsAsRead,
                                       const InspectionOptions& options);

}  // namespace tarvelle
