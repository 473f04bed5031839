// The window with big models: the object tree of a model of 20,000 groups
// (fill, unfold and first paint on the GUI thread, and the memory the tree
// takes), and the time from asking the window to open a model to the first
// frame that shows it, for the samples, the 1,000,000-triangle torus and the
// 20,000-group model. Needs a display: run it under xvfb-run.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_window_open

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/window/main_dialog.h"
#include "app/window/tree/object_tree_view.h"
#include "bench/torus_file.h"
#include "core/memory/free_memory.h"
#include "formats/model_load.h"
#include "model/model.h"
#include "view/gl_view.h"

namespace {

using namespace tarvelle;

// Groups of one closed tetrahedron each, spread along a line.
std::string WriteManyGroups(int groups)
{
    const std::string path = "/tmp/tarvelle_bench_groups.obj";
    std::ofstream out(path);
    for (int g = 0; g < groups; ++g) {
        const double x = g * 3.0;
        const int a = 4 * g + 1;
        out << "g part" << g << "\nv " << x << " 0 0\nv " << x + 1 << " 0 0\nv " << x << " 1 0\nv " << x
            << " 0 1\nf " << a << " " << a + 2 << " " << a + 1 << "\nf " << a << " " << a + 1 << " " << a + 3
            << "\nf " << a << " " << a + 3 << " " << a + 2 << "\nf " << a + 1 << " " << a + 2 << " " << a + 3
            << "\n";
    }
    return path;
}

std::string WriteTorus()
{
    return WriteTorusFile("/tmp/tarvelle_bench_window_torus.obj");
}

// The heap in use, blocks mapped apart too (LargeBlocks): unlike the
// resident size, it falls when memory is freed, so one run after another
// measures each alone.
double HeapMegabytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Fill, unfold and first paint of the tree; the heap it takes, measured
// after the first paint.
void BM_TreeOfManyGroups(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0));
    LoadRequest request;
    request.path = WriteManyGroups(groups);
    LoadResult loaded = LoadModel(request);
    if (!loaded.report.Succeeded()) {
        state.SkipWithError("the model did not load");
        return;
    }
    double added = 0.0;
    for (auto _ : state) {
        const double before = HeapMegabytes();
        ObjectTreeView tree;
        tree.resize(320, 600);
        tree.show();
        QElapsedTimer clock;
        clock.start();
        tree.Fill(loaded.tree);
        tree.repaint();
        QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        added = HeapMegabytes() - before;
        tree.Clear();
    }
    state.counters["tree_MB"] = added;
}
BENCHMARK(BM_TreeOfManyGroups)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// From LoadModel to the first frame drawn after the model was swapped in.
void OpenToFirstFrame(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        MainDialog dialog("/tmp/tarvelle_bench_window.ini");
        dialog.messageReporter = [](const QString&, const QString&) {};
        dialog.questioner = [](const QString&, const QString&, const QStringList&) { return -1; };
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) {
            state.SkipWithError("the window was never shown");
            return;
        }
        QElapsedTimer clock;
        bool framed = false;
        QObject::connect(&dialog.View(), &QOpenGLWidget::frameSwapped, [&] {
            if (!dialog.Loading() && dialog.LastLoadShown())
                framed = true;
        });
        clock.start();
        dialog.LoadModel(QString::fromStdString(path));
        // The worker's load, the swap on the GUI thread, then the first
        // frame, which records the model's drawing.
        if (!QTest::qWaitFor([&] { return framed; }, 120000)) {
            state.SkipWithError("no frame after the load");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        state.counters["process_MB"] = ResidentMegabytes();
    }
}

void RegisterOpenings()
{
    for (const char* sample : {"unit_cube.obj", "groups_and_materials.obj", "polygons.obj", "textured_cube.obj"}) {
        const std::string path = std::string(TARVELLE_SAMPLES_DIR "/") + sample;
        benchmark::RegisterBenchmark((std::string("OpenToFirstFrame/") + sample).c_str(),
                                     [path](benchmark::State& state) { OpenToFirstFrame(state, path); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    const std::string groups = WriteManyGroups(20000);
    benchmark::RegisterBenchmark("OpenToFirstFrame/groups_20000",
                                 [groups](benchmark::State& state) { OpenToFirstFrame(state, groups); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    const std::string torus = WriteTorus();
    benchmark::RegisterBenchmark("OpenToFirstFrame/torus_1M",
                                 [torus](benchmark::State& state) { OpenToFirstFrame(state, torus); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv)
{
    // As the window's program does at its start.
    LargeBlocks::Map(true);
    QApplication application(argc, argv);
    RegisterOpenings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
