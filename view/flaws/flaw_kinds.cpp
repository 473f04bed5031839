/*
 * Maps each FlawKind to its list in a FlawPlaces, its colour and its legend name, counts the flaws
 * a list holds, and finds the ball around one flaw. Edge kinds store two vertex numbers per flaw,
 * so FlawCount halves their list size and SpotOf reads the pair at 2 * index. Vertex and triangle
 * kinds store one number per flaw. Each switch lets SelfIntersectingTriangles break out to the
 * function's final return, which also serves any value outside the enum.
 */
#include "view/flaws/flaw_kinds.h"

#include <algorithm>
#include <cmath>

#include "model/inspection/surface_inspection.h"
#include "model/surface/surface.h"

namespace tarvelle {

namespace {

double Distance(const Vector3D& a, const Vector3D& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace

const std::vector<std::uint32_t>& FlawList(const FlawPlaces& places, FlawKind kind)
{
    switch (kind) {
    case FlawKind::OpenEdges:
        return places.openEdges;
    case FlawKind::NonManifoldEdges:
        return places.nonManifoldEdges;
    case FlawKind::NonManifoldVertices:
        return places.nonManifoldVertices;
    case FlawKind::DuplicateTriangles:
        return places.duplicateTriangles;
    case FlawKind::TurnedTriangles:
        return places.turnedTriangles;
    case FlawKind::SelfIntersectingTriangles:
        break;
    }
    // Reached by SelfIntersectingTriangles through the break, so every path returns a reference
    // into places.
    return places.selfIntersectingTriangles;
}

bool IsTriangleKind(FlawKind kind)
{
    return kind == FlawKind::DuplicateTriangles || kind == FlawKind::TurnedTriangles ||
           kind == FlawKind::SelfIntersectingTriangles;
}

Colour FlawColour(FlawKind kind)
{
    switch (kind) {
    case FlawKind::OpenEdges:
        return Colour::FromBytes(255, 0, 0);
    case FlawKind::NonManifoldEdges:
        return Colour::FromBytes(220, 0, 220);
    case FlawKind::NonManifoldVertices:
        return Colour::FromBytes(255, 220, 0);
    case FlawKind::DuplicateTriangles:
        return Colour::FromBytes(30, 60, 255);
    case FlawKind::TurnedTriangles:
        return Colour::FromBytes(0, 170, 60);
    case FlawKind::SelfIntersectingTriangles:
        break;
    }
    return Colour::FromBytes(255, 130, 0);
}

const char* FlawName(FlawKind kind)
{
    switch (kind) {
    case FlawKind::OpenEdges:
        return "Open edges";
    case FlawKind::NonManifoldEdges:
        return "Non-manifold edges";
    case FlawKind::NonManifoldVertices:
        return "Non-manifold vertices";
    case FlawKind::DuplicateTriangles:
        return "Duplicate triangles";
    case FlawKind::TurnedTriangles:
        return "Turned triangles";
    case FlawKind::SelfIntersectingTriangles:
        break;
    }
    return "Self-intersecting triangles";
}

std::size_t FlawCount(const FlawPlaces& places, FlawKind kind)
{
    const std::size_t size = FlawList(places, kind).size();
    // A list of 6 numbers for open edges is 3 edges; for the other kinds each number is one flaw.
    return kind == FlawKind::OpenEdges || kind == FlawKind::NonManifoldEdges ? size / 2 : size;
}

// index must be below FlawCount for the kind; the lists are indexed without a check.
FlawSpot SpotOf(const Surface& surface, const FlawPlaces& places, FlawKind kind, std::size_t index)
{
    const std::vector<std::uint32_t>& list = FlawList(places, kind);
    switch (kind) {
    case FlawKind::OpenEdges:
    case FlawKind::NonManifoldEdges: {
        const Vector3D a = surface.vertices[list[2 * index]];
        const Vector3D b = surface.vertices[list[2 * index + 1]];
        // The ball is centred at the midpoint with half the length as radius: an edge from (0,0,0)
        // to (2,0,0) gives centre (1,0,0) and radius 1.
        return {{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}, Distance(a, b) / 2};
    }
    case FlawKind::NonManifoldVertices:
        // A vertex is a point, so its ball has radius 0.
        return {surface.vertices[list[index]], 0.0};
    // Covers the three triangle kinds.
    default: {
        const Triangle& triangle = surface.triangles[list[index]];
        const Vector3D centre = triangle.Centroid();
        double radius = 0.0;
        // The farthest corner from the centroid sets the radius, so the ball holds the whole
        // triangle.
        for (const Vertex* corner : triangle.corner)
            radius = std::max(radius, Distance(centre, *corner));
        return {centre, radius};
    }
    }
}

}  // namespace tarvelle
