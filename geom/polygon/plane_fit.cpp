#include "geom/polygon/plane_fit.h"

#include <cstddef>
#include <vector>

namespace tarvelle {

namespace {

// Unit vector from p to the centroid; zero when p lies on the centroid.
Vector3D RayToCentroid(const Vector3D& centroid, const Vector3D& p)
{
    Vector3D ray = Difference(p, centroid);
    ray.SetLength(1.0);
    return ray;
}

}  // namespace

bool PlaneFit(std::span<const Vector3D* const> corners, Vector3D& normal, Vector3D& centroid, double tolerance,
              double* deviation)
{
    const std::size_t n = corners.size();
    if (n <= 3)
        return true;
    centroid = Centroid(corners);

    // A pair of corners whose rays are parallel, or one of which lies on the
    // centroid, spans no direction and contributes nothing.
    std::vector<Vector3D> cornerNormals;
    cornerNormals.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3D u = RayToCentroid(centroid, *corners[i]);
        const Vector3D w = RayToCentroid(centroid, *corners[(i + 1) % n]);
        const Vector3D q = Cross(u, w);
        if (!q.IsZeroWithin(GeometryTolerance))
            cornerNormals.push_back(q);
    }

    Vector3D sum;
    double spread = 0.0;
    for (std::size_t k = 0; k < cornerNormals.size(); ++k) {
        sum += cornerNormals[k];
        for (std::size_t l = k + 1; l < cornerNormals.size(); ++l)
            spread += Cross(cornerNormals[k], cornerNormals[l]).Length();
    }
    sum.DivideIfSignificant(static_cast<double>(cornerNormals.size()));
    sum.SetLength(1.0);
    normal = sum;
    if (deviation)
        *deviation = spread;
    return spread <= tolerance;
}

}  // namespace tarvelle
