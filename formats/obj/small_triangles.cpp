#include "formats/obj/small_triangles.h"

#include <algorithm>
#include <cmath>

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
    const Vector3D u(b.x - a.x, b.y - a.y, b.z - a.z);
    const Vector3D v(c.x - a.x, c.y - a.y, c.z - a.z);
    const Vector3D n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    // The normal's length grows with the square of the scale.
    const double area = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    for (double growth = 10.0; growth <= LargestScaleGrowth; growth *= 10.0) {
        if (apart * growth > GeometryTolerance && area * growth * growth > GeometryTolerance)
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
