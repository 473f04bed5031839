/*
 * Checks that the exact triangle-meeting test and the search for self-intersecting triangles give
 * the same answers whichever way their input is ordered or split up. TrianglesMeet is run on
 * hand-made touching, crossing and coplanar pairs with the corners rotated and the arguments
 * swapped. SelfIntersectingTriangles is compared with SelfIntersectingTrianglesByAllPairs on
 * random soups, coarse lattices and surfaces built to fool the sheet shortcut, with one thread or
 * two and with sheets off or on. A last test asks SheetNodes which of those surfaces count as a
 * single sheet. Every search takes the flat corner list from CornerNumbers.
 */
#include "model/inspection/self_intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/inspection/sheet_nodes.h"
#include "model/inspection/triangle_meet.h"
#include "model/inspection/triangle_tree.h"
#include "model/surface/surface.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {
namespace {

// Lists three vertex numbers per triangle, in triangle order and then corner order, so entry 3t+k
// is corner k of triangle t.
std::vector<std::uint32_t> CornerNumbers(const Surface& surface)
{
    std::vector<std::uint32_t> corners;
    for (const Triangle& t : surface.triangles) {
        for (const Vertex* c : t.corner)
            corners.push_back(static_cast<std::uint32_t>(c->number));
    }
    return corners;
}

// One hand-made pair: two triangles of three points each, and whether TrianglesMeet must report
// that they meet.
struct MeetCase {
    std::string name;
    std::vector<Vector3D> a, b;
    bool meet;
};

// Both triangles in the xy plane or near it unless said otherwise.
TEST(TrianglesMeet, DecidesTouchingAndCoplanarCasesInAnyOrder)
{
    // The largest double below 1.0, so the corner (1, below, 0) sits one representable step below
    // (1, 1, 0).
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
        // For rotate = 1, a becomes (a1, a2, a0) and b becomes (b0, b2, b1). a is turned and b is
        // also reversed, so the answer may depend neither on the first corner nor on the winding.
        for (int rotate = 0; rotate < 3; ++rotate) {
            // TriangleCorners holds pointers into the case's vectors, which outlive this loop
            // body.
            const TriangleCorners a{{&c.a[rotate], &c.a[(rotate + 1) % 3], &c.a[(rotate + 2) % 3]}};
            const TriangleCorners b{{&c.b[(rotate + 2) % 3], &c.b[(rotate + 1) % 3], &c.b[rotate]}};
            EXPECT_EQ(TrianglesMeet(a, b), c.meet);
            // Both argument orders must agree, so the test has to be symmetric.
            EXPECT_EQ(TrianglesMeet(b, a), c.meet);
        }
    }
}

// Random triangles; on a coarse lattice many of them touch, lie in one plane
// or share vertices, the cases where a test that rounds goes wrong.
void AddRandomSoup(Surface& surface, unsigned seed, int triangles, bool lattice)
{
    // A fixed seed makes each seed number rebuild the same soup on every run.
    std::mt19937 random(seed);
    // On the lattice, the first corner is at integers 0 to 6 and the others lie within 2 of it on
    // each axis. Steps of zero make corners coincide or line up.
    std::uniform_int_distribution<int> place(0, 6);
    std::uniform_int_distribution<int> step(-2, 2);
    std::uniform_real_distribution<double> anywhere(0.0, 4.0);
    // Adds triangles until the surface holds `triangles` in all, counting any that were already
    // there.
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
    // Twelve seeds in both modes make 24 surfaces: 150 triangles anywhere, or 100 on the lattice.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        for (bool lattice : {false, true}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (lattice ? " lattice" : " anywhere"));
            Surface surface;
            AddRandomSoup(surface, seed, lattice ? 100 : 150, lattice);
            const std::vector<std::uint32_t> corners = CornerNumbers(surface);
            // The reference answer, found by testing every pair of triangles.
            const std::vector<std::uint32_t> expected = SelfIntersectingTrianglesByAllPairs(surface, corners);
            // Neither empty nor everything, or the comparison would prove
            // little.
            EXPECT_GT(expected.size(), 0u);
            // corners.size() / 3 is the triangle count, so at least one triangle must be clear.
            EXPECT_LT(expected.size(), corners.size() / 3);
            // EXPECT_EQ on vectors needs the same entries in the same order, so the tree search
            // must report them in the same order as the all-pairs search.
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
    // The second triangle lies inside the first in the same plane and shares the corner (0,0,0).
    // An empty answer therefore shows that pairs sharing a vertex are skipped.
    surface.AddTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    surface.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    surface.AddTriangle({5, 5, 5}, {6, 5, 5}, {5, 6, 5});
    EXPECT_TRUE(SelfIntersectingTriangles(surface, CornerNumbers(surface), false).empty());
}

// A grid of columns by rows quads, two triangles each, its corner (i, j)
// placed at place(i, j).
void AddGrid(Surface& surface, int columns, int rows, const std::function<Vector3D(double, double)>& place)
{
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            surface.AddTriangle(place(i, j), place(i + 1, j), place(i + 1, j + 1));
            surface.AddTriangle(place(i, j), place(i + 1, j + 1), place(i, j + 1));
        }
    }
}

// A ramp winding about the z axis `turns` times, its height at angle
// theta given by height(theta, r).
void AddRamp(Surface& surface, double turns, const std::function<double(double, double)>& height)
{
    // The column count is truncated: 2 turns give 48 columns and 1.25 turns give 30. There are
    // always 4 rows, for r from 1 to 2.
    const int around = static_cast<int>(24 * turns);
    AddGrid(surface, around, 4, [&](double i, double j) {
        // i arrives as a double, so i / around is not an integer division.
        const double theta = 2.0 * M_PI * turns * i / around;
        const double r = 1.0 + j / 4.0;
        return Vector3D(r * std::cos(theta), r * std::sin(theta), height(theta, r));
    });
}

// Surfaces on which the sheets are tempted: smooth pieces, and pieces that
// pass through or lie over themselves where each part alone looks smooth.
std::vector<std::pair<std::string, std::function<void(Surface&)>>> SheetTemptations()
{
    // The order of this list must match the expected answers in the SheetNodes test, which checks
    // it by name.
    return {
        {"flat grid", [](Surface& s) { AddGrid(s, 16, 16, [](double x, double y) { return Vector3D(x, y, 0); }); }},
        {"wavy grid",
         [](Surface& s) {
             AddGrid(s, 16, 16, [](double x, double y) { return Vector3D(x, y, std::sin(x * 0.7) * std::cos(y * 0.4)); });
         }},
        {"grid folded back through itself",
         [](Surface& s) {
             // At y = 0 the returning half is at (7,0,-1.2) when x = 9, under the first half's
             // (7,0,-1.0). When x = 16 it is at (0,0,0.9), over the first half's (0,0,-1.0), so it
             // passes through the first half.
             AddGrid(s, 16, 16, [](double x, double y) {
                 // Past x = 8 the grid turns back over itself, sinking
                 // through it on the way.
                 if (x <= 8)
                     return Vector3D(x, y, 0.1 * y - 1.0);
                 return Vector3D(16 - x, y, 0.3 * (x - 8) - 1.5 + 0.05 * y);
             });
         }},
        {"grid folded back over itself, apart",
         [](Surface& s) {
             AddGrid(s, 16, 16, [](double x, double y) {
                 if (x <= 8)
                     return Vector3D(x, y, 0);
                 // The returning half's corners rise from z = 0.011 at x = 9 to 0.081 at x = 16,
                 // above the first half's z = 0. The sin(y) shift moves them sideways.
                 return Vector3D(16 - x + 0.5 * std::sin(y), y, 0.01 * (x - 8) + 0.001);
             });
         }},
        {"ramp of two turns, one over the other", [](Surface& s) { AddRamp(s, 2, [](double t, double) { return t / 8; }); }},
        {"ramp whose second turn dips through the first",
         [](Surface& s) { AddRamp(s, 2, [](double t, double) { return 0.5 * std::sin(0.75 * t + 0.3); }); }},
        {"ramp just over a turn, its lip through its start",
         [](Surface& s) { AddRamp(s, 1.25, [](double t, double r) { return 0.05 * t * (r - 1.4); }); }},
        {"torus-like tube",
         [](Surface& s) {
             AddGrid(s, 16, 16, [](double i, double j) {
                 // i and j run from 0 to 16, so a and b each sweep a full circle and the tube
                 // closes on itself.
                 const double a = 2 * M_PI * i / 16, b = 2 * M_PI * j / 16;
                 const double r = 3 + std::cos(b);
                 return Vector3D(r * std::cos(a), r * std::sin(a), std::sin(b));
             });
         }},
    };
}

TEST(SelfIntersections, SheetsChangeNothing)
{
    std::vector<std::pair<std::string, std::function<void(Surface&)>>> cases = SheetTemptations();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // The seed is captured by value, so each lambda keeps its own seed after the loop moves
        // on.
        cases.emplace_back("soup " + std::to_string(seed), [seed](Surface& s) { AddRandomSoup(s, seed, 150, false); });
        cases.emplace_back("lattice " + std::to_string(seed), [seed](Surface& s) { AddRandomSoup(s, seed, 100, true); });
    }
    std::size_t crossing = 0;
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        Surface surface;
        build(surface);
        const std::vector<std::uint32_t> corners = CornerNumbers(surface);
        const std::vector<std::uint32_t> expected = SelfIntersectingTrianglesByAllPairs(surface, corners);
        // Counts the cases in which the all-pairs search finds anything.
        crossing += expected.empty() ? 0 : 1;
        for (bool parallel : {false, true}) {
            // The single-threaded and threaded runs, each with the last argument off and on, must
            // all match the all-pairs answer exactly.
            EXPECT_EQ(SelfIntersectingTriangles(surface, corners, parallel, false), expected);
            EXPECT_EQ(SelfIntersectingTriangles(surface, corners, parallel, true), expected);
        }
    }
    // The folds, the dipping ramp, the lip and the soups meet themselves.
    EXPECT_GE(crossing, 3u + 12u);

    // A surface large enough to be split into tasks that two threads gather
    // and walk at once, too large to test every pair.
    Surface large;
    // Gives 32768 triangles, about 5.4e8 pairs to test. At x = 65 the returning half is near z =
    // -1.45 under the first half's -0.99. At x = 128 it is at 1.7 over -1.0, so it crosses the
    // first half.
    AddGrid(large, 128, 128, [](double x, double y) {
        if (x <= 64)
            return Vector3D(x, y, 0.02 * y - 1.0 + 0.3 * std::sin(x * 0.2));
        return Vector3D(128 - x, y, 0.05 * (x - 64) - 1.5 + 0.01 * y);
    });
    const std::vector<std::uint32_t> corners = CornerNumbers(large);
    // Without the all-pairs reference here, the first run serves as the answer that the other
    // three must equal.
    const std::vector<std::uint32_t> walked = SelfIntersectingTriangles(large, corners, false, false);
    EXPECT_GT(walked.size(), 0u);
    EXPECT_EQ(SelfIntersectingTriangles(large, corners, true, false), walked);
    EXPECT_EQ(SelfIntersectingTriangles(large, corners, false, true), walked);
    EXPECT_EQ(SelfIntersectingTriangles(large, corners, true, true), walked);
}

// Whether the whole of the surface is one sheet.
bool WholeIsSheet(const Surface& surface)
{
    const std::vector<std::uint32_t> corners = CornerNumbers(surface);
    // Makes one box for each vertex position, not for each triangle, and flags every entry 1.
    std::vector<TriangleBox> points;
    for (const Vertex& v : surface.vertices)
        points.push_back(BoxOfPoint(v.x, v.y, v.z));
    const TriangleTree tree(points, std::vector<std::uint8_t>(points.size(), 1), corners);
    SheetNodes sheets(tree, surface.vertices, SheetNodes::TrianglesAcross(EdgeGroups(surface), corners));
    SheetNodes::Outlines outlines;
    // Gather fills the outlines of node 0, and Sheet is then given those outlines for the same
    // node.
    sheets.Gather(0, outlines);
    return sheets.Sheet(0, outlines);
}

// Only the flat and wavy grids, whose height is a single value over each (x, y), should count as a
// sheet. Folds, ramps and the closed tube should not.
TEST(SheetNodes, OnlyAPieceThatAnAxisSeesOneToOneIsASheet)
{
    const std::vector<std::pair<std::string, bool>> expected = {
        {"flat grid", true},
        {"wavy grid", true},
        {"grid folded back through itself", false},
        {"grid folded back over itself, apart", false},
        {"ramp of two turns, one over the other", false},
        {"ramp whose second turn dips through the first", false},
        {"ramp just over a turn, its lip through its start", false},
        {"torus-like tube", false},
    };
    const auto cases = SheetTemptations();
    ASSERT_EQ(cases.size(), expected.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        // Catches a reordering of SheetTemptations that would otherwise pair a surface with the
        // wrong answer.
        EXPECT_EQ(cases[i].first, expected[i].first);
        Surface surface;
        cases[i].second(surface);
        EXPECT_EQ(WholeIsSheet(surface), expected[i].second);
    }
}

}  // namespace
}  // namespace tarvelle
