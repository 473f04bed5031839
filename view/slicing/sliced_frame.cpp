#include "view/slicing/sliced_frame.h"

#include <QOpenGLWidget>

#include <algorithm>
#include <utility>

#include "view/frames/frame_figures.h"
#include "view/gl/gl_headers.h"
#include "view/slicing/slice_cursor.h"

namespace tarvelle {

namespace {

using frame_figures::OneShotFrameSeconds;
using frame_figures::SliceSeconds;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

SlicedFrame::SlicedFrame(QOpenGLWidget& view, Steps steps) : view_(view), steps_(std::move(steps)) {}

void SlicedFrame::SetEnabled(bool on)
{
    enabled_ = on;
    if (!on)
        Abandon();
}

void SlicedFrame::Abandon()
{
    state_ = State::Idle;
    done_ = 0;
}

bool SlicedFrame::Costly()
{
    timing_ = false;
    if (!Usable())
        return false;
    // The walk sets state only: its time is what every slice costs
    // besides its elements, large for many small surfaces.
    ElementCounter counter;
    const auto walkStart = std::chrono::steady_clock::now();
    steps_.begin(false);
    steps_.walk(counter);
    walkSeconds_ = SecondsSince(walkStart);
    const double estimate = rates_.Seconds(counter.Counts());
    if (fixed_ != 0 ? counter.Total() > fixed_ : estimate > OneShotFrameSeconds)
        return true;
    // A frame near the limit is timed, so that a slower GL than measured
    // (a larger window) soon turns to slices.
    timing_ = fixed_ == 0 && estimate > OneShotFrameSeconds / 4;
    timedCounts_ = counter.Counts();
    timedStart_ = std::chrono::steady_clock::now();
    return false;
}

void SlicedFrame::OneShotDrawn()
{
    if (!timing_)
        return;
    timing_ = false;
    glFinish();
    rates_.Measured(timedCounts_, SecondsSince(timedStart_));
}

bool SlicedFrame::ShowComplete()
{
    if (state_ != State::Done)
        return false;
    state_ = State::Idle;
    if (target_.CopyTo(view_.defaultFramebufferObject()))
        return true;
    unsupported_ = true;
    return false;
}

void SlicedFrame::Begin()
{
    if (state_ == State::Slicing)
        return;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    const qreal ratio = view_.devicePixelRatioF();
    width_ = static_cast<int>(view_.width() * ratio);
    height_ = static_cast<int>(view_.height() * ratio);
    samples_ = samples;
    state_ = State::Slicing;
    done_ = 0;
    slices_ = 0;
}

SlicedFrame::Slice SlicedFrame::Step()
{
    if (!Usable()) {
        Abandon();
        return Slice::Failed;
    }
    Begin();
    // Copied sample for sample, the target must have the view's samples.
    if (!target_.Bind(width_, height_, samples_) || target_.Samples() != samples_) {
        unsupported_ = true;
        Abandon();
        glBindFramebuffer(GL_FRAMEBUFFER, view_.defaultFramebufferObject());
        return Slice::Failed;
    }
    glViewport(0, 0, width_, height_);
    // A slice spends at least as long on its elements as on the walk, and
    // the rates leave the walk out: otherwise a walk longer than a slice
    // shrinks the slices, and with them the rates, down to one element.
    const double budget = std::max(SliceSeconds, walkSeconds_);
    SliceCursor cursor(done_, budget, rates_, fixed_);
    const auto start = std::chrono::steady_clock::now();
    steps_.begin(slices_ == 0);
    steps_.walk(cursor);
    glFinish();
    const double seconds = SecondsSince(start);
    // The tail of a frame is mostly the slice's own overhead.
    if (!cursor.Finished() || seconds >= budget / 4)
        rates_.Measured(cursor.Taken(), std::max(seconds - walkSeconds_, seconds / 8));
    done_ = cursor.End();
    ++slices_;
    glBindFramebuffer(GL_FRAMEBUFFER, view_.defaultFramebufferObject());
    if (!cursor.Finished())
        return Slice::Drawn;
    state_ = State::Done;
    return Slice::Complete;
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
