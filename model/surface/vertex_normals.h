#pragma once
// The normal of each vertex of a surface, averaged over the triangles that
// meet there: what a smooth-shaded face is lit with at its corners.

#include <vector>

namespace tarvelle {

class Surface;

// Single precision: the drawing takes no more.
struct VertexNormal {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
};

// Unit normals by vertex number, in one pass over the triangles. Zero for a
// vertex of no drawn triangle, and for one whose triangles' normals cancel
// (a sheet folded flat onto itself): its corners keep their triangle's own
// normal.
std::vector<VertexNormal> VertexNormals(const Surface& surface);

}  // namespace tarvelle
