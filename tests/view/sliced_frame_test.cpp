/*
 * Checks four behaviours of frames drawn in slices over several event-loop turns. A sliced frame
 * must end up pixel-identical to the frame drawn at once. A cheap frame must not be sliced. Saving
 * must grab the whole frame while a sliced one is partway. Input or changes must abandon a frame
 * in progress. Slicing is turned on through EditSettings, and SetFixedSlice sets how the frame is
 * divided; Slices() confirms that it took more than one slice.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWheelEvent>

#include <functional>
#include <string>

#include "edit_camera.h"
#include "sliced_cases.h"
#include "view_fixture.h"

namespace tarvelle {
namespace {

// Runs the event loop until the frame in progress is complete; false when
// it is not within a minute.
bool FinishSlicing(GLView& view)
{
    QElapsedTimer clock;
    clock.start();
    // Loops only while Slicing, and returns true only if the frame ended Done, so both a frame
    // abandoned to Idle and the one-minute timeout count as failures.
    while (view.Sliced().Current() == SlicedFrame::State::Slicing && clock.elapsed() < 60000)
        QApplication::processEvents();
    return view.Sliced().Current() == SlicedFrame::State::Done;
}

// The frame the view shows once a sliced frame asked for now is complete.
QImage SlicedImage(ViewScene& scene)
{
    scene.view->DrawFrame();
    // This grab must find the frame begun by DrawFrame still Slicing. The grab after it finishes
    // must report a Full frame.
    scene.Grab();
    EXPECT_EQ(scene.view->Sliced().Current(), SlicedFrame::State::Slicing);
    EXPECT_TRUE(FinishSlicing(*scene.view));
    const QImage image = scene.Grab();
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
    return image;
}

TEST(SlicedFrame, ShowsTheOneShotPixelsExactly)
{
    std::vector<SlicedCase> cases = PassStateCases();
    // Adds three scenes to the shared pass-state cases, each framed with Frame(): vertex colours,
    // smooth normals on a rotated torus, and an open box with its open edges drawn.
    cases.insert(cases.end(), {
        {"vertex colours", std::string(TARVELLE_TEST_DATA_DIR) + "/vertex_colours.obj", [](ViewScene& s) { s.Frame(); }},
        {"smooth shading", "view/small_torus.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(40.0f, 0.0f, 0.0f);
             s.model.display.drawSmoothNormals = 1;
         }},
        {"open box, framed", "view/open_box.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(-50.0f, 20.0f, 10.0f);
             s.view->SetDrawOpenEdges(true);
         }},
    });
    for (const SlicedCase& c : cases) {
        // Each scene is sliced at three fixed settings, each in a new ViewScene. The sliced image
        // must take more than one slice and must match the one-shot image with a tolerance of 0.
        for (const std::size_t slice : {1u, 2u, 5u}) {
            ViewScene scene(c.sample);
            c.setUp(scene);
            // The second frame: the overlay of a context's very first one is
            // drawn in the state it was made with, not in what a frame leaves.
            scene.Grab();
            const QImage oneShot = scene.Grab();
            EditSettings(*scene.view, [](FrameSettings& s) { s.slicedFrames = true; });
            scene.view->Sliced().SetFixedSlice(slice);
            const QImage sliced = SlicedImage(scene);
            EXPECT_GT(scene.view->Sliced().Slices(), 1) << c.name << " " << slice;
            const ImageDifference d = CompareImages(oneShot, sliced, 0);
            EXPECT_EQ(d.pixelsOver, 0) << c.name << ", slices of " << slice << ": largest difference "
                                       << d.largest;
        }
    }
}

TEST(SlicedFrame, ACheapFrameIsDrawnAtOnce)
{
    ViewScene scene("groups_and_materials.obj");
    EditSettings(*scene.view, [](FrameSettings& s) { s.slicedFrames = true; });
    // At the default camera this model draws a Full frame on the grab without the slicer ever
    // leaving Idle.
    scene.Grab();
    EXPECT_EQ(scene.view->Sliced().Current(), SlicedFrame::State::Idle);
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
}

TEST(SlicedFrame, ASavedViewIsTheWholeFrameEvenWhileOneIsSliced)
{
    ViewScene scene("groups_and_materials.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -12.0f; });
    // The reference picture at distance -12, drawn with slicing off.
    const QImage near = scene.Grab();
    // The view holds another picture when the sliced frame begins.
    EditCamera(*scene.view, [](Camera& c) { c.distance = -20.0f; });
    scene.Grab();
    EditSettings(*scene.view, [](FrameSettings& s) { s.slicedFrames = true; });
    scene.view->Sliced().SetFixedSlice(1);
    // Back at -12 with slicing on, the grab leaves the frame Slicing while the view still shows
    // the -20 picture. GrabFullFrame must nonetheless equal the -12 reference and leave slicing
    // enabled.
    EditCamera(*scene.view, [](Camera& c) { c.distance = -12.0f; });
    scene.Grab();
    ASSERT_EQ(scene.view->Sliced().Current(), SlicedFrame::State::Slicing);
    const QImage saved = scene.view->GrabFullFrame().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(CompareImages(near, saved, 0).pixelsOver, 0);
    EXPECT_TRUE(scene.view->Sliced().Enabled());
}

TEST(SlicedFrame, InputAndChangesAbandonTheFrameInProgress)
{
    // Each trigger is applied partway through a sliced frame: a wheel notch, an arrow key press
    // and release, a Zoom call, a model change, a resize, and a hide then show. Hiding must by
    // itself return the slicer to Idle.
    const std::pair<const char*, std::function<void(ViewScene&)>> triggers[] = {
        {"wheel",
         [](ViewScene& s) {
             const QPointF at(80, 60);
             QWheelEvent event(at, s.view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(s.view.get(), &event);
         }},
        {"arrow key",
         [](ViewScene& s) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
             QApplication::sendEvent(s.view.get(), &press);
             QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
             QApplication::sendEvent(s.view.get(), &release);
         }},
        {"zoom command", [](ViewScene& s) { s.view->Zoom(1.0f); }},
        {"model change",
         [](ViewScene& s) {
             s.model.display.drawFaceEdges = 0;
             s.view->ModelChanged();
         }},
        {"resize", [](ViewScene& s) { s.view->resize(150, 110); }},
        {"hide and show",
         [](ViewScene& s) {
             s.view->hide();
             EXPECT_EQ(s.view->Sliced().Current(), SlicedFrame::State::Idle);
             s.view->show();
         }},
    };
    for (const auto& [name, trigger] : triggers) {
        SCOPED_TRACE(name);
        ViewScene scene("groups_and_materials.obj");
        EditCamera(*scene.view, [](Camera& c) { c.distance = -12.0f; });
        EditSettings(*scene.view, [](FrameSettings& s) { s.slicedFrames = true; });
        scene.view->Sliced().SetFixedSlice(1);
        scene.view->DrawFrame();
        scene.Grab();
        const int framesBefore = scene.view->FramesDrawn();
        // Waits for three slices so that the trigger lands mid-frame.
        while (scene.view->Sliced().Slices() < 3)
            QApplication::processEvents();
        ASSERT_EQ(scene.view->Sliced().Current(), SlicedFrame::State::Slicing) << name;
        trigger(scene);
        // Abandoned: idle, or (a resize paints at once) begun again.
        const SlicedFrame& slicer = scene.view->Sliced();
        EXPECT_TRUE(slicer.Current() == SlicedFrame::State::Idle || slicer.Slices() == 0) << name;
        // The abandoned slices must not add to the count of frames drawn.
        EXPECT_EQ(scene.view->FramesDrawn(), framesBefore) << name;
        // At rest again the frame is sliced anew from its start, and shows
        // the new state whole.
        scene.view->Sliced().SetFixedSlice(10);
        const QImage sliced = SlicedImage(scene);
        EditSettings(*scene.view, [](FrameSettings& s) { s.slicedFrames = false; });
        EXPECT_EQ(CompareImages(scene.Grab(), sliced, 0).pixelsOver, 0) << name;
    }
}

}  // namespace
}  // namespace tarvelle
