#include "geom/polygon/ear_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "geom/polygon/plane_fit.h"
#include "geom/predicates.h"

namespace tarvelle {
namespace {

using Triples = std::vector<CornerTriple>;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Ear clipping as a plain scan: every round runs over every corner and tests
// each candidate sharper than the pick so far with the full ear test. Slow,
// but the fast clipper must give exactly its triangles, in its order.
Triples EarClipByScanning(const Polygon2D& input, int limit)
{
    if (input.Count() <= 2)
        return {};
    Polygon2D polygon = input;
    std::vector<int> ids(input.Count());
    std::iota(ids.begin(), ids.end(), 0);
    if (polygon.MakeCounterClockwise())
        std::reverse(ids.begin(), ids.end());
    polygon.RemoveCollinear(&ids, GeometryTolerance);
    std::vector<Point2D> corners = polygon.Corners();
    if (corners.size() == 3)
        return {{ids[0], ids[1], ids[2]}};
    Triples out;
    while (corners.size() > 2) {
        const Polygon2D current(corners);
        const int n = current.Count();
        int chosen = -1;
        double chosenSharpness = 0;
        double chosenTurn = 0;
        for (int i = 0; i < n; ++i) {
            double turn = current.CornerTurn(i);
            const double sharpness = current.CornerSharpness(i);
            if (std::fabs(turn) <= GeometryTolerance)
                turn = 0;
            else if (turn < 0)
                continue;
            if (chosen >= 0 && sharpness <= chosenSharpness)
                continue;
            if (current.IsEar(i)) {
                chosen = i;
                chosenSharpness = sharpness;
                chosenTurn = turn;
            }
        }
        if (chosen < 0)
            break;
        if (chosenTurn >= GeometryTolerance)
            out.push_back({ids[current.WrapIndex(chosen - 1)], ids[chosen], ids[current.WrapIndex(chosen + 1)]});
        corners.erase(corners.begin() + chosen);
        ids.erase(ids.begin() + chosen);
        if (limit > 0 && static_cast<int>(out.size()) > limit)
            break;
    }
    return out;
}

double Area(const Polygon2D& polygon, const CornerTriple& t)
{
    return 0.5 * Orientation(polygon.Corner(t[0]), polygon.Corner(t[1]), polygon.Corner(t[2]));
}

TEST(EarClip, SquareAndL)
{
    EXPECT_EQ(EarClip(Polygon2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}})), (Triples{{3, 0, 1}, {3, 1, 2}}));
    EXPECT_EQ(EarClip(Polygon2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})),
              (Triples{{5, 0, 1}, {1, 2, 3}, {3, 4, 5}}));
}

TEST(EarClip, IndicesReferToTheCornerOrderPassedIn)
{
    // The clockwise square: clipped as its counter-clockwise reversal, but
    // named in the caller's order, and the caller's polygon is left alone.
    const Polygon2D clockwise({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    const Triples triangles = EarClip(clockwise);
    EXPECT_EQ(triangles, (Triples{{0, 3, 2}, {0, 2, 1}}));
    EXPECT_EQ(clockwise.Count(), 4);
    EXPECT_EQ(clockwise.Corner(1).y, 1);
    for (const CornerTriple& t : triangles)
        EXPECT_GT(Area(clockwise, t), 0) << "counter-clockwise in the plane";
}

TEST(EarClip, FlatCornersGiveNoTriangle)
{
    // Collinear corners: nothing at all.
    EXPECT_TRUE(EarClip(Polygon2D({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}})).empty());
    EXPECT_TRUE(EarClip(Polygon2D({{0, 0}, {1, 0}, {2, 0}, {1, 0}})).empty());
    // Fewer than three corners.
    EXPECT_TRUE(EarClip(Polygon2D({{0, 0}, {1, 0}})).empty());
    // A triangle with a flat corner on one side: the flat corner goes first,
    // and the three left are written as they are.
    EXPECT_EQ(EarClip(Polygon2D({{0, 0}, {1, 0}, {2, 0}, {0, 2}})), (Triples{{0, 2, 3}}));
    // A concave hexagon with a corner on the line between its neighbours:
    // that corner is dropped before cutting and appears in no triangle.
    const Polygon2D notch({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});
    const Triples triangles = EarClip(notch);
    EXPECT_EQ(triangles.size(), 3u);
    double area = 0;
    for (const CornerTriple& t : triangles) {
        EXPECT_EQ(std::count(t.begin(), t.end(), 1), 0);
        area += Area(notch, t);
    }
    EXPECT_DOUBLE_EQ(area, notch.SignedArea());
}

TEST(EarClip, LimitStopsOnceMoreTrianglesThanItExist)
{
    const Polygon2D hexagon({{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {-1, 1}});
    EXPECT_EQ(EarClip(hexagon).size(), 4u);
    EXPECT_EQ(EarClip(hexagon, 0).size(), 4u);
    EXPECT_EQ(EarClip(hexagon, 1).size(), 2u);
    EXPECT_EQ(EarClip(hexagon, 2).size(), 3u);
    EXPECT_EQ(EarClip(hexagon, 1), EarClipByScanning(hexagon, 1));
}

TEST(EarClip, SharpestEarFirst)
{
    // A long thin tip at corner 2 stands far from its base: it goes first,
    // although corner 0 is an ear too and comes earlier.
    const Polygon2D kite({{0, 0}, {4, -1}, {20, 0}, {4, 1}});
    const Triples triangles = EarClip(kite);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[0], (CornerTriple{1, 2, 3}));
}

struct Generator {
    std::mt19937 random;

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
    int Integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    // One corner in each of n equal sectors, at a random radius: simple,
    // since no side spans half a turn.
    Polygon2D Star(int n)
    {
        Polygon2D p;
        for (int k = 0; k < n; ++k) {
            const double a = (k + Uniform(0.05, 0.95)) * 2 * M_PI / n;
            const double r = Uniform(0.2, 3);
            p.AddTail({r * std::cos(a), r * std::sin(a)});
        }
        return p;
    }

    // Radii alternating between an inner and an outer ring: every corner
    // turns clearly, left on the outer ring and right on the inner one.
    Polygon2D Spiky(int n)
    {
        Polygon2D p;
        for (int k = 0; k < n; ++k) {
            const double a = (k + Uniform(-0.2, 0.2)) * 2 * M_PI / n;
            const double r = k % 2 ? Uniform(0.5, 1) : Uniform(2, 3);
            p.AddTail({r * std::cos(a), r * std::sin(a)});
        }
        return p;
    }

    // Regular angles and radii from a few values: many equal sharpnesses,
    // flat corners and symmetric ties.
    Polygon2D SymmetricStar(int n)
    {
        Polygon2D p;
        for (int k = 0; k < n; ++k) {
            const double r = 1 + Integer(0, 2);
            p.AddTail({r * std::cos(2 * M_PI * k / n), r * std::sin(2 * M_PI * k / n)});
        }
        return p;
    }

    // Small integer coordinates: duplicates, collinear runs, crossings.
    Polygon2D Grid(int n)
    {
        Polygon2D p;
        for (int k = 0; k < n; ++k)
            p.AddTail({double(Integer(0, 4)), double(Integer(0, 4))});
        return p;
    }

    // Coordinates near the top of the double range, where turns and
    // sharpnesses overflow to infinity or to NaN, mixed with ordinary ones.
    Polygon2D Overflowing(int n)
    {
        Polygon2D p;
        for (int k = 0; k < n; ++k) {
            const double scale = Integer(0, 2) == 0 ? 1.0 : 1e160;
            p.AddTail({Uniform(-1, 1) * scale, Uniform(-1, 1) * scale});
        }
        return p;
    }

    Polygon2D WithNonFinite(int n)
    {
        Polygon2D p = Star(n);
        std::vector<Point2D> corners = p.Corners();
        for (int k = 0; k < 1 + n / 4; ++k) {
            Point2D& c = corners[Integer(0, n - 1)];
            (Integer(0, 1) ? c.x : c.y) = Integer(0, 1) ? NaN : -Inf;
        }
        return Polygon2D(corners);
    }
};

void ExpectSameAsScanning(const Polygon2D& polygon, const char* kind, int round)
{
    const Triples fast = EarClip(polygon);
    ASSERT_EQ(fast, EarClipByScanning(polygon, NoTriangleLimit)) << kind << " round " << round;
    for (const CornerTriple& t : fast) {
        for (int i : t) {
            ASSERT_GE(i, 0);
            ASSERT_LT(i, polygon.Count());
        }
    }
    ASSERT_LE(static_cast<int>(fast.size()), std::max(polygon.Count() - 2, 0));
}

TEST(EarClip, SameTrianglesAsAPlainScan)
{
    Generator g{std::mt19937(2024)};
    for (int round = 0; round < 300; ++round) {
        const int n = 4 + round % 37;
        ExpectSameAsScanning(g.Star(n), "star", round);
        ExpectSameAsScanning(g.Spiky(n), "spiky", round);
        ExpectSameAsScanning(g.SymmetricStar(n), "symmetric star", round);
        ExpectSameAsScanning(g.Grid(4 + round % 9), "grid", round);
        ExpectSameAsScanning(g.Overflowing(4 + round % 13), "overflowing", round);
        ExpectSameAsScanning(g.WithNonFinite(n), "non-finite", round);
    }
}

TEST(EarClip, SimpleOutlinesAreCoveredExactly)
{
    Generator g{std::mt19937(99)};
    for (int round = 0; round < 100; ++round) {
        Polygon2D polygon = g.Spiky(6 + 2 * round);
        ASSERT_TRUE(polygon.IsSimple());
        const Triples triangles = EarClip(polygon);
        polygon.MakeCounterClockwise();
        // No corner is flat, and every simple outline has an ear.
        ASSERT_EQ(static_cast<int>(triangles.size()), polygon.Count() - 2) << round;
        double area = 0;
        for (const CornerTriple& t : triangles) {
            EXPECT_GT(Area(polygon, t), 0);
            area += Area(polygon, t);
        }
        EXPECT_NEAR(area, polygon.SignedArea(), 1e-9);
    }
}

TEST(EarClip, DegenerateInputsEndQuietly)
{
    const std::vector<Polygon2D> inputs{
        Polygon2D(std::vector<Point2D>(7, Point2D{2, 3})),
        Polygon2D({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}),
        Polygon2D({{NaN, NaN}, {NaN, NaN}, {NaN, NaN}, {NaN, NaN}, {NaN, NaN}}),
        Polygon2D({{Inf, 0}, {-Inf, 0}, {0, Inf}, {0, -Inf}, {Inf, Inf}}),
        Polygon2D({{0, 0}, {4, 0}, {4, 4}, {NaN, 2}, {0, 4}}),
        Polygon2D({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, 5}}),
    };
    for (const Polygon2D& polygon : inputs)
        ExpectSameAsScanning(polygon, "degenerate", 0);
    EXPECT_TRUE(EarClip(inputs[0]).empty());
    // Repeated corners are flat and dropped; the square remains.
    EXPECT_EQ(EarClip(inputs[1]).size(), 2u);
}

// The shapes of the face triangulator, taken through the same steps as far
// as the 2D level: fit, flatten, simple?, counter-clockwise, convex?, clip.
struct Face {
    bool flat = false;
    bool simple = false;
    bool reversed = false;
    bool convex = false;
    Triples triangles;
};

Face RunFace(const std::vector<Vector3D>& corners)
{
    std::vector<const Vector3D*> positions;
    for (const Vector3D& p : corners)
        positions.push_back(&p);
    Face face;
    Vector3D normal, centroid;
    face.flat = PlaneFit(positions, normal, centroid, PlanarityTolerance);
    if (!face.flat)
        return face;
    // The frame of the normal, then the centroid added, z dropped.
    const Basis3D frame = Basis3D::FromNormal(normal);
    Polygon2D polygon;
    for (const Vector3D* p : positions) {
        Vector3D w = *p;
        frame.TransformTranslate(w, centroid);
        polygon.AddTail({w.x, w.y});
    }
    face.simple = polygon.IsSimple();
    if (!face.simple)
        return face;
    face.reversed = polygon.MakeCounterClockwise();
    face.convex = polygon.IsConvex(GeometryTolerance);
    if (!face.convex)
        face.triangles = EarClip(polygon);
    return face;
}

TEST(FaceShapes, PentagonIsMirroredAndConvex)
{
    std::vector<Vector3D> pentagon;
    for (int k = 0; k < 5; ++k)
        pentagon.push_back({std::cos(2 * M_PI * k / 5), std::sin(2 * M_PI * k / 5), 0});
    const Face face = RunFace(pentagon);
    EXPECT_TRUE(face.flat);
    EXPECT_TRUE(face.simple);
    EXPECT_TRUE(face.reversed);
    EXPECT_TRUE(face.convex);
}

TEST(FaceShapes, LHexagonIsClippedInTheReversedOrder)
{
    const std::vector<Vector3D> l{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    const Face face = RunFace(l);
    EXPECT_TRUE(face.flat);
    EXPECT_TRUE(face.reversed);
    EXPECT_FALSE(face.convex);
    // Position k of the reversed lists holds corner 5 - k.
    Triples corners;
    for (const CornerTriple& t : face.triangles)
        corners.push_back({5 - t[0], 5 - t[1], 5 - t[2]});
    EXPECT_EQ(corners, (Triples{{1, 0, 5}, {5, 4, 3}, {3, 2, 1}}));
}

TEST(FaceShapes, LiftedCornerAndStarAreRejected)
{
    std::vector<Vector3D> lifted{{0, 0, 0}, {2, 0, 0}, {2, 1, 0.3}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    EXPECT_FALSE(RunFace(lifted).flat);

    std::vector<Vector3D> star;
    for (int k = 0; k < 5; ++k)
        star.push_back({std::cos(2 * M_PI * (2 * k % 5) / 5), std::sin(2 * M_PI * (2 * k % 5) / 5), 1});
    const Face face = RunFace(star);
    EXPECT_TRUE(face.flat);
    EXPECT_FALSE(face.simple);
}

TEST(FaceShapes, FlatCornerInAConvexHexagonKeepsItConvex)
{
    const std::vector<Vector3D> hexagon{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
    const Face face = RunFace(hexagon);
    EXPECT_TRUE(face.flat);
    EXPECT_TRUE(face.convex);
}

}  // namespace
}  // namespace tarvelle
