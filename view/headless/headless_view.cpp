#include "view/headless/headless_view.h"

#include "view/gl_headers.h"

namespace tarvelle {

HeadlessView::HeadlessView()
{
    if (!context_.MakeCurrent())
        return;
    SetFixedState(ClearRgb{});
    SetupLights(lights_);
    context_.Release();
}

HeadlessView::~HeadlessView()
{
    if (!context_.MakeCurrent())
        return;
    target_.Release();
    streamed_.Release();
    context_.Release();
}

bool HeadlessView::CanHold(int w, int h)
{
    if (!context_.MakeCurrent())
        return false;
    const bool bound = target_.Bind(w, h);
    context_.Release();
    return bound;
}

QImage HeadlessView::Draw(const Model& model, const FrameLook& look, int w, int h)
{
    if (!context_.MakeCurrent())
        return {};
    QImage frame = DrawCurrent(model, look, w, h);
    context_.Release();
    return frame;
}

QImage HeadlessView::DrawCurrent(const Model& model, const FrameLook& look, int w, int h)
{
    if (!target_.Bind(w, h))
        return {};
    // The passes leave state behind (light colours, line width, smoothing):
    // the next frame starts from this one's start.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    textures_.UploadModel(model);
    SetPerspective(w, h);
    ClearAndPlaceCamera(look.camera, look.clear);
    PlaceLightsAndScale(look.lightsOn, lights_, look.camera);
    ViewDrawOptions options;
    options.modelUnitsPerViewUnit = 1.0f / look.camera.viewScale;
    options.openEdges = look.openEdges;
    streamed_.Draw(model, textures_, options);
    glPopAttrib();
    QImage frame = target_.Read();
    textures_.Release();
    return frame;
}

}  // namespace tarvelle
