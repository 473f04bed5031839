#pragma once
// DrawData: the arrays the view draws a model from, made from the model
// without any GL call, so a load can make them on its own thread and hand
// them over with the model. The view uploads them into buffer objects and
// lets them go: the GL's copy is the only one kept.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tarvelle {

class Model;
class Surface;
struct Material;

// One filled triangle corner: the position and the triangle's unit normal
// (as shorts, 32767 = 1), padded to 20 bytes.
struct DrawCorner {
    float x, y, z;
    std::int16_t nx, ny, nz, pad;
};
static_assert(sizeof(DrawCorner) == 20);

// Consecutive triangles drawn with the same material and texturing.
struct FaceRun {
    std::uint32_t first = 0;  // in corners
    std::uint32_t count = 0;  // in corners
    const Material* material = nullptr;
    bool textured = false;
};

// Which passes to make; the faces always.
struct DrawPasses {
    bool faceEdges = true;
    bool triangleEdges = false;
    bool openEdges = false;
};

struct SurfaceArrays {
    // Faces: three corners per drawn triangle, in list order; a triangle
    // with two equal corners is not drawn.
    std::vector<DrawCorner> corners;
    // Two texture coordinates per corner, only when a run is textured.
    std::vector<float> texCoords;
    std::vector<FaceRun> runs;
    // The surface's vertices by number, for the line passes.
    std::vector<float> points;
    // Pairs of vertex numbers; each made only when asked for.
    std::vector<std::uint32_t> faceEdges;
    std::vector<std::uint32_t> triangleEdges;
    std::vector<std::uint32_t> openEdges;
    DrawPasses made;
};

using DrawData = std::unordered_map<const Surface*, SurfaceArrays>;

// The arrays of every shown surface of a loaded model.
DrawData PrepareDrawData(const Model& model, const DrawPasses& passes);
// One surface's faces and the passes asked for.
SurfaceArrays PrepareSurface(const Surface& surface, const DrawPasses& passes);
// Adds the passes asked for that `arrays` lacks.
void PrepareMissing(const Surface& surface, const DrawPasses& passes, SurfaceArrays& arrays);

// One line per triangle (degenerate ones too, of zero length) from its
// centroid along its normal, `length` long: pairs of points, xyz each.
std::vector<float> NormalLines(const Surface& surface, float length);

// The edges that one triangle only, or more than two, run along: where a
// surface is open (or not a plain sheet). Pairs of vertex numbers, ordered.
std::vector<std::uint32_t> OpenEdgePairs(const Surface& surface);

}  // namespace tarvelle
