#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>

#include "view/headless/headless_view.h"
#include "tests/view/view_fixture.h"

namespace tarvelle {
namespace {

FrameLook LookOf(const GLView& view)
{
    FrameLook look;
    look.camera = view.ViewCamera();
    look.clear = view.ClearColour();
    look.lightsOn = view.LightsOn();
    look.openEdges = view.DrawsOpenEdges();
    return look;
}

// The headless frame is the window's, pixel for pixel: the same state, the
// same passes, the same multisampled target resolved the same way.
TEST(HeadlessView, DrawsTheWindowsPixels)
{
    HeadlessView headless;
    ASSERT_TRUE(headless.Ready()) << headless.Problem();
    struct Case {
        std::string name;
        std::string sample;
        std::function<void(ViewScene&)> set;
    };
    const Case cases[] = {
        {"framed cube", "unit_cube.obj", [](ViewScene& s) { s.Frame(); }},
        {"textured, turned", "textured_cube.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(20.0f, 35.0f, 0.0f);
         }},
        {"lights off, no edges", "groups_and_materials.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->SetLightsOn(false);
             s.model.display.drawFaceEdges = 0;
         }},
        {"triangle edges, normals, open edges, dark", "polygons.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(30.0f, 40.0f, 0.0f);
             s.model.display.drawTriangleEdges = 1;
             s.model.display.drawNormals = 1;
             s.view->SetDrawOpenEdges(true);
             s.view->SetClearColour(0.1f, 0.0f, 0.2f);
         }},
        {"open box, fixed camera", "view/open_box.obj", [](ViewScene& s) { s.view->SetDrawOpenEdges(true); }},
    };
    for (const Case& c : cases) {
        ViewScene scene(c.sample, 200, 150);
        c.set(scene);
        scene.view->ModelChanged();
        const QImage window = scene.Grab();
        // A thread has one API's context current at a time.
        scene.view->doneCurrent();
        const QImage drawn = headless.Draw(scene.model, LookOf(*scene.view), 200, 150);
        ASSERT_FALSE(drawn.isNull()) << c.name;
        EXPECT_EQ(CompareImages(window, drawn, 0).pixelsOver, 0) << c.name;
    }
}

// One context serves a run: a frame does not depend on the frames and
// models before it (the passes leave lights' colours and line widths set).
TEST(HeadlessView, AFrameDoesNotDependOnTheOnesBefore)
{
    ViewScene plain("unit_cube.obj");
    ViewScene coloured("groups_and_materials.obj");
    coloured.Frame();
    coloured.model.display.drawNormals = 1;

    HeadlessView fresh;
    ASSERT_TRUE(fresh.Ready()) << fresh.Problem();
    const QImage alone = fresh.Draw(plain.model, LookOf(*plain.view), 160, 120);

    HeadlessView reused;
    const QImage first = reused.Draw(coloured.model, LookOf(*coloured.view), 90, 70);
    const QImage after = reused.Draw(plain.model, LookOf(*plain.view), 160, 120);
    EXPECT_EQ(first.size(), QSize(90, 70));
    EXPECT_EQ(CompareImages(alone, after, 0).pixelsOver, 0);
    ExpectMatchesBaseline(after.convertToFormat(QImage::Format_RGB888), "unit_cube_default");
}

}  // namespace
}  // namespace tarvelle
