// Writes the models the inspection benchmark loads:
//   generate_models torus OUT RINGS SIDES    a torus of RINGS x SIDES quads
//   generate_models sphere OUT TRIANGLES     a closed sphere, its radius
//                                            jittered as a scan's would be
//   generate_models crossing OUT TRIANGLES   spheres in a grid, each passing
//                                            through its neighbours, in one
//                                            group
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "../torus_file.h"

namespace {

// A sphere of `rings` latitude rings by `sides` about centre c; its first
// vertex is number `base` + 1. jitter: the largest change of radius.
int Sphere(std::FILE* f, int rings, int sides, double cx, double cy, double cz, double radius, double jitter,
           std::mt19937& random, int base)
{
    std::uniform_real_distribution<double> noise(-jitter, jitter);
    const auto put = [&](double x, double y, double z) {
        const double r = radius * (1.0 + noise(random));
        std::fprintf(f, "v %.9f %.9f %.9f\n", cx + r * x, cy + r * y, cz + r * z);
    };
    put(0, 0, 1);
    for (int i = 1; i < rings; ++i) {
        const double theta = M_PI * i / rings;
        for (int j = 0; j < sides; ++j) {
            const double phi = 2.0 * M_PI * j / sides;
            put(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        }
    }
    put(0, 0, -1);
    const int top = base + 1;
    const int bottom = base + 2 + (rings - 1) * sides;
    const auto at = [&](int i, int j) { return base + 2 + (i - 1) * sides + (j % sides); };
    for (int j = 0; j < sides; ++j)
        std::fprintf(f, "f %d %d %d\n", top, at(1, j), at(1, j + 1));
    for (int i = 1; i + 1 < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            // Triangles, as a scan has them.
            std::fprintf(f, "f %d %d %d\n", at(i, j), at(i + 1, j), at(i + 1, j + 1));
            std::fprintf(f, "f %d %d %d\n", at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    for (int j = 0; j < sides; ++j)
        std::fprintf(f, "f %d %d %d\n", bottom, at(rings - 1, j + 1), at(rings - 1, j));
    return base + 2 + (rings - 1) * sides;
}

// Rings and sides of a sphere of about `triangles` triangles, twice as many
// sides as rings.
void SphereGrid(long triangles, int& rings, int& sides)
{
    rings = static_cast<int>(std::sqrt(static_cast<double>(triangles) / 4.0));
    if (rings < 3)
        rings = 3;
    sides = 2 * rings;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::string kind = argv[1];
    if (kind == "torus") {
        if (argc != 5)
            return 2;
        return tarvelle::WriteTorusFile(argv[2], std::atoi(argv[3]), std::atoi(argv[4])).empty() ? 1 : 0;
    }
    std::FILE* f = std::fopen(argv[2], "w");
    if (!f)
        return 1;
    std::mt19937 random(7);
    if (kind == "sphere") {
        int rings = 0, sides = 0;
        SphereGrid(std::atol(argv[3]), rings, sides);
        // About a tenth of an edge: rough as a scan, never folded.
        Sphere(f, rings, sides, 0, 0, 0, 100.0, 0.1 * M_PI / rings, random, 0);
    } else if (kind == "crossing") {
        constexpr int PerSide = 4;
        int rings = 0, sides = 0;
        SphereGrid(std::atol(argv[3]) / (PerSide * PerSide * PerSide), rings, sides);
        int base = 0;
        std::fprintf(f, "g spheres\n");
        for (int x = 0; x < PerSide; ++x) {
            for (int y = 0; y < PerSide; ++y) {
                for (int z = 0; z < PerSide; ++z)
                    base = Sphere(f, rings, sides, 150.0 * x, 150.0 * y, 150.0 * z, 100.0, 0.0, random, base);
            }
        }
    } else {
        return 2;
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
