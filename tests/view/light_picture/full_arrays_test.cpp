/*
 * Checks how the view hands over draw arrays built off the GUI thread: while they are pending the
 * light picture is drawn, and once they arrive the full frame matches one whose arrays were made
 * at once. HandOverWithLightPicture switches light pictures on with a generous budget, then gives
 * the view the model with a prepared light picture, and WaitForArrays pumps the event loop until
 * the job is done. Other tests check the FullArrays job on its own: its progressed signal comes
 * before ready, its back faces agree with FindBackFaces, and arrays built while yielding to frames
 * are byte for byte those built at once. The rest cover saved views, models with no faces drawn,
 * and a changed or removed model dropping the job.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstring>
#include <sstream>

#include "formats/model_load.h"
#include "tests/temp_folder_test.h"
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
    // An hour per frame means no frame is judged too slow, so any light frame that follows is due
    // to the pending arrays alone.
    scene.view->LightPicture().Budget().SetSeconds(3600.0);
    // Settings are edited before SetModel, because the handover in SetModel decides whether a job
    // starts or the arrays are made on the first frame.
    EditSettings(*scene.view, [&](FrameSettings& s) { s.fullArraysOffThread = offThread; });
    // A light picture of about 1000 triangles is handed over with the model, as a load does.
    scene.view->SetModel(&scene.model, {}, PrepareLightPictureData(scene.model, 1000));
}

void WaitForArrays(ViewScene& scene)
{
    QElapsedTimer clock;
    clock.start();
    // Events are pumped in steps of at most 10 ms so the job's ready signal can arrive; after 60 s
    // the loop gives up and the assert below fails the test.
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
        // Grabbed before any handover, so it is the picture drawn from arrays made at once.
        const QImage reference = scene.Grab();

        HandOverWithLightPicture(scene, true);
        // The job has started but not finished, so the next frame can only be the light picture.
        ASSERT_TRUE(scene.view->FullArraysPending());
        scene.Grab();
        EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::LightPicture);
        WaitForArrays(scene);
        const QImage offThread = scene.Grab();
        EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
        EXPECT_EQ(CompareImages(reference, offThread, 0).pixelsOver, 0);

        // Switched off, the first frame makes the arrays itself.
        HandOverWithLightPicture(scene, false);
        // With the off-thread switch off nothing is pending; the frame below builds the arrays
        // itself.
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
        // The ready handler copies `told`, so toldFirst is true only if progressed was emitted
        // before ready.
        QObject::connect(&arrays.Signals(), &JobSignals::progressed, [&] { told = true; });
        QObject::connect(&arrays.Signals(), &JobSignals::ready, [&] { toldFirst = told; });
        arrays.Start(surfaces, DrawPasses{});
        QElapsedTimer clock;
        clock.start();
        // The loop ends on whichever comes first: the job finishing or the signals arriving in the
        // right order.
        while (arrays.Pending() && !toldFirst && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(toldFirst);
        // Read before Take, and checked both there and on each surface's arrays.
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
        // At least one surface must hide its back faces, otherwise the comparisons above would
        // prove little.
        EXPECT_GT(hidden, 0);
    }
}

TEST(FullArrays, ASavedViewWaitsForThemAndWithoutFacesTheFrameDoes)
{
    ViewScene scene("groups_and_materials.obj");
    const QImage reference = scene.Grab();
    HandOverWithLightPicture(scene, true);
    // Grabbing a full frame makes the view wait for the arrays, which is why none are pending
    // afterwards; the image is converted to RGB888 before the exact comparison.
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
    // The handover still yields a full frame and leaves nothing pending.
    EXPECT_EQ(CompareImages(edgesOnly, scene.Grab(), 0).pixelsOver, 0);
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::Full);
    EXPECT_FALSE(scene.view->FullArraysPending());
}

TEST(FullArrays, ANewModelOrAChangedOneDropsTheArraysBeingMade)
{
    ViewScene scene("groups_and_materials.obj");
    const QImage reference = scene.Grab();
    HandOverWithLightPicture(scene, true);
    // A model change drops the job; the light picture is rebuilt, and the next frame must again
    // match the reference.
    scene.view->ModelChanged();
    EXPECT_FALSE(scene.view->FullArraysPending());
    scene.view->LightPicture().WaitForBuild();
    EXPECT_EQ(CompareImages(reference, scene.Grab(), 0).pixelsOver, 0);

    HandOverWithLightPicture(scene, true);
    // Removing the model drops the job as well.
    scene.view->SetModel(nullptr);
    EXPECT_FALSE(scene.view->FullArraysPending());
    // A late signal of the dropped job changes nothing.
    QApplication::processEvents();
    scene.Grab();
    // With no model, no frame of any kind is drawn, even after the dropped job's late signals.
    EXPECT_EQ(scene.view->LastFrameKind(), GLView::FrameKind::None);
}

// A closed torus of 160,000 triangles in one group, in bands of two
// materials: a first light picture's worth, and many steps of the arrays'
// work.
class LargeTorusTest : public testing::TempFolderTest {
protected:
    // 400 rings of 200 quads make 80000 quads, which load as 160000 triangles; ring radius 3
    // around the axis, tube radius 1.
    LoadResult LoadTorus()
    {
        Write("torus.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n");
        constexpr int around = 400;
        constexpr int across = 200;
        constexpr double pi = 3.14159265358979323846;
        std::ostringstream obj;
        obj << "mtllib torus.mtl\n";
        for (int i = 0; i < around; ++i) {
            for (int j = 0; j < across; ++j) {
                const double u = 2 * pi * i / around;
                const double v = 2 * pi * j / across;
                obj << "v " << (3 + std::cos(v)) * std::cos(u) << ' ' << (3 + std::cos(v)) * std::sin(u) << ' '
                    << std::sin(v) << '\n';
            }
        }
        // Indices are 1-based as OBJ wants, and wrap, so at(400, 0) is 1 and the torus closes with
        // no border.
        const auto at = [](int i, int j) { return (i % around) * across + (j % across) + 1; };
        for (int i = 0; i < around; ++i) {
            // Rings 0 to 49 are red, 50 to 99 blue and so on, giving eight bands and so the eight
            // runs checked below.
            obj << "usemtl " << ((i / 50) % 2 == 0 ? "red" : "blue") << '\n';
            for (int j = 0; j < across; ++j)
                obj << "f " << at(i, j) << ' ' << at(i + 1, j) << ' ' << at(i + 1, j + 1) << ' ' << at(i, j + 1)
                    << '\n';
        }
        LoadRequest request;
        request.path = Write("torus.obj", obj.str());
        LoadResult result = LoadModel(request);
        EXPECT_TRUE(result.report.Succeeded());
        return result;
    }
};

template <typename T>
bool SameArray(PieceArray<T> a, PieceArray<T> b)
{
    if (a.size() != b.size() || a.Pieces().size() != b.Pieces().size())
        return false;
    for (std::size_t p = 0; p < a.Pieces().size(); ++p) {
        const std::vector<T>& x = a.Pieces()[p];
        const std::vector<T>& y = b.Pieces()[p];
        // memcmp compares exact bits, so the floats must be identical, not just close; the pieces
        // must also be split the same way.
        if (x.size() != y.size() || std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) != 0)
            return false;
    }
    return true;
}

void ExpectSameSpread(const std::optional<EdgeSpread>& a, const std::optional<EdgeSpread>& b)
{
    // ASSERT_EQ returns from this function on a mismatch, so the members are never read from an
    // empty optional.
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a) {
        EXPECT_EQ(a->spacing, b->spacing);
        EXPECT_EQ(a->centre.x, b->centre.x);
        EXPECT_EQ(a->centre.y, b->centre.y);
        EXPECT_EQ(a->centre.z, b->centre.z);
    }
}

// The load's light picture carries what the model hides, so its first
// frames cull; the arrays made beside the frames, giving way to them, are
// those made at once, flat or smooth.
TEST_F(LargeTorusTest, TheFirstLightPictureKnowsTheBackFacesAndTheArraysMadeYieldingAreTheSame)
{
    LoadResult loaded = LoadTorus();
    ASSERT_TRUE(loaded.model);
    const Model& model = *loaded.model;
    const std::vector<const Surface*> surfaces = ShownSurfaces(model);
    ASSERT_EQ(surfaces.size(), 1u);
    // The torus is larger than a first light picture, so one is made, carrying the back faces and
    // texturing found.
    const DrawData light = PrepareFirstLightPicture(model);
    ASSERT_EQ(light.size(), 1u);
    const std::optional<BackFaces>& carried = light.at(surfaces[0]).backFaces;
    ASSERT_TRUE(carried.has_value());
    EXPECT_TRUE(carried->hidden);
    EXPECT_EQ(carried->box, FindBackFaces(*surfaces[0]).box);
    // And whether the surface is textured, which the first frame would
    // otherwise scan for.
    ASSERT_TRUE(light.at(surfaces[0]).textured.has_value());
    EXPECT_EQ(*light.at(surfaces[0]).textured, surfaces[0]->HasTexturedMaterial());
    // Both builds are given the carried back faces, so neither has to find them again.
    const BackFacesOf found = {{surfaces[0], *carried}};

    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        DrawPasses passes = PassesFor(model.display, false);
        passes.smoothNormals = smooth;
        passes.triangleEdges = true;
        const DrawData atOnce = PrepareDrawData(surfaces, passes, found, nullptr);

        FullArrays arrays;
        // Yielding splits the work into many steps; the result must not depend on where the steps
        // fall.
        arrays.YieldToFrames(true);
        bool ready = false;
        QObject::connect(&arrays.Signals(), &JobSignals::ready, [&] { ready = true; });
        arrays.Start(surfaces, passes, found);
        QElapsedTimer clock;
        clock.start();
        while (!ready && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(ready);
        EXPECT_EQ(arrays.BackFacesFound().at(surfaces[0]).hidden, true);
        DrawData made = arrays.Take();

        const SurfaceArrays& a = atOnce.at(surfaces[0]);
        const SurfaceArrays& b = made.at(surfaces[0]);
        // Three corners per triangle: 480000 for the 160000 triangles.
        EXPECT_EQ(a.corners.size(), 3u * 160000u);
        EXPECT_TRUE(SameArray(a.corners, b.corners));
        EXPECT_TRUE(SameArray(a.texCoords, b.texCoords));
        EXPECT_TRUE(SameArray(a.colours, b.colours));
        ASSERT_EQ(a.runs.size(), 8u);
        ASSERT_EQ(b.runs.size(), a.runs.size());
        for (std::size_t r = 0; r < a.runs.size(); ++r) {
            EXPECT_EQ(b.runs[r].first, a.runs[r].first);
            EXPECT_EQ(b.runs[r].count, a.runs[r].count);
            EXPECT_EQ(b.runs[r].material, a.runs[r].material);
        }
        ExpectSameSpread(a.faceEdgeSpread, b.faceEdgeSpread);
        ExpectSameSpread(a.triangleEdgeSpread, b.triangleEdgeSpread);
        EXPECT_TRUE(b.faceEdgeSpread.has_value());
        EXPECT_EQ(b.made.smoothNormals, smooth);
    }
}

}  // namespace
}  // namespace tarvelle
