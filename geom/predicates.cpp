#include "geom/predicates.h"

#include <cmath>

namespace tarvelle {

double Orientation(const Point2D& a, const Point2D& b, const Point2D& c)
{
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

double SignedDistance(const Point2D& p, const Point2D& a, const Point2D& b)
{
    if (&p == &a || &p == &b)
        return 0.0;
    if (ApproxEqual(a, b, GeometryTolerance))
        return Distance(p, a);
    return ((p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x)) / Distance(a, b);
}

bool InsideSegmentBox(const Point2D& p, const Point2D& a, const Point2D& b, double t)
{
    const Point2D lo = MinCorner(a, b);
    const Point2D hi = MaxCorner(a, b);
    if (hi.x - lo.x > t && !(lo.x + t <= p.x && p.x <= hi.x - t))
        return false;
    if (hi.y - lo.y > t && !(lo.y + t <= p.y && p.y <= hi.y - t))
        return false;
    return true;
}

namespace {

// One edge u-v of the triangle, seen from p. Returns 1 when p lies on the
// inner side, -1 outside, 0 on the edge's line near the edge or its corners.
// A NaN product compares as neither side, and so counts as outside.
int EdgeTest(const Point2D& p, const Point2D& u, const Point2D& v, double turn, double t, int edgeCode,
             int uCode, int vCode, int* code)
{
    const double side = Orientation(u, v, p);
    if (std::fabs(side) < t) {
        int found = 0;
        if (InsideSegmentBox(p, u, v, GeometryTolerance))
            found = edgeCode;
        else if (ApproxEqual(p, u, GeometryTolerance))
            found = uCode;
        else if (ApproxEqual(p, v, GeometryTolerance))
            found = vCode;
        if (found == 0)
            return -1;
        if (code)
            *code = found;
        return 0;
    }
    return side * turn >= 0.0 ? 1 : -1;
}

}  // namespace

int ClassifyInTriangle(const Point2D& p, const TriangleRef& triangle, int* code, double t)
{
    const Point2D& a = *triangle.a;
    const Point2D& b = *triangle.b;
    const Point2D& c = *triangle.c;
    const double turn = Orientation(a, b, c);
    int r = EdgeTest(p, a, b, turn, t, OnEdgeAB, AtCornerA, AtCornerB, code);
    if (r != 1)
        return r;
    r = EdgeTest(p, b, c, turn, t, OnEdgeBC, AtCornerB, AtCornerC, code);
    if (r != 1)
        return r;
    r = EdgeTest(p, c, a, turn, t, OnEdgeCA, AtCornerC, AtCornerA, code);
    if (r != 1)
        return r;
    return 1;
}

int LineIntersection(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d, Point2D& x, double t)
{
    if (Distance(a, b) < t || Distance(c, d) < t)
        return 0;
    const double a1 = a.y - b.y;
    const double b1 = b.x - a.x;
    const double c1 = b.y * a.x - b.x * a.y;
    const double a2 = c.y - d.y;
    const double b2 = d.x - c.x;
    const double c2 = d.y * c.x - d.x * c.y;
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < t)
        return 0;
    x.x = (b1 * c2 - b2 * c1) / det;
    x.y = (a2 * c1 - a1 * c2) / det;
    return 1;
}

int SegmentIntersection(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d,
                        std::array<Point2D, 2>& out, int& flags, double t)
{
    flags = 0;
    Point2D x;
    if (LineIntersection(a, b, c, d, x, GeometryTolerance)) {
        out[0] = x;
        if (InsideSegmentBox(x, a, b, GeometryTolerance) && InsideSegmentBox(x, c, d, GeometryTolerance)) {
            flags = SegmentsCross;
            return 1;
        }
        if (ApproxEqual(x, a, GeometryTolerance))
            flags |= MeetsA;
        if (ApproxEqual(x, b, GeometryTolerance))
            flags |= MeetsB;
        if (ApproxEqual(x, c, GeometryTolerance))
            flags |= MeetsC;
        if (ApproxEqual(x, d, GeometryTolerance))
            flags |= MeetsD;
        return (flags & (MeetsA | MeetsB)) && (flags & (MeetsC | MeetsD)) ? 1 : 0;
    }
    // Parallel lines, or a segment too short to have a direction. Unless they
    // lie on one line they share nothing; a distance that is not a number
    // (a non-finite coordinate) does not make them collinear either.
    if (!(std::fabs(SignedDistance(a, c, d)) <= t))
        return 0;
    int n = 0;
    for (const auto& [p, u, v] : {std::array{&a, &c, &d}, std::array{&b, &c, &d}, std::array{&c, &a, &b},
                                  std::array{&d, &a, &b}}) {
        if (InsideSegmentBox(*p, *u, *v, t)) {
            out[n++] = *p;
            if (n == 2)
                break;
        }
    }
    return n;
}

}  // namespace tarvelle
