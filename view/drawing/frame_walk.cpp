/*
 * Builds the passes once a frame from the model's display flags, or their light subset. It gathers
 * the surfaces of the visible items that have triangles and gives them to the source's Prepare. It
 * then reads the camera scale and the culling state once and walks each surface with them. Each
 * surface gets BeginSurface's shared state, and each pass puts the source's call between the
 * matching Begin and End state calls, so every source sends its geometry into the same GL state.
 * The default PassSource members work the answer out from the surface on every call.
 */
#include "view/drawing/frame_walk.h"

#include "model/model.h"
#include "model/surface/surface.h"
#include "view/drawing/face_state.h"
#include "view/drawing/mesh_drawing.h"
#include "view/edge_fade/edge_strength.h"

namespace tarvelle {

// The default does nothing; a source that keeps its answers for each surface can work them out
// here, before any pass.
void PassSource::Prepare(const std::vector<const Surface*>&, const DrawPasses&) {}

void PassSource::Points(const Surface& surface, float radius) { DrawPoints(surface, radius); }

bool PassSource::Textured(const Surface& surface) { return surface.HasTexturedMaterial(); }

BackFaces PassSource::FoundBackFaces(const Surface& surface) { return FindBackFaces(surface); }

EdgeSpread PassSource::Spread(const Surface& surface, DrawPass pass)
{
    // TriangleEdges measures the triangle edge list; any other pass passed here, in practice
    // FaceEdges, measures the face edges.
    return MeasureEdgeSpread(surface, pass == DrawPass::TriangleEdges ? surface.triangleEdges : surface.FaceEdges());
}

int WalkFrame(const Model& model, const ViewDrawOptions& options, PassSource& source)
{
    const DrawPasses full = PassesFor(model.display, options.openEdges);
    const DrawPasses passes = options.light ? full.Light() : full;
    // Counts every visible item, including those with no surface or no triangles, so it can exceed
    // the number of surfaces walked.
    int shown = 0;
    std::vector<const Surface*> surfaces;
    for (const GeometryItem* item : model.VisibleItems()) {
        ++shown;
        const Surface* surface = item->SurfaceOrNull();
        if (surface && surface->TriangleCount() > 0)
            surfaces.push_back(surface);
    }
    source.Prepare(surfaces, passes);
    // Read once before the loop, so every surface's fading and culling use the same camera.
    const ScreenScale screen = ScreenScale::FromGL();
    // Culling is asked for only when the face pass is among the passes; a frame without faces has
    // nothing to cull.
    const BackFaceCulling culling = BackFaceCulling::FromGL(options.cullBackFaces && passes.faces);
    for (const Surface* surface : surfaces)
        WalkSurface(*surface, model.display.drawColour, passes, options, screen, culling, source);
    return shown;
}

void WalkSurface(const Surface& surface, Colour colour, const DrawPasses& passes, const ViewDrawOptions& options,
                 const ScreenScale& screen, const BackFaceCulling& culling, PassSource& source)
{
    if (surface.TriangleCount() == 0)
        return;
    BeginSurface(source.Textured(surface));
    for (const DrawPass pass : passes.InOrder()) {
        switch (pass) {
        case DrawPass::Faces: {
            // Back faces are searched only when culling is on; otherwise Begin gets an empty
            // BackFaces.
            const BackFaces found = culling.On() ? source.FoundBackFaces(surface) : BackFaces{};
            // A light frame draws no line over its faces but the open edges.
            const bool bare = options.light && !passes.openEdges;
            // Only a light frame without open edges draws its faces without the depth offset; the
            // offset is turned back on right after the faces.
            if (bare)
                PushFacesBack(false);
            culling.Begin(found);
            source.Faces(surface, colour, passes);
            culling.End();
            if (bare)
                PushFacesBack(true);
            break;
        }
        case DrawPass::FaceEdges:
        case DrawPass::TriangleEdges: {
            const float strength = EdgeStrength(source.Spread(surface, pass), screen);
            // At 2 pixels or less between lines the strength is 0, and the pass is skipped with no
            // line state begun; at 4 pixels it is (4 - 2) / (6 - 2) = 0.5.
            if (strength <= 0.0f)
                break;
            const bool lit = BeginTranslucentLines();
            FadeTranslucentLines(strength);
            source.Lines(surface, pass);
            EndTranslucentLines(lit);
            break;
        }
        case DrawPass::OpenEdges: {
            const bool lit = BeginOpenEdgeLines();
            source.Lines(surface, pass);
            EndOpenEdgeLines(lit);
            break;
        }
        case DrawPass::Normals: {
            const bool lit = BeginNormalLines();
            // Normals are 0.5 and points 0.05 view units long, turned into model units so they
            // keep their size on screen.
            source.Normals(surface, 0.5f * options.modelUnitsPerViewUnit);
            // BeginNormalLines is ended by EndTranslucentLines, as its header says.
            EndTranslucentLines(lit);
            break;
        }
        case DrawPass::Points:
            // Lets go of what the line passes left bound before the spheres are drawn.
            source.EndLines();
            source.Points(surface, 0.05f * options.modelUnitsPerViewUnit);
            break;
        }
    }
    // Called again after every pass, so a surface whose last pass draws lines also lets go of
    // them.
    source.EndLines();
}

}  // namespace tarvelle
