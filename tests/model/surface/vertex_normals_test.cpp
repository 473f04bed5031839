#include "model/surface/vertex_normals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/surface/surface.h"

namespace tarvelle {
namespace {

void ExpectNormal(const VertexNormal& n, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(n.x, x, 1e-6) << what;
    EXPECT_NEAR(n.y, y, 1e-6) << what;
    EXPECT_NEAR(n.z, z, 1e-6) << what;
}

const Vertex& At(const Surface& s, const Vector3D& p)
{
    const Vertex* v = s.FindVertex(p);
    EXPECT_NE(v, nullptr);
    return *v;
}

// Two squares folded at a right angle along the y axis: the floor (z = 0,
// facing +z) and the wall (x = 0, facing +x), each of two triangles.
void AddFold(Surface& s)
{
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), nullptr);
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {1, 1, 0}, {0, 1, 0}), nullptr);
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {0, 1, 0}, {0, 1, 1}), nullptr);
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {0, 1, 1}, {0, 0, 1}), nullptr);
}

TEST(VertexNormals, AFoldGetsTheNormalisedSumAndEachSideItsOwn)
{
    Surface s;
    AddFold(s);
    const std::vector<VertexNormal> n = VertexNormals(s);
    ASSERT_EQ(n.size(), static_cast<std::size_t>(s.VertexCount()));
    const double h = std::sqrt(0.5);
    // On the fold both faces meet with a right angle each.
    ExpectNormal(n[At(s, {0, 0, 0}).number], h, 0, h, "fold, front");
    ExpectNormal(n[At(s, {0, 1, 0}).number], h, 0, h, "fold, back");
    // Away from it, only one face.
    ExpectNormal(n[At(s, {1, 0, 0}).number], 0, 0, 1, "floor");
    ExpectNormal(n[At(s, {0, 0, 1}).number], 1, 0, 0, "wall");
}

// The floor's corner at the fold is cut into two triangles, one of them
// thin: a mean of the triangles would lean to the floor, the angle at the
// vertex keeps the fold's normal.
TEST(VertexNormals, CuttingAFaceFinerAtAVertexLeavesItsNormal)
{
    Surface s;
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {1, 0, 0}, {1, 0.1, 0}), nullptr);
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {1, 0.1, 0}, {1, 1, 0}), nullptr);
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {1, 1, 0}, {0, 1, 0}), nullptr);
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {0, 1, 0}, {0, 1, 1}), nullptr);
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {0, 1, 1}, {0, 0, 1}), nullptr);
    const double h = std::sqrt(0.5);
    ExpectNormal(VertexNormals(s)[At(s, {0, 0, 0}).number], h, 0, h, "fold, cut finer");
}

// A triangle and its reverse: the normals cancel and the vertices get none,
// so each face keeps its own. A point of no triangle has none either.
TEST(VertexNormals, CancellingNormalsAndLonelyPointsGiveZero)
{
    Surface s;
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr);
    ASSERT_NE(s.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), nullptr);
    ASSERT_NE(s.FindOrAddVertex({5, 5, 5}), nullptr);
    const std::vector<VertexNormal> n = VertexNormals(s);
    ASSERT_EQ(n.size(), 4u);
    for (const VertexNormal& normal : n)
        EXPECT_TRUE(normal.IsZero());
}

}  // namespace
}  // namespace tarvelle
