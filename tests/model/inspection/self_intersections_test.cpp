#include "model/inspection/self_intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/inspection/triangle_meet.h"
#include "model/surface/surface.h"

namespace tarvelle {
namespace {

std::vector<std::uint32_t> CornerNumbers(const Surface& surface)
{
    std::vector<std::uint32_t> corners;
    for (const Triangle& t : surface.triangles) {
        for (const Vertex* c : t.corner)
            corners.push_back(static_cast<std::uint32_t>(c->number));
    }
    return corners;
}

struct MeetCase {
    std::string name;
    std::vector<Vector3D> a, b;
    bool meet;
};

// Both triangles in the xy plane or near it unless said otherwise.
TEST(TrianglesMeet, DecidesTouchingAndCoplanarCasesInAnyOrder)
{
    const double below = std::nextafter(1.0, 0.0);
    const std::vector<MeetCase> cases = {
        {"a corner on the other's face", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0.5, 0.5, 0}, {1, 1, 1}, {0, 1, 1}}, true},
        {"a corner a step above the face", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
         {{0.5, 0.5, 1e-300}, {1, 1, 1}, {0, 1, 1}}, false},
        {"edges crossing", {{0, 0, 0}, {2, 0, 0}, {1, 0, 1}}, {{1, -1, 0.5}, {1, 1, 0.5}, {1, 0, 3}}, true},
        {"piercing", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0.5, 0.5, -1}, {0.5, 0.5, 1}, {3, 3, 0.5}}, true},
        {"coplanar overlap", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0.5, 0.5, 0}, {3, 0.5, 0}, {0.5, 3, 0}}, true},
        {"coplanar, sharing a stretch of edge", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{1, 0, 0}, {3, 0, 0}, {2, -1, 0}},
         true},
        {"coplanar, corner on an edge", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{1, 1, 0}, {2, 2, 0}, {3, 1, 0}}, true},
        {"coplanar, just apart", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, below, 0}, {2, 2, 0}, {2, 1, 0}}, false},
        {"parallel planes", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, false},
        {"line of the other's plane, outside", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
         {{3, 3, -1}, {3, 3, 1}, {4, 4, 0}}, false},
        {"collinear corners meeting a face", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0.5, 0.5, -1}, {0.5, 0.5, 1}, {0.5, 0.5, 2}},
         true},
    };
    for (const MeetCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int rotate = 0; rotate < 3; ++rotate) {
            const TriangleCorners a{{&c.a[rotate], &c.a[(rotate + 1) % 3], &c.a[(rotate + 2) % 3]}};
            const TriangleCorners b{{&c.b[(rotate + 2) % 3], &c.b[(rotate + 1) % 3], &c.b[rotate]}};
            EXPECT_EQ(TrianglesMeet(a, b), c.meet);
            EXPECT_EQ(TrianglesMeet(b, a), c.meet);
        }
    }
}

// Random triangles; on a coarse lattice many of them touch, lie in one plane
// or share vertices, the cases where a test that rounds goes wrong.
void AddRandomSoup(Surface& surface, unsigned seed, int triangles, bool lattice)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> place(0, 6);
    std::uniform_int_distribution<int> step(-2, 2);
    std::uniform_real_distribution<double> anywhere(0.0, 4.0);
    while (surface.TriangleCount() < triangles) {
        Vector3D p[3];
        if (lattice) {
            p[0] = {double(place(random)), double(place(random)), double(place(random))};
            for (int k = 1; k < 3; ++k)
                p[k] = {p[0].x + step(random), p[0].y + step(random), p[0].z + step(random)};
        } else {
            for (Vector3D& point : p)
                point = {anywhere(random), anywhere(random), anywhere(random)};
        }
        // A small triangle now and then, so that leaves hold a mix of sizes.
        if (!lattice && random() % 4 == 0) {
            for (int k = 1; k < 3; ++k)
                p[k] = {p[0].x + (p[k].x - p[0].x) * 0.05, p[0].y + (p[k].y - p[0].y) * 0.05,
                        p[0].z + (p[k].z - p[0].z) * 0.05};
        }
        surface.AddTriangle(p[0], p[1], p[2]);
    }
}

TEST(SelfIntersections, TreeFindsWhatEveryPairFinds)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        for (bool lattice : {false, true}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (lattice ? " lattice" : " anywhere"));
            Surface surface;
            AddRandomSoup(surface, seed, lattice ? 100 : 150, lattice);
            const std::vector<std::uint32_t> corners = CornerNumbers(surface);
            const std::vector<std::uint32_t> expected = SelfIntersectingTrianglesByAllPairs(surface, corners);
            // Neither empty nor everything, or the comparison would prove
            // little.
            EXPECT_GT(expected.size(), 0u);
            EXPECT_LT(expected.size(), corners.size() / 3);
            EXPECT_EQ(SelfIntersectingTriangles(surface, corners, false), expected);
            EXPECT_EQ(SelfIntersectingTriangles(surface, corners, true), expected);
        }
    }
}

TEST(SelfIntersections, TrianglesSharingAVertexAreNotTested)
{
    // Two triangles folded onto each other through a shared corner overlap,
    // but share a vertex; a third far away meets neither.
    Surface surface;
    surface.AddTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    surface.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    surface.AddTriangle({5, 5, 5}, {6, 5, 5}, {5, 6, 5});
    EXPECT_TRUE(SelfIntersectingTriangles(surface, CornerNumbers(surface), false).empty());
}

}  // namespace
}  // namespace tarvelle
