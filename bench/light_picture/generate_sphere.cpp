// Writes a closed UV sphere of radius 100 as an OBJ file of triangles,
// counter-clockwise seen from outside: rings x segments quads cut in two.
//   generate_sphere OUT.obj noisy|textured [rings segments]
// noisy: each vertex moved along its radius by up to 0.3 units at random
// (a quarter of the spacing of the vertices, as a scanner's noise is);
// textured: texture coordinates and a material with a 256x256 checker
// bitmap written beside OUT (OUT.mtl, OUT.bmp).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Writes a 256 x 256, 24-bit uncompressed bitmap of 16-pixel squares, light where the square's
// column and row numbers sum to an even number: pixel (20, 5) lies in squares 1 and 0, sum 1, so
// it is dark. Header values are written in the host's byte order.
void WriteChecker(const std::string& path)
{
    const int size = 256;
    const int rowBytes = size * 3;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const auto u32 = [file](std::uint32_t v) { std::fwrite(&v, 4, 1, file); };
    const auto u16 = [file](std::uint16_t v) { std::fwrite(&v, 2, 1, file); };
    std::fwrite("BM", 1, 2, file);
    // File size: 54 header bytes plus 256 rows of 768 bytes, 196,662 in all; 768 is a multiple of
    // four, so rows need no padding.
    u32(54 + rowBytes * size);
    u32(0);
    u32(54);
    u32(40);
    u32(size);
    // A positive height makes the rows bottom-up, so the first row written (y = 0) is the
    // picture's bottom.
    u32(size);
    u16(1);
    u16(24);
    u32(0);
    u32(rowBytes * size);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool light = ((x / 16) + (y / 16)) % 2 == 0;
            // Each pixel's bytes go blue, green, red.
            const unsigned char bgr[3] = {static_cast<unsigned char>(light ? 0xB0 : 0x2A),
                                          static_cast<unsigned char>(light ? 0xD8 : 0x4A),
                                          static_cast<unsigned char>(light ? 0xE8 : 0x6A)};
            std::fwrite(bgr, 1, 3, file);
        }
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: generate_sphere OUT.obj noisy|textured [rings segments]\n");
        return 2;
    }
    const bool textured = std::strcmp(argv[2], "textured") == 0;
    if (!textured && std::strcmp(argv[2], "noisy") != 0) {
        std::fprintf(stderr, "generate_sphere: the kind must be noisy or textured\n");
        return 2;
    }
    // 300 x 500 quads: 300,000 triangles less the poles' halves.
    const long rings = argc == 5 ? std::atol(argv[3]) : 300;
    const long segments = argc == 5 ? std::atol(argv[4]) : 500;
    const std::string out = argv[1];
    // The stem drops the text after the last dot and the base drops the folder: "out/ball.obj"
    // gives "out/ball" and "ball". Without a slash, rfind gives npos and npos + 1 wraps to 0,
    // keeping the whole stem. The model and library name files by the base alone, so the .mtl and
    // .bmp must sit beside the model.
    const std::string stem = out.substr(0, out.rfind('.'));
    const std::string base = stem.substr(stem.rfind('/') + 1);
    std::FILE* file = std::fopen(out.c_str(), "w");
    if (!file) {
        std::perror(out.c_str());
        return 1;
    }
    const double pi = 3.141592653589793;
    // A fixed seed makes noisy spheres come out the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.3, 0.3);
    if (textured) {
        std::FILE* mtl = std::fopen((stem + ".mtl").c_str(), "w");
        std::fprintf(mtl, "newmtl checker\nKd 1 1 1\nmap_Kd %s.bmp\n", base.c_str());
        std::fclose(mtl);
        WriteChecker(stem + ".bmp");
        std::fprintf(file, "mtllib %s.mtl\nusemtl checker\n", base.c_str());
    }
    // Poles once each, rings - 1 circles of segments vertices between.
    std::fprintf(file, "v 0 0 100\n");
    for (long i = 1; i < rings; ++i) {
        const double theta = pi * static_cast<double>(i) / static_cast<double>(rings);
        for (long j = 0; j < segments; ++j) {
            const double phi = 2.0 * pi * static_cast<double>(j) / static_cast<double>(segments);
            // Only ring vertices are moved; the two poles stay at exactly 100.
            const double r = textured ? 100.0 : 100.0 + noise(random);
            std::fprintf(file, "v %.6f %.6f %.6f\n", r * std::sin(theta) * std::cos(phi),
                         r * std::sin(theta) * std::sin(phi), r * std::cos(theta));
        }
    }
    std::fprintf(file, "v 0 0 -100\n");
    // Vertex 1 is the north pole, ring i (1 to rings - 1) starts at 2 + (i - 1) * segments, and
    // the south pole follows the last ring: with the defaults it is 2 + 299 * 500 = 149,502.
    const long south = 2 + (rings - 1) * segments;
    // The modulo maps j = segments back to j = 0, closing the seam without a repeated vertex.
    const auto at = [segments](long ring, long j) { return 2 + (ring - 1) * segments + (j % segments); };
    if (textured) {
        // The seam column is written twice, at u = 0 and u = 1, so a ring's last quad does not
        // span the texture backwards, and each pole gets its own u per segment; v runs from 1 at
        // the north pole to 0 at the south.
        for (long i = 0; i <= rings; ++i) {
            for (long j = 0; j <= segments; ++j)
                std::fprintf(file, "vt %.6f %.6f\n", static_cast<double>(j) / segments,
                             1.0 - static_cast<double>(i) / rings);
        }
    }
    // 1-based index of texture point (ring, j) in the order written above.
    const auto uv = [segments](long ring, long j) { return ring * (segments + 1) + j + 1; };
    const auto corner = [&](long v, long ring, long j) {
        if (textured)
            std::fprintf(file, " %ld/%ld", v, uv(ring, j));
        else
            std::fprintf(file, " %ld", v);
    };
    // The band between ring i and ring i + 1 gives two triangles per segment, (a, d, b) and (b, d,
    // c).
    for (long i = 0; i < rings; ++i) {
        for (long j = 0; j < segments; ++j) {
            const long a = i == 0 ? 1 : at(i, j);
            const long b = i == 0 ? 1 : at(i, j + 1);
            const long c = i + 1 == rings ? south : at(i + 1, j + 1);
            const long d = i + 1 == rings ? south : at(i + 1, j);
            // In the top band a and b are both the north pole, so (a, d, b) would be degenerate
            // and is skipped; the bottom band skips (b, d, c), whose c and d are both the south
            // pole. The defaults give 2 * 500 * 299 = 299,000 triangles.
            if (i > 0) {
                std::fprintf(file, "f");
                corner(a, i, j);
                corner(d, i + 1, j);
                corner(b, i, j + 1);
                std::fprintf(file, "\n");
            }
            if (i + 1 < rings) {
                std::fprintf(file, "f");
                corner(b, i, j + 1);
                corner(d, i + 1, j);
                corner(c, i + 1, j + 1);
                std::fprintf(file, "\n");
            }
        }
    }
    std::fclose(file);
    return 0;
}
