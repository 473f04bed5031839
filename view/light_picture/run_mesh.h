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
    // Once simplified: each vertex's unit normal in the run before, xyz.
    std::vector<float> normals;
    // For a smooth-shaded picture: the normal each vertex is lit with, xyz
    // (zero: its triangles' own); empty for a flat one.
    std::vector<float> shading;
    // Once simplified: whether each vertex is even, its source's faces
    // about it within 10 degrees of its normal (run_mesh.cpp).
    std::vector<std::uint8_t> even;
    // Once simplified: whether the run was smooth (plain, mostly even, and
    // cut to its share within SmoothError), so that it was cut on to that
    // bound and its even corners are lit with the normals above.
    bool smooth = false;
};

// How far a collapse may move the surface: a share of the run's size.
inline constexpr float MaxError = 0.01f;
// A plain, mostly even run cut to its share within this part of its size
// is smooth: a light picture of it shows nothing more for more triangles,
// so it is cut on to this bound, whatever its share (a torus of 1M
// triangles keeps about 23k; a scan's noise keeps its share), and its
// corners are lit with the source's normals, as its many small faces
// shade. Justified by bench/light_picture (agreement) and
// bench/window_motion (the steps).
inline constexpr float SmoothError = 3e-4f;
// A run of more than twice this many triangles is simplified in slabs of
// about this many, side by side (see run_mesh.cpp).
inline constexpr std::size_t ChunkTriangles = 250000;

// A closed, untextured run of more than this many triangles, and more than
// GridFactor times its target, is first cut to GridFactor times its target
// by merging its vertices on a grid, then by the shape-keeping simplifier
// (see run_mesh.cpp); a larger number turns the first cut off. Justified by
// bench/light_picture (the time a light picture takes to make, and its
// agreement with the full picture) and bench/window_motion (open to first
// picture).
inline constexpr std::size_t GridFirstTriangles = 500000;
inline constexpr std::size_t GridFactor = 2;

// Cuts the mesh toward targetTriangles (further on a smooth run, see
// SmoothError), keeping its topology, its borders and its orientation
// (but for folds smaller than its triangles where a closed run was merged
// on a grid first; see run_mesh.cpp), and its vertices to those its
// triangles use, so that a surface's later runs are simplified with this
// one's arrays already given back.
void Simplify(RunMesh& mesh, std::size_t targetTriangles, std::size_t chunkTriangles = ChunkTriangles,
              std::size_t gridFirstTriangles = GridFirstTriangles);

// Appends the run's triangles as the face arrays hold them: three corners
// each with its vertex's shading normal, or the triangle's flat normal (for
// a simplified triangle that turned far from the run's surface there, the
// run's); triangles with two equal corners are dropped.
void AppendRun(const RunMesh& mesh, bool withTexCoords, bool withColours, SurfaceArrays& arrays);

}  // namespace tarvelle
