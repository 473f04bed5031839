#include "model/surface/vertex_normals.h"

#include <cmath>

#include "model/surface/surface.h"

namespace tarvelle {

namespace {

double Dot(const Vector3D& a, const Vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Below this share of the weights summed, what is left of the sum is
// rounding, not a direction.
constexpr double CancelledShare = 1e-4;

}  // namespace

std::vector<VertexNormal> VertexNormals(const Surface& surface)
{
    // Each triangle's unit normal counts with the angle of its corner at the
    // vertex. Scans are cut into triangles unevenly (fans, slivers); weighted
    // by angle, a vertex's normal follows the shape and not the cut: a
    // triangle split at the vertex leaves it unchanged, where a plain mean
    // leans toward the side cut finer and an area weight toward the larger
    // triangles.
    std::vector<VertexNormal> normals(surface.vertices.Size());
    std::vector<float> weights(surface.vertices.Size(), 0.0f);
    for (const Triangle& triangle : surface.triangles) {
        if (!triangle.HasDistinctCorners())
            continue;
        const Vector3D n = triangle.Normal();
        const double length = n.Length();
        if (length == 0.0)
            continue;
        for (int k = 0; k < 3; ++k) {
            const Vertex& at = *triangle.corner[k];
            const Vector3D along = Difference(at, *triangle.Corner(k + 1));
            const Vector3D back = Difference(at, *triangle.Corner(k - 1));
            const double angle = std::atan2(Cross(along, back).Length(), Dot(along, back));
            const double scale = angle / length;
            VertexNormal& sum = normals[static_cast<std::size_t>(at.number)];
            sum.x += static_cast<float>(n.x * scale);
            sum.y += static_cast<float>(n.y * scale);
            sum.z += static_cast<float>(n.z * scale);
            weights[static_cast<std::size_t>(at.number)] += static_cast<float>(angle);
        }
    }
    for (std::size_t i = 0; i < normals.size(); ++i) {
        VertexNormal& n = normals[i];
        const double length = std::sqrt(double{n.x} * n.x + double{n.y} * n.y + double{n.z} * n.z);
        if (length <= CancelledShare * weights[i]) {
            n = {};
            continue;
        }
        n = {static_cast<float>(n.x / length), static_cast<float>(n.y / length), static_cast<float>(n.z / length)};
    }
    return normals;
}

}  // namespace tarvelle
