#pragma once
// Point2D: the 2D point of the triangulator and of texture coordinates.

#include <cmath>
#include <concepts>
#include <iterator>
#include <utility>

#include "geom/vector3d.h"

namespace tarvelle {

struct Point2D {
    double x = 0.0;
    double y = 0.0;

    void Zero() { x = y = 0.0; }
    void Set(double x_, double y_)
    {
        x = x_;
        y = y_;
    }

    Point2D& operator+=(const Point2D& p)
    {
        x += p.x;
        y += p.y;
        return *this;
    }

    // Division by exactly zero marks both coordinates unset; otherwise the
    // reciprocal is formed once and multiplied in.
    Point2D& DivideOrUnset(double s)
    {
        if (s == 0.0) {
            x = y = UnsetCoordinate;
            return *this;
        }
        const double r = 1.0 / s;
        x *= r;
        y *= r;
        return *this;
    }
};

inline double Distance(const Point2D& a, const Point2D& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

inline Point2D MinCorner(const Point2D& a, const Point2D& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}

inline Point2D MaxCorner(const Point2D& a, const Point2D& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}

// Box test per coordinate, always comparing the values: a point holding a NaN
// equals nothing, not even itself.
inline bool ApproxEqualByValue(const Point2D& a, const Point2D& b, double t = GeometryTolerance)
{
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t;
}

// The same box test, but one point is always equal to itself.
inline bool ApproxEqual(const Point2D& a, const Point2D& b, double t = GeometryTolerance)
{
    return &a == &b || ApproxEqualByValue(a, b, t);
}

// Sum of the pointed-to points divided by their number; (0, 0) when none.
// Points is any range of pointers to Point2D.
template <class Points>
    requires std::convertible_to<decltype(*std::begin(std::declval<const Points&>())), const Point2D*>
Point2D Centroid(const Points& points)
{
    Point2D sum;
    int count = 0;
    for (const Point2D* p : points) {
        sum += *p;
        ++count;
    }
    if (count != 0)
        sum.DivideOrUnset(count);
    return sum;
}

}  // namespace tarvelle
