#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <cstdio>

#include <set>
#include <string>
#include <vector>

#include "edit_camera.h"
#include "model/surface/surface.h"
#include "view/drawing/draw_buffers.h"
#include "view/drawing/draw_data.h"
#include "view/textures/texture_names.h"
#include "view_fixture.h"

namespace tarvelle {
namespace {

int ModelPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += IsBackground(image.pixelColor(x, y)) ? 0 : 1;
    }
    return count;
}

bool BorderIsBackground(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x) {
        if (!IsBackground(image.pixelColor(x, 0)) || !IsBackground(image.pixelColor(x, image.height() - 1)))
            return false;
    }
    for (int y = 0; y < image.height(); ++y) {
        if (!IsBackground(image.pixelColor(0, y)) || !IsBackground(image.pixelColor(image.width() - 1, y)))
            return false;
    }
    return true;
}

int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
        }
    }
    return count;
}

TEST(Framing, ASmallAndAHugeModelFillTheViewAlike)
{
    ViewScene small("view/small_cube.obj");
    ViewScene huge("view/huge_cube.obj");
    // From the fixed camera the small cube is a speck and the huge one
    // holds the camera.
    EXPECT_LT(ModelPixels(small.Grab()), 10);
    for (ViewScene* scene : {&small, &huge}) {
        EditCamera(*scene->view, [](Camera& c) {
            c.distance = -40.0f;
            c.panX = 3.0f;
            c.rotY = 70.0f;
        });
        scene->Frame();
        EXPECT_EQ(scene->view->ViewCamera().distance, -15.0f);
        EXPECT_EQ(scene->view->ViewCamera().panX, 0.0f);
        EXPECT_EQ(scene->view->ViewCamera().rotY, 0.0f);
        scene->view->AddRotation(25.0f, 35.0f, 0.0f);
    }
    const QImage a = small.Grab();
    const QImage b = huge.Grab();
    // Most of the view, centred, nothing cut off at the edges.
    EXPECT_GT(ModelPixels(a), a.width() * a.height() / 5);
    EXPECT_FALSE(IsBackground(a.pixelColor(a.width() / 2, a.height() / 2)));
    EXPECT_TRUE(BorderIsBackground(a));
    EXPECT_LE(CompareImages(a, b, 24).pixelsOver, a.width() * a.height() / 100);
    // Normals are half a view unit long in both, and points as big.
    for (ViewScene* scene : {&small, &huge})
        scene->model.display.drawNormals = scene->model.display.drawPoints = 1;
    const QImage withNormals = small.Grab();
    EXPECT_GT(CompareImages(a, withNormals, 24).pixelsOver, 20);
    EXPECT_TRUE(BorderIsBackground(withNormals));
    EXPECT_LE(CompareImages(withNormals, huge.Grab(), 24).pixelsOver, a.width() * a.height() / 100);
}

TEST(Framing, FitFramesAgainAndKeepsTheTurn)
{
    ViewScene scene("view/huge_cube.obj");
    scene.Frame();
    const QImage framed = scene.Grab();
    scene.view->AddRotation(0.0f, 90.0f, 0.0f);
    EditCamera(*scene.view, [](Camera& c) {
        c.distance = -3.0f;
        c.panY = 2.0f;
    });
    scene.view->FitModel();
    EXPECT_EQ(scene.view->ViewCamera().rotY, 90.0f);
    // A cube turned a quarter looks as it did.
    EXPECT_LE(CompareImages(framed, scene.Grab(), 24).pixelsOver, 160 * 120 / 100);
    scene.view->ResetView();
    EXPECT_EQ(scene.view->ViewCamera().rotY, 0.0f);
    EXPECT_LE(CompareImages(framed, scene.Grab(), 0).pixelsOver, 0);
}

// The box of the pixels that are not background.
QRect ModelBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!IsBackground(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST(Framing, FitFramesTheShownGroupsOnlyAndTurnsAboutThem)
{
    ViewScene scene("view/two_groups_apart.obj");
    for (ModelGroup* group : scene.model.children)
        group->visible = std::string(group->name) == "left" ? 1 : 0;
    for (const float turn : {0.0f, 40.0f}) {
        scene.view->AddRotation(turn, turn, 0.0f);
        scene.view->FitModel();
        const QImage image = scene.Grab();
        const QRect box = ModelBox(image);
        // The left cube alone, centred (as far as the perspective of a
        // turned cube allows), filling most of the view.
        EXPECT_NEAR(box.center().x(), image.width() / 2, 4) << turn;
        EXPECT_NEAR(box.center().y(), image.height() / 2, 4) << turn;
        EXPECT_GT(box.height(), image.height() / 2) << turn;
        EXPECT_TRUE(BorderIsBackground(image)) << turn;
    }
}

TEST(Panning, ThePointUnderTheCursorStaysUnderIt)
{
    // A square at the depth of its centre, dragged with the right button
    // and stepped with an arrow key, near and far.
    for (const float distance : {-25.0f, -11.0f}) {
        ViewScene scene("view/flat_square.obj", 160, 120);
        scene.Frame();
        EditCamera(*scene.view, [distance](Camera& c) { c.distance = distance; });
        const QRect before = ModelBox(scene.Grab());
        GLView& view = *scene.view;
        const auto send = [&view](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, held, Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
        };
        send(QEvent::MouseMove, {80, 60}, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, {80, 60}, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseMove, {100, 50}, Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, {100, 50}, Qt::RightButton, Qt::NoButton);
        const QRect dragged = ModelBox(scene.Grab());
        EXPECT_NEAR(dragged.center().x() - before.center().x(), 20, 1) << distance;
        EXPECT_NEAR(dragged.center().y() - before.center().y(), -10, 1) << distance;
        EXPECT_EQ(dragged.size(), before.size()) << distance;
        // Five steps of the left arrow: a fiftieth of the view's 120 pixels
        // each.
        for (int i = 0; i < 5; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
            QApplication::sendEvent(&view, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
            QApplication::sendEvent(&view, &release);
        }
        const QRect stepped = ModelBox(scene.Grab());
        EXPECT_NEAR(stepped.center().x() - dragged.center().x(), -12, 1) << distance;
    }
}

// The colours met along the middle row, left to right, each once.
std::vector<std::string> ColoursAlongTheMiddle(const QImage& image)
{
    std::vector<std::string> seen;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, image.height() / 2);
        std::string name;
        if (c.green() > 150 && c.red() < 60 && c.blue() < 60)
            name = "green";
        else if (c.red() > 150 && c.green() < 60 && c.blue() < 60)
            name = "red";
        else if (c.blue() > 150 && c.red() < 60 && c.green() < 60)
            name = "blue";
        if (!name.empty() && (seen.empty() || seen.back() != name))
            seen.push_back(name);
    }
    return seen;
}

TEST(Colours, EachTriangleShowsItsOwnMaterial)
{
    ViewScene scene("view/three_quads.obj");
    scene.Frame();
    const std::vector<std::string> expected{"green", "red", "blue"};
    EXPECT_EQ(ColoursAlongTheMiddle(scene.Grab()), expected);
    // A second frame draws the same: nothing is left over from the first.
    const QImage lit = scene.Grab();
    EXPECT_EQ(CompareImages(lit, scene.Grab(), 0).pixelsOver, 0);
    scene.view->SetLightsOn(false);
    const QImage unlit = scene.Grab();
    EXPECT_EQ(ColoursAlongTheMiddle(unlit), expected);
    EXPECT_EQ(unlit.pixelColor(unlit.width() / 2, unlit.height() / 2), QColor(255, 0, 0));
}

TEST(Lighting, LitFacesShowTheShapeUnlitAreFlat)
{
    ViewScene scene("view/small_torus.obj");
    scene.Frame();
    scene.view->AddRotation(-60.0f, 0.0f, 0.0f);
    scene.model.display.drawFaceEdges = 0;
    const QImage lit = scene.Grab();
    scene.view->SetLightsOn(false);
    const QImage unlit = scene.Grab();
    std::set<QRgb> litShades;
    int flat = 0;
    int inside = 0;
    for (int y = 0; y < lit.height(); ++y) {
        for (int x = 0; x < lit.width(); ++x) {
            if (IsBackground(unlit.pixelColor(x, y)))
                continue;
            ++inside;
            litShades.insert(lit.pixel(x, y));
            flat += unlit.pixelColor(x, y) == QColor(200, 100, 100) ? 1 : 0;
        }
    }
    ASSERT_GT(inside, 1000);
    // Unlit: the colour of faces without a material, everywhere but at the
    // antialiased outline.
    EXPECT_GT(flat, inside * 9 / 10);
    EXPECT_GT(litShades.size(), 100u);
}

TEST(Lighting, TexturesAreLitToo)
{
    ViewScene scene("textured_cube.obj");
    EditCamera(*scene.view, [](Camera& c) { c.distance = -2.5f; });
    scene.view->AddRotation(30.0f, 30.0f, 0.0f);
    scene.model.display.drawFaceEdges = 0;
    const QImage lit = scene.Grab();
    scene.view->SetLightsOn(false);
    const QImage unlit = scene.Grab();
    // The same texels, darker where the faces turn from the lights.
    int darker = 0;
    for (int y = 0; y < lit.height(); ++y) {
        for (int x = 0; x < lit.width(); ++x)
            darker += qGray(lit.pixel(x, y)) + 20 < qGray(unlit.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(darker, 500);
    EXPECT_EQ(ModelPixels(lit), ModelPixels(unlit));
}

TEST(OpenEdges, RedOnlyWhereASurfaceIsOpen)
{
    ViewScene box("view/open_box.obj");
    box.Frame();
    box.view->AddRotation(-50.0f, 20.0f, 0.0f);
    EXPECT_EQ(RedPixels(box.Grab()), 0);
    box.view->SetDrawOpenEdges(true);
    EXPECT_GT(RedPixels(box.Grab()), 100);

    ViewScene cube("unit_cube.obj");
    cube.Frame();
    cube.view->AddRotation(-50.0f, 20.0f, 0.0f);
    cube.view->SetDrawOpenEdges(true);
    EXPECT_EQ(RedPixels(cube.Grab()), 0);
}

TEST(OpenEdges, EdgesOfOneTriangleOrOfMoreThanTwo)
{
    // Three triangles on one edge (a fin), and their nine other edges.
    Surface fin;
    ASSERT_NE(fin.AddTriangle({0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}), nullptr);
    ASSERT_NE(fin.AddTriangle({1, 0, 0}, {0, 0, 0}, {0.5, -1, 0}), nullptr);
    ASSERT_NE(fin.AddTriangle({0, 0, 0}, {1, 0, 0}, {0.5, 0, 1}), nullptr);
    const std::vector<std::uint32_t> pairs = OpenEdgePairs(fin);
    ASSERT_EQ(pairs.size(), 2u * 7);
    EXPECT_EQ(pairs[0], 1u);
    EXPECT_EQ(pairs[1], 0u);

    ViewScene box("view/open_box.obj");
    for (ModelGroup* group : box.model.children) {
        for (GeometryItem* item : group->items)
            EXPECT_EQ(OpenEdgePairs(*item->SurfaceOrNull()).size(), 2u * 4);
    }
}

struct Scene {
    const char* file;
    void (*set)(ViewScene&);
};

// Scenes that take the passes but points: faces of several materials,
// textures, triangle and face edges, open edges, normals, lights off,
// smooth shading.
std::vector<Scene> DrawingScenes()
{
    return {
        {"view/three_quads.obj", [](ViewScene& s) { s.Frame(); }},
        {"groups_and_materials.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(-50.0f, 0.0f, 30.0f);
         }},
        {"polygons.obj",
         [](ViewScene& s) {
             s.view->AddRotation(30.0f, 40.0f, 0.0f);
             s.model.display.drawTriangleEdges = 1;
         }},
        {"textured_cube.obj",
         [](ViewScene& s) {
             EditCamera(*s.view, [](Camera& c) { c.distance = -2.5f; });
             s.view->AddRotation(30.0f, 30.0f, 0.0f);
         }},
        {"view/open_box.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(-50.0f, 20.0f, 0.0f);
             s.view->SetDrawOpenEdges(true);
             s.model.display.drawNormals = 1;
         }},
        {"view/small_torus.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->SetLightsOn(false);
         }},
        {"view/coloured_pyramid.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(-60.0f, 30.0f, 0.0f);
         }},
        {"view/coloured_pyramid.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(-60.0f, 30.0f, 0.0f);
             s.model.display.drawVertexColours = 0;
         }},
        {"view/small_torus.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(-60.0f, 0.0f, 0.0f);
             s.model.display.drawSmoothNormals = 1;
         }},
        {"textured_cube.obj",
         [](ViewScene& s) {
             EditCamera(*s.view, [](Camera& c) { c.distance = -2.5f; });
             s.view->AddRotation(30.0f, 30.0f, 0.0f);
             s.model.display.drawSmoothNormals = 1;
         }},
        {"view/coloured_pyramid.obj",
         [](ViewScene& s) {
             s.Frame();
             s.view->AddRotation(-60.0f, 30.0f, 0.0f);
             s.model.display.drawSmoothNormals = 1;
         }},
    };
}

TEST(BufferedDrawing, MatchesTheImmediateDrawing)
{
    const std::vector<Scene> scenes = DrawingScenes();
    for (const Scene& entry : scenes) {
        ViewScene scene(entry.file);
        entry.set(scene);
        const QImage buffered = scene.Grab();
        EditSettings(*scene.view, [](FrameSettings& s) { s.bufferedDrawing = false; });
        const QImage immediate = scene.Grab();
        const ImageDifference d = CompareImages(buffered, immediate, 3);
        EXPECT_LE(d.pixelsOver, 0) << entry.file << " largest difference " << d.largest;
        EXPECT_GT(ModelPixels(buffered), 100) << entry.file;
    }
}

// Faces whose corners all have colours are drawn in them, blended; turned
// off, or where a corner has none, in the material's colour.
TEST(VertexColours, ShowBlendedAndGiveWayToTheMaterial)
{
    ViewScene scene("view/coloured_pyramid.obj");
    scene.Frame();
    scene.view->AddRotation(-60.0f, 30.0f, 0.0f);
    scene.view->SetLightsOn(false);
    const auto hues = [](const QImage& image) {
        // Pixels far from the default material's colour (200, 100, 100)
        // and from the background.
        int strong = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.green() > 150 && c.red() < 100)
                    ++strong;
            }
        }
        return strong;
    };
    const QImage coloured = scene.Grab();
    scene.model.display.drawVertexColours = 0;
    const QImage plain = scene.Grab();
    EXPECT_GT(hues(coloured), 50);
    EXPECT_EQ(hues(plain), 0);
    EXPECT_EQ(ModelPixels(coloured), ModelPixels(plain));
}

// Writes NAME.mtl in the test folder with the materials a and b, and opens
// NAME.obj beside it with its mtllib line written; answers the OBJ's path,
// with f null when either file cannot be written.
std::string BeginTwoMaterialModel(const char* name, std::FILE*& f)
{
    const std::string folder = testing::TempDir();
    const std::string path = folder + name + ".obj";
    f = std::fopen((folder + name + ".mtl").c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (!f)
        return path;
    std::fprintf(f, "newmtl a\nKd 0.9 0.6 0.1\nnewmtl b\nKd 0.1 0.5 0.9\n");
    std::fclose(f);
    f = std::fopen(path.c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (f)
        std::fprintf(f, "mtllib %s.mtl\n", name);
    return path;
}

// A wavy sheet of n x n squares in two materials that change every 35
// rows; answers the path of its OBJ file.
std::string WriteWavySheet(int n)
{
    std::FILE* f = nullptr;
    const std::string path = BeginTwoMaterialModel("tarvelle_many_pieces", f);
    if (!f)
        return path;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x)
            std::fprintf(f, "v %d %d %.4f\n", x, y, 4.0 * std::sin(x * 0.2) * std::cos(y * 0.15));
    }
    std::fprintf(f, "g sheet\n");
    for (int y = 0; y < n; ++y) {
        std::fprintf(f, "usemtl %s\n", y % 70 < 35 ? "a" : "b");
        for (int x = 0; x < n; ++x) {
            const int at = y * (n + 1) + x + 1;
            std::fprintf(f, "f %d %d %d %d\n", at, at + 1, at + n + 2, at + n + 1);
        }
    }
    std::fclose(f);
    return path;
}

TEST(BufferedDrawing, ArraysOfManyPiecesMatchToo)
{
    // 160 x 160 squares, 153,600 corners: three pieces of the upload, with
    // material runs that cross from one to the next.
    const std::string path = WriteWavySheet(160);
    ViewScene scene(path);
    scene.view->SetModel(&scene.model, PrepareDrawData(scene.model, DrawPasses{}, 1 << 16));
    scene.Frame();
    scene.view->AddRotation(-40.0f, 10.0f, 0.0f);
    scene.model.display.drawFaceEdges = 0;
    const QImage buffered = scene.Grab();
    EditSettings(*scene.view, [](FrameSettings& s) { s.bufferedDrawing = false; });
    const ImageDifference d = CompareImages(buffered, scene.Grab(), 3);
    EXPECT_LE(d.pixelsOver, 0) << "largest difference " << d.largest;
    EXPECT_GT(ModelPixels(buffered), 160 * 120 / 8);
}

TEST(BufferedDrawing, SplitCornersDrawTheSamePixels)
{
    std::vector<Scene> scenes = DrawingScenes();
    // Pieces of 2,048 corners, the runs crossing from one piece to the next.
    const std::string sheet = WriteWavySheet(60);
    scenes.push_back({sheet.c_str(), [](ViewScene& s) {
                          s.view->SetModel(&s.model, PrepareDrawData(s.model, DrawPasses{}, 1 << 11));
                          s.Frame();
                          s.view->AddRotation(-40.0f, 10.0f, 0.0f);
                      }});
    for (const Scene& entry : scenes) {
        QImage images[2];
        for (const bool split : {false, true}) {
            ViewScene scene(entry.file);
            scene.view->SetSplitCorners(split);
            entry.set(scene);
            images[split] = scene.Grab();
        }
        EXPECT_EQ(images[1], images[0]) << entry.file;
        EXPECT_GT(ModelPixels(images[1]), 100) << entry.file;
    }
}

// n groups of one tetrahedron each in a row of rows, in two materials by
// turns; answers the path of its OBJ file.
std::string WriteManyGroups(int n)
{
    std::FILE* f = nullptr;
    const std::string path = BeginTwoMaterialModel("tarvelle_many_groups", f);
    if (!f)
        return path;
    for (int g = 0; g < n; ++g) {
        const double x = 1.5 * (g % 20);
        const double y = 1.5 * (g / 20);
        const int a = 4 * g + 1;
        std::fprintf(f, "g part%d\nusemtl %s\n", g, g % 2 ? "a" : "b");
        std::fprintf(f, "v %g %g 0\nv %g %g 0\nv %g %g 0\nv %g %g 1\n", x, y, x + 1, y, x, y + 1, x, y);
        std::fprintf(f, "f %d %d %d\nf %d %d %d\nf %d %d %d\nf %d %d %d\n", a, a + 2, a + 1, a, a + 1, a + 3, a,
                     a + 3, a + 2, a + 1, a + 2, a + 3);
    }
    std::fclose(f);
    return path;
}

TEST(BufferedDrawing, PackedBuffersDrawTheSamePixels)
{
    std::vector<Scene> scenes = DrawingScenes();
    const std::string groups = WriteManyGroups(400);
    scenes.push_back({groups.c_str(), [](ViewScene& s) {
                          s.Frame();
                          s.view->AddRotation(-40.0f, 10.0f, 0.0f);
                      }});
    // Some groups hidden, and the faces made again with smooth normals
    // after a first frame: their room in the slabs is let go.
    scenes.push_back({groups.c_str(), [](ViewScene& s) {
                          s.Frame();
                          s.view->AddRotation(-40.0f, 10.0f, 0.0f);
                          s.Grab();
                          int g = 0;
                          for (ModelGroup* group : s.model.children)
                              group->visible = g++ % 3 != 0;
                          s.model.display.drawSmoothNormals = 1;
                          s.model.display.drawTriangleEdges = 1;
                      }});
    for (const Scene& entry : scenes) {
        QImage images[2];
        for (const bool packed : {false, true}) {
            ViewScene scene(entry.file);
            scene.view->SetPackedBuffers(packed);
            entry.set(scene);
            images[packed] = scene.Grab();
        }
        EXPECT_EQ(images[1], images[0]) << entry.file;
        EXPECT_GT(ModelPixels(images[1]), 100) << entry.file;
    }
}

TEST(BufferedDrawing, AnUploadSpreadOverTurnsDrawsTheSamePicture)
{
    const std::string path = WriteWavySheet(160);
    ViewScene scene(path);
    scene.view->AddRotation(-40.0f, 10.0f, 0.0f);
    EditSettings(*scene.view, [](FrameSettings& s) { s.bufferedDrawing = false; });
    const QImage immediate = scene.Grab();

    TextureNames textures;
    DrawBuffers buffers;
    // A surface begun by a part upload and drawn before the rest comes
    // takes the rest at once.
    for (const int turns : {1, 100}) {
        SCOPED_TRACE(turns);
        scene.view->makeCurrent();
        buffers.Release();
        buffers.Adopt(PrepareDrawData(scene.model, DrawPasses{}, 1 << 12));
        int taken = 0;
        while (taken < turns && buffers.UploadSome(1))
            ++taken;
        // 153,600 corners in pieces of 4095: the 38th turn ends it.
        EXPECT_EQ(taken, turns == 1 ? 1 : 37);
        scene.view->SetDrawCallback([&] { buffers.Draw(scene.model, textures, ViewDrawOptions{}); });
        const ImageDifference d = CompareImages(immediate, scene.Grab(), 3);
        EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.largest;
        EXPECT_EQ(buffers.Pending(), 0u);
    }
    scene.view->makeCurrent();
    buffers.Release();
}

TEST(BufferedDrawing, PassesTurnedOnLaterAreMadeThen)
{
    ViewScene scene("polygons.obj");
    scene.view->AddRotation(30.0f, 40.0f, 0.0f);
    const QImage faceEdges = scene.Grab();
    scene.model.display.drawTriangleEdges = 1;
    const QImage triangleEdges = scene.Grab();
    EXPECT_GT(CompareImages(faceEdges, triangleEdges, 8).pixelsOver, 10);
    EditSettings(*scene.view, [](FrameSettings& s) { s.bufferedDrawing = false; });
    EXPECT_LE(CompareImages(triangleEdges, scene.Grab(), 3).pixelsOver, 0);
}

// Face outlines left out of the arrays a load made are made when the pass
// is turned on.
TEST(BufferedDrawing, FaceEdgesTurnedOnLaterAreDrawn)
{
    ViewScene scene("view/face_edges_ticked_after_load.obj");
    DrawPasses none;
    none.faceEdges = false;
    scene.model.display.drawFaceEdges = 0;
    scene.view->SetModel(&scene.model, PrepareDrawData(scene.model, none));
    scene.Frame();
    const QImage without = scene.Grab();
    scene.model.display.drawFaceEdges = 1;
    const QImage with = scene.Grab();
    EXPECT_GT(CompareImages(without, with, 8).pixelsOver, 10);
    EditSettings(*scene.view, [](FrameSettings& s) { s.bufferedDrawing = false; });
    EXPECT_LE(CompareImages(with, scene.Grab(), 3).pixelsOver, 0);
}

// Turning smooth shading on or off makes the faces again, and arrays a
// load made with the other normals are made again when first drawn.
TEST(BufferedDrawing, SmoothShadingTurnedOverLaterRemakesTheFaces)
{
    ViewScene scene("view/small_torus.obj");
    scene.Frame();
    scene.view->AddRotation(-60.0f, 0.0f, 0.0f);
    scene.model.display.drawFaceEdges = 0;
    const QImage flat = scene.Grab();
    scene.model.display.drawSmoothNormals = 1;
    const QImage smooth = scene.Grab();
    EXPECT_GT(CompareImages(flat, smooth, 8).pixelsOver, 100);
    EditSettings(*scene.view, [](FrameSettings& s) { s.bufferedDrawing = false; });
    EXPECT_LE(CompareImages(smooth, scene.Grab(), 3).pixelsOver, 0);
    EditSettings(*scene.view, [](FrameSettings& s) { s.bufferedDrawing = true; });
    scene.model.display.drawSmoothNormals = 0;
    EXPECT_EQ(scene.Grab(), flat);

    DrawPasses smoothPasses;
    smoothPasses.smoothNormals = true;
    scene.view->SetModel(&scene.model, PrepareDrawData(scene.model, smoothPasses));
    EXPECT_EQ(scene.Grab(), flat);
    scene.view->SetModel(&scene.model, PrepareDrawData(scene.model, DrawPasses{}));
    scene.model.display.drawSmoothNormals = 1;
    EXPECT_EQ(scene.Grab(), smooth);
}

// The streamed frame is the buffered one, pixel for pixel, in every pass.
TEST(StreamedDrawing, DrawsTheBufferedPixels)
{
    std::vector<Scene> scenes = DrawingScenes();
    scenes.push_back({"unit_cube.obj", [](ViewScene& s) {
                          s.Frame();
                          s.view->AddRotation(-30.0f, 25.0f, 0.0f);
                          s.model.display.drawPoints = 1;
                      }});
    for (const Scene& entry : scenes) {
        ViewScene scene(entry.file);
        entry.set(scene);
        const QImage buffered = scene.Grab();
        EditSettings(*scene.view, [](FrameSettings& s) { s.streamedDrawing = true; });
        const QImage streamed = scene.Grab();
        EXPECT_EQ(streamed, buffered) << entry.file;
        EXPECT_GT(ModelPixels(streamed), 100) << entry.file;
    }
}

TEST(StreamedDrawing, PiecesOfFacesAndLinesMatchToo)
{
    // 190 x 190 squares: 72,200 triangles and 72,580 face edges, five pieces
    // of each, the material runs crossing from one piece to the next; large
    // enough that a triangle or line lost between pieces shows. Smooth, the
    // vertices on a piece's border take normals from both sides of it.
    ViewScene scene(WriteWavySheet(190), 480, 360);
    scene.Frame();
    scene.view->AddRotation(-40.0f, 10.0f, 0.0f);
    for (const std::uint8_t smooth : {0, 1}) {
        scene.model.display.drawSmoothNormals = smooth;
        EditSettings(*scene.view, [](FrameSettings& s) { s.streamedDrawing = false; });
        const QImage buffered = scene.Grab();
        EditSettings(*scene.view, [](FrameSettings& s) { s.streamedDrawing = true; });
        const QImage streamed = scene.Grab();
        EXPECT_EQ(streamed, buffered) << "smooth " << int{smooth};
        EXPECT_GT(ModelPixels(streamed), 480 * 360 / 8);
    }
}

}  // namespace
}  // namespace tarvelle
