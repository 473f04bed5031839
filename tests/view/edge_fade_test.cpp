// Face and triangle edges fade as they crowd on screen: a model whose edges
// lie far apart draws exactly as when every edge is drawn at full strength,
// a dense one shows its shaded surface, and the same model seen close shows
// its edges again.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "edit_camera.h"
#include "model/surface/surface.h"
#include "view/drawing/face_state.h"
#include "view/drawing/mesh_drawing.h"
#include "view/edge_fade/edge_spread.h"
#include "view/gl/gl_headers.h"
#include "view/textures/texture_names.h"
#include "view_fixture.h"

namespace tarvelle {
namespace {

// The mean grey level of the pixels that are not background.
double MeanModelGrey(const QImage& image)
{
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (IsBackground(c))
                continue;
            sum += qGray(c.rgb());
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

std::vector<const Surface*> Surfaces(const Model& model)
{
    std::vector<const Surface*> surfaces;
    for (const GeometryItem* item : model.VisibleItems()) {
        if (const Surface* surface = item->SurfaceOrNull())
            surfaces.push_back(surface);
    }
    return surfaces;
}

// Every face or triangle edge at full strength, whatever its spacing, in
// the order and the state of a frame's walk: the faces of a surface, then
// its lines.
void DrawUnfaded(Model& model)
{
    const TextureNames none;
    DisplaySettings faces = model.display;
    faces.drawFaceEdges = faces.drawTriangleEdges = 0;
    for (const Surface* surface : Surfaces(model)) {
        DrawSurface(*surface, model.display.drawColour, &faces, none);
        if (!model.display.drawFaceEdges && !model.display.drawTriangleEdges)
            continue;
        const bool lit = BeginTranslucentLines();
        glBegin(GL_LINES);
        const auto send = [](const Vertex& a, const Vertex& b) {
            glVertex3f(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z));
            glVertex3f(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z));
        };
        if (model.display.drawTriangleEdges)
            surface->triangleEdges.ForEach(send);
        else
            surface->FaceEdges().ForEach(send);
        glEnd();
        EndTranslucentLines(lit);
    }
}

QImage GrabDrawnBy(ViewScene& scene, std::function<void()> draw)
{
    scene.view->SetDrawCallback(std::move(draw));
    return scene.Grab();
}

QImage GrabFaded(ViewScene& scene)
{
    return GrabDrawnBy(scene, [&scene] { DrawModel(scene.model, TextureNames()); });
}

QImage GrabUnfaded(ViewScene& scene)
{
    return GrabDrawnBy(scene, [&scene] { DrawUnfaded(scene.model); });
}

QImage GrabWithoutEdges(ViewScene& scene)
{
    const DisplaySettings kept = scene.model.display;
    scene.model.display.drawFaceEdges = scene.model.display.drawTriangleEdges = 0;
    const QImage image = GrabFaded(scene);
    scene.model.display = kept;
    return image;
}

// A closed torus of rings x segments quads, radii 100 and 40.
std::string WriteTorus(const QTemporaryDir& folder, int rings, int segments)
{
    const std::string path = folder.filePath("torus.obj").toStdString();
    std::FILE* file = std::fopen(path.c_str(), "w");
    for (int i = 0; i < rings; ++i) {
        const double u = 2.0 * M_PI * i / rings;
        for (int j = 0; j < segments; ++j) {
            const double v = 2.0 * M_PI * j / segments;
            const double r = 100.0 + 40.0 * std::cos(v);
            std::fprintf(file, "v %.6f %.6f %.6f\n", r * std::cos(u), r * std::sin(u), 40.0 * std::sin(v));
        }
    }
    const auto at = [&](int i, int j) { return (i % rings) * segments + (j % segments) + 1; };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j)
            std::fprintf(file, "f %d %d %d %d\n", at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
    std::fclose(file);
    return path;
}

TEST(EdgeSpread, TwiceTheAreaOverTheLengthOfTheEdges)
{
    // The unit cube's six squares: their side through the face outlines,
    // less through the triangle edges, which add a diagonal to each.
    ViewScene scene("unit_cube.obj");
    ASSERT_EQ(Surfaces(scene.model).size(), 1u);
    const Surface& cube = *Surfaces(scene.model).front();
    const EdgeSpread faces = MeasureEdgeSpread(cube, cube.FaceEdges());
    EXPECT_NEAR(faces.spacing, 1.0, 1e-9);
    EXPECT_NEAR(MeasureEdgeSpread(cube, cube.triangleEdges).spacing, 12.0 / (12.0 + 6.0 * std::sqrt(2.0)), 1e-9);
    EXPECT_NEAR(faces.centre.x, 0.0, 1e-9);
    EXPECT_NEAR(faces.centre.y, 0.0, 1e-9);
    EXPECT_NEAR(faces.centre.z, 0.0, 1e-9);
    // Nothing to crowd: no edges, or no area.
    Surface empty;
    EXPECT_EQ(MeasureEdgeSpread(empty, empty.triangleEdges).spacing, 0.0);
}

TEST(EdgeFade, EdgesFarApartDrawExactlyAsAtFullStrength)
{
    struct Case {
        const char* sample;
        std::function<void(ViewScene&)> set;
    };
    const std::vector<Case> cases = {
        {"unit_cube.obj", [](ViewScene&) {}},
        {"groups_and_materials.obj", [](ViewScene& s) { EditCamera(*s.view, [](Camera& c) { c.distance = -12.0f; }); }},
        {"polygons.obj",
         [](ViewScene& s) {
             s.view->AddRotation(30.0f, 40.0f, 0.0f);
             s.model.display.drawTriangleEdges = 1;
         }},
    };
    for (const Case& entry : cases) {
        ViewScene scene(entry.sample);
        entry.set(scene);
        const QImage faded = GrabFaded(scene);
        EXPECT_EQ(CompareImages(faded, GrabUnfaded(scene), 0).pixelsOver, 0) << entry.sample;
        // The edges are there to compare.
        EXPECT_GT(CompareImages(faded, GrabWithoutEdges(scene), 8).pixelsOver, 20) << entry.sample;
    }
}

TEST(EdgeFade, CrowdedEdgesGiveWayToTheShadedSurface)
{
    // 7,200 quads fill a 160 by 120 view about two pixels apart: drawn at
    // full strength their lines cover the torus.
    const QTemporaryDir folder;
    ViewScene scene(WriteTorus(folder, 120, 60));
    scene.Frame();
    const double bare = MeanModelGrey(GrabWithoutEdges(scene));
    const QImage faded = GrabFaded(scene);
    EXPECT_NEAR(MeanModelGrey(faded), bare, bare * 0.02);
    EXPECT_LT(MeanModelGrey(GrabUnfaded(scene)), bare * 0.85);
    // The view's own drawing, from buffers that keep the spacing, fades
    // them alike (culling as DrawModel does by default: not at all).
    EditSettings(*scene.view, [](FrameSettings& s) { s.cullBackFaces = false; });
    scene.view->SetModel(&scene.model, PrepareDrawData(scene.model, DrawPasses{}));
    scene.Frame();
    EXPECT_LE(CompareImages(scene.Grab(), faded, 3).pixelsOver, 0);

    // Seen three times as close, the edges lie some five pixels apart: they
    // show, lighter than at full strength.
    EditCamera(*scene.view, [](Camera& c) { c.distance = -5.0f; });
    const double closeBare = MeanModelGrey(GrabWithoutEdges(scene));
    const double closeFaded = MeanModelGrey(GrabFaded(scene));
    const double closeUnfaded = MeanModelGrey(GrabUnfaded(scene));
    EXPECT_LT(closeFaded, closeBare - 5.0);
    EXPECT_GT(closeFaded, closeUnfaded + 5.0);
    // The view's buffers made no edges while they were faded out: they are
    // made as they come into sight, and drawn as DrawModel draws them.
    EXPECT_LE(CompareImages(scene.Grab(), GrabFaded(scene), 3).pixelsOver, 0);
}

}  // namespace
}  // namespace tarvelle
