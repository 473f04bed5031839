// Inputs that once made the load cost far more than their size: a million
// groups of one face each, libraries of many materials switched often, one
// surface using 200,000 materials, and
// files full of the longest faces a line can hold. Each is a whole LoadObj
// of a generated file, beside the 1,000,000-triangle torus for scale.
// Counters: processor nanoseconds per line of the file for the load and
// for freeing the model, and for the groups the peak memory the load added,
// per group.

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>

#include <benchmark/benchmark.h>

#include "tests/formats/analysed_read.h"
#include "model/model.h"

namespace tarvelle {
namespace {

constexpr int Groups = 1000000;
constexpr int GridSide = 1001;  // grid points per row; the groups use 1000 x 1000 cells
constexpr int Materials = 80000;
constexpr int Switches = 20000;
constexpr int LongFaces = 40;
constexpr int SurfaceMaterials = 200000;

struct GeneratedFile {
    std::string path;
    long long lines = 0;
};

// Memory of the process from /proc: "VmRSS" now, "VmHWM" the peak since
// the last reset.
double StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) * 1024.0;
    }
    return 0.0;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Every group holds one triangle of its own grid cell.
const GeneratedFile& GroupsFile()
{
    static GeneratedFile file;
    if (file.path.empty()) {
        file.path = "/tmp/tarvelle_bench_groups.obj";
        std::FILE* out = std::fopen(file.path.c_str(), "w");
        for (int i = 0; i < GridSide; ++i) {
            for (int j = 0; j < GridSide; ++j)
                std::fprintf(out, "v %d %d 0\n", i, j);
        }
        file.lines = static_cast<long long>(GridSide) * GridSide;
        for (int g = 0; g < Groups; ++g) {
            const int i = g / 1000, j = g % 1000;
            const int a = i * GridSide + j + 1;
            std::fprintf(out, "g group%d\nf %d %d %d\n", g, a, a + GridSide, a + 1);
        }
        file.lines += 2LL * Groups;
        std::fclose(out);
    }
    return file;
}

// The torus of the load benchmark, as triangles: 500,000 points and
// 1,000,000 faces.
const GeneratedFile& TorusFile()
{
    static GeneratedFile file;
    if (file.path.empty()) {
        constexpr int Around = 1000, Across = 500;
        file.path = "/tmp/tarvelle_bench_torus.obj";
        std::FILE* out = std::fopen(file.path.c_str(), "w");
        for (int i = 0; i < Around; ++i) {
            const double u = 2 * std::numbers::pi * i / Around;
            for (int j = 0; j < Across; ++j) {
                const double v = 2 * std::numbers::pi * j / Across;
                const double r = 100.0 + 40.0 * std::cos(v);
                std::fprintf(out, "v %.6f %.6f %.6f\n", r * std::cos(u), r * std::sin(u), 40.0 * std::sin(v));
            }
        }
        auto index = [](int i, int j) { return (i % Around) * Across + (j % Across) + 1; };
        for (int i = 0; i < Around; ++i) {
            for (int j = 0; j < Across; ++j) {
                const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
                std::fprintf(out, "f %d %d %d\nf %d %d %d\n", a, b, c, a, c, d);
            }
        }
        file.lines = static_cast<long long>(Around) * Across * 3;
        std::fclose(out);
    }
    return file;
}

// A library of 80,000 materials and a model that switches between them
// 20,000 times, one face after each switch.
const GeneratedFile& MaterialsFile()
{
    static GeneratedFile file;
    if (file.path.empty()) {
        std::FILE* library = std::fopen("/tmp/tarvelle_bench_materials.mtl", "w");
        for (int m = 0; m < Materials; ++m)
            std::fprintf(library, "newmtl material%d\nKd 0.5 0.25 %0.4f\n", m, (m % 100) / 100.0);
        std::fclose(library);
        file.path = "/tmp/tarvelle_bench_materials.obj";
        std::FILE* out = std::fopen(file.path.c_str(), "w");
        std::fprintf(out, "mtllib tarvelle_bench_materials.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n");
        for (int s = 0; s < Switches; ++s)
            std::fprintf(out, "usemtl material%d\nf 1 2 3\n", (s * 7919) % Materials);
        file.lines = 4 + 2LL * Switches;
        std::fclose(out);
    }
    return file;
}

// One surface that uses 200,000 materials, each first used here and then
// once more: a change of material must not scan those used before.
const GeneratedFile& SurfaceMaterialsFile()
{
    static GeneratedFile file;
    if (file.path.empty()) {
        std::FILE* library = std::fopen("/tmp/tarvelle_bench_surface_materials.mtl", "w");
        for (int m = 0; m < SurfaceMaterials; ++m)
            std::fprintf(library, "newmtl material%d\nKd 0.5 0.25 0.5\n", m);
        std::fclose(library);
        file.path = "/tmp/tarvelle_bench_surface_materials.obj";
        std::FILE* out = std::fopen(file.path.c_str(), "w");
        std::fprintf(out, "mtllib tarvelle_bench_surface_materials.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n");
        for (int round = 0; round < 2; ++round) {
            for (int m = 0; m < SurfaceMaterials; ++m)
                std::fprintf(out, "usemtl material%d\nf 1 2 3\n", m);
        }
        file.lines = 4 + 4LL * SurfaceMaterials;
        std::fclose(out);
    }
    return file;
}

// Forty faces of as many corners as a line holds: a nonagon wound round and
// round (2047 corners), 2047 corners on one point, and a concave zig-zag of
// about 800 distinct corners.
const GeneratedFile& LongFacesFile(int kind)
{
    static GeneratedFile files[3];
    GeneratedFile& file = files[kind];
    if (file.path.empty()) {
        file.path = "/tmp/tarvelle_bench_long_faces" + std::to_string(kind) + ".obj";
        std::string text;
        std::string face = "f";
        if (kind == 0) {
            for (int i = 0; i < 9; ++i)
                text += "v " + std::to_string(std::cos(i * 0.6981317)) + " " + std::to_string(std::sin(i * 0.6981317)) +
                        " 0\n";
            for (int i = 0; face.size() + 2 <= 4095; ++i)
                face += " " + std::to_string(i % 9 + 1);
        } else if (kind == 1) {
            text = "v 0 0 0\n";
            while (face.size() + 2 <= 4095)
                face += " 1";
        } else {
            const int n = 1000;
            for (int i = 0; i < n; ++i)
                text += "v " + std::to_string(i) + " " + std::to_string(i % 2 ? 1.0 : 0.5) + " 0\n";
            for (int i = n - 1; i >= 0; --i)
                text += "v " + std::to_string(i) + " " + std::to_string(i % 2 ? -1.0 : -0.5) + " 0\n";
            for (int i = 1; face.size() + 1 + std::to_string(i).size() <= 4095; ++i)
                face += " " + std::to_string(i);
        }
        file.lines = std::count(text.begin(), text.end(), '\n') + LongFaces;
        for (int f = 0; f < LongFaces; ++f)
            text += face + "\n";
        std::ofstream(file.path) << text;
    }
    return file;
}

// The processor time of this thread: the machine may be busy with others.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times LoadObj alone; freeing the model is timed apart, as its own
// counter, so that the two costs can be told apart.
void Load(benchmark::State& state, const GeneratedFile& file, long long groups = 0)
{
    ResetPeakResident();
    const double before = StatusBytes("VmRSS:");
    double loadSeconds = 0.0;
    double freeSeconds = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        auto model = std::make_unique<Model>();
        AnalysedRead reader;
        if (reader.LoadObj(file.path.c_str(), *model) != ObjStatus::Ok)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(model->children.Count());
        const double loaded = ThreadSeconds();
        model.reset();
        loadSeconds += loaded - start;
        freeSeconds += ThreadSeconds() - loaded;
    }
    const double lines = static_cast<double>(file.lines) * static_cast<double>(state.iterations());
    state.counters["load_ns_per_line"] = loadSeconds * 1e9 / lines;
    state.counters["free_ns_per_line"] = freeSeconds * 1e9 / lines;
    if (groups > 0)
        state.counters["peak_bytes_per_group"] = (StatusBytes("VmHWM:") - before) / static_cast<double>(groups);
}

void BM_TorusTriangles(benchmark::State& state) { Load(state, TorusFile()); }
void BM_ManyGroups(benchmark::State& state) { Load(state, GroupsFile(), Groups); }
void BM_ManyMaterials(benchmark::State& state) { Load(state, MaterialsFile()); }
void BM_MaterialsOfOneSurface(benchmark::State& state) { Load(state, SurfaceMaterialsFile()); }
void BM_LongFaces(benchmark::State& state) { Load(state, LongFacesFile(static_cast<int>(state.range(0)))); }

BENCHMARK(BM_TorusTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ManyGroups)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ManyMaterials)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MaterialsOfOneSurface)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongFaces)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tarvelle

BENCHMARK_MAIN();
