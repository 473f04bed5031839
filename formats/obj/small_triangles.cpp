#include "formats/obj/small_triangles.h"

#include <algorithm>
#include <cmath>

#include "geom/triangle_size.h"

namespace tarvelle {

namespace {

// Two points are one when every coordinate differs by at most the tolerance.
double Apart(const Vector3D& p, const Vector3D& q)
{
    return std::max({std::fabs(p.x - q.x), std::fabs(p.y - q.y), std::fabs(p.z - q.z)});
}

}  // namespace

double GrowthThatKeeps(const Vector3D& a, const Vector3D& b, const Vector3D& c)
{
    const double apart = std::min({Apart(a, b), Apart(a, c), Apart(b, c)});
    const double normal = TriangleNormal(a, b, c).Length();
    const double longest = LongestEdge(a, b, c);
    // Lengths grow with the scale, the normal's length with its square.
    for (double growth = 10.0; growth <= LargestScaleGrowth; growth *= 10.0) {
        if (apart * growth > GeometryTolerance &&
            normal * growth * growth > GeometryTolerance * std::min(1.0, longest * growth))
            return growth;
    }
    return 0.0;
}

void SmallTriangles::Note(const Vector3D& a, const Vector3D& b, const Vector3D& c)
{
    const double growth = GrowthThatKeeps(a, b, c);
    if (growth == 0.0)
        return;
    ++count_;
    growth_ = std::max(growth_, growth);
}

void SmallTriangles::Merge(const SmallTriangles& other)
{
    count_ += other.count_;
    growth_ = std::max(growth_, other.growth_);
}

}  // namespace tarvelle
