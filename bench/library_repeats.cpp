// Models that name material libraries over and over: 4,000 "mtllib" lines
// naming one library of 50 materials with textures, the same lines naming
// two libraries in turn, and a model naming itself as its library on each
// of 4,000 lines. Each library is parsed once
// per load and applied each time it is named, so both stay far below a
// second. All files are held in memory.

#include <string>

#include <benchmark/benchmark.h>

#include "formats/files/memory_file_source.h"
#include "tests/formats/analysed_read.h"
#include "model/model.h"

namespace tarvelle {
namespace {

constexpr int Lines = 4000;

void LoadFromMemory(benchmark::State& state, const MemoryFileSource& files)
{
    for (auto _ : state) {
        Model model;
        AnalysedRead reader;
        reader.SetFileSource(files);
        if (reader.LoadObj("model.obj", model) != ObjStatus::Ok)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(model.materials.Count());
    }
}

void BM_RepeatedLibrary(benchmark::State& state)
{
    MemoryFileSource files;
    std::string library;
    for (int i = 0; i < 50; ++i)
        library += "newmtl m" + std::to_string(i) + "\nKd 0.5 0.5 0.5\nmap_Kd wood.bmp\n";
    files.Add("library.mtl", library);
    files.Add("wood.bmp", "BM");
    std::string model;
    for (int i = 0; i < Lines; ++i)
        model += "mtllib library.mtl\n";
    files.Add("model.obj", model);
    LoadFromMemory(state, files);
}

void BM_AlternatingLibraries(benchmark::State& state)
{
    MemoryFileSource files;
    for (const char* name : {"a", "b"}) {
        std::string library;
        for (int i = 0; i < 50; ++i)
            library += "newmtl " + std::string(name) + std::to_string(i) + "\nKd 0.5 0.5 0.5\n";
        files.Add(std::string(name) + ".mtl", library);
    }
    std::string model;
    for (int i = 0; i < Lines / 2; ++i)
        model += "mtllib a.mtl\nmtllib b.mtl\n";
    files.Add("model.obj", model);
    LoadFromMemory(state, files);
}

void BM_ModelNamingItself(benchmark::State& state)
{
    MemoryFileSource files;
    std::string model;
    for (int i = 0; i < Lines; ++i)
        model += "mtllib model.obj\nnewmtl m" + std::to_string(i) + "\n";
    files.Add("model.obj", model);
    LoadFromMemory(state, files);
}

BENCHMARK(BM_RepeatedLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlternatingLibraries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelNamingItself)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvelle

BENCHMARK_MAIN();
