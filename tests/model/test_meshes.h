#pragma once
// Small meshes shared by the model tests.

#include <array>
#include <cstdint>
#include <vector>

#include "model/surface/surface.h"

namespace tarvelle::testing {

using Corners = std::array<int, 3>;

// Adds triangles over the given points; `reversed` lists every triangle with
// corners 0 and 1 exchanged (so it runs the other way round).
inline void AddTriangles(Surface& surface, const std::vector<Vector3D>& points, const std::vector<Corners>& triangles,
                         bool reversed = false)
{
    for (const Corners& c : triangles) {
        if (reversed)
            surface.AddTriangle(points[c[1]], points[c[0]], points[c[2]]);
        else
            surface.AddTriangle(points[c[0]], points[c[1]], points[c[2]]);
    }
}

// The unit cube from `low`, 12 triangles running counter-clockwise seen from
// outside.
inline void AddCube(Surface& surface, Vector3D low = {}, double size = 1.0, bool reversed = false)
{
    std::vector<Vector3D> p;
    for (int k = 0; k < 8; ++k) {
        const double x = (k == 1 || k == 2 || k == 5 || k == 6) ? size : 0.0;
        const double y = (k == 2 || k == 3 || k == 6 || k == 7) ? size : 0.0;
        const double z = k >= 4 ? size : 0.0;
        p.push_back({low.x + x, low.y + y, low.z + z});
    }
    AddTriangles(surface, p,
                 {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                  {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}},
                 reversed);
}

// The corner tetrahedron (origin and the three unit points) from `low`,
// outward; `faces` limits it to its first triangles.
inline void AddTetrahedron(Surface& surface, Vector3D low = {}, bool reversed = false, int faces = 4)
{
    const std::vector<Vector3D> p = {
        low, {low.x + 1, low.y, low.z}, {low.x, low.y + 1, low.z}, {low.x, low.y, low.z + 1}};
    std::vector<Corners> triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    triangles.resize(static_cast<std::size_t>(faces));
    AddTriangles(surface, p, triangles, reversed);
}

// The vertex numbers of every triangle's corners, in list order.
inline std::vector<Corners> CornerNumbers(const Surface& surface)
{
    std::vector<Corners> result;
    for (const Triangle& t : surface.triangles)
        result.push_back({t.corner[0]->number, t.corner[1]->number, t.corner[2]->number});
    return result;
}

}  // namespace tarvelle::testing
