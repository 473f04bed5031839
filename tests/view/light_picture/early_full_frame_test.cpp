// The full frame begun in slices while input pauses after a light picture:
// held until the rest, then the same pixels as the one-shot frame.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <functional>
#include <string>

#include "tests/view/edit_camera.h"
#include "tests/view/sliced_cases.h"
#include "tests/view/view_fixture.h"
#include "view/frames/frame_figures.h"

namespace tarvelle {
namespace {

// Runs the event loop until done, or for at most `limit` milliseconds.
// With `moving`, its camera is kept from resting however slow the machine:
// the rest delay starts again at each pass.
bool RunUntil(const std::function<bool()>& done, int limit, ViewScene* moving = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit) {
        if (moving)
            moving->view->KeepMoving();
        QApplication::processEvents();
    }
    return done();
}

// Light pictures and slices of `slice` elements on, and a light picture
// shown for a camera that just moved.
void ShowLightPicture(ViewScene& scene, std::size_t slice)
{
    EditSettings(*scene.view, [](FrameSettings& s) { s.lightPicture = true; });
    scene.view->LightPicture().Budget().SetSeconds(0.0);
    // The first full frame, drawn at once, finds it too slow: the light picture is made.
    scene.Grab();
    scene.view->LightPicture().WaitForBuild();
    ASSERT_GT(scene.view->LightPicture().Triangles(), 0u);
    EditSettings(*scene.view, [](FrameSettings& s) { s.slicedFrames = true; });
    scene.view->Sliced().SetFixedSlice(slice);
    scene.view->CameraMoved();
    scene.Grab();
    ASSERT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::LightPicture);
}

bool Slicing(GLView& view) { return view.Sliced().Current() == SlicedFrame::State::Slicing; }

TEST(EarlyFullFrame, BegunInThePauseItShowsAtRestTheOneShotPixels)
{
    for (const SlicedCase& c : PassStateCases()) {
        SCOPED_TRACE(c.name);
        ViewScene scene(c.sample);
        c.setUp(scene);
        // The second frame: a context's very first overlay differs.
        scene.Grab();
        const QImage oneShot = scene.Grab();
        ShowLightPicture(scene, 2);
        SlicedFrame& sliced = scene.view->Sliced();
        ASSERT_TRUE(RunUntil([&] { return sliced.Current() != SlicedFrame::State::Idle; }, 5000, &scene));
        EXPECT_TRUE(scene.view->Frames().Held());
        const int frames = scene.view->FramesDrawn();
        ASSERT_TRUE(RunUntil([&] { return sliced.Current() == SlicedFrame::State::Done; }, 60000, &scene));
        EXPECT_GT(sliced.Slices(), 1);
        // Complete, but the camera has not rested: the light picture stays.
        RunUntil([] { return false; }, 2 * static_cast<int>(frame_figures::PauseMilliseconds), &scene);
        EXPECT_EQ(scene.view->FramesDrawn(), frames);
        EXPECT_EQ(sliced.Current(), SlicedFrame::State::Done);

        scene.view->RestNow();
        EXPECT_FALSE(scene.view->Frames().Held());
        const QImage atRest = scene.Grab();
        EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
        EXPECT_EQ(CompareImages(oneShot, atRest, 0).pixelsOver, 0);
    }
}

TEST(EarlyFullFrame, AFrameStillInSlicesAtRestGoesOnAndShowsWhole)
{
    ViewScene scene("groups_and_materials.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -12.0f; });
    scene.Grab();
    const QImage oneShot = scene.Grab();
    ShowLightPicture(scene, 1);
    SlicedFrame& sliced = scene.view->Sliced();
    ASSERT_TRUE(RunUntil([&] { return sliced.Slices() >= 2; }, 5000, &scene));
    ASSERT_TRUE(Slicing(*scene.view));
    const int done = sliced.Slices();
    scene.view->RestNow();
    // Not begun again: the slices go on from where they were.
    EXPECT_TRUE(Slicing(*scene.view));
    EXPECT_GE(sliced.Slices(), done);
    ASSERT_TRUE(RunUntil([&] { return !Slicing(*scene.view); }, 60000));
    EXPECT_EQ(CompareImages(oneShot, scene.Grab(), 0).pixelsOver, 0);
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
}

TEST(EarlyFullFrame, InputInThePauseAbandonsItAndSwitchedOffNoneBegins)
{
    ViewScene scene("groups_and_materials.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -12.0f; });
    ShowLightPicture(scene, 1);
    ASSERT_TRUE(RunUntil([&] { return Slicing(*scene.view); }, 5000, &scene));
    scene.view->Zoom(1.0f);
    EXPECT_EQ(scene.view->Sliced().Current(), SlicedFrame::State::Idle);
    scene.Grab();
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::LightPicture);

    EditSettings(*scene.view, [](FrameSettings& s) { s.earlyFullFrames = false; });
    scene.view->Zoom(-1.0f);
    scene.Grab();
    RunUntil([] { return false; }, 3 * static_cast<int>(frame_figures::PauseMilliseconds), &scene);
    EXPECT_EQ(scene.view->Sliced().Current(), SlicedFrame::State::Idle);
    // At rest it is begun then, as without the switch.
    scene.view->RestNow();
    scene.Grab();
    EXPECT_TRUE(Slicing(*scene.view));
    EXPECT_FALSE(scene.view->Frames().Held());
}

TEST(EarlyFullFrame, ALightPictureArrivingInThePauseLeavesItGoingOn)
{
    ViewScene scene("groups_and_materials.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -12.0f; });
    ShowLightPicture(scene, 1);
    SlicedFrame& sliced = scene.view->Sliced();
    ASSERT_TRUE(RunUntil([&] { return sliced.Slices() >= 2; }, 5000, &scene));
    const int slices = sliced.Slices();
    scene.view->LightPicture().ModelChanged();
    scene.view->LightPicture().WaitForBuild();
    EXPECT_TRUE(Slicing(*scene.view));
    EXPECT_TRUE(scene.view->Frames().Held());
    EXPECT_GE(sliced.Slices(), slices);
}

}  // namespace
}  // namespace tarvelle
