// Loading a large model in process: a closed torus of 1,000,000 triangles,
// written once as 500,000 quads and once as triangles. Besides the whole
// LoadObj, the load is split into its parts: reading (lines, words,
// numbers, corners), welding (adding the triangles to a surface), outline
// edges (recording and committing them) and the post-load analysis.
// Counters: peak resident memory per triangle of each benchmark.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/text/line_reader.h"
#include "formats/lines/line_block.h"
#include "formats/lines/line_block_queue.h"
#include "tests/formats/analysed_read.h"
#include "model/analysis/post_load.h"
#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {
namespace {

constexpr int Around = 1000;  // segments around the main ring
constexpr int Across = 500;   // segments around the tube
constexpr long long Triangles = 2LL * Around * Across;

std::vector<Vector3D> TorusPoints()
{
    std::vector<Vector3D> points;
    points.reserve(static_cast<std::size_t>(Around) * Across);
    for (int i = 0; i < Around; ++i) {
        const double u = 2 * std::numbers::pi * i / Around;
        for (int j = 0; j < Across; ++j) {
            const double v = 2 * std::numbers::pi * j / Across;
            const double r = 100.0 + 40.0 * std::cos(v);
            points.push_back({r * std::cos(u), r * std::sin(u), 40.0 * std::sin(v)});
        }
    }
    return points;
}

// 1-based index of grid point (i, j), both taken cyclically.
int Index(int i, int j) { return (i % Around) * Across + (j % Across) + 1; }

// Writes the torus once per run of the program; answers the path.
const std::string& TorusFile(bool quads)
{
    static const std::string paths[2] = {"/tmp/tarvelle_torus_triangles.obj", "/tmp/tarvelle_torus_quads.obj"};
    static bool written[2] = {false, false};
    const std::string& path = paths[quads];
    if (!written[quads]) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        for (const Vector3D& p : TorusPoints())
            std::fprintf(file, "v %.6f %.6f %.6f\n", p.x, p.y, p.z);
        for (int i = 0; i < Around; ++i) {
            for (int j = 0; j < Across; ++j) {
                const int a = Index(i, j), b = Index(i + 1, j), c = Index(i + 1, j + 1), d = Index(i, j + 1);
                if (quads)
                    std::fprintf(file, "f %d %d %d %d\n", a, b, c, d);
                else
                    std::fprintf(file, "f %d %d %d\nf %d %d %d\n", a, b, c, a, c, d);
            }
        }
        std::fclose(file);
        written[quads] = true;
    }
    return path;
}

// The peak resident set since the last reset, in bytes.
double PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024.0;
    }
    return 0.0;
}

void ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

void ReportMemory(benchmark::State& state)
{
    state.counters["peak_bytes_per_triangle"] = PeakResidentBytes() / static_cast<double>(Triangles);
}

void LoadTorus(benchmark::State& state, bool quads)
{
    const std::string& path = TorusFile(quads);
    ResetPeakResident();
    for (auto _ : state) {
        Model model;
        AnalysedRead reader;
        if (reader.LoadObj(path.c_str(), model) != ObjStatus::Ok)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(model.items.Count());
    }
    ReportMemory(state);
}

void BM_LoadObjQuads(benchmark::State& state) { LoadTorus(state, true); }
void BM_LoadObjTriangles(benchmark::State& state) { LoadTorus(state, false); }

// Reading alone: every line read and parsed, its numbers and corners
// converted and its weld hints worked out, exactly as the reader does on one
// thread, without touching a model.
void BM_ReadOnlyQuads(benchmark::State& state)
{
    const std::string& path = TorusFile(true);
    LineBlock block;
    for (auto _ : state) {
        LineReader lines;
        lines.Open(path.c_str());
        benchmark::DoNotOptimize(lines.CountLines());
        double sum = 0;
        while (!lines.AtEnd()) {
            ReadLineBlock(lines, LineBlockQueue::LinesPerBlock, block);
            ParseLineBlock(block, 1.0);
            for (const double number : block.numbers)
                sum += number;
            for (const FaceCorner& corner : block.corners)
                sum += corner.vertex;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The quads as the reader hands them to the surface: two triangles each.
void AddQuads(Surface& surface, const std::vector<Vector3D>& points)
{
    for (int i = 0; i < Around; ++i) {
        for (int j = 0; j < Across; ++j) {
            const Vector3D& a = points[Index(i, j) - 1];
            const Vector3D& c = points[Index(i + 1, j + 1) - 1];
            surface.AddTriangle(a, points[Index(i + 1, j) - 1], c);
            surface.AddTriangle(a, c, points[Index(i, j + 1) - 1]);
        }
    }
}

void BM_WeldQuads(benchmark::State& state)
{
    const std::vector<Vector3D> points = TorusPoints();
    for (auto _ : state) {
        Surface surface;
        AddQuads(surface, points);
        benchmark::DoNotOptimize(surface.TriangleCount());
    }
}

// Recording the four outline edges of every quad and committing the set, as
// the reader does with the corners its triangles were welded to; welding
// happens outside the timing.
void BM_FaceEdgesQuads(benchmark::State& state)
{
    const std::vector<Vector3D> points = TorusPoints();
    std::optional<Surface> built;
    std::vector<const Vertex*> corners;
    for (auto _ : state) {
        state.PauseTiming();
        built.reset();
        Surface& surface = built.emplace();
        AddQuads(surface, points);
        corners.clear();
        for (int i = 0; i < Around; ++i) {
            for (int j = 0; j < Across; ++j) {
                for (const int index : {Index(i, j), Index(i + 1, j), Index(i + 1, j + 1), Index(i, j + 1)})
                    corners.push_back(surface.FindVertex(points[index - 1]));
            }
        }
        state.ResumeTiming();
        for (std::size_t q = 0; q < corners.size(); q += 4) {
            for (std::size_t k = 0; k < 4; ++k)
                surface.AddFaceEdge(corners[q + k], corners[q + (k + 1) % 4]);
        }
        surface.CommitFaceEdges();
        benchmark::DoNotOptimize(surface.FaceEdges().Count());
    }
}

void BM_PostLoadQuads(benchmark::State& state)
{
    const std::vector<Vector3D> points = TorusPoints();
    std::optional<Model> built;
    for (auto _ : state) {
        state.PauseTiming();
        built.reset();
        Model& model = built.emplace();
        AddQuads(*model.AddSurfaceItem()->geometry, points);
        state.ResumeTiming();
        RunPostLoadSteps(model);
        benchmark::DoNotOptimize(model.bounds);
    }
}

// The worst faces a 4095-character line can hold, each loaded whole: a
// concave zig-zag of about 800 distinct corners that ear clipping cuts all
// the way down, 2047 corners on one point, and a nonagon wound round and
// round. Each must load in well under 2 seconds.
std::string WorstFaceFile(int kind)
{
    std::string text;
    std::string face = "f";
    if (kind == 0) {
        const int n = 1000;
        for (int i = 0; i < n; ++i)
            text += "v " + std::to_string(i) + " " + std::to_string(i % 2 ? 1.0 : 0.5) + " 0\n";
        for (int i = n - 1; i >= 0; --i)
            text += "v " + std::to_string(i) + " " + std::to_string(i % 2 ? -1.0 : -0.5) + " 0\n";
        for (int i = 1; face.size() + 1 + std::to_string(i).size() <= 4095; ++i)
            face += " " + std::to_string(i);
    } else if (kind == 1) {
        text = "v 0 0 0\n";
        while (face.size() + 2 <= 4095)
            face += " 1";
    } else {
        for (int i = 0; i < 9; ++i)
            text += "v " + std::to_string(std::cos(i * 0.6981317)) + " " + std::to_string(std::sin(i * 0.6981317)) + " 0\n";
        for (int i = 0; face.size() + 2 <= 4095; ++i)
            face += " " + std::to_string(i % 9 + 1);
    }
    return text + face + "\n";
}

void BM_WorstFaceLine(benchmark::State& state)
{
    const std::string text = WorstFaceFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Model model;
        AnalysedRead reader;
        if (reader.LoadObjFromMemory(text, "worst.obj", model) != ObjStatus::Ok)
            state.SkipWithError("the face did not load");
        benchmark::DoNotOptimize(model.bounds);
    }
}

BENCHMARK(BM_LoadObjQuads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadObjTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadOnlyQuads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WeldQuads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FaceEdgesQuads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostLoadQuads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorstFaceLine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvelle

BENCHMARK_MAIN();
