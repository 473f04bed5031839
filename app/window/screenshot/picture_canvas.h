#pragma once
// PictureCanvas: where the screenshot draws. Through EGL with no display
// when Mesa offers it; otherwise through the window's view on the display,
// which needs one. Made once, it draws every picture of a run in its one
// context.

#include <QImage>

#include <memory>
#include <optional>
#include <string>

#include "view/headless/headless_view.h"

class QApplication;

namespace tarvelle {

class DisplayCheck;
class GLView;
class Model;

class PictureCanvas {
public:
    // argc must outlive the canvas (Qt keeps it).
    PictureCanvas(int& argc, char** argv);
    ~PictureCanvas();
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;

    // False when neither EGL nor a display can be had; Problem() says why.
    bool Ready() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    // Whether a picture of w by h pixels can be drawn; on a display, where
    // it cannot be told before, true.
    bool CanHold(int w, int h) { return !headless_ || headless_->CanHold(w, h); }

    // One frame of model, w by h; a null image after saying why on stderr.
    QImage Draw(const Model& model, const FrameLook& look, int w, int h);

private:
    QImage DrawOnDisplay(const Model& model, const FrameLook& look, int w, int h);

    std::optional<HeadlessView> headless_;
    std::unique_ptr<DisplayCheck> display_;
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<GLView> window_;
    bool windowFailed_ = false;
    std::string problem_;
};

}  // namespace tarvelle
