// The frame scheduler as tables: from a phase, an event with its facts
// gives a phase and a choice. No GL, no waiting: time is a number.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "view/frames/frame_figures.h"
#include "view/frames/frame_scheduler.h"

namespace tarvelle {
namespace {

using frame_figures::PauseMilliseconds;
using frame_figures::RestMilliseconds;
using C = FrameChoice;
using E = FrameEvent;
using P = FramePhase;

// A large model on a slow GL: a light picture at hand, the full frame too
// slow to move with and costly enough for slices.
FrameFacts Large(double now = 0.0)
{
    FrameFacts f;
    f.now = now;
    f.model = true;
    f.lightReady = true;
    f.fullTooSlow = true;
    f.sliceable = true;
    f.fullCostly = true;
    return f;
}

// A small model: the full frame fits a moving frame.
FrameFacts Small(double now = 0.0)
{
    FrameFacts f;
    f.now = now;
    f.model = true;
    f.sliceable = true;
    return f;
}

template <typename Edit>
FrameFacts With(FrameFacts f, Edit edit)
{
    edit(f);
    return f;
}

// The scheduler brought to a phase by the events that lead there, each
// answered and painted as the view does; still, the small model's picture
// shows, else the large model's; time 0 at the last event.
FrameScheduler In(P phase)
{
    FrameScheduler s;
    const auto paint = [&](double now) { s.On(E::Paint, Large(now)); };
    switch (phase) {
    case P::NoModel:
        break;
    case P::ArraysComing:
        s.On(E::ModelSet, With(Large(), [](FrameFacts& f) { f.arraysComing = true; }));
        paint(0.0);
        break;
    case P::Still:
        s.On(E::ModelSet, Small());
        s.On(E::Paint, Small());
        break;
    case P::Moving:
        s.On(E::ModelSet, Small(-1000.0));
        s.On(E::Paint, Small(-1000.0));
        s.On(E::Input, Large());
        paint(0.0);
        break;
    case P::Pausing:
        s = In(P::Moving);
        s.On(E::Timer, Large(PauseMilliseconds));
        s.On(E::SliceDrawn, With(Large(PauseMilliseconds), [](FrameFacts& f) { f.more = true; }));
        break;
    case P::Resting:
        s = In(P::Pausing);
        s.On(E::Timer, Large(RestMilliseconds));
        break;
    }
    EXPECT_EQ(s.Phase(), phase);
    return s;
}

struct Row {
    const char* name;
    P from;
    E event;
    FrameFacts facts;
    P to;
    FrameAnswer answer;
};

TEST(FrameScheduler, EachEventFromEachPhase)
{
    const FrameFacts arrays = With(Large(), [](FrameFacts& f) { f.arraysComing = true; });
    const FrameFacts noLightYet = With(Large(), [](FrameFacts& f) { f.lightReady = false; });
    const FrameFacts notCostly = With(Large(RestMilliseconds), [](FrameFacts& f) { f.fullCostly = false; });
    const FrameFacts complete = Large(PauseMilliseconds + 1.0);
    const std::vector<Row> rows = {
        {"no model handed over", P::NoModel, E::ModelSet, FrameFacts{}, P::NoModel, {C::FullNow, true}},
        {"a load with its light picture and arrays coming", P::NoModel, E::ModelSet, arrays, P::ArraysComing,
         {C::Light, true}},
        {"a load without a light picture waits for its arrays", P::NoModel, E::ModelSet,
         With(arrays, [](FrameFacts& f) { f.lightReady = false; }), P::ArraysComing, {C::FullNow, true}},
        {"a large model's light picture first", P::NoModel, E::ModelSet, Large(), P::Moving, {C::Light, true}},
        {"a small model drawn at once", P::NoModel, E::ModelSet, Small(), P::Still, {C::FullNow, true}},
        {"a costly model without a light picture in slices", P::NoModel, E::ModelSet, noLightYet, P::Still,
         {C::FullInSlices, true}},
        {"the camera of an empty view", P::NoModel, E::Input, FrameFacts{}, P::NoModel, {C::FullNow, true}},

        {"input while the arrays come", P::ArraysComing, E::Input, arrays, P::ArraysComing, {C::Light, true}},
        {"the arrays arrive: a piece is uploaded", P::ArraysComing, E::ArraysReady, arrays, P::ArraysComing,
         {C::None, false, true}},
        {"a change drops the arrays: the full frame", P::ArraysComing, E::Changed, Large(), P::Moving,
         {C::Light, true}},

        {"input on a still large model", P::Still, E::Input, Large(), P::Moving, {C::Light, true}},
        {"input on a still small model", P::Still, E::Input, Small(), P::Moving, {C::FullNow, true}},
        {"an option changed on a large model", P::Still, E::Changed, Large(), P::Still, {C::FullInSlices, true}},
        {"a light picture made while still is not shown", P::Still, E::LightReady, Large(), P::Still, {}},
        {"no delay is waited for while still", P::Still, E::Timer, Large(RestMilliseconds), P::Still, {}},

        {"input while moving", P::Moving, E::Input, Large(1.0), P::Moving, {C::Light, true}},
        {"before the pause nothing", P::Moving, E::Timer, Large(PauseMilliseconds - 1.0), P::Moving, {}},
        {"the pause begins the full frame ahead", P::Moving, E::Timer, Large(PauseMilliseconds), P::Pausing,
         {C::FullInSlices}},
        {"without early full frames the pause waits", P::Moving, E::Timer,
         With(Large(PauseMilliseconds), [](FrameFacts& f) { f.early = false; }), P::Moving, {}},
        {"without slices the pause waits", P::Moving, E::Timer,
         With(Large(PauseMilliseconds), [](FrameFacts& f) { f.sliceable = false; }), P::Moving, {}},
        {"at rest a cheap full frame at once", P::Moving, E::Timer, notCostly, P::Still, {C::FullNow}},
        {"a light picture already shown stays", P::Moving, E::LightReady, Large(), P::Moving, {}},
        {"an option changed while moving", P::Moving, E::Changed, Large(), P::Moving, {C::Light, true}},

        {"input abandons the frame begun ahead", P::Pausing, E::Input, Large(50.0), P::Moving, {C::Light, true}},
        {"the frame begun ahead goes on", P::Pausing, E::Timer, Large(PauseMilliseconds + 1.0), P::Pausing,
         {C::FullInSlices}},
        {"complete ahead of the rest it is held", P::Pausing, E::SliceDrawn, complete, P::Pausing, {}},
        {"a change abandons it for the light picture", P::Pausing, E::Changed, Large(50.0), P::Moving,
         {C::Light, true}},
        {"hiding abandons it", P::Pausing, E::Hidden, Large(50.0), P::Moving, {C::None, true}},
        {"a light picture arriving leaves it going on", P::Pausing, E::LightReady, Large(50.0), P::Pausing, {}},

        {"at rest the slices go on", P::Resting, E::Timer, Large(RestMilliseconds + 1.0), P::Resting,
         {C::FullInSlices}},
        {"complete at rest it is shown", P::Resting, E::SliceDrawn, Large(RestMilliseconds + 1.0), P::Resting,
         {C::ShowHeld}},
        {"a saved view is the full picture at once", P::Resting, E::GrabFull, Large(), P::Resting,
         {C::FullNow, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameScheduler s = In(row.from);
        const FrameAnswer answer = s.On(row.event, row.facts);
        EXPECT_EQ(s.Phase(), row.to);
        EXPECT_EQ(answer.choice, row.answer.choice);
        EXPECT_EQ(answer.abandon, row.answer.abandon);
        EXPECT_EQ(answer.upload, row.answer.upload);
    }
}

// One event after another, each with the phase, choice and next timer it
// must leave: how a drag of a large model ends in its full picture.
struct Step {
    E event;
    FrameFacts facts;
    P phase;
    C choice;
    std::optional<double> timer;
};

void Play(FrameScheduler& s, const std::vector<Step>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& step = steps[i];
        const FrameAnswer answer = s.On(step.event, step.facts);
        EXPECT_EQ(answer.choice, step.choice);
        EXPECT_EQ(s.Phase(), step.phase);
        EXPECT_EQ(s.NextTimer(step.facts.now), step.timer);
    }
}

TEST(FrameScheduler, ADragPausesRestsAndShowsTheFrameDrawnAhead)
{
    FrameScheduler s = In(P::Still);
    const FrameFacts more = With(Large(60.0), [](FrameFacts& f) { f.more = true; });
    Play(s, {
                {E::Input, Large(0.0), P::Moving, C::Light, RestMilliseconds},
                {E::Paint, Large(5.0), P::Moving, C::Light, PauseMilliseconds},
                // The frame reached the screen: the pause runs from there.
                {E::Swapped, Large(20.0), P::Moving, C::None, PauseMilliseconds},
                {E::Timer, Large(50.0), P::Pausing, C::FullInSlices, 0.0},
                {E::SliceDrawn, more, P::Pausing, C::None, 0.0},
                {E::Timer, Large(70.0), P::Pausing, C::FullInSlices, 0.0},
                {E::SliceDrawn, Large(80.0), P::Pausing, C::None, RestMilliseconds - 80.0},
                // Held complete: no paint until the rest.
                {E::Paint, Large(90.0), P::Pausing, C::None, RestMilliseconds - 90.0},
                {E::Timer, Large(RestMilliseconds), P::Still, C::ShowHeld, std::nullopt},
                {E::Paint, Large(RestMilliseconds + 1.0), P::Still, C::ShowHeld, std::nullopt},
                // Painted again by the window: the full picture, from buffers.
                {E::Paint, Large(RestMilliseconds + 2.0), P::Still, C::FullInSlices, 0.0},
            });
    EXPECT_FALSE(s.LightShown());
}

TEST(FrameScheduler, ARestBeforeTheLightFrameIsPaintedGivesTheFullPicture)
{
    // The GUI thread was busy: the move's light frame was asked for but not
    // painted when the rest came. It must not be what stays at rest.
    FrameScheduler s = In(P::Still);
    Play(s, {
                {E::Input, Large(0.0), P::Moving, C::Light, RestMilliseconds},
                {E::Timer, Large(RestMilliseconds), P::Resting, C::FullInSlices, 0.0},
                {E::Paint, Large(RestMilliseconds + 1.0), P::Resting, C::None, 0.0},
            });
    EXPECT_FALSE(s.LightShown());
}

TEST(FrameScheduler, InputMidSliceGetsTheLightPictureAndTheRestBeginsAnew)
{
    FrameScheduler s = In(P::Pausing);
    ASSERT_TRUE(s.Held());
    Play(s, {
                {E::Input, Large(40.0), P::Moving, C::Light, RestMilliseconds},
                {E::Paint, Large(45.0), P::Moving, C::Light, PauseMilliseconds},
                // The rest moved with the input.
                {E::Timer, Large(RestMilliseconds), P::Pausing, C::FullInSlices, 0.0},
                {E::Timer, Large(RestMilliseconds + 40.0), P::Resting, C::FullInSlices, 0.0},
                {E::SliceDrawn, Large(RestMilliseconds + 50.0), P::Resting, C::ShowHeld, std::nullopt},
            });
    EXPECT_FALSE(s.Held());
}

TEST(FrameScheduler, ArraysArriveAreUploadedInPiecesThenTheFullPicture)
{
    FrameScheduler s = In(P::ArraysComing);
    const FrameFacts arrays = With(Large(10.0), [](FrameFacts& f) { f.arraysComing = true; });
    const FrameFacts more = With(Large(20.0), [](FrameFacts& f) { f.more = true; });
    Play(s, {
                {E::ArraysReady, arrays, P::ArraysComing, C::None, 0.0},
                {E::Uploaded, more, P::ArraysComing, C::None, 0.0},
                {E::Timer, Large(21.0), P::ArraysComing, C::None, 0.0},
                // Still within the load's rest: the light picture stays.
                {E::Uploaded, Large(30.0), P::Moving, C::None, RestMilliseconds - 30.0},
                {E::Timer, Large(RestMilliseconds), P::Resting, C::FullInSlices, 0.0},
            });
    // Arrays that arrive after the rest bring the full picture at once.
    FrameScheduler late = In(P::ArraysComing);
    Play(late, {
                   {E::Timer, Large(RestMilliseconds), P::ArraysComing, C::None, std::nullopt},
                   {E::ArraysReady, arrays, P::ArraysComing, C::None, 0.0},
                   {E::Uploaded, Large(RestMilliseconds + 30.0), P::Still, C::FullInSlices, 0.0},
               });
}

TEST(FrameScheduler, APaintCarriesOutTheChoiceOnceAndAskedForNothingDecidesAlone)
{
    FrameScheduler s = In(P::Still);
    s.On(E::Changed, Small(1.0));
    EXPECT_EQ(s.On(E::Paint, Small(2.0)).choice, C::FullNow);
    // A paint of the window's own: the full picture again.
    EXPECT_EQ(s.On(E::Paint, Small(3.0)).choice, C::FullNow);
    // A large model moving: the light picture, measured once per paint.
    s.On(E::Input, Large(4.0));
    EXPECT_EQ(s.On(E::Paint, Large(5.0)).choice, C::Light);
    EXPECT_EQ(s.On(E::Paint, Large(6.0)).choice, C::Light);
    EXPECT_TRUE(s.LightShown());
    // The light picture no longer lit as the model: the full one stands in.
    s.On(E::Input, With(Large(7.0), [](FrameFacts& f) {
             f.lightReady = false;
             f.fullCostly = false;
         }));
    EXPECT_EQ(s.On(E::Paint, Small(8.0)).choice, C::FullNow);
    // Until a light picture arrives while moving.
    EXPECT_EQ(s.On(E::LightReady, Large(9.0)).choice, C::Light);
}

TEST(FrameScheduler, WhetherAFullFrameIsSlicedIsDecidedWhenItIsPainted)
{
    FrameScheduler s = In(P::Still);
    EXPECT_EQ(s.On(E::Changed, Small(1.0)).choice, C::FullNow);
    // Costly by the time it is painted (slices switched on, a larger view).
    EXPECT_EQ(s.On(E::Paint, Large(2.0)).choice, C::FullInSlices);
    EXPECT_TRUE(s.Slicing());
    EXPECT_EQ(s.NextTimer(2.0), 0.0);
}

TEST(FrameScheduler, KeptMovingTheRestIsPutOff)
{
    FrameScheduler s = In(P::Moving);
    s.KeepMoving(150.0);
    EXPECT_EQ(s.On(E::Timer, Large(RestMilliseconds)).choice, C::FullInSlices);
    EXPECT_EQ(s.Phase(), P::Pausing);
    EXPECT_EQ(s.On(E::Timer, Large(RestMilliseconds + 150.0)).choice, C::FullInSlices);
    EXPECT_EQ(s.Phase(), P::Resting);
    // Still, nothing moves: nothing is put off.
    FrameScheduler still = In(P::Still);
    still.KeepMoving(0.0);
    EXPECT_EQ(still.NextTimer(0.0), std::nullopt);
}

TEST(FrameScheduler, FrameSwapsPushThePauseAndOnlyWhileMoving)
{
    FrameScheduler s = In(P::Moving);
    s.On(E::Swapped, Large(25.0));
    EXPECT_EQ(s.NextTimer(25.0), PauseMilliseconds);
    EXPECT_EQ(s.On(E::Timer, Large(PauseMilliseconds)).choice, C::None);
    EXPECT_EQ(s.On(E::Timer, Large(25.0 + PauseMilliseconds)).choice, C::FullInSlices);
    FrameScheduler still = In(P::Still);
    still.On(E::Swapped, Large(25.0));
    EXPECT_EQ(still.NextTimer(25.0), std::nullopt);
}

// Work beside the frames gives way from a model's arrival until its first
// frame is on screen, and from an input to the rest, whatever the phase.
TEST(FrameScheduler, WorkGivesWayToALoadsFirstFrameAndFromAnInputToTheRest)
{
    FrameScheduler s = In(P::ArraysComing);
    EXPECT_TRUE(s.WorkGivesWay());
    s.On(E::Swapped, Large(5.0));
    EXPECT_FALSE(s.WorkGivesWay());
    s.On(E::Input, Large(10.0));
    EXPECT_TRUE(s.WorkGivesWay());
    s.On(E::Timer, Large(RestMilliseconds));
    EXPECT_TRUE(s.WorkGivesWay());
    s.On(E::Timer, Large(10.0 + RestMilliseconds));
    EXPECT_FALSE(s.WorkGivesWay());

    for (const P phase : {P::Moving, P::Pausing}) {
        FrameScheduler moved = In(phase);
        moved.On(E::Swapped, Large(1.0));
        EXPECT_TRUE(moved.WorkGivesWay());
        moved.On(E::ModelSet, Large(2.0));
        EXPECT_TRUE(moved.WorkGivesWay());
        moved.On(E::Swapped, Large(3.0));
        EXPECT_FALSE(moved.WorkGivesWay());
    }
    // Nothing to wait for: no model, or a view that shows nothing.
    FrameScheduler none;
    none.On(E::ModelSet, With(Large(), [](FrameFacts& f) { f.model = false; }));
    EXPECT_FALSE(none.WorkGivesWay());
    FrameScheduler hidden = In(P::ArraysComing);
    hidden.On(E::Hidden, Large(1.0));
    EXPECT_FALSE(hidden.WorkGivesWay());
    FrameScheduler rested = In(P::Resting);
    rested.On(E::Swapped, Large(1.0));
    EXPECT_FALSE(rested.WorkGivesWay());
    FrameScheduler still = In(P::Still);
    still.On(E::Swapped, Large(1.0));
    EXPECT_FALSE(still.WorkGivesWay());
    still.RestNow(Large());
    EXPECT_FALSE(still.WorkGivesWay());
}

}  // namespace
}  // namespace tarvelle
