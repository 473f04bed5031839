#pragma once
// The 2D predicates that the triangulator's tests are made of. Every
// tolerance is absolute. Wherever a rule speaks of "the same point", it means
// the same object (address), not equal coordinates.

#include <array>

#include "geom/point2d.h"
#include "geom/vector3d.h"

namespace tarvelle {

// Three corners of a triangle, referred to, not owned.
struct TriangleRef {
    const Point2D* a = nullptr;
    const Point2D* b = nullptr;
    const Point2D* c = nullptr;
};

// Where ClassifyInTriangle found a point on the boundary.
enum TriangleBoundary : int {
    OnEdgeAB = 1,
    OnEdgeBC = 2,
    OnEdgeCA = 3,
    AtCornerA = 4,
    AtCornerB = 5,
    AtCornerC = 6,
};

// SegmentIntersection flag bits.
inline constexpr int SegmentsCross = 1;  // strictly inside both; the flags are then exactly 1
inline constexpr int MeetsA = 2;
inline constexpr int MeetsB = 4;
inline constexpr int MeetsC = 8;
inline constexpr int MeetsD = 16;

// z of (b - a) x (c - b): positive when a -> b -> c turns left.
double Orientation(const Point2D& a, const Point2D& b, const Point2D& c);

// Distance of p from the directed line a -> b, positive on its left. 0 when p
// is a or b itself; the plain distance to a when a and b (nearly) coincide.
double SignedDistance(const Point2D& p, const Point2D& a, const Point2D& b);

// For a point on the line through a and b: on the segment and at least t away
// from both ends, along each axis in which the segment extends more than t.
bool InsideSegmentBox(const Point2D& p, const Point2D& a, const Point2D& b, double t);

// 1 strictly inside, -1 outside, 0 on the boundary (code then written when
// given). Works for either winding; a point with no defined side is outside.
int ClassifyInTriangle(const Point2D& p, const TriangleRef& triangle, int* code = nullptr,
                       double t = GeometryTolerance);

// Intersection of the infinite lines a-b and c-d: 1 with x written, or 0
// when a line is shorter than t or the lines are parallel within t.
int LineIntersection(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d, Point2D& x,
                     double t = GeometryTolerance);

// Intersection of the segments a-b and c-d.
// Crossing lines: 1 with out[0] when they cross strictly inside both (flags
// exactly SegmentsCross) or meet at an end point of each (flags name the
// ends); otherwise 0, the flags keeping any end that was met.
// Collinear segments: the 0, 1 or 2 end points that lie inside the other
// segment, in the order a, b, c, d; flags 0.
int SegmentIntersection(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d,
                        std::array<Point2D, 2>& out, int& flags, double t = GeometryTolerance);

}  // namespace tarvelle
