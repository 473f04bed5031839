#pragma once
// The million-triangle torus that the view and window benchmarks draw: 1000
// rings of 500 quads, 280 units across, written once to path; other ring and
// side counts give other sizes (2000 by 1000: four million triangles).

#include <cmath>
#include <cstdio>
#include <string>

namespace tarvelle {

// The path written, or empty when it cannot be.
inline std::string WriteTorusFile(const std::string& path, int rings = 1000, int sides = 500)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return {};
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            const double theta = 2.0 * M_PI * i / rings;
            const double phi = 2.0 * M_PI * j / sides;
            const double r = 100.0 + 40.0 * std::cos(phi);
            std::fprintf(f, "v %.6f %.6f %.6f\n", r * std::cos(theta), r * std::sin(theta), 40.0 * std::sin(phi));
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            const auto at = [&](int a, int b) { return (a % rings) * sides + (b % sides) + 1; };
            std::fprintf(f, "f %d %d %d %d\n", at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    std::fclose(f);
    return path;
}

}  // namespace tarvelle
