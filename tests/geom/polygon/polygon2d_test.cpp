#include "geom/polygon/polygon2d.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "geom/predicates.h"

namespace tarvelle {
namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

Polygon2D Square() { return Polygon2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }
Polygon2D LShape() { return Polygon2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}); }

std::vector<Point2D> Reversed(std::vector<Point2D> points)
{
    return std::vector<Point2D>(points.rbegin(), points.rend());
}

TEST(Polygon2D, CyclicCornerAccess)
{
    const Polygon2D p({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_EQ(p.Corner(-1).x, 4);
    EXPECT_EQ(p.Corner(5).x, 0);
    EXPECT_EQ(p.Corner(12).x, 2);
    EXPECT_EQ(p.WrapIndex(-1), 4);
    EXPECT_EQ(p.WrapIndex(7), 2);
    const Polygon2D empty;
    EXPECT_EQ(empty.Corner(3).x, 0);
    EXPECT_EQ(empty.Corner(3).y, 0);
}

TEST(Polygon2D, SignedAreaAndWinding)
{
    EXPECT_EQ(Square().SignedArea(), 1);
    EXPECT_TRUE(Square().IsCounterClockwise());
    EXPECT_EQ(LShape().SignedArea(), 3);
    const Polygon2D clockwise(Reversed(Square().Corners()));
    EXPECT_EQ(clockwise.SignedArea(), -1);
    EXPECT_FALSE(clockwise.IsCounterClockwise());
    EXPECT_EQ(Polygon2D({{0, 0}, {5, 5}}).SignedArea(), 0);
}

TEST(Polygon2D, MakeCounterClockwise)
{
    Polygon2D ccw = Square();
    EXPECT_FALSE(ccw.MakeCounterClockwise());
    EXPECT_EQ(ccw.Corner(1).x, 1);
    EXPECT_EQ(ccw.Corner(1).y, 0);

    Polygon2D cw(Reversed(Square().Corners()));
    EXPECT_TRUE(cw.MakeCounterClockwise());
    EXPECT_TRUE(cw.IsCounterClockwise());
    // The order is reversed, not rotated: the old last corner comes first.
    EXPECT_EQ(cw.Corner(0).x, 0);
    EXPECT_EQ(cw.Corner(0).y, 0);
    EXPECT_EQ(cw.Corner(1).x, 1);
    EXPECT_EQ(cw.Corner(1).y, 0);

    // Zero area is reversed; fewer than three corners never are.
    Polygon2D flat({{0, 0}, {1, 0}, {3, 0}});
    EXPECT_TRUE(flat.MakeCounterClockwise());
    EXPECT_EQ(flat.Corner(0).x, 3);
    Polygon2D two({{1, 0}, {0, 0}});
    EXPECT_FALSE(two.MakeCounterClockwise());
    EXPECT_EQ(two.Corner(0).x, 1);
}

TEST(Polygon2D, CornerTurnAndSharpness)
{
    const Polygon2D l = LShape();
    EXPECT_EQ(l.CornerTurn(0), 4);   // (0,2) -> (0,0) -> (2,0)
    EXPECT_EQ(l.CornerTurn(3), -1);  // the reflex corner (1,1)
    EXPECT_GT(l.CornerTurn(1), 0);
    // Corner 0 stands sqrt(2) from the base (0,2)-(2,0) of length 2 sqrt(2).
    EXPECT_DOUBLE_EQ(l.CornerSharpness(0), std::sqrt(2.0) / (2 * std::sqrt(2.0) + 1));
    // The sign of the distance does not matter.
    EXPECT_DOUBLE_EQ(l.CornerSharpness(3), std::sqrt(0.5) / (std::sqrt(2.0) + 1));
    const Polygon2D flat({{0, 0}, {1, 0}, {2, 0}, {1, 5}});
    EXPECT_EQ(flat.CornerTurn(1), 0);
    EXPECT_EQ(flat.CornerSharpness(1), 0);
}

TEST(Polygon2D, IsConvex)
{
    EXPECT_TRUE(Square().IsConvex(GeometryTolerance));
    EXPECT_FALSE(LShape().IsConvex(GeometryTolerance));
    EXPECT_FALSE(Polygon2D(Reversed(Square().Corners())).IsConvex(GeometryTolerance));
    // Three corners are convex whatever their order; fewer never are.
    EXPECT_TRUE(Polygon2D({{0, 0}, {0, 1}, {1, 0}}).IsConvex(GeometryTolerance));
    EXPECT_FALSE(Polygon2D({{0, 0}, {1, 0}}).IsConvex(GeometryTolerance));
    // A corner on the line between its neighbours is treated as convex, and
    // so is a turn just inside the tolerance.
    const Polygon2D withFlat({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1.5}, {0, 1}});
    EXPECT_TRUE(withFlat.IsConvex(GeometryTolerance));
    EXPECT_TRUE(Polygon2D({{0, 0}, {1, 0.00005}, {2, 0}, {1, 1}}).IsConvex(GeometryTolerance));
    EXPECT_FALSE(Polygon2D({{0, 0}, {1, 0.001}, {2, 0}, {1, 1}}).IsConvex(GeometryTolerance));
    EXPECT_FALSE(Polygon2D({{0, 0}, {1, 0}, {NaN, 1}, {0, 1}}).IsConvex(GeometryTolerance));
}

TEST(Polygon2D, IsSimple)
{
    EXPECT_TRUE(Square().IsSimple());
    EXPECT_TRUE(LShape().IsSimple());
    // A star drawn through the corners of a pentagon in order crosses itself.
    std::vector<Point2D> star;
    for (int k = 0; k < 5; ++k) {
        const double angle = 2 * M_PI * ((2 * k) % 5) / 5;
        star.push_back({std::cos(angle), std::sin(angle)});
    }
    EXPECT_FALSE(Polygon2D(star).IsSimple());
    // A bow tie crosses once, between non-neighbouring sides.
    EXPECT_FALSE(Polygon2D({{0, 0}, {2, 2}, {2, 0}, {0, 2}}).IsSimple());
    // Touching at a corner, running back along a side, and repeated corners
    // are not crossings.
    EXPECT_TRUE(Polygon2D({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}).IsSimple());
    EXPECT_TRUE(Polygon2D({{0, 0}, {1, 0}, {1, 1}, {1, 0}}).IsSimple());
    EXPECT_TRUE(Polygon2D({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}).IsSimple());
    // A corner pushed through the opposite side.
    EXPECT_FALSE(Polygon2D({{0, 0}, {4, 0}, {4, 4}, {2, -1}, {0, 4}}).IsSimple());
}

TEST(Polygon2D, IsEar)
{
    const Polygon2D l = LShape();
    // The tip (0,0) with base (0,2)-(2,0): the reflex corner (1,1) lies on
    // the base, which does not block.
    EXPECT_TRUE(l.IsEar(0));
    EXPECT_TRUE(l.IsEar(1));
    EXPECT_TRUE(l.IsEar(2));
    // A corner strictly inside blocks.
    const Polygon2D arrow({{0, 0}, {4, 0}, {1, 1}, {0, 4}});
    EXPECT_FALSE(arrow.IsEar(0));
    EXPECT_TRUE(arrow.IsEar(1));
    // Three corners are always an ear.
    EXPECT_TRUE(Polygon2D({{0, 0}, {0, 1}, {1, 0}}).IsEar(1));
    // A duplicate of a triangle corner sits on its boundary: no block.
    EXPECT_TRUE(Polygon2D({{0, 0}, {4, 0}, {0, 4}, {0, 0}}).IsEar(1));
}

// RemoveCollinear as a plain pass over a shrinking list: the linked pass must
// give the same survivors in the same order.
int RemoveCollinearByErasing(std::vector<Point2D>& corners, std::vector<int>& parallel, double t)
{
    int removed = 0;
    for (int i = 0; i < static_cast<int>(corners.size());) {
        if (std::fabs(Polygon2D(corners).CornerTurn(i)) <= t) {
            corners.erase(corners.begin() + i);
            parallel.erase(parallel.begin() + i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

TEST(Polygon2D, RemoveCollinearOnePass)
{
    // (1,0) is flat; then (2,0), which now holds index 1, is flat too.
    Polygon2D p({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}});
    std::vector<int> ids{10, 11, 12, 13, 14, 15};
    EXPECT_EQ(p.RemoveCollinear(&ids, GeometryTolerance), 2);
    EXPECT_EQ(ids, (std::vector<int>{10, 13, 14, 15}));
    EXPECT_EQ(p.Count(), 4);

    // A spike running back along a line turns by 0 and goes.
    Polygon2D spike({{0, 0}, {2, 0}, {1, 0}, {1, 1}});
    std::vector<int> spikeIds{0, 1, 2, 3};
    EXPECT_EQ(spike.RemoveCollinear(&spikeIds, GeometryTolerance), 1);
    EXPECT_EQ(spikeIds, (std::vector<int>{0, 2, 3}));

    // All collinear: everything goes, down to no corner at all.
    Polygon2D line({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    EXPECT_EQ(line.RemoveCollinear(nullptr, GeometryTolerance), 5);
    EXPECT_EQ(line.Count(), 0);
}

TEST(Polygon2D, RemoveCollinearMatchesAPlainPass)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 3);
    for (int round = 0; round < 500; ++round) {
        const int n = 3 + round % 9;
        std::vector<Point2D> corners;
        for (int k = 0; k < n; ++k)
            corners.push_back({double(coordinate(random)), double(coordinate(random))});
        std::vector<int> ids(n);
        for (int k = 0; k < n; ++k)
            ids[k] = k;
        std::vector<Point2D> expectedCorners = corners;
        std::vector<int> expectedIds = ids;
        const int expected = RemoveCollinearByErasing(expectedCorners, expectedIds, GeometryTolerance);

        Polygon2D polygon(corners);
        ASSERT_EQ(polygon.RemoveCollinear(&ids, GeometryTolerance), expected) << "round " << round;
        ASSERT_EQ(ids, expectedIds) << "round " << round;
        ASSERT_EQ(polygon.Count(), static_cast<int>(expectedCorners.size()));
        for (int k = 0; k < polygon.Count(); ++k) {
            EXPECT_EQ(polygon.Corner(k).x, expectedCorners[k].x);
            EXPECT_EQ(polygon.Corner(k).y, expectedCorners[k].y);
        }
    }
}

// Every ordered pair of distinct sides, as the simplicity test asked before
// it learned to skip pairs: the verdict it must keep.
bool IsSimpleByAllPairs(const Polygon2D& polygon)
{
    const int n = polygon.Count();
    std::array<Point2D, 2> out;
    int flags = 0;
    for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l) {
            if (l != k &&
                SegmentIntersection(polygon.Corner(k), polygon.Corner(k + 1), polygon.Corner(l), polygon.Corner(l + 1),
                                    out, flags, GeometryTolerance) > 0 &&
                flags == SegmentsCross)
                return false;
        }
    }
    return true;
}

// Random outlines on coarse grids (many touching, overlapping and repeated
// sides), on grids as fine as the tolerance, long ones, and ones holding
// infinities and NaNs.
TEST(Polygon2D, IsSimpleMatchesTestingAllPairs)
{
    const double Inf = std::numeric_limits<double>::infinity();
    const double odd[] = {NaN, Inf, -Inf, 1e300, -0.0};
    std::mt19937 random(11);
    int simple = 0;
    int notSimple = 0;
    for (int round = 0; round < 6000; ++round) {
        const int kind = round % 6;
        const int n = kind == 5 ? 60 + round % 200 : 1 + round % 14;
        const double step = kind == 1 ? 0.5e-4 : kind == 2 ? 0.75e-4 : 1.0;
        std::uniform_int_distribution<int> coordinate(0, kind == 5 ? 40 : 4);
        std::vector<Point2D> corners;
        for (int k = 0; k < n; ++k) {
            corners.push_back({coordinate(random) * step, coordinate(random) * step});
            if (kind == 3 && random() % 5 == 0)
                (random() % 2 ? corners.back().x : corners.back().y) = odd[random() % 5];
            if (kind == 4)
                corners.back() = {std::cos(k * 2.0943951), std::sin(k * 2.0943951)};  // a triangle wound round
            if (kind == 5) {
                // A star-shaped outline (simple), one corner of which is
                // then moved somewhere else, often making a single crossing.
                const double angle = 6.283185307179586 * k / n;
                const double radius = 10.0 + coordinate(random);
                corners.back() = {radius * std::cos(angle), radius * std::sin(angle)};
            }
        }
        if (kind == 5 && round % 4 != 0)
            corners[random() % n] = {coordinate(random) - 20.0, coordinate(random) - 20.0};
        const Polygon2D polygon(corners);
        const bool expected = IsSimpleByAllPairs(polygon);
        ASSERT_EQ(polygon.IsSimple(), expected) << "round " << round;
        ++(expected ? simple : notSimple);
    }
    // Both verdicts were met often.
    EXPECT_GT(simple, 1000);
    EXPECT_GT(notSimple, 1000);
}

}  // namespace
}  // namespace tarvelle
