/*
 * Checks the planar predicates with GoogleTest: point arithmetic and tolerant equality, the
 * orientation sign, signed distance to a line, the segment-box test, point-in-triangle
 * classification, and line and segment intersection. Each test fixes the expected answer for
 * ordinary, boundary and degenerate input, including ends within the geometry tolerance, NaN and
 * infinite coordinates, and both windings of a triangle. Table-driven tests loop over case structs
 * and tag each failure with the case's point or name. Outputs are pre-filled with sentinel values
 * so that a test can tell whether a call wrote them.
 */
#include "geom/predicates.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/containers/indexed_list.h"

namespace tarvelle {
namespace {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Point2D, Arithmetic)
{
    Point2D p{1, 2};
    p += Point2D{3, 4};
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 6);
    // Both coordinates are divided, so (4, 6) becomes (1, 1.5); a zero divisor instead sets both
    // to UnsetCoordinate.
    p.DivideOrUnset(4);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1.5);
    p.DivideOrUnset(0);
    EXPECT_EQ(p.x, UnsetCoordinate);
    EXPECT_EQ(p.y, UnsetCoordinate);
    p.Set(-1, 7);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 7);
    p.Zero();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);

    // A 3-4-5 triangle: the offsets 3 and 4 give exactly 5.
    EXPECT_EQ(Distance({1, 1}, {4, 5}), 5.0);
    const Point2D lo = MinCorner({1, 5}, {2, 4});
    const Point2D hi = MaxCorner({1, 5}, {2, 4});
    EXPECT_EQ(lo.x, 1);
    EXPECT_EQ(lo.y, 4);
    EXPECT_EQ(hi.x, 2);
    EXPECT_EQ(hi.y, 5);
}

TEST(Point2D, ApproxEqualVariants)
{
    // Each axis is compared on its own within the default tolerance, so 0.0001 passes and 0.00011
    // fails; the third argument widens the tolerance.
    EXPECT_TRUE(ApproxEqual({0, 0}, {0.0001, -0.0001}));
    EXPECT_FALSE(ApproxEqual({0, 0}, {0.00011, 0}));
    EXPECT_TRUE(ApproxEqual({0, 0}, {0.5, 0.5}, 0.5));

    const Point2D nan{NaN, 0};
    // Passing the same object counts as equal even with a NaN coordinate, while comparing by
    // value, or comparing against a copy, fails because NaN never compares equal.
    EXPECT_TRUE(ApproxEqual(nan, nan));
    EXPECT_FALSE(ApproxEqualByValue(nan, nan));
    const Point2D copy = nan;
    EXPECT_FALSE(ApproxEqual(nan, copy));
}

TEST(Point2D, Centroid)
{
    // An empty list gives the origin rather than dividing by zero; the same function also accepts
    // an IndexedList of pointers.
    EXPECT_EQ(Centroid(std::vector<const Point2D*>{}).x, 0);
    EXPECT_EQ(Centroid(std::vector<const Point2D*>{}).y, 0);

    const Point2D a{0, 0}, b{4, 0}, c{2, 6};
    IndexedList<const Point2D*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&c);
    const Point2D g = Centroid(list);
    EXPECT_NEAR(g.x, 2, 1e-15);
    EXPECT_NEAR(g.y, 2, 1e-15);
}

TEST(Orientation, SignOfTheTurn)
{
    EXPECT_EQ(Orientation({0, 0}, {1, 0}, {1, 1}), 1);
    EXPECT_EQ(Orientation({0, 0}, {1, 0}, {1, -1}), -1);
    EXPECT_EQ(Orientation({0, 0}, {1, 0}, {2, 0}), 0);
    // The result is the cross product of b - a and p - a, not just a sign: 2 × 3 - 0 × 1 = 6,
    // twice the triangle's area.
    EXPECT_EQ(Orientation({0, 0}, {2, 0}, {1, 3}), 6);
}

TEST(SignedDistance, Rules)
{
    const Point2D a{0, 0}, b{2, 0};
    // The sign is positive to the left of the direction a to b, and the distance is to the whole
    // line, so (5, 3) gives 3 although it lies past b.
    EXPECT_EQ(SignedDistance({0, 1}, a, b), 1);
    EXPECT_EQ(SignedDistance({0, -1}, a, b), -1);
    EXPECT_EQ(SignedDistance({5, 3}, a, b), 3);
    // Degenerate line: the plain distance to a, whatever the side.
    EXPECT_EQ(SignedDistance({0, 1}, a, {0.00005, 0}), 1);
    // The ends are 0.00005 apart, so the line counts as degenerate and no side is taken: both
    // points give 1.
    EXPECT_EQ(SignedDistance({0, -1}, a, {0.00005, 0}), 1);
    EXPECT_EQ(SignedDistance({3, 4}, a, a), 5);
    // The point being an end of the line itself gives 0, but an equal copy
    // is measured.
    const Point2D p{1, 1}, q{3, 1};
    EXPECT_EQ(SignedDistance(p, p, q), 0);
    EXPECT_EQ(SignedDistance(q, p, q), 0);
    EXPECT_EQ(SignedDistance(Point2D{1, 1}, Point2D{1, 1}, Point2D{1, 3}), 0);
    EXPECT_EQ(SignedDistance(Point2D{1, 2}, Point2D{1, 1}, Point2D{1, 3}), 0);
    // For the upward line x = 1, the point (0, 2) lies on the left and gives +1; the point (1, 2)
    // lies on the line and gives 0.
    EXPECT_EQ(SignedDistance(Point2D{0, 2}, Point2D{1, 1}, Point2D{1, 3}), 1);
}

TEST(InsideSegmentBox, Rules)
{
    // The point must lie within the segment's span on its varying axis, and an end nearer than the
    // tolerance does not count: 0.00005 is rejected while 0.0001 is accepted.
    EXPECT_TRUE(InsideSegmentBox({0.5, 0}, {0, 0}, {1, 0}, GeometryTolerance));
    EXPECT_FALSE(InsideSegmentBox({0.00005, 0}, {0, 0}, {1, 0}, GeometryTolerance));
    EXPECT_FALSE(InsideSegmentBox({1, 0}, {0, 0}, {1, 0}, GeometryTolerance));
    EXPECT_TRUE(InsideSegmentBox({0.0001, 0}, {0, 0}, {1, 0}, GeometryTolerance));
    // Reversing the ends gives the same span from 0 to 1, so 1.5 is outside.
    EXPECT_FALSE(InsideSegmentBox({1.5, 0}, {1, 0}, {0, 0}, GeometryTolerance));
    // A vertical segment does not constrain x; a horizontal one not y.
    EXPECT_TRUE(InsideSegmentBox({7, 0.5}, {0, 0}, {0, 1}, GeometryTolerance));
    EXPECT_FALSE(InsideSegmentBox({7, 1.5}, {0, 0}, {0, 1}, GeometryTolerance));
    EXPECT_TRUE(InsideSegmentBox({0.5, 9}, {0, 0}, {1, 0}, GeometryTolerance));
    // A NaN coordinate fails every comparison and so lies outside.
    EXPECT_FALSE(InsideSegmentBox({NaN, 0}, {0, 0}, {1, 0}, GeometryTolerance));
}

// One expected answer: the result is 1 inside, 0 on the boundary and -1 outside, and code is the
// boundary code reported for a 0 result.
struct TriangleCase {
    Point2D p;
    int result;
    int code;  // -1: the code must stay untouched
};

TEST(ClassifyInTriangle, EitherWinding)
{
    const Point2D a{0, 0}, b{4, 0}, c{0, 4};
    const TriangleCase cases[] = {
        {{1, 1}, 1, -1},        {{2, 0}, 0, OnEdgeAB},  {{2, 2}, 0, OnEdgeBC}, {{0, 2}, 0, OnEdgeCA},
        {{0, 0}, 0, AtCornerA}, {{4, 0}, 0, AtCornerB}, {{0, 4}, 0, AtCornerC}, {{5, 5}, -1, -1},
        {{-1, 1}, -1, -1},      {{5, 0}, -1, -1},       {{0.00005, 0}, 0, AtCornerA},
    };
    for (const TriangleCase& tc : cases) {
        int code = -1;
        // code starts at -1 on each pass, so the case's -1 proves the call did not write it for
        // inside or outside points; a point 0.00005 from corner a snaps to AtCornerA instead of
        // OnEdgeAB.
        EXPECT_EQ(ClassifyInTriangle(tc.p, {&a, &b, &c}, &code), tc.result) << tc.p.x << "," << tc.p.y;
        EXPECT_EQ(code, tc.code) << tc.p.x << "," << tc.p.y;
    }

    // The same triangle listed clockwise: the same answers, the edge codes
    // naming the edges of the new order.
    const TriangleRef clockwise{&a, &c, &b};
    int code = -1;
    EXPECT_EQ(ClassifyInTriangle({1, 1}, clockwise, &code), 1);
    EXPECT_EQ(ClassifyInTriangle({5, 5}, clockwise, &code), -1);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(ClassifyInTriangle({2, 0}, clockwise, &code), 0);
    EXPECT_EQ(code, OnEdgeCA);
    EXPECT_EQ(ClassifyInTriangle({0, 0}, clockwise, &code), 0);
    EXPECT_EQ(code, AtCornerA);
    // The code pointer can be left out.
    EXPECT_EQ(ClassifyInTriangle({0, 4}, clockwise), 0);
}

TEST(ClassifyInTriangle, ToleranceAndUndefinedPoints)
{
    const Point2D a{0, 0}, b{4, 0}, c{0, 4};
    // Within the orientation tolerance of edge a-b counts as on it.
    int code = 0;
    // A point 0.00002 above edge a-b counts as on the edge under the default tolerance; with an
    // explicit 1e-6 tolerance the same point is inside, and a null code pointer is accepted.
    EXPECT_EQ(ClassifyInTriangle({2, 0.00002}, {&a, &b, &c}, &code), 0);
    EXPECT_EQ(code, OnEdgeAB);
    EXPECT_EQ(ClassifyInTriangle({2, 0.00002}, {&a, &b, &c}, nullptr, 1e-6), 1);
    // No side can be told for a point that is not a number, or for a point
    // at infinity inside the angle of a: both count as outside.
    EXPECT_EQ(ClassifyInTriangle({NaN, 1}, {&a, &b, &c}), -1);
    EXPECT_EQ(ClassifyInTriangle({Inf, Inf}, {&a, &b, &c}), -1);
    const Point2D nanCorner{NaN, NaN};
    // A NaN corner makes every side test fail, so even an interior point is outside.
    EXPECT_EQ(ClassifyInTriangle({1, 1}, {&a, &b, &nanCorner}), -1);
}

TEST(LineIntersection, Rules)
{
    Point2D x{9, 9};
    // The result is 1 when a crossing is found, and x receives that point: the diagonals of the 2
    // × 2 square meet at (1, 1).
    EXPECT_EQ(LineIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, x), 1);
    EXPECT_DOUBLE_EQ(x.x, 1);
    EXPECT_DOUBLE_EQ(x.y, 1);
    // Lines, not segments: the crossing may lie beyond both.
    EXPECT_EQ(LineIntersection({0, 0}, {1, 0}, {5, 1}, {5, 2}, x), 1);
    EXPECT_DOUBLE_EQ(x.x, 5);
    EXPECT_DOUBLE_EQ(x.y, 0);
    x = {9, 9};
    // Parallel lines return 0, as does a first line whose ends lie within tolerance of each other.
    EXPECT_EQ(LineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, x), 0);
    EXPECT_EQ(LineIntersection({0, 0}, {0.00005, 0}, {0, 1}, {0, -1}, x), 0);
    // On a 0 result x keeps the 9 it was reset to.
    EXPECT_EQ(x.x, 9);
}

struct SegmentCase {
    const char* name;
    Point2D a, b, c, d;
    int result;
    // flags holds the Meets and SegmentsCross bits; points lists the expected leading entries of
    // out.
    int flags;
    std::vector<Point2D> points;
};

TEST(SegmentIntersection, Cases)
{
    // A single point is returned only for a proper crossing or a shared end. An end touching the
    // other segment's interior, as in the T case, returns 0 with just its Meets bit set. Collinear
    // overlaps return up to two points and leave flags at 0.
    const SegmentCase cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, SegmentsCross, {{1, 1}}},
        {"corner b-c", {0, 0}, {1, 0}, {1, 0}, {1, 1}, 1, MeetsB | MeetsC, {{1, 0}}},
        {"corner a-d", {0, 0}, {1, 0}, {0, 1}, {0, 0}, 1, MeetsA | MeetsD, {{0, 0}}},
        {"T", {0, 0}, {2, 0}, {1, 0}, {1, 1}, 0, MeetsC, {}},
        {"apart", {0, 0}, {1, 0}, {3, -1}, {3, 1}, 0, 0, {}},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 2, 0, {{2, 0}, {1, 0}}},
        {"collinear inside", {0, 0}, {4, 0}, {1, 0}, {2, 0}, 2, 0, {{1, 0}, {2, 0}}},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, 0, 0, {}},
        {"collinear one end", {0, 0}, {2, 0}, {1, 0}, {2, 0}, 1, 0, {{1, 0}}},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, 0, {}},
    };
    for (const SegmentCase& sc : cases) {
        // out is zeroed and flags set to -1, so every case shows that flags is written even when
        // nothing is found.
        std::array<Point2D, 2> out{};
        int flags = -1;
        EXPECT_EQ(SegmentIntersection(sc.a, sc.b, sc.c, sc.d, out, flags), sc.result) << sc.name;
        EXPECT_EQ(flags, sc.flags) << sc.name;
        // Only as many entries of out as the case lists are checked; the rest are not specified.
        for (std::size_t i = 0; i < sc.points.size(); ++i) {
            EXPECT_DOUBLE_EQ(out[i].x, sc.points[i].x) << sc.name << " " << i;
            EXPECT_DOUBLE_EQ(out[i].y, sc.points[i].y) << sc.name << " " << i;
        }
    }
}

TEST(SegmentIntersection, NonFiniteSegmentsShareNothing)
{
    std::array<Point2D, 2> out{};
    int flags = -1;
    // No finite crossing exists here, so no point is returned and the crossing bit must stay
    // clear.
    EXPECT_EQ(SegmentIntersection({NaN, 0}, {1, NaN}, {0, 0}, {1, 0}, out, flags), 0);
    EXPECT_NE(flags, SegmentsCross);
    EXPECT_EQ(SegmentIntersection({0, 0}, {Inf, 0}, {1, 0}, {2, 0}, out, flags), 0);
    EXPECT_NE(flags, SegmentsCross);
    // A zero-length first segment against a NaN segment also clears flags entirely.
    EXPECT_EQ(SegmentIntersection({0, 0}, {0, 0}, {NaN, NaN}, {NaN, NaN}, out, flags), 0);
    EXPECT_EQ(flags, 0);
}

}  // namespace
}  // namespace tarvelle
