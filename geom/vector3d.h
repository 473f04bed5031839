#pragma once
// Vector3D: the one 3D type (points, vectors, normals, box corners), with the
// exact degenerate-case rules that the rest of the geometry relies on.

#include <cmath>
#include <concepts>
#include <iterator>
#include <utility>

namespace tarvelle {

// Absolute tolerance for equality, for zero and for lying on a line.
inline constexpr double GeometryTolerance = 1e-4;
// What a division by exactly zero leaves in every coordinate: the largest
// single-precision value.
inline constexpr double UnsetCoordinate = 3.4028234663852886e38;

struct Vector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Vector3D() = default;
    constexpr Vector3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void Zero() { x = y = z = 0.0; }
    void Set(double x_, double y_, double z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }

    double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    Vector3D& operator+=(const Vector3D& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }

    // Division by exactly zero marks every coordinate unset; otherwise the
    // reciprocal is formed once and multiplied in.
    Vector3D& DivideOrUnset(double s)
    {
        if (s == 0.0) {
            x = y = z = UnsetCoordinate;
            return *this;
        }
        const double r = 1.0 / s;
        x *= r;
        y *= r;
        z *= r;
        return *this;
    }

    // Divides only by a scalar of at least the tolerance in magnitude.
    Vector3D& DivideIfSignificant(double s)
    {
        if (std::fabs(s) >= GeometryTolerance) {
            x /= s;
            y /= s;
            z /= s;
        }
        return *this;
    }

    double Length() const { return std::sqrt(x * x + y * y + z * z); }

    // Rescales to length L; the exact zero vector stays zero.
    Vector3D& SetLength(double L)
    {
        if (x == 0.0 && y == 0.0 && z == 0.0)
            return *this;
        const double length = Length();
        if (length > 0.0) {
            const double f = L / length;
            x *= f;
            y *= f;
            z *= f;
        }
        return *this;
    }

    bool IsZeroWithin(double t) const { return std::fabs(x) <= t && std::fabs(y) <= t && std::fabs(z) <= t; }

    // A box test per coordinate, not a distance.
    bool ApproxEqual(const Vector3D& v, double t) const
    {
        return this == &v || (std::fabs(v.x - x) <= t && std::fabs(v.y - y) <= t && std::fabs(v.z - z) <= t);
    }

    // 2 if |z| > |y|, else 1 if |y| > |x|, else 0: a coordinate that is
    // non-zero for every non-zero vector.
    int DominantAxis() const
    {
        if (std::fabs(z) > std::fabs(y))
            return 2;
        if (std::fabs(y) > std::fabs(x))
            return 1;
        return 0;
    }

    // A unit vector orthogonal to this one (zero for the zero vector).
    Vector3D Perpendicular() const
    {
        const int a = DominantAxis();
        const int b = (a + 1) % 3;
        const int c = a == 0 ? 2 : a - 1;
        Vector3D r;
        r[b] = (*this)[a];
        r[c] = (*this)[a];
        r[a] = -((*this)[c] + (*this)[b]);
        r.SetLength(1.0);
        return r;
    }
};

inline Vector3D operator+(const Vector3D& a, const Vector3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The vector from a to b.
inline Vector3D Difference(const Vector3D& a, const Vector3D& b) { return {b.x - a.x, b.y - a.y, b.z - a.z}; }

inline Vector3D Cross(const Vector3D& a, const Vector3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// x, then y, then z: 1 where a is greater, -1 where a is smaller or the two
// are unordered (NaN), 0 when all three are equal.
inline int CompareLex(const Vector3D& a, const Vector3D& b)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a[axis] > b[axis])
            return 1;
        if (!(a[axis] == b[axis]))
            return -1;
    }
    return 0;
}

// (b - a) x (c - a), unnormalised; its length is twice the triangle's area.
// Written in this exact form so that every build rounds the same way.
inline Vector3D TriangleNormal(const Vector3D& a, const Vector3D& b, const Vector3D& c)
{
    return {(c.y - b.y) * a.z - (c.y - a.y) * b.z + (b.y - a.y) * c.z,
            (c.z - b.z) * a.x - (c.z - a.z) * b.x + (b.z - a.z) * c.x,
            a.y * (c.x - b.x) - b.y * (c.x - a.x) + c.y * (b.x - a.x)};
}

inline Vector3D Midpoint(const Vector3D& a, const Vector3D& b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5};
}

inline Vector3D MinCorner(const Vector3D& a, const Vector3D& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}

inline Vector3D MaxCorner(const Vector3D& a, const Vector3D& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

// Sum of the pointed-to vectors divided by their number; (0, 0, 0) when none.
// Points is any range of pointers to Vector3D.
template <class Points>
    requires std::convertible_to<decltype(*std::begin(std::declval<const Points&>())), const Vector3D*>
Vector3D Centroid(const Points& points)
{
    Vector3D sum;
    int count = 0;
    for (const Vector3D* p : points) {
        sum += *p;
        ++count;
    }
    if (count != 0)
        sum.DivideOrUnset(count);
    return sum;
}

// A 3x3 frame of rows r0, r1, r2.
struct Basis3D {
    Vector3D r0, r1, r2;

    void Zero()
    {
        r0.Zero();
        r1.Zero();
        r2.Zero();
    }

    // r2 = n, r1 perpendicular to it, r0 = r2 x r1: orthonormal for a unit n.
    static Basis3D FromNormal(const Vector3D& n)
    {
        Basis3D b;
        b.r2 = n;
        b.r1 = n.Perpendicular();
        b.r0 = Cross(b.r2, b.r1);
        return b;
    }

    // The row vector v times the matrix of rows r0, r1, r2.
    Vector3D Transform(const Vector3D& v) const
    {
        return {v.x * r0.x + v.y * r1.x + v.z * r2.x, v.x * r0.y + v.y * r1.y + v.z * r2.y,
                v.x * r0.z + v.y * r1.z + v.z * r2.z};
    }

    void TransformTranslate(Vector3D& v, const Vector3D& t) const { v = Transform(v) + t; }
};

// Axis-aligned box: min corner, then max corner.
struct ModelBounds {
    Vector3D min, max;

    void Zero()
    {
        min.Zero();
        max.Zero();
    }
    void Set(const Vector3D& lo, const Vector3D& hi)
    {
        min = lo;
        max = hi;
    }
    void Extend(const Vector3D& p)
    {
        min = MinCorner(min, p);
        max = MaxCorner(max, p);
    }
    template <class Points>
    void ExtendAll(const Points& points)
    {
        for (const Vector3D* p : points)
            Extend(*p);
    }
    // The box of the points; unchanged when there are none.
    template <class Points>
    void BoxOf(const Points& points)
    {
        bool first = true;
        for (const Vector3D* p : points) {
            if (first)
                Set(*p, *p);
            else
                Extend(*p);
            first = false;
        }
    }
    Vector3D Center() const { return Midpoint(min, max); }
};

}  // namespace tarvelle
