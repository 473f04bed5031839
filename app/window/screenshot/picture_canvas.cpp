/*
 * Chooses where the screenshot draws: a headless EGL view when it reports ready, otherwise a
 * hidden GLView on a display, made at the first frame and kept for later ones. The constructor
 * records in problem_ why neither path works. Draw sends each frame to whichever path was chosen
 * and reports a null result on stderr. On the display path, each frame sets the look, grabs the
 * framebuffer and then detaches the model, so the view keeps no pointer to it.
 */
#include "app/window/screenshot/picture_canvas.h"

#include <QApplication>

#include <cstdio>

#include "app/window/display/display_check.h"
#include "view/gl_view.h"

namespace tarvelle {

PictureCanvas::PictureCanvas(int& argc, char** argv)
{
    headless_.emplace();
    if (headless_->Ready())
        return;
    const std::string eglProblem = headless_->Problem();
    // The failed headless view is dropped before the display is tried, but its problem text is
    // kept for the message.
    headless_.reset();
    display_ = std::make_unique<DisplayCheck>();
    if (!display_->Reachable()) {
        problem_ = "--screenshot cannot draw: " + eglProblem + ", and no display can be reached";
        return;
    }
    application_ = std::make_unique<QApplication>(argc, argv);
}

PictureCanvas::~PictureCanvas()
{
    // The view goes before the application that its context belongs to.
    window_.reset();
    application_.reset();
}

QImage PictureCanvas::Draw(const Model& model, const FrameLook& look, int w, int h)
{
    QImage frame = headless_ ? headless_->Draw(model, look, w, h) : DrawOnDisplay(model, look, w, h);
    if (frame.isNull())
        std::fprintf(stderr, "tarvelle: no frame could be drawn\n");
    return frame;
}

QImage PictureCanvas::DrawOnDisplay(const Model& model, const FrameLook& look, int w, int h)
{
    if (!window_) {
        window_ = std::make_unique<GLView>();
        window_->SetErrorReporter([this](const QString& text, const QString& caption) {
            std::fprintf(stderr, "tarvelle: %s: %s\n", caption.toStdString().c_str(), text.toStdString().c_str());
            windowFailed_ = true;
        });
        window_->SetLightsOn(true);
        window_->setAttribute(Qt::WA_DontShowOnScreen);
        window_->Create(nullptr, 0, 0, w, h, 1000);
        // One frame per model: straight from the model, with no buffers kept.
        EditSettings(*window_, [](FrameSettings& s) { s.streamedDrawing = true; });
    }
    GLView& view = *window_;
    view.SetLightsOn(look.lightsOn);
    view.SetDrawOpenEdges(look.openEdges);
    view.SetClearColour(look.clear.red, look.clear.green, look.clear.blue);
    view.SetModel(&model);
    view.SetCamera(look.camera);
    QImage frame = view.grabFramebuffer();
    view.SetModel(nullptr);
    if (windowFailed_ || frame.isNull())
        return {};
    // A grabbed frame whose size differs from w by h is stretched to exactly that size, ignoring
    // the aspect ratio.
    if (frame.size() != QSize(w, h))
        frame = frame.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return frame;
}

}  // namespace tarvelle
