#include "geom/weld/lonely_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tarvelle {
namespace {

// Whether some other point lies within tolerance of point i, by comparing
// every pair.
bool HasNeighbour(const std::vector<Vector3D>& points, std::size_t i)
{
    for (std::size_t j = 0; j < points.size(); ++j) {
        if (j != i && points[j].ApproxEqual(points[i], GeometryTolerance))
            return true;
    }
    return false;
}

TEST(LonelyPoints, ExactlyThePointsWithoutANeighbourWithinTolerance)
{
    // A lattice of weld-cell size with jitters that straddle the cell edges,
    // exact repeats, both zeros, far points, and points that are not finite.
    std::mt19937 random(3);
    std::vector<Vector3D> points;
    for (int i = 0; i < 3000; ++i) {
        const auto coordinate = [&] {
            const double jitter[] = {0.0, 0.00003, -0.00003, 0.00009, -0.00011, 0.0004};
            return static_cast<double>(static_cast<int>(random() % 9) - 4) * 0.002 + jitter[random() % 6];
        };
        if (i % 50 == 0 && !points.empty())
            points.push_back(points[random() % points.size()]);
        else if (i % 7 == 0)
            points.push_back(Vector3D{static_cast<double>(i), 0.5, -0.0});
        else
            points.push_back(Vector3D{coordinate(), coordinate(), coordinate()});
    }
    points.push_back(Vector3D{1e6, 0.0, 0.0});
    points.push_back(Vector3D{1e6, -0.0, 0.0});
    points.push_back(Vector3D{std::nan(""), 0.0, 0.0});
    points.push_back(Vector3D{std::numeric_limits<double>::infinity(), 5.0, 5.0});

    const std::vector<std::uint8_t> lonely = FindLonelyPoints(points);
    ASSERT_EQ(lonely.size(), points.size());
    std::size_t lonelyCount = 0;
    for (std::size_t i = 0; i + 2 < points.size(); ++i) {
        EXPECT_EQ(lonely[i] != 0, !HasNeighbour(points, i)) << i << " " << points[i].x << " " << points[i].y << " " << points[i].z;
        lonelyCount += lonely[i];
    }
    // Both kinds are there to be told apart.
    EXPECT_GT(lonelyCount, 300u);
    EXPECT_LT(lonelyCount, points.size() - 300);
    EXPECT_EQ(lonely[points.size() - 2], 0);
    EXPECT_EQ(lonely[points.size() - 1], 0);
}

TEST(LonelyPoints, ACrowdedCellCountsAsNotLonely)
{
    // 112 points in one weld cell, none within tolerance of another: they
    // are not compared pair by pair, and count as not lonely, which only
    // costs their welds a search. A point elsewhere is still lonely.
    std::vector<Vector3D> points;
    for (int i = 0; i < 14; ++i) {
        for (int j = 0; j < 8; ++j)
            points.push_back(Vector3D{0.0003 + 0.00011 * i, 0.0003 + 0.00011 * j, 0.001});
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        ASSERT_FALSE(HasNeighbour(points, i)) << i;
    points.push_back(Vector3D{5, 5, 5});
    const std::vector<std::uint8_t> lonely = FindLonelyPoints(points);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        EXPECT_EQ(lonely[i], 0) << i;
    EXPECT_EQ(lonely.back(), 1);
}

}  // namespace
}  // namespace tarvelle
