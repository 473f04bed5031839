/*
 * Moves the frame phase along as events arrive and answers each with what to draw. Choices a paint
 * carries out go through Ask into pending_, which Paint consumes; FullInSlices instead sets
 * slices_ to Drawing, which later Timer and SliceDrawn events advance and complete. restAt_ and
 * pauseAt_ are deadlines in the caller's milliseconds, acted on only in Timer, and NextTimer turns
 * them into the delay the view's timer should wait. A full frame begun at a pause is held until
 * the rest.
 */
#include "view/frames/frame_scheduler.h"

#include <algorithm>

#include "view/frames/frame_figures.h"

namespace tarvelle {

using frame_figures::PauseMilliseconds;
using frame_figures::RestMilliseconds;

FrameAnswer FrameScheduler::On(FrameEvent event, const FrameFacts& facts)
{
    switch (event) {
    case FrameEvent::ModelSet:
        // A new model, or none, clears the previous model's slices, upload, light and deadline
        // state.
        DropSlices();
        uploading_ = false;
        lightShown_ = false;
        handMoving_ = false;
        firstFrameDue_ = facts.model;
        restAt_.reset();
        pauseAt_.reset();
        if (!facts.model) {
            phase_ = FramePhase::NoModel;
            return Ask({FrameChoice::FullNow, true});
        }
        // A load counts as a move: its light picture first, the full one at
        // rest.
        if (facts.arraysComing) {
            phase_ = FramePhase::ArraysComing;
            restAt_ = facts.now + RestMilliseconds;
            // Without a light picture, a full paint is asked; Paint then calls ArraysTaken, so the
            // full frame makes its own arrays.
            return Ask({facts.lightReady ? FrameChoice::Light : FrameChoice::FullNow, true});
        }
        if (LightWanted(facts)) {
            phase_ = FramePhase::Moving;
            restAt_ = facts.now + RestMilliseconds;
            return Ask({FrameChoice::Light, true});
        }
        phase_ = FramePhase::Still;
        return Full(facts, true);
    case FrameEvent::Input:
        return Moved(facts);
    case FrameEvent::Timer:
        return Timer(facts);
    case FrameEvent::Swapped:
        firstFrameDue_ = false;
        // The pause runs from the frame's arrival on screen.
        if (pauseAt_)
            pauseAt_ = facts.now + PauseMilliseconds;
        return {};
    case FrameEvent::LightReady:
        // Shown at once only in place of a full picture while moving: a
        // light one shown stays, and at rest the full one stays.
        if ((phase_ == FramePhase::Moving && LightWanted(facts)) ||
            (phase_ == FramePhase::ArraysComing && facts.lightReady)) {
            // A light picture already shown is not painted again; slices are abandoned only if any
            // exist.
            if (!lightShown_)
                return Ask({FrameChoice::Light, slices_ != Slices::None});
        }
        return {};
    case FrameEvent::ArraysReady:
        // Arrays that arrive after the phase left ArraysComing are not uploaded.
        if (phase_ != FramePhase::ArraysComing)
            return {};
        uploading_ = true;
        return {FrameChoice::None, false, true};
    case FrameEvent::Uploaded:
        return Uploaded(facts);
    case FrameEvent::SliceDrawn:
        return SliceDrawn(facts);
    case FrameEvent::Changed:
        if (phase_ == FramePhase::NoModel)
            return Ask({FrameChoice::FullNow, true});
        if (phase_ == FramePhase::ArraysComing) {
            if (facts.arraysComing)
                return Ask({facts.lightReady ? FrameChoice::Light : FrameChoice::FullNow, true});
            // The arrays were dropped: the full frame makes its own.
            ArraysTaken();
        }
        // A change while pausing abandons the held frame and returns to Moving.
        if (phase_ == FramePhase::Moving || phase_ == FramePhase::Pausing) {
            phase_ = FramePhase::Moving;
            if (LightWanted(facts))
                return Ask({FrameChoice::Light, true});
            return Full(facts, true);
        }
        phase_ = FramePhase::Still;
        return Full(facts, true);
    case FrameEvent::Hidden:
        // A hidden view shows nothing to wait for.
        firstFrameDue_ = false;
        DropSlices();
        pauseAt_.reset();
        if (phase_ == FramePhase::Pausing)
            phase_ = FramePhase::Moving;
        return {FrameChoice::None, true};
    case FrameEvent::Paint:
        return Paint(facts);
    case FrameEvent::GrabFull:
        // The full frame takes the arrays, made or not.
        if (phase_ == FramePhase::ArraysComing)
            ArraysTaken();
        return Ask({FrameChoice::FullNow, true});
    }
    return {};
}

// Each input pushes the rest deadline on: input at 1000 ms sets the rest for 1200, another at 1150
// moves it to 1350.
FrameAnswer FrameScheduler::Moved(const FrameFacts& facts)
{
    if (phase_ == FramePhase::NoModel)
        return Ask({FrameChoice::FullNow, true});
    restAt_ = facts.now + RestMilliseconds;
    pauseAt_.reset();
    handMoving_ = true;
    // The full frame begun ahead shows another camera: dropped.
    if (phase_ == FramePhase::ArraysComing)
        return Ask({facts.lightReady ? FrameChoice::Light : FrameChoice::FullNow, true});
    phase_ = FramePhase::Moving;
    if (LightWanted(facts))
        return Ask({FrameChoice::Light, true});
    return Full(facts, true);
}

FrameAnswer FrameScheduler::Timer(const FrameFacts& facts)
{
    // A due rest wins over a due pause; the upload flag carries over so an upload under way goes
    // on.
    if (restAt_ && *restAt_ <= facts.now) {
        FrameAnswer answer = Rest(facts);
        answer.upload = uploading_;
        return answer;
    }
    if (pauseAt_ && *pauseAt_ <= facts.now) {
        pauseAt_.reset();
        // The full frame is begun early only while moving with a light picture on screen, early
        // frames and slicing on, and no slices already under way; held_ keeps SliceDrawn from
        // showing it before the rest.
        if (phase_ == FramePhase::Moving && lightShown_ && facts.early && facts.sliceable &&
            slices_ == Slices::None) {
            phase_ = FramePhase::Pausing;
            held_ = true;
            return Ask({FrameChoice::FullInSlices});
        }
    }
    // NextTimer asks for 0 ms while these hold, so each pass of the event loop uploads a piece or
    // draws a slice.
    if (uploading_)
        return {FrameChoice::None, false, true};
    if (slices_ == Slices::Drawing)
        return {FrameChoice::FullInSlices};
    return {};
}

FrameAnswer FrameScheduler::RestNow(const FrameFacts& facts) { return Rest(facts); }

void FrameScheduler::KeepMoving(double now)
{
    if (restAt_)
        restAt_ = now + RestMilliseconds;
}

FrameAnswer FrameScheduler::Rest(const FrameFacts& facts)
{
    restAt_.reset();
    pauseAt_.reset();
    held_ = false;
    handMoving_ = false;
    // The light picture stays until the arrays are uploaded.
    if (phase_ == FramePhase::ArraysComing || phase_ == FramePhase::NoModel)
        return {};
    if (slices_ == Slices::Complete) {
        phase_ = FramePhase::Still;
        return Ask({FrameChoice::ShowHeld});
    }
    if (slices_ == Slices::Drawing) {
        // Not begun again: the slices go on from where they are.
        phase_ = FramePhase::Resting;
        return {FrameChoice::FullInSlices};
    }
    // The full picture replaces a light one, shown or still to be painted;
    // a full one already shown stays.
    if (!lightShown_ && pending_ != FrameChoice::Light) {
        phase_ = FramePhase::Still;
        return {};
    }
    const FrameAnswer answer = Full(facts, false);
    // A full picture answered at once goes to the next paint, so the phase is Still right away.
    phase_ = answer.choice == FrameChoice::FullInSlices ? FramePhase::Resting : FramePhase::Still;
    return answer;
}

void FrameScheduler::ArraysTaken()
{
    uploading_ = false;
    // A rest deadline still set means input is within the rest delay.
    phase_ = restAt_ ? FramePhase::Moving : FramePhase::Still;
}

FrameAnswer FrameScheduler::Uploaded(const FrameFacts& facts)
{
    // Only the last piece, with more false, ends the upload.
    if (!uploading_ || facts.more)
        return {};
    ArraysTaken();
    if (phase_ == FramePhase::Moving && LightWanted(facts))
        return lightShown_ ? FrameAnswer{} : Ask({FrameChoice::Light});
    return Full(facts, true);
}

FrameAnswer FrameScheduler::SliceDrawn(const FrameFacts& facts)
{
    // Slices still to go, or a SliceDrawn with no slices under way, answer nothing.
    if (slices_ != Slices::Drawing || facts.more)
        return {};
    slices_ = Slices::Complete;
    // Begun ahead, it waits for the rest.
    if (held_)
        return {};
    return Ask({FrameChoice::ShowHeld});
}

// Precedence: a pending choice, then no model, then a complete unheld sliced frame, then slices
// under way, then a wanted light picture, else the full picture.
FrameAnswer FrameScheduler::Paint(const FrameFacts& facts)
{
    FrameChoice choice = FrameChoice::None;
    if (pending_) {
        choice = *pending_;
        pending_.reset();
        // Whether the full frame is costly is known best now.
        if (choice == FrameChoice::FullNow)
            choice = FullChoice(facts);
    } else if (phase_ == FramePhase::NoModel) {
        choice = FrameChoice::FullNow;
    } else if (slices_ == Slices::Complete && !held_) {
        choice = FrameChoice::ShowHeld;
    } else if (slices_ != Slices::None) {
        // The last picture stays while the slices go on.
        choice = FrameChoice::None;
    } else if ((phase_ == FramePhase::Moving && LightWanted(facts)) ||
               (phase_ == FramePhase::ArraysComing && facts.lightReady)) {
        choice = FrameChoice::Light;
    } else {
        choice = FullChoice(facts);
    }
    switch (choice) {
    case FrameChoice::Light:
        lightShown_ = true;
        if (phase_ == FramePhase::Moving && facts.early && facts.sliceable)
            pauseAt_ = facts.now + PauseMilliseconds;
        break;
    case FrameChoice::FullNow:
        lightShown_ = false;
        if (phase_ == FramePhase::Resting)
            phase_ = FramePhase::Still;
        // Without a light picture the full frame waits for the arrays.
        if (phase_ == FramePhase::ArraysComing && facts.model)
            ArraysTaken();
        break;
    case FrameChoice::ShowHeld:
        lightShown_ = false;
        slices_ = Slices::None;
        if (phase_ == FramePhase::Resting)
            phase_ = FramePhase::Still;
        break;
    case FrameChoice::FullInSlices:
        slices_ = Slices::Drawing;
        break;
    case FrameChoice::None:
        break;
    }
    return {choice};
}

// Slicing needs both sliceable and fullCostly; either false gives FullNow.
FrameChoice FrameScheduler::FullChoice(const FrameFacts& facts)
{
    return facts.sliceable && facts.fullCostly ? FrameChoice::FullInSlices : FrameChoice::FullNow;
}

FrameAnswer FrameScheduler::Full(const FrameFacts& facts, bool abandon) { return Ask({FullChoice(facts), abandon}); }

// With abandon, the old slices go first, so FullInSlices starts a fresh sliced frame; it also
// clears pending_ so no earlier choice paints over it. None leaves pending_ as it was.
FrameAnswer FrameScheduler::Ask(FrameAnswer answer)
{
    if (answer.abandon)
        DropSlices();
    switch (answer.choice) {
    case FrameChoice::FullInSlices:
        slices_ = Slices::Drawing;
        pending_.reset();
        break;
    case FrameChoice::None:
        break;
    default:
        pending_ = answer.choice;
        break;
    }
    return answer;
}

void FrameScheduler::DropSlices()
{
    slices_ = Slices::None;
    held_ = false;
    // A pending ShowHeld named the dropped frame.
    if (pending_ == FrameChoice::ShowHeld)
        pending_.reset();
}

std::optional<double> FrameScheduler::NextTimer(double now) const
{
    if (uploading_ || slices_ == Slices::Drawing)
        return 0.0;
    std::optional<double> at = restAt_;
    // The pause deadline counts only while Moving.
    if (pauseAt_ && phase_ == FramePhase::Moving)
        at = at ? std::min(*at, *pauseAt_) : *pauseAt_;
    if (!at)
        return std::nullopt;
    // A passed deadline gives 0, not a negative delay: restAt 1200 and pauseAt 1030 at now 1000
    // give 30.
    return std::max(0.0, *at - now);
}

}  // namespace tarvelle
