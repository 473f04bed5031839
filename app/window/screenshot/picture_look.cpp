/*
 * Turns a PictureLook into the model's display flags and the frame's camera, background, lights
 * and open edges. FrameLookOf starts from a default camera, scales it to frame the model when fit
 * is set, and then turns it to the side asked for.
 */
#include "app/window/screenshot/picture_look.h"

#include "model/display_settings.h"
#include "model/model.h"
#include "view/camera/view_framing.h"

namespace tarvelle {

namespace {

// The camera looks down -z; the model turns about x, then y, so the side
// asked for faces it.
void TurnToSide(ViewSide side, Camera& camera)
{
    switch (side) {
    case ViewSide::Front:
        break;
    case ViewSide::Back:
        camera.rotY = 180.0f;
        break;
    case ViewSide::Left:
        camera.rotY = 90.0f;
        break;
    case ViewSide::Right:
        camera.rotY = -90.0f;
        break;
    case ViewSide::Top:
        camera.rotX = 90.0f;
        break;
    case ViewSide::Bottom:
        camera.rotX = -90.0f;
        break;
    case ViewSide::Iso:
        // Front, right and top alike: the cube's diagonal toward the eye.
        camera.rotX = 35.26439f;
        camera.rotY = -45.0f;
        break;
    }
}

}  // namespace

bool NeedsTriangleEdges(const PictureLook& look)
{
    return look.edges == EdgeChoice::Triangle || look.edges == EdgeChoice::Both;
}

bool NeedsFaceEdges(const PictureLook& look) { return look.edges == EdgeChoice::Face; }

void SetFlags(const PictureLook& look, DisplaySettings& flags)
{
    // Both sets the face-edge and triangle-edge flags together; None clears both.
    flags.drawFaceEdges = look.edges == EdgeChoice::Face || look.edges == EdgeChoice::Both ? 1 : 0;
    flags.drawTriangleEdges = NeedsTriangleEdges(look) ? 1 : 0;
    flags.drawNormals = look.normals ? 1 : 0;
    flags.drawVertexColours = look.vertexColours ? 1 : 0;
    flags.drawSmoothNormals = look.smoothShading ? 1 : 0;
}

FrameLook FrameLookOf(const PictureLook& look, bool fit, const Model& model)
{
    FrameLook frame;
    if (fit)
        frame.camera.viewScale = FramingScale(model);
    TurnToSide(look.side, frame.camera);
    // Without a background, the window's post-load light blue (red 0.75, green 0.85, blue 0.95) is
    // used.
    frame.clear = look.background ? ClearRgb{(*look.background)[0], (*look.background)[1], (*look.background)[2]}
                                  : ClearRgb{0.75f, 0.85f, 0.95f};
    frame.lightsOn = look.lightsOn;
    frame.openEdges = look.openEdges;
    return frame;
}

}  // namespace tarvelle
