#pragma once
// DrawPasses: what a frame draws of each shown surface, and in which order,
// worked out once from the display flags. Every way of drawing a frame, and
// the load that prepares the arrays for one, takes its passes from here.

#include <array>
#include <cstddef>

#include "model/display_settings.h"

namespace tarvelle {

enum class DrawPass { Faces, FaceEdges, TriangleEdges, OpenEdges, Normals, Points };

// The defaults are the passes of a new model's flags.
struct DrawPasses {
    bool faces = true;
    bool faceEdges = true;
    bool triangleEdges = false;
    bool openEdges = false;
    bool normals = false;
    bool points = false;
    // Faces whose corners all have vertex colours are drawn in them.
    bool vertexColours = true;
    // Faces carry their vertices' averaged normals instead of their own:
    // the face arrays hold one or the other.
    bool smoothNormals = false;

    // The passes asked for, in drawing order.
    struct Order {
        std::array<DrawPass, 6> passes{};
        std::size_t count = 0;
        const DrawPass* begin() const { return passes.data(); }
        const DrawPass* end() const { return passes.data() + count; }
    };
    Order InOrder() const;
    // The passes of the light picture drawn while the camera moves: the
    // faces and the red open edges. Face and triangle edges would outline
    // the simplified triangles, not the model's; normals and points cost as
    // much as the model. Its faces are lit as the full picture's are, flat
    // or smooth: the light picture's arrays hold the normals of its own
    // triangles or its vertices', as they were made for.
    DrawPasses Light() const;
};

// openEdges: whether the red open edges are shown (a view option, not a
// flag of the model).
DrawPasses PassesFor(const DisplaySettings& settings, bool openEdges);

}  // namespace tarvelle
