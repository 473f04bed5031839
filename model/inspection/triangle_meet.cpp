#include "model/inspection/triangle_meet.h"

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
    if (!CGAL::collinear(p[0], p[1], p[2])) {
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
    const Shape sa = ShapeOf(a);
    const Shape sb = ShapeOf(b);
    if (!sa.flat && !sb.flat)
        return CGAL::do_intersect(sa.triangle, sb.triangle);
    if (sa.flat && sb.flat)
        return CGAL::do_intersect(sa.segment, sb.segment);
    return sa.flat ? CGAL::do_intersect(sa.segment, sb.triangle) : CGAL::do_intersect(sb.segment, sa.triangle);
}

}  // namespace tarvelle
