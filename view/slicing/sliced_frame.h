#pragma once
// SlicedFrame: a full frame that would hold the GUI thread for more than
// about 100 ms is drawn in slices instead, one per pass of the event loop
// (a zero-time timer), into an off-screen target of the view's format, and
// shown when complete by copying it into the view's framebuffer: menus,
// keys and close are handled between slices. Each slice is finished with
// glFinish, so its time is the GL's work, not only the queueing of it; the
// slices are sized from the rates that time measures. Any new request for a
// frame (camera input, a model or option change), a resize, hiding or
// showing abandons the frame in progress.
//
// The view's speed trick for the responsiveness of the window; GLView's
// SetSlicedFrames turns it off (the default: one-shot frames). The shown
// picture equals the one-shot frame pixel for pixel
// (tests/view/sliced_frame_test.cpp). Justified by bench/sliced_frame.cpp:
// the longest stall of the GUI thread while the 4M-triangle torus is drawn,
// sliced and one-shot.

#include <QTimer>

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
    // What paintGL does for a full frame: draw it now, keep the last
    // picture while the slices run, or nothing more (the complete sliced
    // frame was just shown).
    enum class Full { Draw, Slicing, Shown };

    SlicedFrame(QOpenGLWidget& view, Steps steps);
    SlicedFrame(const SlicedFrame&) = delete;
    SlicedFrame& operator=(const SlicedFrame&) = delete;

    bool Enabled() const { return enabled_; }
    // Off abandons a frame in progress.
    void SetEnabled(bool on);
    State Current() const { return state_; }
    // The slices of the frame in progress, or of the last one.
    int Slices() const { return slices_; }
    // Tests: slices of `elements` each instead of the measured time, and a
    // frame of more elements than that always sliced; 0 goes back.
    void SetFixedSlice(std::size_t elements) { fixed_ = elements; }

    // In paintGL, the view's framebuffer bound, when the full picture is
    // wanted; sliceable: the frame is the model drawn from buffers.
    Full Paint(bool sliceable);
    // Begins the full frame in slices now, between paints, while the view
    // still shows another picture: complete, it is held until Show. Any
    // request for a frame abandons it as it does a frame begun in a paint.
    // Nothing begins when slicing is off or refused, or the frame draws
    // nothing.
    void BeginAhead();
    // Whether the frame in progress, or complete, was begun ahead and waits.
    bool Held() const { return held_ && state_ != State::Idle; }
    // The picture may change to the full one: asks for a paint now, or, for
    // a frame still in slices, once it is complete; a frame begun ahead
    // goes on.
    void Show();
    // After a one-shot full frame that Paint asked for: the time of a
    // costly one keeps the rates true.
    void OneShotDrawn();
    void Abandon();

    // The target's GL objects; the context must be current.
    void Release();
    // Forgets them with a context already gone.
    void Forget();

private:
    void Start();
    void Step();

    QOpenGLWidget& view_;
    Steps steps_;
    QTimer timer_;
    OffscreenTarget target_;
    SliceRates rates_;
    bool enabled_ = false;
    bool unsupported_ = false;  // the GL refused the target or the copy
    State state_ = State::Idle;
    bool held_ = false;  // begun ahead: shown only once allowed
    std::size_t fixed_ = 0;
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
