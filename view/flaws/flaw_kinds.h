#pragma once
// The kinds of flaw the view shows over a model, each in its own colour,
// and where one flaw of a surface lies: what Show Flaws draws, its legend
// names and the flaw tour frames.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geom/vector3d.h"
#include "model/materials/colour.h"

namespace tarvelle {

class Surface;
struct FlawPlaces;
struct GeometryItem;

// In drawing and touring order.
enum class FlawKind {
    OpenEdges,
    NonManifoldEdges,
    NonManifoldVertices,
    DuplicateTriangles,
    TurnedTriangles,
    SelfIntersectingTriangles
};
inline constexpr std::size_t FlawKindCount = 6;
inline constexpr std::array<FlawKind, FlawKindCount> AllFlawKinds{
    FlawKind::OpenEdges,          FlawKind::NonManifoldEdges, FlawKind::NonManifoldVertices,
    FlawKind::DuplicateTriangles, FlawKind::TurnedTriangles,  FlawKind::SelfIntersectingTriangles};

// Open edges are red, as "Draw Open Edges" draws them: a hole's outline.
Colour FlawColour(FlawKind kind);
// "Open edges", "Non-manifold edges", ...
const char* FlawName(FlawKind kind);

// Flaws of one kind drawn at most per model: past it the view draws the
// first ones of each surface up to the total and the legend says so.
inline constexpr std::size_t MaxDrawnFlaws = 200000;

// The kind's list in places (edges as pairs of vertex numbers).
const std::vector<std::uint32_t>& FlawList(const FlawPlaces& places, FlawKind kind);
// Whether the kind's flaws are triangles (else edges or vertices).
bool IsTriangleKind(FlawKind kind);
// The flaws of the kind the places hold.
std::size_t FlawCount(const FlawPlaces& places, FlawKind kind);

// One flaw: of the item's surface, the index-th of its kind.
struct FlawRef {
    const GeometryItem* item = nullptr;
    FlawKind kind = FlawKind::OpenEdges;
    std::size_t index = 0;
    bool operator==(const FlawRef&) const = default;
};

// Where a flaw lies: its centre and the radius of the ball that holds it.
struct FlawSpot {
    Vector3D centre;
    double radius = 0.0;
};
FlawSpot SpotOf(const Surface& surface, const FlawPlaces& places, FlawKind kind, std::size_t index);

}  // namespace tarvelle
