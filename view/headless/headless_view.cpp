/*
 * Each public call makes the EGL context current, does its work and releases it, returning a null
 * image or false when the context cannot be made current. A frame binds the targets, draws the
 * model inside a pushed attribute set, resolves the drawn target into the plain one, reads it and
 * releases the frame's textures.
 */
#include "view/headless/headless_view.h"

#include "view/gl/extension_search.h"
#include "view/gl/gl_headers.h"

namespace tarvelle {

namespace {

// The window's choice, from the same extension string and limit.
int SampleCount()
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLint limit = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &limit);
    return extensions ? ChooseMultisampleCount(extensions, limit) : 0;
}

}  // namespace

HeadlessView::HeadlessView()
{
    if (!context_.MakeCurrent())
        return;
    // The default clear colour is set once here; each frame clears with its own look.clear.
    SetFixedState(ClearRgb{});
    SetupLights(lights_);
    context_.Release();
}

HeadlessView::~HeadlessView()
{
    // Without a current context the targets are left undeleted.
    if (!context_.MakeCurrent())
        return;
    drawn_.Release();
    resolved_.Release();
    streamed_.Release();
    context_.Release();
}

bool HeadlessView::CanHold(int w, int h)
{
    if (!context_.MakeCurrent())
        return false;
    const bool bound = BindTargets(w, h);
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

bool HeadlessView::BindTargets(int w, int h)
{
    return resolved_.Bind(w, h, 0) && drawn_.Bind(w, h, SampleCount());
}

QImage HeadlessView::DrawCurrent(const Model& model, const FrameLook& look, int w, int h)
{
    if (!BindTargets(w, h))
        return {};
    // The passes leave state behind (light colours, line width, smoothing):
    // the next frame starts from this one's start.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    textures_.UploadModel(model);
    SetPerspective(w, h);
    ClearAndPlaceCamera(look.camera, look.clear);
    PlaceLightsAndScale(look.lightsOn, lights_, look.camera);
    ViewDrawOptions options;
    // A viewScale of 4 gives 0.25 model units per view unit.
    options.modelUnitsPerViewUnit = 1.0f / look.camera.viewScale;
    options.openEdges = look.openEdges;
    options.cullBackFaces = true;
    streamed_.Draw(model, textures_, options);
    // Popped before the copy, so the resolve and read run with the start state; the textures are
    // released whether or not the copy worked.
    glPopAttrib();
    QImage frame = drawn_.CopyTo(resolved_.Frame()) ? resolved_.Read() : QImage();
    textures_.Release();
    return frame;
}

}  // namespace tarvelle
