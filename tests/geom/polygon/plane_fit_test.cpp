/*
 * Tests PlaneFit, which takes pointers to 3D corners, reports whether they lie in one plane within
 * a tolerance, and writes a normal, a centroid and, when asked, a deviation. RunFit turns a corner
 * list into pointers and fills a Fit whose outputs start at -7, so a test can tell whether
 * PlaneFit wrote them. The cases run from trivial inputs through winding, tilt and concavity to
 * lifted, degenerate and non-finite corners.
 */
#include "geom/polygon/plane_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace tarvelle {
namespace {

// The pointers point into the caller's vector, so that vector must outlive them and must not grow
// while they are in use.
std::vector<const Vector3D*> Pointers(const std::vector<Vector3D>& points)
{
    std::vector<const Vector3D*> out;
    for (const Vector3D& p : points)
        out.push_back(&p);
    return out;
}

// Unit-circle corners in z = 0, wound counter-clockwise as seen from +z.
std::vector<Vector3D> Pentagon()
{
    std::vector<Vector3D> corners;
    for (int k = 0; k < 5; ++k)
        corners.push_back({std::cos(2 * M_PI * k / 5), std::sin(2 * M_PI * k / 5), 0});
    return corners;
}

std::vector<Vector3D> LHexagon()
{
    return {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
}

// The -7 defaults act as markers that PlaneFit never touched the field; flat has no default
// because RunFit always assigns it.
struct Fit {
    bool flat;
    Vector3D normal{-7, -7, -7};
    Vector3D centroid{-7, -7, -7};
    double deviation = -7;
};

Fit RunFit(const std::vector<Vector3D>& corners, double tolerance = PlanarityTolerance)
{
    Fit fit;
    fit.flat = PlaneFit(Pointers(corners), fit.normal, fit.centroid, tolerance, &fit.deviation);
    return fit;
}

TEST(PlaneFit, ToleranceIsTheWidenedFloat)
{
    // The tolerance is 0.1 as a float, widened to double, so it is not equal to the double literal
    // 0.1.
    EXPECT_EQ(PlanarityTolerance, static_cast<double>(0.1f));
}

TEST(PlaneFit, ThreeOrFewerCornersAreFlatAndWriteNothing)
{
    // Empty, single-corner and three-corner inputs, the last far from z = 0, all count as flat.
    for (const std::vector<Vector3D>& corners :
         {std::vector<Vector3D>{}, std::vector<Vector3D>{{1, 2, 3}}, std::vector<Vector3D>{{0, 0, 0}, {1, 0, 5}, {0, 1, 9}}}) {
        const Fit fit = RunFit(corners);
        EXPECT_TRUE(fit.flat);
        EXPECT_EQ(fit.normal.x, -7);
        EXPECT_EQ(fit.centroid.x, -7);
        EXPECT_EQ(fit.deviation, -7);
    }
}

TEST(PlaneFit, PentagonFacesItsCounterClockwiseSide)
{
    const Fit fit = RunFit(Pentagon());
    EXPECT_TRUE(fit.flat);
    EXPECT_NEAR(fit.normal.x, 0, 1e-12);
    EXPECT_NEAR(fit.normal.y, 0, 1e-12);
    EXPECT_NEAR(fit.normal.z, 1, 1e-12);
    EXPECT_NEAR(fit.centroid.x, 0, 1e-12);
    EXPECT_NEAR(fit.centroid.y, 0, 1e-12);
    EXPECT_EQ(fit.centroid.z, 0);
    EXPECT_NEAR(fit.deviation, 0, 1e-12);

    std::vector<Vector3D> reversed = Pentagon();
    std::reverse(reversed.begin(), reversed.end());
    // Reversing the winding flips the normal to -z.
    EXPECT_NEAR(RunFit(reversed).normal.z, -1, 1e-12);
}

TEST(PlaneFit, TiltedPlane)
{
    // The pentagon in the plane spanned by (1,0,1)/sqrt2 and (0,1,0).
    std::vector<Vector3D> corners;
    for (const Vector3D& p : Pentagon())
        corners.push_back({p.x * std::sqrt(0.5) + 3, p.y - 1, p.x * std::sqrt(0.5) + 2});
    const Fit fit = RunFit(corners);
    EXPECT_TRUE(fit.flat);
    EXPECT_NEAR(fit.normal.x, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(fit.normal.y, 0, 1e-12);
    EXPECT_NEAR(fit.normal.z, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(fit.centroid.x, 3, 1e-12);
    EXPECT_NEAR(fit.centroid.y, -1, 1e-12);
    EXPECT_NEAR(fit.centroid.z, 2, 1e-12);
}

TEST(PlaneFit, ConcaveOutlineInAPlaneIsFlat)
{
    // Seen from the centroid the L turns back at its reflex corner; the
    // antiparallel corner normals add nothing to the deviation.
    const Fit fit = RunFit(LHexagon());
    EXPECT_TRUE(fit.flat);
    EXPECT_NEAR(fit.deviation, 0, 1e-12);
    EXPECT_NEAR(std::fabs(fit.normal.z), 1, 1e-12);
    EXPECT_NEAR(fit.centroid.x, 1, 1e-12);
    EXPECT_NEAR(fit.centroid.y, 1, 1e-12);
}

TEST(PlaneFit, LiftedCornerIsNotFlatButStillWritesItsOutputs)
{
    std::vector<Vector3D> corners = LHexagon();
    // Raising one of six corners by 0.3 moves the centroid z by 0.3 / 6 = 0.05.
    corners[2].z = 0.3;
    const Fit fit = RunFit(corners);
    EXPECT_FALSE(fit.flat);
    EXPECT_NEAR(fit.deviation, 8.58, 0.01);
    EXPECT_NEAR(fit.normal.Length(), 1, 1e-12);
    EXPECT_NEAR(fit.centroid.z, 0.05, 1e-12);
    // A looser tolerance accepts it.
    EXPECT_TRUE(RunFit(corners, 9.0).flat);
}

TEST(PlaneFit, DegenerateCornersGiveAZeroNormal)
{
    // Coincident corners: no ray has a direction. Collinear corners: every
    // pair of rays is parallel. Neither yields a corner normal.
    const std::vector<Vector3D> same(6, Vector3D(1, 2, 3));
    // The centroid x is (0+1+2+3+5) / 5 = 2.2.
    const std::vector<Vector3D> collinear{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {5, 5, 5}};
    for (const std::vector<Vector3D>& corners : {same, collinear}) {
        const Fit fit = RunFit(corners);
        EXPECT_TRUE(fit.flat);
        EXPECT_EQ(fit.deviation, 0);
        EXPECT_EQ(fit.normal.x, 0);
        EXPECT_EQ(fit.normal.y, 0);
        EXPECT_EQ(fit.normal.z, 0);
    }
    EXPECT_EQ(RunFit(same).centroid.y, 2);
    EXPECT_NEAR(RunFit(collinear).centroid.x, 2.2, 1e-12);
}

TEST(PlaneFit, NonFiniteCornersAreNotFlat)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Each bad value replaces corner 3 in a fresh pentagon.
    for (const Vector3D bad : {Vector3D(std::nan(""), 0, 0), Vector3D(inf, 0, 0), Vector3D(0, -inf, 0)}) {
        std::vector<Vector3D> corners = Pentagon();
        corners[3] = bad;
        EXPECT_FALSE(RunFit(corners).flat);
    }
    // Coordinates that overflow only once summed.
    std::vector<Vector3D> huge = Pentagon();
    for (Vector3D& p : huge)
        p.x = 1.5e308 + p.x * 1e300;
    EXPECT_FALSE(RunFit(huge).flat);
}

}  // namespace
}  // namespace tarvelle
