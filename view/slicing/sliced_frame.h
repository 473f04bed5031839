#pragma once
// SlicedFrame: a full frame that would hold the GUI thread for more than one
// pass (frame_figures::OneShotFrameSeconds) drawn in slices instead, into an
// off-screen target of the view's format, and shown when complete by copying
// it into the view's framebuffer: input, menus and close are answered
// between slices. Each slice is finished with glFinish, so its time is the
// GL's work, not only the queueing of it; the slices are sized from the
// rates that time measures. When a slice is drawn and when the frame is
// dropped or shown is the frame scheduler's choice (view/frames/).
//
// The view's speed trick for the responsiveness of the window;
// FrameSettings::slicedFrames turns it off (the default: one-shot frames).
// The shown picture equals the one-shot frame pixel for pixel
// (tests/view/sliced_frame_test.cpp). Justified by bench/sliced_frame.cpp:
// the longest stall of the GUI thread while the 4M-triangle torus is drawn,
// sliced and one-shot.

#include <chrono>
#include <cstddef>
#include <functional>

#include "view/drawing/draw_buffers.h"
#include "view/offscreen/offscreen_target.h"
#include "view/slicing/slice_rates.h"

class QOpenGLWidget;

namespace tarvelle {

class SlicedFrame {
public:
    // What a slice draws, given by the view. begin: the frame's steps
    // before the model; the clear and the overlay only when first, the
    // camera and the lights every time. walk: the model's walk, drawing the
    // share of each pass that `share` answers.
    struct Steps {
        std::function<void(bool first)> begin;
        std::function<void(PassShare& share)> walk;
    };

    enum class State { Idle, Slicing, Done };
    // What one slice did: drew a part, completed the frame, or failed (the
    // GL refused the target; frames are drawn at once from then on).
    enum class Slice { Drawn, Complete, Failed };

    SlicedFrame(QOpenGLWidget& view, Steps steps);
    SlicedFrame(const SlicedFrame&) = delete;
    SlicedFrame& operator=(const SlicedFrame&) = delete;

    bool Enabled() const { return enabled_; }
    // Off abandons a frame in progress.
    void SetEnabled(bool on);
    // On, and the GL took the target.
    bool Usable() const { return enabled_ && !unsupported_; }
    State Current() const { return state_; }
    // The slices of the frame in progress, or of the last one.
    int Slices() const { return slices_; }
    // Tests: slices of `elements` each instead of the measured time, and a
    // frame of more elements than that always costly; 0 goes back.
    void SetFixedSlice(std::size_t elements) { fixed_ = elements; }

    // Whether the full frame, as the view would draw it now, holds the
    // thread for more than one pass: its elements counted at this camera
    // (edges crowded on screen are not drawn) at the measured rates. A
    // frame near the limit drawn at once is then timed (OneShotDrawn). The
    // context must be current.
    bool Costly();
    // After a one-shot full frame: the time of a costly one keeps the rates
    // true.
    void OneShotDrawn();
    // Begins the frame, when none is under way, to be drawn by Step; the
    // context must be current with the view's framebuffer bound.
    void Begin();
    // Draws the next slice, beginning the frame when none is under way;
    // the view's framebuffer is bound again after it. The context must be
    // current with the view's framebuffer bound.
    Slice Step();
    // In paintGL: copies the complete frame into the view's framebuffer;
    // false when there is none or the GL refused the copy.
    bool ShowComplete();
    void Abandon();

    // The target's GL objects; the context must be current.
    void Release();
    // Forgets them with a context already gone.
    void Forget();

private:
    QOpenGLWidget& view_;
    Steps steps_;
    OffscreenTarget target_;
    SliceRates rates_;
    bool enabled_ = false;
    bool unsupported_ = false;  // the GL refused the target or the copy
    State state_ = State::Idle;
    std::size_t fixed_ = 0;
    // The last counting walk's time: a slice's cost besides its elements.
    double walkSeconds_ = 0.0;
    std::size_t done_ = 0;
    int slices_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    // A one-shot frame being timed.
    bool timing_ = false;
    ElementCounts timedCounts_{};
    std::chrono::steady_clock::time_point timedStart_;
};

}  // namespace tarvelle
