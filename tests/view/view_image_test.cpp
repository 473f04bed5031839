/*
 * Renders sample models off screen through ViewScene and checks the frames, both against stored
 * baselines and against each other. Most tests change one display flag, the camera, the lights or
 * the model, grab again, and then require a minimum number of changed pixels, or none at all. Some
 * tests make the view's context current and query GL state directly after calling DrawSurface or
 * DrawModel. Local helpers count the pixels near a colour and, for shading, the sharp grey steps
 * inside a model's outline.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QWidget>

#include "model/surface/surface.h"
#include "view/gl/gl_headers.h"
#include "view/drawing/mesh_drawing.h"
#include "view/textures/texture_names.h"
#include "edit_camera.h"
#include "view_fixture.h"

namespace tarvelle {
namespace {

// The same colour IsBackground tests for.
const QColor AfterLoadBackground(191, 217, 242);  // 0.75, 0.85, 0.95

// Each channel must be within tolerance, inclusive, so a tolerance of 0 means an exact match.
bool Near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int PixelsNear(const QImage& image, QColor colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += Near(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    }
    return count;
}

TEST(ViewImage, FirstFrameAfterALoadHasTheNewBackground)
{
    ViewScene scene("unit_cube.obj");
    const QImage image = scene.Grab();
    // The corner shows the light colour set after the load, not the grey one set before Create.
    EXPECT_TRUE(Near(image.pixelColor(2, 2), AfterLoadBackground, 1));
    ExpectMatchesBaseline(image, "unit_cube_default");
}

TEST(ViewImage, FaceEdgesOnAndOff)
{
    ViewScene scene("groups_and_materials.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -12.0f; });
    const QImage withEdges = scene.Grab();
    ExpectMatchesBaseline(withEdges, "town_face_edges");
    scene.model.display.drawFaceEdges = 0;
    const QImage without = scene.Grab();
    ExpectMatchesBaseline(without, "town_no_edges");
    // Turning the flag off must visibly change more than 50 pixels, so both baselines cannot match
    // with edges that never draw.
    EXPECT_GT(CompareImages(withEdges, without, 8).pixelsOver, 50);
}

TEST(ViewImage, BothEdgeFlagsDrawExactlyTheTriangleEdges)
{
    ViewScene scene("polygons.obj");
    scene.view->AddRotation(30.0f, 40.0f, 0.0f);
    scene.model.display.drawTriangleEdges = 1;
    scene.model.display.drawFaceEdges = 1;
    const QImage both = scene.Grab();
    ExpectMatchesBaseline(both, "polygons_triangle_edges");
    scene.model.display.drawFaceEdges = 0;
    // With triangle edges on, turning face edges off must change no pixel at all.
    EXPECT_EQ(CompareImages(both, scene.Grab(), 0).pixelsOver, 0);
    scene.model.display.drawTriangleEdges = 0;
    scene.model.display.drawFaceEdges = 1;
    // Face edges alone must differ from both flags together, so the zero difference above does not
    // come from neither flag drawing.
    EXPECT_GT(CompareImages(both, scene.Grab(), 8).pixelsOver, 10);
}

TEST(ViewImage, LightsOnAndOff)
{
    ViewScene scene("groups_and_materials.obj");
    scene.view->AddRotation(-50.0f, 0.0f, 30.0f);
    const QImage lit = scene.Grab();
    ExpectMatchesBaseline(lit, "town_lights_on");
    scene.view->SetLightsOn(false);
    const QImage unlit = scene.Grab();
    ExpectMatchesBaseline(unlit, "town_lights_off");
    EXPECT_GT(CompareImages(lit, unlit, 4).pixelsOver, 100);
}

TEST(ViewImage, NormalsAreShortBlueLines)
{
    ViewScene scene("unit_cube.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -4.0f; });
    scene.view->AddRotation(25.0f, 35.0f, 0.0f);
    const QImage plain = scene.Grab();
    scene.model.display.drawNormals = 1;
    const QImage normals = scene.Grab();
    ExpectMatchesBaseline(normals, "unit_cube_normals");
    // The lines must change more than 20 pixels by over 8 levels from the plain frame.
    EXPECT_GT(CompareImages(plain, normals, 8).pixelsOver, 20);
}

// Steps of at least 6 grey levels between neighbours in a row, away from
// the outline: on a curved model lit flat, where one facet meets the next.
int ShadeSteps(const QImage& image)
{
    // A 6-by-3 window, from x - 2 to x + 3 and from y - 1 to y + 1, must hold no background pixel.
    // This keeps both x and x + 1 clear of the outline, so the jump from model to background never
    // counts as a step.
    const auto inside = [&image](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -2; dx <= 3; ++dx) {
                if (Near(image.pixelColor(x + dx, y + dy), AfterLoadBackground, 1))
                    return false;
            }
        }
        return true;
    };
    int steps = 0;
    // The bounds keep that window inside the image: y runs from 1 to height - 2 and x from 2 to
    // width - 4.
    for (int y = 1; y + 1 < image.height(); ++y) {
        for (int x = 2; x + 3 < image.width(); ++x) {
            // This compares Qt's weighted grey of two neighbours. For example, 120 next to 126
            // counts, while 120 next to 125 does not.
            if (inside(x, y) && std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y))) >= 6)
                ++steps;
        }
    }
    return steps;
}

TEST(ViewImage, SmoothShadingHidesTheFacetsOfACurvedModel)
{
    // The slash sends the name to the test data folder; a larger view gives more facets to count.
    ViewScene scene("view/small_torus.obj", 320, 240);
    scene.Frame();
    scene.view->AddRotation(-60.0f, 0.0f, 0.0f);
    scene.model.display.drawFaceEdges = 0;
    const QImage flat = scene.Grab();
    ExpectMatchesBaseline(flat, "small_torus_flat");
    scene.model.display.drawSmoothNormals = 1;
    const QImage smooth = scene.Grab();
    ExpectMatchesBaseline(smooth, "small_torus_smooth");
    // The same outline, shaded without the steps between facets.
    EXPECT_EQ(PixelsNear(flat, AfterLoadBackground, 1), PixelsNear(smooth, AfterLoadBackground, 1));
    // Smooth shading must leave fewer than a quarter of the flat steps. For example, 40 flat steps
    // allow at most 9 smooth ones.
    EXPECT_LT(ShadeSteps(smooth) * 4, ShadeSteps(flat)) << ShadeSteps(smooth) << " " << ShadeSteps(flat);
}

TEST(ViewImage, TexturedCubeShowsBothCheckerColours)
{
    ViewScene scene("textured_cube.obj");
    // One texture name is made for the cube's single texture.
    EXPECT_EQ(scene.view->TextureCount(), 1u);
    EditCamera(*scene.view, [](Camera& c) { c.distance = -2.5f; });
    // Unlit, the texels show as they are (the material is white).
    scene.view->SetLightsOn(false);
    const QImage image = scene.Grab();
    ExpectMatchesBaseline(image, "textured_cube_texels");
    const QColor light(0xE8, 0xD8, 0xB0);
    const QColor dark(0x6A, 0x4A, 0x2A);
    // Each checker colour must cover more than 500 of the 19200 pixels, within 12 levels per
    // channel.
    EXPECT_GT(PixelsNear(image, light, 12), 500);
    EXPECT_GT(PixelsNear(image, dark, 12), 500);
}

TEST(ViewImage, TexturesComeBackWhenQtRecreatesTheContext)
{
    ViewScene scene("textured_cube.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -2.5f; });
    scene.view->SetLightsOn(false);
    const QImage before = scene.Grab();
    // Moving the view into another window makes Qt destroy its context and
    // create a new one, which knows none of the old names.
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(160, 120);
    scene.view->setParent(&window);
    scene.view->move(0, 0);
    window.show();
    // The grab after reparenting renders in the new context.
    const QImage after = scene.Grab();
    EXPECT_EQ(scene.view->TextureCount(), 1u);
    // Antialiased outlines may differ slightly in the new context; the
    // texels may not.
    EXPECT_LE(CompareImages(before, after, 24).pixelsOver, 160 * 120 / 200);
    EXPECT_GT(PixelsNear(after, QColor(0x6A, 0x4A, 0x2A), 12), 500);
    // The window is destroyed before the scene and would delete its child, so the view is
    // unparented while the scene's unique_ptr still owns it.
    scene.view->setParent(nullptr);
}

TEST(ViewImage, OverlayDrawsAxisLabelsInTheOutlineFont)
{
    ViewScene scene("unit_cube.obj", 320, 240);
    EditCamera(*scene.view, [](Camera& c) { c.distance = -8.0f; });
    const QImage plain = scene.Grab();
    int overlayCalls = 0;
    scene.view->SetOverlayCallback([&] { ++overlayCalls; });
    const QImage labelled = scene.Grab();
    // Each grab calls the overlay exactly once.
    EXPECT_EQ(overlayCalls, 1);
    ExpectMatchesBaseline(labelled, "axis_labels");
    EXPECT_GT(CompareImages(plain, labelled, 16).pixelsOver, 200);
}

TEST(ViewImage, HiddenGroupDrawsNothing)
{
    ViewScene scene("unit_cube.obj");
    // With every top-level group hidden, every pixel must be background.
    for (ModelGroup* group : scene.model.children)
        group->visible = 0;
    const QImage image = scene.Grab();
    EXPECT_EQ(PixelsNear(image, AfterLoadBackground, 1), image.width() * image.height());

    ViewScene town("groups_and_materials.obj");
    EditCamera(*town.view, [](Camera& c) { c.distance = -12.0f; });
    const QImage all = town.Grab();
    for (ModelGroup* group : town.model.children) {
        // Only the group named tower is hidden; the rest must still draw.
        if (std::string(group->name) == "tower")
            group->visible = 0;
    }
    const QImage hidden = town.Grab();
    ExpectMatchesBaseline(hidden, "town_tower_hidden");
    EXPECT_GT(CompareImages(all, hidden, 8).pixelsOver, 100);
}

TEST(ViewImage, ARecordedFrameRedrawsAfterAModelChange)
{
    ViewScene scene("unit_cube.obj");
    const QImage before = scene.Grab();
    for (ModelGroup* group : scene.model.children) {
        for (GeometryItem* item : group->items)
            item->SurfaceOrNull()->TranslateSurface({2.0, 0.0, 0.0});
    }
    // Moving the surfaces alone changes nothing on screen; the frame is redrawn only after
    // ModelChanged.
    EXPECT_EQ(CompareImages(before, scene.Grab(), 0).pixelsOver, 0);
    scene.view->ModelChanged();
    EXPECT_GT(CompareImages(before, scene.Grab(), 8).pixelsOver, 100);
}

TEST(DrawSurface, EdgePassesRestoreLightingAsTheyFoundIt)
{
    ViewScene scene("unit_cube.obj");
    scene.view->grabFramebuffer();
    // Grabbing once gives the view its context, which makeCurrent then keeps current for the GL
    // calls below.
    scene.view->makeCurrent();
    const Surface* surface = nullptr;
    // The loop keeps the last item's surface and stays null if no group holds items.
    for (ModelGroup* group : scene.model.children) {
        for (GeometryItem* item : group->items)
            surface = item->SurfaceOrNull();
    }
    ASSERT_NE(surface, nullptr);
    TextureNames none;
    DisplaySettings all;
    all.drawTriangleEdges = all.drawNormals = 1;
    // The surface is drawn once with lighting off and once with it on, and each time lighting must
    // end as it was before the call.
    glDisable(GL_LIGHTING);
    DrawSurface(*surface, DefaultDrawColour, &all, none);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);
    glEnable(GL_LIGHTING);
    DrawSurface(*surface, DefaultDrawColour, &all, none);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_TRUE);
    // After the lit call, blending is off, colour material is on and the line width is 2.
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL), GL_TRUE);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 2.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(DrawModel, LightsStayWhiteWhateverTheMaterials)
{
    ViewScene scene("groups_and_materials.obj");
    scene.view->grabFramebuffer();
    scene.view->makeCurrent();
    TextureNames none;
    // DrawModel's return for this sample is pinned at 4.
    EXPECT_EQ(DrawModel(scene.model, none), 4);
    // The materials colour the faces, not the lights: both lights keep the
    // white diffuse and grey ambient they were set up with.
    for (const GLenum light : {GL_LIGHT1, GL_LIGHT2}) {
        GLfloat diffuse[4] = {};
        GLfloat ambient[4] = {};
        glGetLightfv(light, GL_DIFFUSE, diffuse);
        glGetLightfv(light, GL_AMBIENT, ambient);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(diffuse[k], 1.0f);
        // Only the red component of the ambient light is checked.
        EXPECT_FLOAT_EQ(ambient[0], 0.2f);
    }
    EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
}

TEST(DrawSurface, EmptySurfaceDrawsNothingEvenWithPoints)
{
    ViewScene scene("unit_cube.obj");
    Surface empty;
    DisplaySettings points;
    points.drawPoints = 1;
    // The whole frame must still be background, give or take one level.
    scene.view->SetDrawCallback([&] { DrawSurface(empty, DefaultDrawColour, &points, TextureNames()); });
    const QImage image = scene.Grab();
    EXPECT_EQ(PixelsNear(image, AfterLoadBackground, 1), image.width() * image.height());
}

TEST(DrawSurface, PointsAreGreenSpheres)
{
    ViewScene scene("unit_cube.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -3.0f; });
    scene.model.display.drawPoints = 1;
    scene.model.display.drawFaces = 0;
    scene.model.display.drawFaceEdges = 0;
    const QImage image = scene.Grab();
    ExpectMatchesBaseline(image, "unit_cube_points");
    // Green, lightened by the ambient light.
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when its green channel beats both red and blue by more than 50. For
            // example, (90, 160, 100) counts and (90, 130, 100) does not.
            green += c.green() > c.red() + 50 && c.green() > c.blue() + 50 ? 1 : 0;
        }
    }
    EXPECT_GT(green, 20);
}

}  // namespace
}  // namespace tarvelle
