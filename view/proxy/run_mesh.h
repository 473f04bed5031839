#pragma once
// RunMesh: one run of a light picture's surface (one material, texturing
// and vertex colouring) indexed for the simplifier, whether read from the
// model or welded back from a larger light picture's corners.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/drawing/draw_data.h"

namespace tarvelle {

struct RunMesh {
    const Material* material = nullptr;
    bool textured = false;
    bool coloured = false;
    std::vector<std::uint32_t> indices;
    std::vector<float> positions;       // xyz
    std::vector<float> texCoords;       // uv, when textured
    std::vector<std::uint8_t> colours;  // rgba, when the surface has vertex colours
};

// Cuts the mesh to about targetTriangles (none is kept whole beyond it) and
// its vertices to those its triangles use, so that a surface's later runs
// are simplified with this one's arrays already given back.
void Simplify(RunMesh& mesh, std::size_t targetTriangles);

// Appends the run's triangles as the face arrays hold them: three corners
// each with the triangle's flat normal; triangles with two equal corners
// are dropped.
void AppendRun(const RunMesh& mesh, bool withTexCoords, bool withColours, SurfaceArrays& arrays);

}  // namespace tarvelle
