#pragma once
// HeadlessView: draws frames of models with no window and no display
// server, through EGL into framebuffer objects, with the window view's GL
// state and passes: the same model, camera and flags give the window's
// pixels exactly. One context serves any number of frames and models; each
// frame starts from the state the context had when it was made, so a
// picture does not depend on the models drawn before it.

#include <QImage>

#include <string>

#include "view/camera/camera.h"
#include "view/drawing/draw_stream.h"
#include "view/gl/frame_state.h"
#include "view/headless/egl_context.h"
#include "view/offscreen/offscreen_target.h"
#include "view/textures/texture_names.h"

namespace tarvelle {

class Model;

// What a frame shows beside the model's own flags.
struct FrameLook {
    Camera camera;
    ClearRgb clear;
    bool lightsOn = true;
    bool openEdges = false;
};

class HeadlessView {
public:
    // Makes the context and sets its fixed state.
    HeadlessView();
    ~HeadlessView();
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;

    // False when EGL cannot be had; Problem() says why.
    bool Ready() const { return context_.State() == EglContext::Status::Ready; }
    std::string Problem() const { return context_.Problem(); }
    // Whether the GL gives a target of w by h pixels (within its limits, and
    // with the memory its samples take); the target is kept for the frames.
    bool CanHold(int w, int h);

    // One frame of model, w by h pixels, drawn piece by piece with no
    // buffers kept (draw_stream.h); its textures are uploaded for the frame
    // and released after it. The context is current only meanwhile, and no
    // other (a window's GLX one) may be current then. A null image when the
    // GL refuses the context or the target.
    QImage Draw(const Model& model, const FrameLook& look, int w, int h);

private:
    QImage DrawCurrent(const Model& model, const FrameLook& look, int w, int h);
    // Binds the drawn target, with the samples the window would choose, and
    // makes the plain one it is resolved into to be read.
    bool BindTargets(int w, int h);

    EglContext context_;
    ViewLights lights_;
    OffscreenTarget drawn_;
    OffscreenTarget resolved_;
    TextureNames textures_;
    StreamedDrawing streamed_;
};

}  // namespace tarvelle
