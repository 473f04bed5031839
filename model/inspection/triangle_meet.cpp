#include "model/inspection/triangle_meet.h"

#include <cmath>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Intersections_3/Segment_3_Segment_3.h>
#include <CGAL/Intersections_3/Segment_3_Triangle_3.h>
#include <CGAL/Intersections_3/Triangle_3_Triangle_3.h>

namespace tarvelle {

namespace {

// Filtered predicates: floating point where it is sure of the sign, exact
// arithmetic where it is not.
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;

Point PointOf(const Vector3D* v) { return Point(v->x, v->y, v->z); }

// Below this size a product may have lost bits to underflow, which the
// error bounds below do not cover.
constexpr double Tiny = 1e-280;

// The sign of the orientation of d against the plane of a, b, c when
// floating point is sure of it, else 0. The bound is the classic one for
// this determinant with its differences rounded: (7 + 56 eps) eps times
// the permanent, eps = 2^-53.
int SureOrientation(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d)
{
    const double adx = a.x - d.x, bdx = b.x - d.x, cdx = c.x - d.x;
    const double ady = a.y - d.y, bdy = b.y - d.y, cdy = c.y - d.y;
    const double adz = a.z - d.z, bdz = b.z - d.z, cdz = c.z - d.z;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double det = adz * (bdxcdy - cdxbdy) + bdz * (cdxady - adxcdy) + cdz * (adxbdy - bdxady);
    const double permanent = (std::abs(bdxcdy) + std::abs(cdxbdy)) * std::abs(adz) +
                             (std::abs(cdxady) + std::abs(adxcdy)) * std::abs(bdz) +
                             (std::abs(adxbdy) + std::abs(bdxady)) * std::abs(cdz);
    const double bound = 7.7715611723761027e-16 * permanent;
    if (!(permanent > Tiny))
        return 0;
    return det > bound ? 1 : -det > bound ? -1 : 0;
}

// True when floating point is sure that the points of b lie strictly on one
// side of the plane of a: then the triangles cannot meet.
bool SurelyApart(const TriangleCorners& a, const TriangleCorners& b)
{
    const Vector3D& p = *a.corner[0];
    const Vector3D& q = *a.corner[1];
    const Vector3D& r = *a.corner[2];
    const int first = SureOrientation(p, q, r, *b.corner[0]);
    return first != 0 && SureOrientation(p, q, r, *b.corner[1]) == first &&
           SureOrientation(p, q, r, *b.corner[2]) == first;
}

// True when floating point is sure that the corners are not collinear:
// some component of their cross product is sure not to be zero (the bound
// of a 2 by 2 determinant, (3 + 16 eps) eps times its permanent).
bool SurelyNotCollinear(const TriangleCorners& t)
{
    const Vector3D& p = *t.corner[0];
    const Vector3D& q = *t.corner[1];
    const Vector3D& r = *t.corner[2];
    const double u[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
    const double v[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
    for (int k = 0; k < 3; ++k) {
        const double left = u[(k + 1) % 3] * v[(k + 2) % 3];
        const double right = u[(k + 2) % 3] * v[(k + 1) % 3];
        const double permanent = std::abs(left) + std::abs(right);
        if (permanent > Tiny && std::abs(left - right) > 3.3306690738754716e-16 * permanent)
            return true;
    }
    return false;
}

// A triangle, or the segment of a degenerate one (the kernel refuses
// degenerate triangles).
struct Shape {
    bool flat = false;
    Kernel::Triangle_3 triangle;
    Kernel::Segment_3 segment;
};

Shape ShapeOf(const TriangleCorners& t)
{
    const Point p[3] = {PointOf(t.corner[0]), PointOf(t.corner[1]), PointOf(t.corner[2])};
    Shape shape;
    if (SurelyNotCollinear(t) || !CGAL::collinear(p[0], p[1], p[2])) {
        shape.triangle = Kernel::Triangle_3(p[0], p[1], p[2]);
        return shape;
    }
    shape.flat = true;
    // The corner between the other two is the one left out.
    int middle = 2;
    if (CGAL::collinear_are_ordered_along_line(p[1], p[0], p[2]))
        middle = 0;
    else if (CGAL::collinear_are_ordered_along_line(p[0], p[1], p[2]))
        middle = 1;
    shape.segment = Kernel::Segment_3(p[middle == 0 ? 1 : 0], p[middle == 2 ? 1 : 2]);
    return shape;
}

}  // namespace

bool TrianglesMeet(const TriangleCorners& a, const TriangleCorners& b)
{
    // Most pairs a search hands over lie apart, and floating point alone
    // can tell.
    if (SurelyApart(a, b) || SurelyApart(b, a))
        return false;
    const Shape sa = ShapeOf(a);
    const Shape sb = ShapeOf(b);
    if (!sa.flat && !sb.flat)
        return CGAL::do_intersect(sa.triangle, sb.triangle);
    if (sa.flat && sb.flat)
        return CGAL::do_intersect(sa.segment, sb.segment);
    return sa.flat ? CGAL::do_intersect(sa.segment, sb.triangle) : CGAL::do_intersect(sb.segment, sa.triangle);
}

}  // namespace tarvelle
