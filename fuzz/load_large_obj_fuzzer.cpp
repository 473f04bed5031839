// Fuzzes the paths a load takes only past its size thresholds, which inputs
// of a few kilobytes never reach: the read-ahead and line-count threads (512
// KB), lonely welds (16,384 vertices in a surface) and the two-thread
// analysis (50,000 triangles). The input's first byte chooses where the rest
// (laid out as in fuzz_input.h) is spliced into a generated wavy grid of
// 160 x 160 quads: before the vertices, between vertices and faces, among
// the faces, or after them. Its seeds carry that byte in front.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"

namespace {

constexpr int Side = 160;  // quads per row and column: 51,200 triangles, about 800 KB

struct Grid {
    std::string vertices;
    std::string faces;
};

const Grid& GeneratedGrid()
{
    static const Grid grid = [] {
        Grid g;
        char line[96];
        for (int r = 0; r <= Side; ++r) {
            for (int c = 0; c <= Side; ++c) {
                std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", c * 0.01, r * 0.01,
                              0.3 * std::sin(c * 0.05) * std::cos(r * 0.07));
                g.vertices += line;
            }
        }
        for (int r = 0; r < Side; ++r) {
            for (int c = 0; c < Side; ++c) {
                const int a = r * (Side + 1) + c + 1, b = a + 1, d = a + Side + 1, e = d + 1;
                std::snprintf(line, sizeof line, "f %d %d %d %d\n", a, b, e, d);
                g.faces += line;
            }
        }
        return g;
    }();
    return grid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvelle;
    if (size == 0)
        return 0;
    const unsigned choice = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto splice = [choice](std::string_view text) {
        const Grid& grid = GeneratedGrid();
        const std::string middle = std::string(text) + "\n";
        switch (choice % 4) {
        case 0:
            return middle + grid.vertices + grid.faces;
        case 1:
            return grid.vertices + middle + grid.faces;
        case 2: {
            const std::size_t half = grid.faces.find('\n', grid.faces.size() / 2) + 1;
            return grid.vertices + grid.faces.substr(0, half) + middle + grid.faces.substr(half);
        }
        default:
            return grid.vertices + grid.faces + middle;
        }
    };
    MemoryFileSource files;
    fuzz_input::AddInputFiles(input, files, splice);
    fuzz_input::LoadAndReport(files);
    return 0;
}
