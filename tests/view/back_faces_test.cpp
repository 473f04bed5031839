// Back-face culling: only a surface whose every shell is closed and wound
// outward hides its back faces, only while its box lies beyond the near
// plane; culled, a picture differs from the unculled one only at outlines,
// and not at all where culling must not act.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "edit_camera.h"
#include "tests/model/test_meshes.h"
#include "view/culling/back_faces.h"
#include "view_fixture.h"

namespace tarvelle {
namespace {

using testing::AddCube;
using testing::AddTetrahedron;

TEST(BackFaces, OnlyShellsClosedAndWoundOutwardHideThem)
{
    struct Case {
        const char* name;
        std::function<void(Surface&)> make;
        bool hidden;
    };
    const std::vector<Case> cases = {
        {"cube", [](Surface& s) { AddCube(s); }, true},
        {"tetrahedron", [](Surface& s) { AddTetrahedron(s); }, true},
        {"two cubes apart", [](Surface& s) { AddCube(s); AddCube(s, {3, 0, 0}); }, true},
        {"inside-out cube", [](Surface& s) { AddCube(s, {}, 1.0, true); }, false},
        // The whole encloses a positive volume, the small shell a negative one.
        {"a small shell inside out beside a large one",
         [](Surface& s) {
             AddCube(s, {}, 2.0);
             AddCube(s, {5, 0, 0}, 1.0, true);
         },
         false},
        {"three faces of a tetrahedron", [](Surface& s) { AddTetrahedron(s, {}, false, 3); }, false},
        {"cube and a triangle repeated",
         [](Surface& s) {
             AddCube(s);
             s.AddTriangle({0, 0, 0}, {1, 1, 0}, {1, 0, 0});
         },
         false},
        // Four triangles meet at the edge the two share.
        {"two cubes on one edge",
         [](Surface& s) {
             AddCube(s);
             AddCube(s, {1, 1, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        Surface surface;
        c.make(surface);
        const BackFaces found = FindBackFaces(surface);
        EXPECT_EQ(found.hidden, c.hidden) << c.name;
    }
    Surface cubes;
    AddCube(cubes, {-1, 2, 3});
    AddCube(cubes, {4, 2, 3}, 2.0);
    const BackFaces found = FindBackFaces(cubes);
    EXPECT_EQ(found.box, (std::array<float, 6>{-1, 2, 3, 6, 4, 5}));
}

// The model-view matrix as FromGL reads it: turned about y, then moved
// `distance` along z (column-major).
BackFaceCulling Culling(bool on, float degrees, float distance, float scale = 1.0f)
{
    const float a = degrees * static_cast<float>(M_PI) / 180.0f;
    const float m[16] = {scale * std::cos(a), 0, -scale * std::sin(a), 0, 0, scale, 0, 0,
                         scale * std::sin(a), 0, scale * std::cos(a), 0, 0, 0, distance, 1};
    return BackFaceCulling::FromMatrix(on, m);
}

TEST(BackFaceCulling, OnlyWhileTheBoxLiesBeyondTheNearPlane)
{
    BackFaces unit;
    unit.hidden = true;
    unit.box = {-1, -1, -1, 1, 1, 1};
    EXPECT_TRUE(Culling(true, 30, -5).Culls(unit));
    EXPECT_FALSE(Culling(false, 30, -5).Culls(unit)) << "switched off";
    BackFaces open = unit;
    open.hidden = false;
    EXPECT_FALSE(Culling(true, 30, -5).Culls(open)) << "not closed and outward";
    // The near plane is 0.1 in front of the eye: a box reaching to 1.05 or
    // nearer is cut open.
    EXPECT_TRUE(Culling(true, 0, -1.2f).Culls(unit));
    EXPECT_FALSE(Culling(true, 0, -1.05f).Culls(unit));
    EXPECT_FALSE(Culling(true, 0, 0).Culls(unit)) << "the eye inside";
    EXPECT_FALSE(Culling(true, 0, 5).Culls(unit)) << "behind the eye";
    // A mirroring matrix turns the front faces away.
    EXPECT_FALSE(Culling(true, 30, -5, -1.0f).Culls(unit));
}

std::string WriteFile(const QTemporaryDir& folder, const char* name, const std::string& text)
{
    const std::string path = folder.filePath(name).toStdString();
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), file);
    std::fclose(file);
    return path;
}

// A closed torus of rings x segments quads, radii 3 and 1.
std::string TorusText(int rings, int segments)
{
    std::string text;
    char line[96];
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const double u = 2.0 * M_PI * i / rings;
            const double v = 2.0 * M_PI * j / segments;
            const double r = 3.0 + std::cos(v);
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", r * std::cos(u), r * std::sin(u), std::sin(v));
            text += line;
        }
    }
    const auto at = [&](int i, int j) { return (i % rings) * segments + (j % segments) + 1; };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            std::snprintf(line, sizeof line, "f %d %d %d %d\n", at(i, j), at(i + 1, j), at(i + 1, j + 1),
                          at(i, j + 1));
            text += line;
        }
    }
    return text;
}

// An axis box's corners and its six quads, counter-clockwise seen from
// outside unless inside out; the first vertex is number `first`.
std::string BoxText(double x, double size, int first, bool insideOut, bool open = false)
{
    std::string text;
    char line[96];
    for (int k = 0; k < 8; ++k) {
        const double dx = (k & 1) != 0 ? size : 0.0;
        const double dy = (k & 2) != 0 ? size : 0.0;
        const double dz = (k & 4) != 0 ? size : 0.0;
        std::snprintf(line, sizeof line, "v %.3f %.3f %.3f\n", x + dx, dy, dz);
        text += line;
    }
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int q = 0; q < (open ? 5 : 6); ++q) {
        const int* c = quads[q];
        if (insideOut)
            std::snprintf(line, sizeof line, "f %d %d %d %d\n", first + c[3], first + c[2], first + c[1], first + c[0]);
        else
            std::snprintf(line, sizeof line, "f %d %d %d %d\n", first + c[0], first + c[1], first + c[2], first + c[3]);
        text += line;
    }
    return text;
}

QImage Grab(const std::string& path, bool cull, const std::function<void(ViewScene&)>& set)
{
    ViewScene scene(path);
    EditSettings(*scene.view, [cull](FrameSettings& s) { s.cullBackFaces = cull; });
    scene.Frame();
    set(scene);
    return scene.Grab();
}

TEST(BackFaceCulling, CulledPicturesDifferOnlyAtOutlinesAndNotWhereCullingMustNotAct)
{
    const QTemporaryDir folder;
    const std::string torus = WriteFile(folder, "torus.obj", TorusText(48, 24));
    const std::string box = WriteFile(folder, "box.obj", BoxText(0, 2, 1, false));
    // The load winds the first shell outward only: the second stays inside out.
    const std::string pair =
        WriteFile(folder, "pair.obj", BoxText(0, 2, 1, false) + BoxText(3, 1, 9, true));
    const std::string open = WriteFile(folder, "open.obj", BoxText(0, 2, 1, false, true));
    const auto turned = [](float x, float y) { return [x, y](ViewScene& s) { s.view->AddRotation(x, y, 0.0f); }; };
    struct Scene {
        std::string path;
        std::function<void(ViewScene&)> set;
        // Whether culling acts: then only outline pixels may change.
        bool culls;
    };
    const std::vector<Scene> scenes = {
        {torus, turned(0, 0), true},
        {torus, turned(-60, 20), true},
        {torus, turned(35, 80), true},
        {box, turned(-30, 40), true},
        {pair, turned(-30, 40), false},
        {open, turned(-50, 30), false},
        // The eye inside the box: its far walls' faces face it.
        {box, [](ViewScene& s) { EditCamera(*s.view, [](Camera& c) { c.distance = 0.0f; }); }, false},
    };
    for (const Scene& scene : scenes) {
        const QImage culled = Grab(scene.path, true, scene.set);
        const QImage whole = Grab(scene.path, false, scene.set);
        int model = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                model += IsBackground(whole.pixelColor(x, y)) ? 0 : 1;
        ASSERT_GT(model, 200) << scene.path;
        const ImageDifference d = CompareImages(culled, whole, 0);
        if (scene.culls)
            EXPECT_LE(CompareImages(culled, whole, 40).pixelsOver, model / 50)
                << scene.path << " largest difference " << d.largest;
        else
            EXPECT_EQ(d.pixelsOver, 0) << scene.path << " largest difference " << d.largest;
    }
}

}  // namespace
}  // namespace tarvelle
