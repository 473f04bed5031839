#include "view/slicing/sliced_frame.h"

#include <QOpenGLWidget>

#include <utility>

#include "view/gl/gl_headers.h"
#include "view/slicing/slice_cursor.h"

namespace tarvelle {

namespace {

// The most one frame may hold the GUI thread, and what a slice aims at:
// half of it, so that a slice that runs over its estimate stays within it.
constexpr double FrameSeconds = 0.1;
constexpr double SliceSeconds = 0.05;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

SlicedFrame::SlicedFrame(QOpenGLWidget& view, Steps steps) : view_(view), steps_(std::move(steps))
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Step(); });
}

void SlicedFrame::SetEnabled(bool on)
{
    enabled_ = on;
    if (!on)
        Abandon();
}

void SlicedFrame::Abandon()
{
    timer_.stop();
    state_ = State::Idle;
    held_ = false;
    done_ = 0;
}

SlicedFrame::Full SlicedFrame::Paint(bool sliceable)
{
    timing_ = false;
    if (!enabled_ || unsupported_ || !sliceable) {
        Abandon();
        return Full::Draw;
    }
    // The full picture is wanted now: a frame begun ahead is no longer held.
    held_ = false;
    if (state_ == State::Slicing)
        return Full::Slicing;
    if (state_ == State::Done) {
        if (target_.CopyTo(view_.defaultFramebufferObject()))
            return Full::Shown;
        unsupported_ = true;
        Abandon();
        return Full::Draw;
    }
    // The walk sets state only; it counts what the frame would draw, at
    // this camera (edges crowded on screen are not drawn).
    ElementCounter counter;
    steps_.begin(false);
    steps_.walk(counter);
    const double estimate = rates_.Seconds(counter.Counts());
    if (fixed_ != 0 ? counter.Total() <= fixed_ : estimate <= FrameSeconds) {
        // A frame near the limit is timed, so that a slower GL than
        // measured (a larger window) soon turns to slices.
        timing_ = fixed_ == 0 && estimate > FrameSeconds / 4;
        timedCounts_ = counter.Counts();
        timedStart_ = std::chrono::steady_clock::now();
        return Full::Draw;
    }
    Start();
    return Full::Slicing;
}

void SlicedFrame::BeginAhead()
{
    Abandon();
    if (!enabled_ || unsupported_)
        return;
    // Binds the view's framebuffer, whose samples the target copies.
    view_.makeCurrent();
    ElementCounter counter;
    steps_.begin(false);
    steps_.walk(counter);
    if (counter.Total() == 0)
        return;
    Start();
    held_ = true;
}

void SlicedFrame::Show()
{
    held_ = false;
    // A frame in slices asks for its paint once complete.
    if (state_ != State::Slicing)
        view_.update();
}

void SlicedFrame::Start()
{
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    const qreal ratio = view_.devicePixelRatioF();
    width_ = static_cast<int>(view_.width() * ratio);
    height_ = static_cast<int>(view_.height() * ratio);
    samples_ = samples;
    state_ = State::Slicing;
    done_ = 0;
    slices_ = 0;
    timer_.start();
}

void SlicedFrame::OneShotDrawn()
{
    if (!timing_)
        return;
    timing_ = false;
    glFinish();
    rates_.Measured(timedCounts_, SecondsSince(timedStart_));
}

void SlicedFrame::Step()
{
    if (state_ != State::Slicing)
        return;
    view_.makeCurrent();
    // Copied sample for sample, the target must have the view's samples.
    if (!target_.Bind(width_, height_, samples_) || target_.Samples() != samples_) {
        unsupported_ = true;
        Abandon();
        view_.update();
        return;
    }
    glViewport(0, 0, width_, height_);
    SliceCursor cursor(done_, SliceSeconds, rates_, fixed_);
    const auto start = std::chrono::steady_clock::now();
    steps_.begin(slices_ == 0);
    steps_.walk(cursor);
    glFinish();
    const double seconds = SecondsSince(start);
    // The tail of a frame is mostly the slice's own overhead.
    if (!cursor.Finished() || seconds >= SliceSeconds / 4)
        rates_.Measured(cursor.Taken(), seconds);
    done_ = cursor.End();
    ++slices_;
    glBindFramebuffer(GL_FRAMEBUFFER, view_.defaultFramebufferObject());
    if (cursor.Finished()) {
        state_ = State::Done;
        if (!held_)
            view_.update();
    } else {
        timer_.start();
    }
}

void SlicedFrame::Release()
{
    Abandon();
    target_.Release();
}

void SlicedFrame::Forget()
{
    Abandon();
    target_.Forget();
}

}  // namespace tarvelle
