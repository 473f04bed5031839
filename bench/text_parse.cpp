// Reading speed of the text layer: a generated OBJ-like file of 1,000,000
// lines ("v x y z" and "f a/b c/d e/f") is read line by line and split and
// parsed with the text layer's own tools (ReadLine, Trim, Tokenize,
// ParseReal; corner parts are only split). For scale, "wc -l" counts the lines of the same file in the
// same run. All figures are wall-clock time, since wc runs in a process of
// its own.

#include "core/text/line_reader.h"
#include "core/text/text_string.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int LineCount = 1000000;

std::string& FilePath()
{
    // Built once per process; the process id in the name keeps two runs at the same time from
    // writing to the same file.
    static std::string path = "/tmp/tarvelle_text_parse_" + std::to_string(getpid()) + ".obj";
    return path;
}

long long& FileSize()
{
    // Stays zero until WriteInput sets it, so every byte rate depends on WriteInput having run
    // first.
    static long long size = 0;
    return size;
}

bool WriteInput()
{
    std::FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (!file)
        return false;
    // The fixed seed makes every run write the same lines.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    std::uniform_int_distribution<int> index(1, 400000);
    long long size = 0;
    for (int i = 0; i < LineCount; ++i) {
        int written = 0;
        // Even lines are vertices and odd lines are faces, so each kind makes up 500,000 of the
        // lines.
        if (i % 2 == 0) {
            written = std::fprintf(file, "v %.6f %.6f %.6f\n", coordinate(random), coordinate(random),
                                   coordinate(random));
        } else {
            const int a = index(random);
            // With a up to 400000, the corner indices reach at most 400002.
            written = std::fprintf(file, "f %d/%d %d/%d %d/%d\n", a, a, a + 1, a + 1, a + 2, a + 2);
        }
        // fprintf returns the bytes it wrote, so the sum is the file's length, which scales the
        // throughput figures.
        size += written;
    }
    FileSize() = size;
    // Closing flushes the buffer, so a failed final write still fails the setup.
    return std::fclose(file) == 0;
}

void ParseObjText(benchmark::State& state)
{
    using tarvelle::TextString;
    // The buffer, token vectors and line are declared outside the timed loop, so their
    // construction is not timed.
    std::vector<char> buffer(4096);
    std::vector<TextString> tokens;
    std::vector<TextString> cornerParts;
    TextString line;
    for (auto _ : state) {
        // A new reader on each pass starts reading from the top of the file.
        tarvelle::LineReader reader;
        if (!reader.Open(FilePath().c_str())) {
            state.SkipWithError("cannot open the generated file");
            return;
        }
        double sum = 0.0;
        long long indexSum = 0;
        int lines = 0;
        while (!reader.AtEnd()) {
            const int length = reader.ReadLine(buffer.data(), static_cast<int>(buffer.size()));
            if (length == 0)
                continue;
            line.Assign(buffer.data(), length);
            line.Trim();
            const int n = line.Tokenize(tokens, ' ', false);
            // Only non-blank lines are counted, and the check after the loop expects exactly
            // LineCount of them.
            if (n == 0)
                continue;
            ++lines;
            bool ok = false;
            if (tokens[0] == "v") {
                // The parse flag is ignored; the sum only keeps the parsing from being optimised
                // away.
                for (int k = 1; k < n; ++k)
                    sum += tokens[static_cast<std::size_t>(k)].ParseReal(ok);
            } else if (tokens[0] == "f") {
                for (int k = 1; k < n; ++k) {
                    // Corner parts are only measured, not parsed: with "12/12" split into "12" and
                    // "12", indexSum grows by 4.
                    const int parts = tokens[static_cast<std::size_t>(k)].Tokenize(cornerParts, '/', true);
                    for (int p = 0; p < parts; ++p)
                        indexSum += cornerParts[static_cast<std::size_t>(p)].Length();
                }
            }
        }
        if (lines != LineCount) {
            state.SkipWithError("wrong number of lines");
            return;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(indexSum);
    }
    // Bytes per pass times passes: a file of about 30 MB read 10 times gives about 300 MB.
    state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(ParseObjText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void CountLines(benchmark::State& state)
{
    for (auto _ : state) {
        tarvelle::LineReader reader;
        // The reader's own line count must match too, so a miscount stops the benchmark instead of
        // timing it.
        if (!reader.Open(FilePath().c_str()) || reader.CountLines() != LineCount) {
            state.SkipWithError("wrong line count");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(CountLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void WcL(benchmark::State& state)
{
    // Redirecting the input makes wc print only the number, without a file name, which suits the
    // %lld read.
    const std::string command = "wc -l < " + FilePath();
    for (auto _ : state) {
        std::FILE* pipe = popen(command.c_str(), "r");
        long long count = -1;
        if (!pipe || std::fscanf(pipe, "%lld", &count) != 1) {
            if (pipe)
                pclose(pipe);
            state.SkipWithError("wc -l failed");
            return;
        }
        pclose(pipe);
        if (count != LineCount) {
            state.SkipWithError("wc -l counted a different number of lines");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(WcL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    // The file is written before any benchmark runs, and all of them read that same file.
    if (!WriteInput()) {
        std::fprintf(stderr, "cannot write %s\n", FilePath().c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(FilePath().c_str());
    return 0;
}
