/*
 * Tests the view's light picture, a picture of a smaller model that is drawn while the camera
 * moves once a full frame has proved slower than a budget. The helpers bring one into being with a
 * zero budget, one full frame and a wait for the build. Frames are then grabbed either moving,
 * expecting a light frame, or at rest, expecting a full one, and two pixel counters measure
 * colours in a grab. The tests check when each kind is drawn and that the still picture survives
 * moving. They also check that colours, textures, hidden groups and lighting carry over, and that
 * changed geometry or shading drops the old light picture until a new one is built.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>

#include "tests/view/edit_camera.h"
#include "tests/view/view_fixture.h"
#include "view/light_picture/light_picture_data.h"

namespace tarvelle {
namespace {

// The light picture on, with a budget no frame fits, and the small model's
// light picture made (after the first full frame says it is too slow).
void ForceLightPicture(ViewScene& scene)
{
    EditSettings(*scene.view, [](FrameSettings& s) { s.lightPicture = true; });
    // A budget of zero seconds makes the first full frame too slow, so the following Grab is what
    // starts the build that WaitForBuild waits on.
    scene.view->LightPicture().Budget().SetSeconds(0.0);
    scene.Grab();
    scene.view->LightPicture().WaitForBuild();
    ASSERT_GT(scene.view->LightPicture().Triangles(), 0u);
}

// Telling the view the camera moved before grabbing is what asks for the light picture instead of
// the full frame.
QImage GrabMoving(ViewScene& scene)
{
    scene.view->CameraMoved();
    const QImage image = scene.Grab();
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::LightPicture);
    return image;
}

// RestNow before the grab asks for the full frame, so each call checks that stopping restores it.
QImage GrabAtRest(ViewScene& scene)
{
    scene.view->RestNow();
    const QImage image = scene.Grab();
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
    return image;
}

// Counts the pixels for which the test function returns true, visiting every pixel of the image
// once.
int Pixels(const QImage& image, bool (*test)(QColor))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

int PixelsNear(const QImage& image, QColor want)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts only if each of red, green and blue is within 12 of the wanted value,
            // inclusive: off by 12 in one channel counts, off by 13 does not.
            count += std::abs(c.red() - want.red()) <= 12 && std::abs(c.green() - want.green()) <= 12 &&
                             std::abs(c.blue() - want.blue()) <= 12
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST(LightPictureView, StillPictureAfterMovingIsTheOneBeforeAnyMove)
{
    for (const char* sample : {"groups_and_materials.obj", "textured_cube.obj"}) {
        SCOPED_TRACE(sample);
        ViewScene scene(sample);
        scene.Frame();
        scene.view->SetDrawOpenEdges(true);
        const QImage before = scene.Grab();
        ForceLightPicture(scene);
        scene.view->Zoom(2.0f);
        const QImage moved = GrabMoving(scene);
        // Zoomed in, the moving frame must differ from the first picture in more than 100 pixels
        // at tolerance 8, so the grab really shows the moved camera.
        EXPECT_GT(CompareImages(before, moved, 8).pixelsOver, 100);
        scene.view->Zoom(-2.0f);
        // Still moving: the light picture, whatever the camera.
        GrabMoving(scene);
        // With the camera zoomed back, the full frame at rest must match the picture taken before
        // any move, with no pixel over a tolerance of 0.
        EXPECT_EQ(CompareImages(before, GrabAtRest(scene), 0).pixelsOver, 0);
    }
}

TEST(LightPictureView, AFrameWithinTheBudgetNeverDrawsTheLightPicture)
{
    ViewScene scene("groups_and_materials.obj");
    EditSettings(*scene.view, [](FrameSettings& s) { s.lightPicture = true; });
    // An hour's budget lets every frame fit, so no move should ever switch to the light picture.
    scene.view->LightPicture().Budget().SetSeconds(3600.0);
    const int before = scene.view->FramesDrawn();
    for (float step : {1.0f, -1.0f, 0.5f}) {
        scene.view->Zoom(step);
        scene.Grab();
        EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
    }
    // Exactly one frame is drawn per grab, with no extra frame for a light picture.
    EXPECT_EQ(scene.view->FramesDrawn(), before + 3);
    EXPECT_FALSE(scene.view->LightPicture().Building());
    EXPECT_EQ(scene.view->LightPicture().Triangles(), 0u);
}

TEST(LightPictureView, TheLightPictureKeepsMaterialColoursAndTextures)
{
    ViewScene quads("view/three_quads.obj");
    quads.Frame();
    ForceLightPicture(quads);
    const QImage image = GrabMoving(quads);
    // Each colour counts only where its channel leads both others by more than 60 (blue leads
    // green by only 30), and over 300 such pixels must appear.
    EXPECT_GT(Pixels(image, [](QColor c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 60; }), 300);
    EXPECT_GT(Pixels(image, [](QColor c) { return c.red() > c.green() + 60 && c.red() > c.blue() + 60; }), 300);
    EXPECT_GT(Pixels(image, [](QColor c) { return c.blue() > c.red() + 60 && c.blue() > c.green() + 30; }), 300);

    ViewScene cube("textured_cube.obj");
    // The camera is moved close to the cube so the checker texels cover many pixels, and the
    // lights are switched off.
    EditCamera(*cube.view, [](Camera& c) { c.distance = -2.5f; });
    cube.view->SetLightsOn(false);
    ForceLightPicture(cube);
    const QImage textured = GrabMoving(cube);
    // Unlit, the checker's texels show as they are.
    EXPECT_GT(PixelsNear(textured, QColor(0xE8, 0xD8, 0xB0)), 500);
    EXPECT_GT(PixelsNear(textured, QColor(0x6A, 0x4A, 0x2A)), 500);
}

TEST(LightPictureView, TheLightPictureFollowsTheShownGroupsAndTheGeometry)
{
    ViewScene town("groups_and_materials.obj");
    // Turned so that the tower's walls face the camera.
    EditCamera(*town.view, [](Camera& c) {
        c.distance = -12.0f;
        c.rotX = -60.0f;
    });
    ForceLightPicture(town);
    const std::size_t triangles = town.view->LightPicture().Triangles();
    const QImage all = GrabMoving(town);
    for (ModelGroup* group : town.model.children) {
        if (std::string(group->name) == "tower")
            group->visible = 0;
    }
    const QImage hidden = GrabMoving(town);
    EXPECT_GT(CompareImages(all, hidden, 8).pixelsOver, 100);
    // Without its face edges, the full picture of the shown groups is the
    // light picture's but for multisampled outlines.
    town.model.display.drawFaceEdges = 0;
    // 160 * 120 / 50 is 384 pixels, a fiftieth of a 160 by 120 frame, allowed over tolerance 24
    // for the outline differences.
    EXPECT_LT(CompareImages(GrabAtRest(town), hidden, 24).pixelsOver, 160 * 120 / 50);
    // Hiding needed no new light picture.
    EXPECT_FALSE(town.view->LightPicture().Building());
    EXPECT_EQ(town.view->LightPicture().Triangles(), triangles);

    // Moved geometry: the old light picture is never drawn again; the full picture
    // stands in until the new one is made.
    for (ModelGroup* group : town.model.children) {
        for (GeometryItem* item : group->items)
            item->SurfaceOrNull()->TranslateSurface({3.0, 0.0, 0.0});
    }
    // ModelChanged marks the light picture as out of date, and CameraMoved then asks for a moving
    // frame, which must come out full.
    town.view->ModelChanged();
    town.view->CameraMoved();
    const QImage full = town.Grab();
    EXPECT_EQ(town.view->LastFrameKind(), GLView::FrameKind::Full);
    town.view->LightPicture().WaitForBuild();
    // Once the rebuilt light picture is ready, a moving frame again matches the full picture of
    // the moved geometry.
    EXPECT_LT(CompareImages(full, GrabMoving(town), 24).pixelsOver, 160 * 120 / 50);
}

TEST(LightPictureView, TheLightPictureIsLitAsTheFullOneFlatOrSmooth)
{
    // The torus is rotated and drawn without face edges and with smooth normals, so only shading
    // and the outline differ between the two pictures.
    ViewScene scene("view/small_torus.obj", 160, 120);
    scene.Frame();
    scene.view->AddRotation(-60.0f, 0.0f, 0.0f);
    scene.model.display.drawFaceEdges = 0;
    scene.model.display.drawSmoothNormals = 1;
    ForceLightPicture(scene);
    // Without multisampling, but lit alike: no flash at a stop. Its
    // differences, at the outline, are under half of flat shading's.
    const QImage smooth = GrabAtRest(scene);
    const QImage moving = GrabMoving(scene);
    // 160 * 120 / 100 is 192 pixels, a hundredth of the frame, allowed over tolerance 64.
    EXPECT_LT(CompareImages(smooth, moving, 64).pixelsOver, 160 * 120 / 100);
    scene.model.display.drawSmoothNormals = 0;
    const QImage flatStill = GrabAtRest(scene);
    scene.model.display.drawSmoothNormals = 1;
    // The light picture must differ from the smooth full picture in fewer than half as many pixels
    // as the flat full picture does, both at tolerance 12.
    EXPECT_LT(CompareImages(smooth, moving, 12).pixelsOver * 2, CompareImages(smooth, flatStill, 12).pixelsOver);
    // Turned flat, the smooth light picture is not drawn; the full one
    // stands in until one lit flat is made.
    scene.model.display.drawSmoothNormals = 0;
    scene.view->CameraMoved();
    const QImage flat = scene.Grab();
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
    // The full frame drawn flat differs visibly from the smooth one, showing the flat setting took
    // effect.
    EXPECT_GT(CompareImages(smooth, flat, 8).pixelsOver, 100);
    scene.view->LightPicture().WaitForBuild();
    EXPECT_LT(CompareImages(flat, GrabMoving(scene), 64).pixelsOver, 160 * 120 / 100);
}

TEST(LightPictureView, ALoadsLightPictureIsTheFirstFrameThenTheFullPicture)
{
    ViewScene scene("groups_and_materials.obj");
    EditSettings(*scene.view, [](FrameSettings& s) { s.lightPicture = true; });
    scene.view->LightPicture().Budget().SetSeconds(0.0);
    // The light picture's data is prepared along with the model's, so no full frame has to be
    // timed before one exists.
    scene.view->SetModel(&scene.model, PrepareDrawData(scene.model, DrawPasses{}),
                         PrepareLightPictureData(scene.model, 1000));
    scene.Grab();
    // With a zero budget and a ready light picture, the very first frame after loading is the
    // light one.
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::LightPicture);
    GrabAtRest(scene);
    // Not moving, and the full picture was drawn: it stays.
    scene.Grab();
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
}

TEST(LightPictureView, AFrameDrawnInSlicesIsTooSlowAndInputAbandonsItForTheLightPicture)
{
    ViewScene scene("groups_and_materials.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -12.0f; });
    EditSettings(*scene.view, [](FrameSettings& s) { s.lightPicture = true; });
    // Any frame drawn at once would fit: only the slicing says it is slow.
    scene.view->LightPicture().Budget().SetSeconds(3600.0);
    EditSettings(*scene.view, [](FrameSettings& s) { s.slicedFrames = true; });
    scene.view->Sliced().SetFixedSlice(50);
    scene.view->RestNow();
    // Pumps Qt events until slicing ends or 60000 ms pass, then grabs and expects the finished
    // full frame.
    const auto finish = [&] {
        QElapsedTimer clock;
        clock.start();
        while (scene.view->Sliced().Current() == SlicedFrame::State::Slicing && clock.elapsed() < 60000)
            QApplication::processEvents();
        const QImage image = scene.Grab();
        EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
        return image;
    };
    scene.Grab();
    // The first grab only starts the sliced frame, so it must still be slicing here.
    ASSERT_EQ(scene.view->Sliced().Current(), SlicedFrame::State::Slicing);
    const QImage still = finish();
    scene.view->LightPicture().WaitForBuild();
    ASSERT_GT(scene.view->LightPicture().Triangles(), 0u);

    // DrawFrame asks for a new full frame, which the grab starts slicing again.
    scene.view->DrawFrame();
    scene.Grab();
    ASSERT_EQ(scene.view->Sliced().Current(), SlicedFrame::State::Slicing);
    // A zoom while slicing must give the light picture and stop the sliced frame.
    scene.view->Zoom(1.0f);
    scene.Grab();
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::LightPicture);
    EXPECT_NE(scene.view->Sliced().Current(), SlicedFrame::State::Slicing);
    scene.view->Zoom(-1.0f);
    scene.view->RestNow();
    scene.Grab();
    ASSERT_EQ(scene.view->Sliced().Current(), SlicedFrame::State::Slicing);
    // Zoomed back and at rest, the sliced frame is drawn again and must match the first finished
    // picture exactly.
    EXPECT_EQ(CompareImages(still, finish(), 0).pixelsOver, 0);
}

}  // namespace
}  // namespace tarvelle
