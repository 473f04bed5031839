/*
 * Runs whole-surface inspection on generated models with known answers: shells, holes, open and
 * non-manifold edges and vertices, duplicate and turned triangles, orientability,
 * self-intersections, Euler characteristic and solidity. Inspect first orients each model as a
 * load does. It then checks that three inspections agree field by field, including the place
 * lists: one from groups made after orienting and told what was turned, and two from the groups
 * read before orienting, with sheets and without. Further tests check that the one reversed
 * triangle is the one reported, wherever it sits, and that an empty surface has no shells and is
 * not solid.
 */
#include "model/inspection/surface_inspection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../test_meshes.h"
#include "model/topology/topology_internal.h"

namespace tarvelle {
namespace {

using testing::AddCube;
using testing::AddTetrahedron;
using testing::AddTriangles;

// A ring of `around` by `across` quads, two triangles each, running
// counter-clockwise seen from outside.
void AddTorus(Surface& surface, int around = 24, int across = 12)
{
    // i % around and j % across make the last row and column reuse the first ones' points, so the
    // ring closes. 24 by 12 gives 288 vertices, 864 edges and 576 triangles, for an Euler
    // characteristic of 0.
    const auto point = [&](int i, int j) {
        const double theta = 2.0 * M_PI * (i % around) / around;
        const double phi = 2.0 * M_PI * (j % across) / across;
        const double r = 3.0 + std::cos(phi);
        return Vector3D(r * std::cos(theta), r * std::sin(theta), std::sin(phi));
    };
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < across; ++j) {
            surface.AddTriangle(point(i, j), point(i + 1, j), point(i + 1, j + 1));
            surface.AddTriangle(point(i, j), point(i + 1, j + 1), point(i, j + 1));
        }
    }
}

// A sphere of latitude rings; `fold` maps every point, to push a part of it
// through the rest.
void AddSphere(Surface& surface, const std::function<Vector3D(Vector3D)>& fold, int rings = 16, int sides = 24)
{
    const auto point = [&](int i, int j) {
        const double theta = M_PI * i / rings;
        const double phi = 2.0 * M_PI * (j % sides) / sides;
        // Both poles are fixed points instead of sin(0) and sin(π) products, so every triangle
        // around a pole meets at one point.
        if (i == 0)
            return fold({0, 0, 1});
        if (i == rings)
            return fold({0, 0, -1});
        return fold({std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)});
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            // Triangles that would have two corners at a pole are skipped: the first kind in ring
            // 0 and the second kind in the last ring. That gives (2·16−2)·24 = 720 triangles and
            // 362 vertices, for an Euler characteristic of 2.
            if (i > 0)
                surface.AddTriangle(point(i, j), point(i + 1, j), point(i, j + 1));
            if (i + 1 < rings)
                surface.AddTriangle(point(i, j + 1), point(i + 1, j), point(i + 1, j + 1));
        }
    }
}

// A band of `length` quads whose ends are joined after half a turn.
void AddOneSidedBand(Surface& surface, int length = 12)
{
    const auto point = [&](int i, int side) {
        const double theta = 2.0 * M_PI * i / length;
        // After a whole turn the band has made half a turn about itself:
        // side 0 comes back where side 1 started.
        const double w = side == 0 ? -0.5 : 0.5;
        const double half = theta / 2.0;
        // At i = length, half is π and r = 3 − w. Side 0 gets 3.5 and side 1 gets 2.5, the radii
        // of side 1 and side 0 at i = 0.
        const double r = 3.0 + w * std::cos(half);
        return Vector3D(r * std::cos(theta), r * std::sin(theta), w * std::sin(half));
    };
    for (int i = 0; i < length; ++i) {
        // 12 quads make 24 triangles. Their 24 edges along the two sides form the single boundary
        // the case expects.
        surface.AddTriangle(point(i, 0), point(i + 1, 0), point(i + 1, 1));
        surface.AddTriangle(point(i, 0), point(i + 1, 1), point(i, 1));
    }
}

// The unit cube with triangle `reversedAt` written the other way round.
void AddCubeWithOneReversed(Surface& surface, std::size_t reversedAt)
{
    Surface cube;
    AddCube(cube);
    Surface reversed;
    // A second cube built with the last argument set. Triangle t of it replaces triangle t of the
    // plain cube only at reversedAt, so both cubes must list their triangles in the same order.
    AddCube(reversed, {}, 1.0, true);
    for (std::size_t t = 0; t < cube.triangles.Size(); ++t) {
        const Triangle& tri = t == reversedAt ? reversed.triangles[t] : cube.triangles[t];
        surface.AddTriangle(*tri.corner[0], *tri.corner[1], *tri.corner[2]);
    }
}

void ExpectSame(const SurfaceInspection& a, const SurfaceInspection& b)
{
    EXPECT_EQ(a.shells, b.shells);
    EXPECT_EQ(a.holes, b.holes);
    EXPECT_EQ(a.openEdges, b.openEdges);
    EXPECT_EQ(a.nonManifoldEdges, b.nonManifoldEdges);
    EXPECT_EQ(a.nonManifoldVertices, b.nonManifoldVertices);
    EXPECT_EQ(a.duplicateTriangles, b.duplicateTriangles);
    EXPECT_EQ(a.turnedTriangles, b.turnedTriangles);
    EXPECT_EQ(a.orientable, b.orientable);
    EXPECT_EQ(a.selfIntersectingTriangles, b.selfIntersectingTriangles);
    EXPECT_EQ(a.eulerCharacteristic, b.eulerCharacteristic);
    EXPECT_EQ(a.solid, b.solid);
    // An ASSERT fails out of this helper, so the place lists are compared only when both or
    // neither have them.
    ASSERT_EQ(a.places.has_value(), b.places.has_value());
    if (!a.places)
        return;
    EXPECT_EQ(a.places->openEdges, b.places->openEdges);
    EXPECT_EQ(a.places->nonManifoldEdges, b.places->nonManifoldEdges);
    EXPECT_EQ(a.places->nonManifoldVertices, b.places->nonManifoldVertices);
    EXPECT_EQ(a.places->duplicateTriangles, b.places->duplicateTriangles);
    EXPECT_EQ(a.places->turnedTriangles, b.places->turnedTriangles);
    EXPECT_EQ(a.places->selfIntersectingTriangles, b.places->selfIntersectingTriangles);
}

// Orients the surface as a load does, then inspects it against the file:
// from groups made after the orientation, told what it turned, and from
// the groups it went by, kept as a load keeps them, with sheets and
// without; all say the same.
SurfaceInspection Inspect(Surface& surface, bool parallel = false)
{
    std::vector<bool> turned;
    const EdgeGroups asRead(surface);
    // turned receives the triangles OrientOutward flipped. An empty result is passed on as
    // nullptr.
    OrientOutward(surface, asRead, true, &turned);
    const SurfaceInspection got = InspectSurface(surface, turned.empty() ? nullptr : &turned, {parallel, true});
    // asRead was built before orienting and is not rebuilt, so these two inspections go by the
    // groups as they were read.
    ExpectSame(InspectSurfaceAsRead(surface, asRead, {parallel, true}), got);
    ExpectSame(InspectSurfaceAsRead(surface, asRead, {parallel, true, false}), got);
    return got;
}

struct Expected {
    std::int64_t shells, holes, openEdges, nonManifoldEdges, nonManifoldVertices, duplicates, turned;
    bool orientable;
    // When -1, only a count above zero is checked, because the exact count for touching or folded
    // shapes is not worked out here.
    std::int64_t selfIntersecting;  // -1: some, checked against all pairs
    // In these cases nullopt goes with exactly the cases that have open edges.
    std::optional<std::int64_t> euler;
    bool solid;
};

struct Case {
    std::string name;
    std::function<void(Surface&)> build;
    Expected expected;
};

std::vector<Case> Cases()
{
    const std::vector<Vector3D> fan = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    return {
        {"torus", [](Surface& s) { AddTorus(s); }, {1, 0, 0, 0, 0, 0, 0, true, 0, 0, true}},
        {"two separate cubes", [](Surface& s) { AddCube(s); AddCube(s, {3, 0, 0}); },
         {2, 0, 0, 0, 0, 0, 0, true, 0, 4, true}},
        {"cube without a face",
         [](Surface& s) {
             Surface cube;
             AddCube(cube);
             // Skips triangles 0 and 1, which the expected 4 open edges and 1 hole take to be one
             // square face.
             for (std::size_t t = 2; t < cube.triangles.Size(); ++t) {
                 const Triangle& tri = cube.triangles[t];
                 s.AddTriangle(*tri.corner[0], *tri.corner[1], *tri.corner[2]);
             }
         },
         {1, 1, 4, 0, 0, 0, 0, true, 0, std::nullopt, false}},
        {"three triangles on one edge", [fan](Surface& s) { AddTriangles(s, fan, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}); },
         {1, 1, 6, 1, 0, 0, 0, true, 0, std::nullopt, false}},
        {"two tetrahedra touching at a tip",
         [](Surface& s) {
             AddTetrahedron(s);
             Surface other;
             AddTetrahedron(other, {-1, -1, -1});
             // Mirrored through the shared tip, so that they meet there only.
             for (const Triangle& tri : other.triangles) {
                 Vector3D p[3];
                 for (int k = 0; k < 3; ++k)
                     p[k] = Vector3D(-1 - tri.corner[k]->x, -1 - tri.corner[k]->y, -1 - tri.corner[k]->z);
                 s.AddTriangle(p[0], p[2], p[1]);
             }
         },
         {2, 0, 0, 0, 1, 0, 0, true, 0, 3, false}},
        {"a duplicated triangle",
         [](Surface& s) {
             AddCube(s);
             // The cube's 18 edges stay, and the copied triangle's 3 edges gain a third triangle,
             // so F = 13 and χ = 8 − 18 + 13 = 3.
             s.AddTriangle({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
         },
         {1, 0, 0, 3, 0, 1, 0, true, 0, 3, false}},
        {"cube with one triangle reversed", [](Surface& s) { AddCubeWithOneReversed(s, 10); },
         {1, 0, 0, 0, 0, 0, 1, true, 0, 2, true}},
        {"one-sided band", [](Surface& s) { AddOneSidedBand(s); },
         {1, 1, 24, 0, 0, 0, 0, false, 0, std::nullopt, false}},
        {"two cubes passing through each other", [](Surface& s) { AddCube(s); AddCube(s, {0.5, 0.5, 0.5}); },
         {2, 0, 0, 0, 0, 0, 0, true, 12, 4, false}},
        {"two cubes touching face to face, offset", [](Surface& s) { AddCube(s); AddCube(s, {1, 0.25, 0.25}); },
         {2, 0, 0, 0, 0, 0, 0, true, -1, 4, false}},
        {"two cubes face to face on the same corners", [](Surface& s) { AddCube(s); AddCube(s, {1, 0, 0}); },
         {1, 0, 0, 5, 0, 2, 0, true, 0, 5, false}},
        {"sphere folded through itself",
         [](Surface& s) {
             AddSphere(s, [](Vector3D p) {
                 if (p.z > 0.5)
                     p.z = 0.5 - 4.0 * (p.z - 0.5);
                 return p;
             });
         },
         {1, 0, 0, 0, 0, 0, 0, true, -1, 2, false}},
        {"sphere", [](Surface& s) { AddSphere(s, [](Vector3D p) { return p; }); },
         {1, 0, 0, 0, 0, 0, 0, true, 0, 2, true}},
    };
}

TEST(SurfaceInspection, GeneratedModelsWithKnownAnswers)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Surface surface;
        c.build(surface);
        const SurfaceInspection got = Inspect(surface);
        const Expected& want = c.expected;
        EXPECT_EQ(got.shells, want.shells);
        EXPECT_EQ(got.holes, want.holes);
        EXPECT_EQ(got.openEdges, want.openEdges);
        EXPECT_EQ(got.nonManifoldEdges, want.nonManifoldEdges);
        EXPECT_EQ(got.nonManifoldVertices, want.nonManifoldVertices);
        EXPECT_EQ(got.duplicateTriangles, want.duplicates);
        EXPECT_EQ(got.turnedTriangles, want.turned);
        EXPECT_EQ(got.orientable, want.orientable);
        if (want.selfIntersecting >= 0)
            EXPECT_EQ(got.selfIntersectingTriangles, want.selfIntersecting);
        else
            EXPECT_GT(got.selfIntersectingTriangles, 0);
        EXPECT_EQ(got.eulerCharacteristic, want.euler);
        EXPECT_EQ(got.solid, want.solid);
        // The places agree with the counts, and two threads with one.
        ASSERT_TRUE(got.places.has_value());
        // Two entries per open edge.
        EXPECT_EQ(static_cast<std::int64_t>(got.places->openEdges.size()), 2 * got.openEdges);
        EXPECT_EQ(static_cast<std::int64_t>(got.places->turnedTriangles.size()), got.turnedTriangles);
        // A second run with two threads and no list of turned triangles must find the same places.
        const SurfaceInspection twice = InspectSurface(surface, nullptr, {true, true});
        EXPECT_EQ(twice.places->selfIntersectingTriangles, got.places->selfIntersectingTriangles);
        EXPECT_EQ(twice.places->nonManifoldVertices, got.places->nonManifoldVertices);
    }
}

TEST(SurfaceInspection, TurnedTriangleIsTheOneWrittenAgainstTheOthers)
{
    // Whichever triangle is written the other way round, it alone is turned,
    // even the first one, from which the load's orientation starts.
    for (std::size_t reversedAt : {std::size_t{0}, std::size_t{5}, std::size_t{11}}) {
        Surface surface;
        AddCubeWithOneReversed(surface, reversedAt);
        const SurfaceInspection got = Inspect(surface);
        EXPECT_EQ(got.turnedTriangles, 1);
        EXPECT_EQ(got.places->turnedTriangles, std::vector<std::uint32_t>{static_cast<std::uint32_t>(reversedAt)});
        EXPECT_TRUE(got.solid);
    }
}

TEST(SurfaceInspection, EmptySurfaceIsNotSolid)
{
    Surface surface;
    // Default options on a surface with no triangles.
    const SurfaceInspection got = InspectSurface(surface, nullptr, {});
    EXPECT_EQ(got.shells, 0);
    EXPECT_FALSE(got.eulerCharacteristic.has_value());
    EXPECT_FALSE(got.solid);
    EXPECT_FALSE(got.places.has_value());
}

}  // namespace
}  // namespace tarvelle
