#pragma once
// One walk over the shown surfaces of a frame: it takes the passes from the
// model's flags (DrawPasses), sets the GL state each pass shares, and asks a
// source to send the pass's geometry. The sources differ only in how they
// send it: immediate mode (mesh_drawing.h), buffer objects (draw_buffers.h),
// streamed pieces (draw_stream.h); so their pixels are the same.

#include <vector>

#include "model/display_passes.h"
#include "model/materials/colour.h"
#include "view/culling/back_faces.h"
#include "view/edge_fade/edge_spread.h"

namespace tarvelle {

class Model;
class ScreenScale;
class Surface;
struct ViewDrawOptions;

class PassSource {
public:
    virtual ~PassSource() = default;

    // Before any pass: the surfaces to draw, in order, and their passes.
    virtual void Prepare(const std::vector<const Surface*>& surfaces, const DrawPasses& passes);
    // The filled triangles, in their vertex colours and with smooth normals
    // as passes say; the walk has set the surface's shared state.
    virtual void Faces(const Surface& surface, Colour colour, const DrawPasses& passes) = 0;
    // FaceEdges, TriangleEdges or OpenEdges, inside their line state.
    virtual void Lines(const Surface& surface, DrawPass pass) = 0;
    // One line per triangle of the given length, inside the normals' state.
    virtual void Normals(const Surface& surface, float length) = 0;
    // After the line passes: what they left bound is let go.
    virtual void EndLines() {}
    // The vertex spheres, after EndLines.
    virtual void Points(const Surface& surface, float radius);
    // Whether a triangle of the surface has a textured material: a scan of
    // its triangles unless the source keeps the answer.
    virtual bool Textured(const Surface& surface);
    // Whether the surface hides its back faces, and its box: a scan of its
    // edges unless the source keeps the answer.
    virtual BackFaces FoundBackFaces(const Surface& surface);
    // How far apart the lines of FaceEdges or TriangleEdges lie: measured
    // from the surface unless the source keeps the answer.
    virtual EdgeSpread Spread(const Surface& surface, DrawPass pass);
};

// Draws each surface of the visible groups, in VisibleItems order, with the
// model's flags; answers the number of items drawn. The camera must be set:
// face and triangle edges fade where they crowd on screen (edge_strength.h).
int WalkFrame(const Model& model, const ViewDrawOptions& options, PassSource& source);
// One surface with the given passes, its edges faded as they crowd at
// `screen`, its back faces culled as `culling` says; a surface without
// triangles draws nothing.
void WalkSurface(const Surface& surface, Colour colour, const DrawPasses& passes, const ViewDrawOptions& options,
                 const ScreenScale& screen, const BackFaceCulling& culling, PassSource& source);

}  // namespace tarvelle
