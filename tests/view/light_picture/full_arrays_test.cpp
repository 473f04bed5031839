#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "tests/view/view_fixture.h"
#include "view/light_picture/full_arrays.h"
#include "view/light_picture/light_picture_data.h"

namespace tarvelle {
namespace {

// Every frame fits the budget: only the arrays still being made call for the
// light picture.
void HandOverWithLightPicture(ViewScene& scene, bool offThread)
{
    EditSettings(*scene.view, [](FrameSettings& s) { s.lightPicture = true; });
    scene.view->LightPicture().Budget().SetSeconds(3600.0);
    EditSettings(*scene.view, [&](FrameSettings& s) { s.fullArraysOffThread = offThread; });
    scene.view->SetModel(&scene.model, {}, PrepareLightPictureData(scene.model, 1000));
}

void WaitForArrays(ViewScene& scene)
{
    QElapsedTimer clock;
    clock.start();
    while (scene.view->FullArraysPending() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(scene.view->FullArraysPending());
}

TEST(FullArrays, TheLightPictureShowsUntilTheArraysArriveThenTheSamePictureAsArraysMadeAtOnce)
{
    for (const char* sample : {"groups_and_materials.obj", "textured_cube.obj"}) {
        SCOPED_TRACE(sample);
        ViewScene scene(sample);
        scene.view->SetDrawOpenEdges(true);
        const QImage reference = scene.Grab();

        HandOverWithLightPicture(scene, true);
        ASSERT_TRUE(scene.view->FullArraysPending());
        scene.Grab();
        EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::LightPicture);
        WaitForArrays(scene);
        const QImage offThread = scene.Grab();
        EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
        EXPECT_EQ(CompareImages(reference, offThread, 0).pixelsOver, 0);

        // Switched off, the first frame makes the arrays itself.
        HandOverWithLightPicture(scene, false);
        EXPECT_FALSE(scene.view->FullArraysPending());
        const QImage atOnce = scene.Grab();
        EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
        EXPECT_EQ(CompareImages(reference, atOnce, 0).pixelsOver, 0);
    }
}

TEST(FullArrays, TheBackFacesAreToldBeforeTheArrays)
{
    // The closed cube and the town's open plate and closed blocks.
    for (const char* sample : {"unit_cube.obj", "groups_and_materials.obj"}) {
        SCOPED_TRACE(sample);
        ViewScene scene(sample);
        const std::vector<const Surface*> surfaces = ShownSurfaces(scene.model);
        FullArrays arrays;
        bool told = false;
        bool toldFirst = false;
        QObject::connect(&arrays.Signals(), &JobSignals::progressed, [&] { told = true; });
        QObject::connect(&arrays.Signals(), &JobSignals::ready, [&] { toldFirst = told; });
        arrays.Start(surfaces, DrawPasses{});
        QElapsedTimer clock;
        clock.start();
        while (arrays.Pending() && !toldFirst && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(toldFirst);
        const BackFacesOf found = arrays.BackFacesFound();
        const DrawData data = arrays.Take();
        ASSERT_EQ(found.size(), surfaces.size());
        int hidden = 0;
        for (const Surface* surface : surfaces) {
            const BackFaces expected = FindBackFaces(*surface);
            EXPECT_EQ(found.at(surface).hidden, expected.hidden);
            EXPECT_EQ(found.at(surface).box, expected.box);
            ASSERT_TRUE(data.at(surface).backFaces.has_value());
            EXPECT_EQ(data.at(surface).backFaces->hidden, expected.hidden);
            hidden += expected.hidden ? 1 : 0;
        }
        EXPECT_GT(hidden, 0);
    }
}

TEST(FullArrays, ASavedViewWaitsForThemAndWithoutFacesTheFrameDoes)
{
    ViewScene scene("groups_and_materials.obj");
    const QImage reference = scene.Grab();
    HandOverWithLightPicture(scene, true);
    EXPECT_EQ(CompareImages(reference, scene.view->GrabFullFrame().convertToFormat(QImage::Format_RGB888), 0)
                  .pixelsOver,
              0);
    EXPECT_FALSE(scene.view->FullArraysPending());

    // A light picture of no faces would show nothing of the model.
    scene.model.display.drawFaces = 0;
    const QImage edgesOnly = [&] {
        EditSettings(*scene.view, [](FrameSettings& s) { s.fullArraysOffThread = false; });
        scene.view->SetModel(&scene.model);
        return scene.Grab();
    }();
    HandOverWithLightPicture(scene, true);
    EXPECT_EQ(CompareImages(edgesOnly, scene.Grab(), 0).pixelsOver, 0);
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
    EXPECT_FALSE(scene.view->FullArraysPending());
}

TEST(FullArrays, ANewModelOrAChangedOneDropsTheArraysBeingMade)
{
    ViewScene scene("groups_and_materials.obj");
    const QImage reference = scene.Grab();
    HandOverWithLightPicture(scene, true);
    scene.view->ModelChanged();
    EXPECT_FALSE(scene.view->FullArraysPending());
    scene.view->LightPicture().WaitForBuild();
    EXPECT_EQ(CompareImages(reference, scene.Grab(), 0).pixelsOver, 0);

    HandOverWithLightPicture(scene, true);
    scene.view->SetModel(nullptr);
    EXPECT_FALSE(scene.view->FullArraysPending());
    // A late signal of the dropped job changes nothing.
    QApplication::processEvents();
    scene.Grab();
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::None);
}

}  // namespace
}  // namespace tarvelle
