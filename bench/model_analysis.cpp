// Model analysis on a closed torus of quads split into triangles (radii 100
// and 40, so that no triangle falls under the tolerance): welding while the
// surface is built, the post-load steps, the closedness test and the two
// measures, at 250,000 and 1,000,000 triangles, and at
// 4,000,000, where both of the two larger sizes are out of cache.
//
// This machine's caches hold a 250,000-triangle surface but not a
// 1,000,000-triangle one, and memory past the cache is an order of magnitude
// slower, so a step timed on data left warm by its set-up would compare cache
// speed with memory speed rather than show how the step grows. The steps
// that run on a surface built beforehand therefore start every iteration with
// the caches flushed, as they are after a load has gone on to other work.
//
// BM_WholeAnalysis also reports the peak resident memory per triangle
// (VmHWM); it is a process-wide high-water mark, so run that benchmark alone
// for a clean figure:
//   bench_model_analysis --benchmark_filter='BM_WholeAnalysis/1000000'

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "model/analysis/measures.h"
#include "model/analysis/post_load.h"
#include "model/model.h"
#include "model/topology/closedness.h"

namespace {

using namespace tarvelle;

constexpr double MajorRadius = 100.0;
constexpr double MinorRadius = 40.0;

// The angles' sines and cosines, so that the build times welding rather
// than trigonometry; a wrapped index gives bit-identical points.
struct TorusGrid {
    std::vector<double> cosTheta, sinTheta, cosPhi, sinPhi;

    TorusGrid(int rings, int sides)
    {
        for (int i = 0; i < rings; ++i) {
            cosTheta.push_back(std::cos(2.0 * M_PI * i / rings));
            sinTheta.push_back(std::sin(2.0 * M_PI * i / rings));
        }
        for (int j = 0; j < sides; ++j) {
            cosPhi.push_back(std::cos(2.0 * M_PI * j / sides));
            sinPhi.push_back(std::sin(2.0 * M_PI * j / sides));
        }
    }

    Vector3D Point(std::size_t i, std::size_t j) const
    {
        i %= cosTheta.size();
        j %= cosPhi.size();
        const double r = MajorRadius + MinorRadius * cosPhi[j];
        return {r * cosTheta[i], r * sinTheta[i], MinorRadius * sinPhi[j]};
    }
};

// rings x sides quads, two triangles each, welded through FindOrAddVertex.
void BuildTorus(Surface& surface, std::int64_t triangles)
{
    const int sides = triangles >= 1000000 ? 500 : 250;
    const int rings = static_cast<int>(triangles / 2 / sides);
    const TorusGrid grid(rings, sides);
    for (std::size_t i = 0; i < static_cast<std::size_t>(rings); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(sides); ++j) {
            const Vector3D a = grid.Point(i, j);
            const Vector3D b = grid.Point(i + 1, j);
            const Vector3D c = grid.Point(i + 1, j + 1);
            const Vector3D d = grid.Point(i, j + 1);
            surface.AddTriangle(a, b, c);
            surface.AddTriangle(a, c, d);
        }
    }
}

std::unique_ptr<Model> TorusModel(std::int64_t triangles)
{
    auto model = std::make_unique<Model>();
    BuildTorus(*model->AddGroup("torus")->AddSurfaceItem()->geometry, triangles);
    return model;
}

Surface& FirstSurface(Model& model) { return *model.children.Head()->element->items.Head()->element->geometry; }

// Pushes the surface out of the caches by writing a buffer far larger than
// them; called with the timer paused.
void EvictCaches()
{
    static std::vector<std::uint64_t> sweep(std::size_t{256} << 20 >> 3);
    for (std::uint64_t& word : sweep)
        ++word;
    benchmark::ClobberMemory();
}

double PeakResidentBytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0.0;
    char line[256];
    double kilobytes = 0.0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kilobytes = std::atof(line + 6);
    }
    std::fclose(status);
    return kilobytes * 1024.0;
}

void BM_WeldBuild(benchmark::State& state)
{
    for (auto _ : state) {
        Surface surface;
        BuildTorus(surface, state.range(0));
        benchmark::DoNotOptimize(surface.VertexCount());
        if (surface.TriangleCount() != state.range(0))
            state.SkipWithError("torus lost triangles");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The outline edges a reader records for the quads (four per quad, each
// inner edge twice), committed to the face-edge set in bulk.
void BM_FaceEdgeCommit(benchmark::State& state)
{
    Surface surface;
    BuildTorus(surface, state.range(0));
    const int sides = state.range(0) >= 1000000 ? 500 : 250;
    const int rings = static_cast<int>(state.range(0) / 2 / sides);
    const TorusGrid grid(rings, sides);
    std::vector<std::int32_t> number;
    for (std::size_t i = 0; i < static_cast<std::size_t>(rings); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(sides); ++j)
            number.push_back(surface.FindVertex(grid.Point(i, j))->number);
    }
    const auto at = [&](std::size_t i, std::size_t j) {
        return static_cast<std::size_t>(number[(i % rings) * sides + j % sides]);
    };
    for (auto _ : state) {
        state.PauseTiming();
        Surface copy;
        for (const Vertex& v : surface.vertices)
            copy.FindOrAddVertex(v);
        EvictCaches();
        state.ResumeTiming();
        for (std::size_t i = 0; i < static_cast<std::size_t>(rings); ++i) {
            for (std::size_t j = 0; j < static_cast<std::size_t>(sides); ++j) {
                const std::size_t corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                for (int k = 0; k < 4; ++k)
                    copy.AddFaceEdge(&copy.vertices[corners[k]], &copy.vertices[corners[(k + 1) % 4]]);
            }
        }
        benchmark::DoNotOptimize(copy.FaceEdges().Count());
        if (copy.FaceEdges().Count() != state.range(0))
            state.SkipWithError("wrong outline edge count");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PostLoadSteps(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto model = TorusModel(state.range(0));
        EvictCaches();
        state.ResumeTiming();
        RunPostLoadSteps(*model);
        benchmark::DoNotOptimize(FirstSurface(*model).EdgeCount());
        state.PauseTiming();
        if (FirstSurface(*model).EdgeCount() != state.range(0) * 3 / 2)
            state.SkipWithError("wrong edge count");
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TestClosed(benchmark::State& state)
{
    auto model = TorusModel(state.range(0));
    RunPostLoadSteps(*model);
    const Surface& surface = FirstSurface(*model);
    for (auto _ : state) {
        state.PauseTiming();
        EvictCaches();
        state.ResumeTiming();
        std::int32_t code = 0;
        const bool closed = TestClosed(surface, code);
        benchmark::DoNotOptimize(closed);
        if (!closed)
            state.SkipWithError("torus not closed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_VolumeAndArea(benchmark::State& state)
{
    auto model = TorusModel(state.range(0));
    RunPostLoadSteps(*model);
    const Surface& surface = FirstSurface(*model);
    for (auto _ : state) {
        state.PauseTiming();
        EvictCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(SignedVolume(surface));
        benchmark::DoNotOptimize(SurfaceArea(surface));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Build, post-load steps, closedness, volume and area, as one load and one
// filling of the information panel do them.
void BM_WholeAnalysis(benchmark::State& state)
{
    for (auto _ : state) {
        auto model = TorusModel(state.range(0));
        RunPostLoadSteps(*model);
        const Surface& surface = FirstSurface(*model);
        std::int32_t code = 0;
        benchmark::DoNotOptimize(TestClosed(surface, code));
        benchmark::DoNotOptimize(SignedVolume(surface));
        benchmark::DoNotOptimize(SurfaceArea(surface));
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_bytes_per_triangle"] = PeakResidentBytes() / static_cast<double>(state.range(0));
}

// Growth from 250,000 to 1,000,000 triangles, timed in pairs: each
// iteration times a step at the smaller size and then at the larger one, and
// the ratio of the two is reported. Other work on a shared machine comes and
// goes over minutes and slows memory-bound work most; a pair timed back to
// back meets the same conditions, where separate runs of the two sizes may
// not.
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double TimeWeldBuild(std::int64_t triangles)
{
    Surface surface;
    const Clock::time_point start = Clock::now();
    BuildTorus(surface, triangles);
    return SecondsSince(start);
}

double TimePostLoadSteps(std::int64_t triangles)
{
    auto model = TorusModel(triangles);
    EvictCaches();
    const Clock::time_point start = Clock::now();
    RunPostLoadSteps(*model);
    return SecondsSince(start);
}

// Times step on the surface of a torus that has been through the post-load
// steps, starting from cold caches.
template <class Step>
double TimeOnAnalysedTorus(std::int64_t triangles, Step&& step)
{
    auto model = TorusModel(triangles);
    RunPostLoadSteps(*model);
    EvictCaches();
    const Clock::time_point start = Clock::now();
    step(FirstSurface(*model));
    return SecondsSince(start);
}

double TimeTestClosed(std::int64_t triangles)
{
    return TimeOnAnalysedTorus(triangles, [](const Surface& surface) {
        std::int32_t code = 0;
        benchmark::DoNotOptimize(TestClosed(surface, code));
    });
}

double TimeVolumeAndArea(std::int64_t triangles)
{
    return TimeOnAnalysedTorus(triangles, [](const Surface& surface) {
        benchmark::DoNotOptimize(SignedVolume(surface));
        benchmark::DoNotOptimize(SurfaceArea(surface));
    });
}

void BM_Growth(benchmark::State& state, double (*timeStep)(std::int64_t))
{
    double small = 0.0;
    double large = 0.0;
    for (auto _ : state) {
        const double smallTime = timeStep(250000);
        const double largeTime = timeStep(1000000);
        small += smallTime;
        large += largeTime;
        state.SetIterationTime(smallTime + largeTime);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ms_250k"] = 1e3 * small / iterations;
    state.counters["ms_1M"] = 1e3 * large / iterations;
    state.counters["ratio"] = large / small;
}

// Run with --benchmark_repetitions=N: besides mean and median, each
// benchmark reports the fastest repetition, the figure least disturbed by
// other work on a shared machine.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(250000)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_WeldBuild)->Apply(Sizes);
BENCHMARK(BM_FaceEdgeCommit)->Apply(Sizes);
BENCHMARK(BM_PostLoadSteps)->Apply(Sizes);
BENCHMARK(BM_TestClosed)->Apply(Sizes);
BENCHMARK(BM_VolumeAndArea)->Apply(Sizes);
BENCHMARK(BM_WholeAnalysis)->Apply(Sizes);

void Pairs(benchmark::internal::Benchmark* b)
{
    b->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK_CAPTURE(BM_Growth, WeldBuild, TimeWeldBuild)->Apply(Pairs);
BENCHMARK_CAPTURE(BM_Growth, PostLoadSteps, TimePostLoadSteps)->Apply(Pairs);
BENCHMARK_CAPTURE(BM_Growth, TestClosed, TimeTestClosed)->Apply(Pairs);
BENCHMARK_CAPTURE(BM_Growth, VolumeAndArea, TimeVolumeAndArea)->Apply(Pairs);

}  // namespace

BENCHMARK_MAIN();
