#pragma once
// Non-manifold vertices: vertices whose triangles do not form one fan, where
// a fan is joined through the edges at the vertex (two cones touching at a
// tip make two fans there).

#include <cstdint>
#include <vector>

namespace tarvelle {

// corners: the vertex numbers of triangle t at 3t, 3t + 1, 3t + 2. The
// numbers of the non-manifold vertices, ascending. parallel: the vertices
// are split between two threads; the result is the same.
std::vector<std::uint32_t> NonManifoldVertices(const std::vector<std::uint32_t>& corners, std::size_t vertexCount,
                                               bool parallel);

}  // namespace tarvelle
