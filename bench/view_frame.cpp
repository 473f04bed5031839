// Frame time of the 3D view on the 1,000,000-triangle torus (radii 100 and
// 40, read from an OBJ file of quads) at 800x600, beside the time of
// drawing the same triangles from one display list with no state changes,
// measured in the same run, and beside the immediate drawing that the
// buffer objects replace. Also the time the load's last stage takes to make
// the draw arrays (off the GUI thread in the window), the time from there to
// the first frame (texture and buffer upload included), the frame time
// with face and triangle edges on, and without culling the torus's back
// faces (back_faces.h). Needs a display: run it under xvfb-run.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_view_frame

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/torus_file.h"
#include "formats/model_load.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "view/drawing/draw_data.h"
#include "view/gl/gl_headers.h"
#include "view/gl_view.h"

namespace {

using namespace tarvelle;

// Gives the benchmark the frame without Qt's composition and read-back.
class BenchView : public GLView {
public:
    void Frame()
    {
        makeCurrent();
        paintGL();
        glFinish();
    }
};

std::string WriteTorus()
{
    return WriteTorusFile("/tmp/tarvelle_bench_torus.obj");
}

struct Scene {
    LoadResult loaded;
    BenchView view;
    GLuint reference = 0;
    double prepareSeconds = 0.0;
    double firstFrameSeconds = 0.0;

    Scene()
    {
        const std::string path = WriteTorus();
        LoadRequest request;
        request.path = path;
        loaded = LoadModel(request);
        std::remove(path.c_str());
        if (!loaded.report.Succeeded())
            return;
        Model& model = *loaded.model;
        view.SetLightsOn(true);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.Create(nullptr, 0, 0, 800, 600, 1000);
        view.grabFramebuffer();
        Camera camera = view.ViewCamera();
        camera.distance = -400.0f;
        view.SetCamera(camera);
        view.SetClearColour(0.75f, 0.85f, 0.95f);
        const auto prepareStart = std::chrono::steady_clock::now();
        DrawData prepared = PrepareDrawData(model, DrawPasses{});
        const auto start = std::chrono::steady_clock::now();
        prepareSeconds = std::chrono::duration<double>(start - prepareStart).count();
        view.SetModel(&model, std::move(prepared));
        view.Frame();
        firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        RecordReference();
    }

    void RecordReference()
    {
        view.makeCurrent();
        reference = glGenLists(1);
        glNewList(reference, GL_COMPILE);
        glBegin(GL_TRIANGLES);
        for (const GeometryItem* item : loaded.model->shownItems) {
            for (const Triangle& t : item->SurfaceOrNull()->triangles) {
                const Vector3D n = t.Normal();
                glNormal3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
                for (const Vertex* v : t.corner)
                    glVertex3f(static_cast<float>(v->x), static_cast<float>(v->y), static_cast<float>(v->z));
            }
        }
        glEnd();
        glEndList();
    }

    std::size_t Triangles() const
    {
        std::size_t count = 0;
        for (const GeometryItem* item : loaded.model->shownItems)
            count += item->SurfaceOrNull()->triangles.Size();
        return count;
    }
};

Scene* scene = nullptr;

void ReportTriangles(benchmark::State& state)
{
    state.counters["triangles"] = static_cast<double>(scene->Triangles());
    state.counters["prepare_ms"] = scene->prepareSeconds * 1000.0;
    state.counters["first_frame_ms"] = scene->firstFrameSeconds * 1000.0;
}

void BM_ViewFrame(benchmark::State& state)
{
    scene->loaded.model->display.drawFaceEdges = 0;
    scene->loaded.model->display.drawTriangleEdges = 0;
    scene->view.Frame();
    for (auto _ : state)
        scene->view.Frame();
    ReportTriangles(state);
}

void BM_ReferenceList(benchmark::State& state)
{
    // The view's frame with its draw callback replaced by the bare list.
    auto saved = scene->view.DrawCallback();
    scene->view.SetDrawCallback([] { glCallList(scene->reference); });
    scene->view.Frame();
    for (auto _ : state)
        scene->view.Frame();
    scene->view.SetDrawCallback(saved);
    ReportTriangles(state);
}

void BM_ViewFrameImmediate(benchmark::State& state)
{
    scene->loaded.model->display.drawFaceEdges = 0;
    scene->loaded.model->display.drawTriangleEdges = 0;
    EditSettings(scene->view, [](FrameSettings& s) { s.bufferedDrawing = false; });
    scene->view.Frame();
    for (auto _ : state)
        scene->view.Frame();
    EditSettings(scene->view, [](FrameSettings& s) { s.bufferedDrawing = true; });
    ReportTriangles(state);
}

void BM_ViewFrameWithoutCulling(benchmark::State& state)
{
    scene->loaded.model->display.drawFaceEdges = 0;
    scene->loaded.model->display.drawTriangleEdges = 0;
    EditSettings(scene->view, [](FrameSettings& s) { s.cullBackFaces = false; });
    scene->view.Frame();
    for (auto _ : state)
        scene->view.Frame();
    EditSettings(scene->view, [](FrameSettings& s) { s.cullBackFaces = true; });
    ReportTriangles(state);
}

void BM_ViewFrameWithEdges(benchmark::State& state)
{
    scene->loaded.model->display.drawFaceEdges = 1;
    scene->loaded.model->display.drawTriangleEdges = 1;
    scene->view.Frame();
    for (auto _ : state)
        scene->view.Frame();
    scene->loaded.model->display.drawTriangleEdges = 0;
    ReportTriangles(state);
}

BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReferenceList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ViewFrameImmediate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ViewFrameWithoutCulling)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ViewFrameWithEdges)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Scene built;
    if (built.Triangles() == 0) {
        std::fprintf(stderr, "bench_view_frame: the torus did not load\n");
        return 1;
    }
    scene = &built;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
