/*
 * Checks the 3D vector helpers with GoogleTest: division that marks a zero divisor or skips a tiny
 * one, scaling to a length, cross products, box equality, lexicographic order, the dominant axis,
 * and unit perpendiculars. It also checks triangle normals, midpoints, corners and centroids, the
 * Basis3D frame built from a normal and its row-vector transform, and the ModelBounds box.
 * ExpectVector compares all three coordinates within a tolerance; a tolerance of 0 demands exact
 * values.
 */
#include "geom/vector3d.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/containers/indexed_list.h"

namespace tarvelle {
namespace {

// The component of a unit vector on a 45° diagonal of two axes, as returned for axis-aligned
// inputs.
const double Half = std::sqrt(0.5);

// With eps 0, EXPECT_NEAR passes only on exact equality.
void ExpectVector(const Vector3D& v, double x, double y, double z, double eps = 1e-12)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

TEST(Vector3D, DivideOrUnsetMarksDivisionByZero)
{
    Vector3D v(1, 2, 3);
    v.DivideOrUnset(0.0);
    EXPECT_EQ(v.x, 3.4028234663852886e38);
    EXPECT_EQ(v.y, 3.4028234663852886e38);
    EXPECT_EQ(v.z, 3.4028234663852886e38);
    // The marker value is the largest float, widened to double.
    EXPECT_EQ(UnsetCoordinate, static_cast<double>(std::numeric_limits<float>::max()));

    Vector3D w(1, 2, 3);
    w.DivideOrUnset(4.0);
    EXPECT_EQ(w.x, 0.25);
    EXPECT_EQ(w.y, 0.5);
    EXPECT_EQ(w.z, 0.75);
}

TEST(Vector3D, DivideOrUnsetMultipliesByTheReciprocal)
{
    // 1/3 formed once and multiplied in rounds differently from dividing.
    Vector3D v(1, 2, 5);
    // The expected values are built with the same reciprocal, so exact equality holds.
    v.DivideOrUnset(3.0);
    const double r = 1.0 / 3.0;
    EXPECT_EQ(v.x, 1.0 * r);
    EXPECT_EQ(v.y, 2.0 * r);
    EXPECT_EQ(v.z, 5.0 * r);
}

TEST(Vector3D, DivideIfSignificantIgnoresTinyDivisors)
{
    Vector3D v(1, 2, 3);
    // A divisor smaller than the tolerance in magnitude, of either sign or zero, leaves the vector
    // untouched.
    v.DivideIfSignificant(0.00005);
    ExpectVector(v, 1, 2, 3, 0);
    v.DivideIfSignificant(-0.00005);
    ExpectVector(v, 1, 2, 3, 0);
    v.DivideIfSignificant(0.0);
    ExpectVector(v, 1, 2, 3, 0);

    // 0.0001 is large enough to divide, giving 10000, 20000 and 30000.
    v.DivideIfSignificant(0.0001);
    EXPECT_EQ(v.x, 1.0 / 0.0001);
    EXPECT_EQ(v.y, 2.0 / 0.0001);
    EXPECT_EQ(v.z, 3.0 / 0.0001);
}

TEST(Vector3D, SetLength)
{
    Vector3D zero;
    // A zero vector has no direction to scale, so it stays zero.
    zero.SetLength(1.0);
    ExpectVector(zero, 0, 0, 0, 0);

    Vector3D v(3, 0, 4);
    v.SetLength(1.0);
    // The length of (3, 0, 4) is 5, so unit length gives (0.6, 0, 0.8).
    ExpectVector(v, 0.6, 0, 0.8, 1e-15);

    Vector3D w(0, -2, 0);
    w.SetLength(5.0);
    ExpectVector(w, 0, -5, 0, 0);
}

TEST(Vector3D, CrossLengthDifferenceAndSum)
{
    ExpectVector(Cross({1, 0, 0}, {0, 1, 0}), 0, 0, 1, 0);
    ExpectVector(Cross({0, 1, 0}, {1, 0, 0}), 0, 0, -1, 0);
    // Worked: (2·6 - 3·5, 3·4 - 1·6, 1·5 - 2·4) = (-3, 6, -3).
    ExpectVector(Cross({1, 2, 3}, {4, 5, 6}), -3, 6, -3, 0);
    // The squares sum to 4 + 9 + 36 = 49, so the length is exactly 7.
    EXPECT_EQ(Vector3D(2, 3, 6).Length(), 7.0);
    // The difference runs from the first argument to the second.
    ExpectVector(Difference({1, 1, 1}, {4, 3, 2}), 3, 2, 1, 0);
    ExpectVector(Vector3D(1, 2, 3) + Vector3D(10, 20, 30), 11, 22, 33, 0);
    Vector3D acc(1, 1, 1);
    acc += Vector3D(1, 2, 3);
    ExpectVector(acc, 2, 3, 4, 0);
}

TEST(Vector3D, ApproxEqualIsABoxTest)
{
    const Vector3D origin;
    EXPECT_TRUE(origin.ApproxEqual({0.0001, -0.0001, 0.0001}, GeometryTolerance));
    EXPECT_FALSE(origin.ApproxEqual({0.00011, 0, 0}, GeometryTolerance));
    EXPECT_FALSE(origin.ApproxEqual({0, 0, -0.00011}, GeometryTolerance));
    // A diagonal offset just inside the box on every axis is still equal,
    // although its distance exceeds the tolerance.
    EXPECT_TRUE(origin.ApproxEqual({0.00009, 0.00009, 0.00009}, GeometryTolerance));

    // The same object is equal to itself even when it holds a NaN.
    const Vector3D nan(std::nan(""), 0, 0);
    EXPECT_TRUE(nan.ApproxEqual(nan, GeometryTolerance));
    const Vector3D copy = nan;
    // A copy is compared by value, and NaN fails that comparison.
    EXPECT_FALSE(nan.ApproxEqual(copy, GeometryTolerance));
}

TEST(Vector3D, IsZeroWithin)
{
    EXPECT_TRUE(Vector3D(0.0001, -0.0001, 0).IsZeroWithin(1e-4));
    EXPECT_FALSE(Vector3D(0, 0, 0.00011).IsZeroWithin(1e-4));
    // A NaN coordinate is never within the tolerance.
    EXPECT_FALSE(Vector3D(std::nan(""), 0, 0).IsZeroWithin(1e-4));
}

TEST(Vector3D, CompareLex)
{
    // The x coordinates are compared first, then y, then z, and the first difference decides: here
    // y 5 > 2 gives 1 whatever z holds.
    EXPECT_EQ(CompareLex({1, 5, 0}, {1, 2, 9}), 1);
    EXPECT_EQ(CompareLex({1, 2, 9}, {1, 5, 0}), -1);
    EXPECT_EQ(CompareLex({1, 2, 3}, {1, 2, 3}), 0);
    EXPECT_EQ(CompareLex({1, 2, 4}, {1, 2, 3}), 1);
    EXPECT_EQ(CompareLex({0, 9, 9}, {1, 0, 0}), -1);
    // Unordered coordinates compare as smaller, whichever side holds the NaN.
    const double nan = std::nan("");
    EXPECT_EQ(CompareLex({nan, 0, 0}, {1, 0, 0}), -1);
    EXPECT_EQ(CompareLex({1, 0, 0}, {nan, 0, 0}), -1);
    // Even two NaNs in the same place give -1, so this order is not a strict weak ordering for NaN
    // input.
    EXPECT_EQ(CompareLex({1, nan, 0}, {1, nan, 0}), -1);
}

TEST(Vector3D, DominantAxisComparesZWithYOnly)
{
    // As these cases show, z wins whenever its magnitude is above y's, even if x is larger;
    // otherwise y wins only when its magnitude is strictly above x's, so ties fall to the lower
    // axis.
    EXPECT_EQ(Vector3D(10, 1, 5).DominantAxis(), 2);
    EXPECT_EQ(Vector3D(1, 3, 2).DominantAxis(), 1);
    EXPECT_EQ(Vector3D(-4, 3, 2).DominantAxis(), 0);
    EXPECT_EQ(Vector3D(0, 0, 0).DominantAxis(), 0);
    EXPECT_EQ(Vector3D(1, 1, 1).DominantAxis(), 0);
}

TEST(Vector3D, Perpendicular)
{
    // The result is a unit vector at right angles to the input, and a zero input gives zero.
    ExpectVector(Vector3D(0, 0, 1).Perpendicular(), Half, Half, 0, 1e-15);
    ExpectVector(Vector3D(1, 0, 0).Perpendicular(), 0, Half, Half, 1e-15);
    const double s = 1.0 / std::sqrt(5.0 * 5.0 + 5.0 * 5.0 + 11.0 * 11.0);
    // For (10, 1, 5) the unscaled perpendicular is (5, 5, -11); its dot product 50 + 5 - 55 is 0.
    ExpectVector(Vector3D(10, 1, 5).Perpendicular(), 5 * s, 5 * s, -11 * s, 1e-15);
    ExpectVector(Vector3D(0, 0, 0).Perpendicular(), 0, 0, 0, 0);

    for (const Vector3D& v : {Vector3D(0, 1, 0), Vector3D(-3, 2, 7), Vector3D(1e-6, -2e-6, 0), Vector3D(5, -5, 5),
                              Vector3D(0, 0, -2)}) {
        const Vector3D p = v.Perpendicular();
        EXPECT_NEAR(p.Length(), 1.0, 1e-12);
        // The allowed error scales with the input's length, so the tiny 1e-6 vector is held to a
        // tighter bound.
        EXPECT_NEAR(p.x * v.x + p.y * v.y + p.z * v.z, 0.0, 1e-12 * v.Length());
    }
}

TEST(Vector3D, TriangleNormalIsTwiceTheArea)
{
    const Vector3D a(1, 2, 3), b(4, 0, -1), c(-2, 5, 2);
    // Difference(a, b) is b - a, so the normal is (b - a) × (c - a).
    const Vector3D expected = Cross(Difference(a, b), Difference(a, c));
    ExpectVector(TriangleNormal(a, b, c), expected.x, expected.y, expected.z, 1e-12);
    // Right triangle with legs 3 and 4 in the plane z = 7: area 6.
    const Vector3D n = TriangleNormal({0, 0, 7}, {3, 0, 7}, {0, 4, 7});
    // Legs (3, 0, 0) and (0, 4, 0) give (0, 0, 12), twice the area of 6.
    ExpectVector(n, 0, 0, 12, 1e-12);
}

TEST(Vector3D, MidpointAndCorners)
{
    ExpectVector(Midpoint({1, 2, 3}, {3, -2, 4}), 2, 0, 3.5, 0);
    ExpectVector(MinCorner({1, 5, -3}, {2, 4, -2}), 1, 4, -3, 0);
    ExpectVector(MaxCorner({1, 5, -3}, {2, 4, -2}), 2, 5, -2, 0);
}

TEST(Vector3D, CentroidOfPointers)
{
    const std::vector<const Vector3D*> none;
    ExpectVector(Centroid(none), 0, 0, 0, 0);

    const Vector3D a(0, 0, 0), b(3, 0, 0), c(0, 6, 3);
    IndexedList<const Vector3D*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&c);
    // Worked: sums (3, 6, 3) over three points give (1, 2, 1).
    ExpectVector(Centroid(list), 1, 2, 1, 1e-15);
}

TEST(Basis3D, FrameFromNormal)
{
    const Basis3D frame = Basis3D::FromNormal({0, 0, 1});
    ExpectVector(frame.r2, 0, 0, 1, 0);
    // r2 is the normal itself, r1 matches Perpendicular of the normal, and r0 is r2 × r1.
    ExpectVector(frame.r1, Half, Half, 0, 1e-15);
    ExpectVector(frame.r0, -Half, Half, 0, 1e-15);

    // An arbitrary unit normal gives an orthonormal right-handed frame.
    Vector3D n(2, -3, 6);
    n.SetLength(1.0);
    const Basis3D f = Basis3D::FromNormal(n);
    const Vector3D rows[3] = {f.r0, f.r1, f.r2};
    // Every pair of rows must have dot product 1 on the diagonal and 0 elsewhere, so the rows form
    // an orthonormal set.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double dot = rows[i].x * rows[j].x + rows[i].y * rows[j].y + rows[i].z * rows[j].z;
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
        }
    }
}

TEST(Basis3D, TransformMultipliesTheRowVector)
{
    Basis3D f;
    f.r0 = {1, 2, 3};
    f.r1 = {4, 5, 6};
    f.r2 = {7, 8, 9};
    // (1, 0, 0) picks row r0, not the column (1, 4, 7).
    ExpectVector(f.Transform({1, 0, 0}), 1, 2, 3, 0);
    // Each coordinate scales its row, so (1, 1, 1) sums the rows to (12, 15, 18).
    ExpectVector(f.Transform({1, 1, 1}), 12, 15, 18, 0);
    Vector3D v(0, 1, 0);
    // The vector is transformed and then offset: r1 (4, 5, 6) plus (10, 20, 30) gives (14, 25,
    // 36).
    f.TransformTranslate(v, {10, 20, 30});
    ExpectVector(v, 14, 25, 36, 0);
    f.Zero();
    ExpectVector(f.Transform({1, 1, 1}), 0, 0, 0, 0);
}

TEST(ModelBounds, BoxExtendAndCenter)
{
    ModelBounds box;
    box.Set({1, 1, 1}, {2, 2, 2});
    // An empty list leaves the corners as they were.
    box.BoxOf(std::vector<const Vector3D*>{});
    ExpectVector(box.min, 1, 1, 1, 0);
    ExpectVector(box.max, 2, 2, 2, 0);

    // The box of a list starts at its first point, not at the old corners.
    const Vector3D p(5, -1, 3), q(7, 2, 3), r(6, 0, -4);
    box.BoxOf(std::vector<const Vector3D*>{&p, &q, &r});
    ExpectVector(box.min, 5, -1, -4, 0);
    ExpectVector(box.max, 7, 2, 3, 0);
    // The center is the midpoint of the corners (5, -1, -4) and (7, 2, 3).
    ExpectVector(box.Center(), 6, 0.5, -0.5, 0);

    // Extending keeps the old corners in the box.
    box.Zero();
    // Extending from the zeroed box keeps the origin inside it, so min z stays 0 although p and q
    // both have z = 3.
    box.ExtendAll(std::vector<const Vector3D*>{&p, &q});
    ExpectVector(box.min, 0, -1, 0, 0);
    ExpectVector(box.max, 7, 2, 3, 0);
}

}  // namespace
}  // namespace tarvelle
