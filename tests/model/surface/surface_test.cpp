#include <gtest/gtest.h>

#include "model/materials/material.h"
#include "model/surface/surface.h"

namespace tarvelle {
namespace {

TEST(Surface, WeldsPointsWithinTheToleranceOnEveryAxis)
{
    Surface s;
    Vertex* a = s.FindOrAddVertex({1, 2, 3});
    EXPECT_EQ(s.FindOrAddVertex({1.00005, 2, 3}), a);
    EXPECT_EQ(s.FindOrAddVertex({1.0001, 1.9999, 3.00009}), a);
    EXPECT_NE(s.FindOrAddVertex({1.0002, 2, 3}), a);
    EXPECT_EQ(s.VertexCount(), 2);
    EXPECT_EQ(a->number, 0);
    EXPECT_EQ(s.vertices[1].number, 1);
}

TEST(Surface, FindVertexNeverInserts)
{
    Surface s;
    const Vertex* a = s.FindOrAddVertex({0, 0, 0});
    EXPECT_EQ(s.FindVertex({0.00009, -0.00009, 0}), a);
    EXPECT_EQ(s.FindVertex({0.0003, 0, 0}), nullptr);
    EXPECT_EQ(s.VertexCount(), 1);
}

TEST(Surface, DegenerateTrianglesAreRefusedButTheirPointsStay)
{
    Surface s;
    EXPECT_EQ(s.AddTriangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), nullptr);  // collinear
    EXPECT_EQ(s.VertexCount(), 3);
    EXPECT_EQ(s.TriangleCount(), 0);
    // Cross product of length exactly 1e-4 is not above the tolerance...
    EXPECT_EQ(s.AddTriangle({10, 0, 0}, {11, 0, 0}, {10.5, 0.0001, 0}), nullptr);
    // ...a little more is.
    EXPECT_NE(s.AddTriangle({10, 0, 0}, {11, 0, 0}, {10.25, 0.0002, 0}), nullptr);
    // Two corners welded into one.
    EXPECT_EQ(s.AddTriangle({20, 0, 0}, {20.00005, 0, 0}, {20, 1, 0}), nullptr);
    EXPECT_EQ(s.TriangleCount(), 1);
}

// Below one unit the normal's length (twice the area) is held against the
// tolerance times the longest edge: a small triangle is refused only when
// its smallest height is within the tolerance.
TEST(Surface, SmallTrianglesAreRefusedOnlyWhenTheyAreSlivers)
{
    const struct {
        Vector3D a, b, c;
        bool kept;
    } cases[] = {
        // A right triangle of legs 0.002: twice its area is 4e-6.
        {{0, 0, 0}, {0.002, 0, 0}, {0, 0.002, 0}, true},
        // Legs 0.0002: twice the area 4e-8, longest edge 2.83e-4.
        {{5, 5, 5}, {5.0002, 5, 5}, {5, 5.0002, 5}, true},
        // A height of 9e-5 on a base of 0.5: within the tolerance, refused...
        {{0, 0, 0}, {0.5, 0, 0}, {0.25, 0.00009, 0}, false},
        // ...a height a little above it is kept.
        {{0, 0, 0}, {0.5, 0, 0}, {0.25, 0.00011, 0}, true},
        // From one unit on the plain test: twice the area 1e-4 on a base of 2.
        {{0, 0, 0}, {2, 0, 0}, {1, 0.00005, 0}, false},
        {{0, 0, 0}, {2, 0, 0}, {1, 0.0002, 0}, true},
        // Collinear corners stay refused however small.
        {{0, 0, 0}, {0.001, 0.001, 0}, {0.002, 0.002, 0}, false},
    };
    for (const auto& c : cases) {
        Surface s;
        EXPECT_EQ(s.AddTriangle(c.a, c.b, c.c) != nullptr, c.kept) << c.b.x << " " << c.c.y;
    }
}

TEST(Surface, MaterialsUsedAndInherited)
{
    Surface s;
    Material m, n;
    Triangle* first = s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &m);
    Triangle* inherits = s.AddTriangle({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
    s.UseMaterial(&n);
    s.UseMaterial(&m);
    s.UseMaterial(&m);
    EXPECT_EQ(first->material, &m);
    EXPECT_EQ(inherits->material, &m);
    EXPECT_EQ(s.currentMaterial, &m);
    ASSERT_EQ(s.materialsUsed.Count(), 2);
    EXPECT_EQ(s.materialsUsed.ElementAt(0), &m);
    EXPECT_EQ(s.materialsUsed.ElementAt(1), &n);
    // A refused triangle still makes its material current.
    EXPECT_EQ(s.AddTriangle({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, &n), nullptr);
    EXPECT_EQ(s.currentMaterial, &n);
}

TEST(Surface, TexturedMaterialNeedsATriangle)
{
    Surface s;
    Material textured;
    textured.texture = std::make_shared<TextureImage>();
    s.UseMaterial(&textured);
    EXPECT_FALSE(s.HasTexturedMaterial());
    s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(s.HasTexturedMaterial());
}

TEST(Surface, TextureCoordinatesAreWeldedAndAttached)
{
    Surface s;
    EXPECT_TRUE(s.TexCoords().Empty());
    EXPECT_TRUE(s.TexCoordTriples().Empty());
    EXPECT_EQ(s.FindTexCoord({0, 0}), nullptr);
    Triangle* t = s.AddTriangleWithTexCoords({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Point2D{0, 0}, Point2D{1, 0},
                                             Point2D{0.00005, 0}, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->texCoords, nullptr);
    EXPECT_EQ(t->texCoords->corner[0], t->texCoords->corner[2]);
    EXPECT_EQ(s.TexCoords().Size(), 2u);

    const Point2D uv{0.5, 0.5};
    Triangle* partial = s.AddTriangleWithTexCoords({0, 0, 2}, {1, 0, 2}, {0, 1, 2}, &uv, &uv, nullptr, nullptr);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->texCoords, nullptr);
    Triangle* full = s.AddTriangleWithTexCoords({0, 0, 3}, {1, 0, 3}, {0, 1, 3}, &uv, &uv, &uv, nullptr);
    ASSERT_NE(full->texCoords, nullptr);
    EXPECT_EQ(s.TexCoordTriples().Size(), 2u);
    // A refused triangle gets no triple.
    EXPECT_EQ(s.AddTriangleWithTexCoords({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, &uv, &uv, &uv, nullptr), nullptr);
    EXPECT_EQ(s.TexCoordTriples().Size(), 2u);
}

TEST(Triangle, CornersAreCyclic)
{
    Surface s;
    Triangle* t = s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(t->Corner(3), t->corner[0]);
    EXPECT_EQ(t->Corner(-1), t->corner[2]);
    EXPECT_EQ(t->Corner(4), t->corner[1]);
}

TEST(Triangle, NormalAreaCentroid)
{
    Surface s;
    Triangle* t = s.AddTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    const Vector3D n = t->Normal();
    EXPECT_EQ(n.x, 0.0);
    EXPECT_EQ(n.y, 0.0);
    EXPECT_EQ(n.z, 4.0);
    EXPECT_DOUBLE_EQ(t->Normal(true).z, 0.5);
    EXPECT_EQ(t->Area(), 2.0);
    const Vector3D c = t->Centroid();
    EXPECT_EQ(c.x, 2.0 * (1.0 / 3.0));
    EXPECT_EQ(c.z, 0.0);
}

TEST(Triangle, SwapCornersReversesAndCarriesTexCoords)
{
    Surface s;
    Triangle* t = s.AddTriangleWithTexCoords({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Point2D{0, 0}, Point2D{1, 0},
                                             Point2D{0, 1}, nullptr);
    Vertex* c0 = t->corner[0];
    TexCoord* uv0 = t->texCoords->corner[0];
    const double before = t->Normal().z;
    t->SwapCorners(0, 1);
    EXPECT_EQ(t->corner[1], c0);
    EXPECT_EQ(t->texCoords->corner[1], uv0);
    EXPECT_EQ(t->Normal().z, -before);
    s.FlipAllTriangles();
    EXPECT_EQ(t->corner[0], c0);
    EXPECT_EQ(t->texCoords->corner[0], uv0);
}

TEST(Triangle, SharedDirectedEdge)
{
    Surface s;
    // Both run 1 -> 2 along their common edge: the corner opposite it in the
    // first triangle is its corner 0.
    Triangle* a = s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Triangle* same = s.AddTriangle({1, 1, 0}, {1, 0, 0}, {0, 1, 0});
    Triangle* opposite = s.AddTriangle({0, 1, 0}, {1, 0, 0}, {1, 1, 1});
    EXPECT_EQ(a->SharedDirectedEdge(*same), 0);
    EXPECT_EQ(a->SharedDirectedEdge(*opposite), -1);
}

TEST(Triangle, ValidityAndDistinctCorners)
{
    Surface s;
    Triangle t;
    t.corner[0] = s.FindOrAddVertex({0, 0, 0});
    t.corner[1] = s.FindOrAddVertex({1, 0, 0});
    t.corner[2] = t.corner[0];
    EXPECT_FALSE(t.HasDistinctCorners());
    EXPECT_FALSE(t.IsValidTriangle(GeometryTolerance));
    t.corner[2] = s.FindOrAddVertex({0, 1, 0});
    EXPECT_TRUE(t.HasDistinctCorners());
    EXPECT_TRUE(t.IsValidTriangle(GeometryTolerance));
    // Coincident within a wider tolerance.
    EXPECT_FALSE(t.IsValidTriangle(1.0));
}

TEST(Surface, TranslateMovesVerticesAndLookupsFollow)
{
    Surface s;
    Vertex* a = s.FindOrAddVertex({1, 1, 1});
    s.TranslateSurface({-1, -2, 0.5});
    EXPECT_EQ(a->x, 0.0);
    EXPECT_EQ(a->y, -1.0);
    EXPECT_EQ(a->z, 1.5);
    EXPECT_EQ(s.FindVertex({0, -1, 1.5}), a);
    EXPECT_EQ(s.FindVertex({1, 1, 1}), nullptr);
    EXPECT_EQ(s.FindOrAddVertex({0.00001, -1, 1.5}), a);
}

}  // namespace
}  // namespace tarvelle
