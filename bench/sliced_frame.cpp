// The longest stall of the GUI thread while the view draws one full frame of
// the 4M-triangle torus (2000 rings of 1000 quads) at 800x600, one-shot and
// in slices, and the time until the frame shows. The stall is the longest
// gap between the ticks of a 1 ms timer: what a click or a key waits for at
// most. NO_EDGES=1 draws the faces alone. Needs a display: run it under
// xvfb-run.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_sliced_frame [RINGS SIDES RUNS]

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/torus_file.h"
#include "formats/model_load.h"
#include "model/model.h"
#include "view/drawing/draw_data.h"
#include "view/gl_view.h"

namespace {

using namespace tarvelle;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct FrameFigures {
    double longestStall = 0.0;
    double toFrame = 0.0;
    int slices = 0;
};

// Asks for a frame and runs the event loop until it shows.
FrameFigures DrawOne(GLView& view)
{
    FrameFigures figures;
    const int before = view.FramesDrawn();
    QEventLoop loop;
    QTimer probe;
    probe.setInterval(1);
    auto last = Clock::now();
    const auto start = last;
    QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
        const auto now = Clock::now();
        figures.longestStall = std::max(figures.longestStall, Seconds(now - last));
        last = now;
        if (view.FramesDrawn() > before) {
            figures.toFrame = Seconds(now - start);
            loop.quit();
        }
    });
    probe.start();
    view.DrawFrame();
    loop.exec();
    figures.slices = view.Sliced().Slices();
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int rings = argc > 2 ? std::atoi(argv[1]) : 2000;
    const int sides = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::string path = WriteTorusFile("/tmp/tarvelle_bench_sliced_torus.obj", rings, sides);
    LoadRequest request;
    request.path = path;
    LoadResult loaded = LoadModel(request);
    std::remove(path.c_str());
    if (!loaded.report.Succeeded()) {
        std::fprintf(stderr, "the torus did not load\n");
        return 1;
    }
    Model& model = *loaded.model;
    if (std::getenv("NO_EDGES"))
        model.display.drawFaceEdges = 0;
    GLView view;
    view.SetLightsOn(true);
    view.Create(nullptr, 0, 0, 800, 600, 1000);
    view.SetModel(&model, PrepareDrawData(model, PassesFor(model.display, false)));
    view.SetClearColour(0.75f, 0.85f, 0.95f);
    Camera camera = view.ViewCamera();
    camera.distance = -400.0f;
    view.SetCamera(camera);
    // The upload, which one paint does whole, and the first measures of the
    // rates.
    EditSettings(view, [](FrameSettings& s) { s.slicedFrames = true; });
    const FrameFigures first = DrawOne(view);
    std::printf("triangles %zu at 800x600\n", static_cast<std::size_t>(2) * rings * sides);
    std::printf("first    longest stall %6.3f s  frame shown after %6.3f s  slices %d (upload included)\n",
                first.longestStall, first.toFrame, first.slices);
    for (int run = 0; run < runs; ++run) {
        for (const bool sliced : {false, true}) {
            EditSettings(view, [&](FrameSettings& s) { s.slicedFrames = sliced; });
            const FrameFigures f = DrawOne(view);
            std::printf("%-9s longest stall %6.3f s  frame shown after %6.3f s  slices %d\n",
                        sliced ? "sliced" : "one-shot", f.longestStall, f.toFrame, sliced ? f.slices : 1);
        }
    }
    return 0;
}
