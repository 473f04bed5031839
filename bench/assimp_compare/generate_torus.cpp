// Writes a closed torus as an OBJ file: a grid of rings x segments quads
// (or twice as many triangles), faces counter-clockwise seen from outside.
//   generate_torus OUT quads|triangles [rings segments]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Writes a torus whose grid of vertices wraps round in both directions, so the surface has no
// border. It writes rings times segments vertices, ring by ring, and then turns each grid cell
// into one quad a b c d or into two triangles a b c and a c d, which share the diagonal a c. It
// exits with 2 on bad arguments and with 1 when the file cannot be written.
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: generate_torus OUT quads|triangles [rings segments]\n");
        return 2;
    }
    const bool quads = std::strcmp(argv[2], "quads") == 0;
    if (!quads && std::strcmp(argv[2], "triangles") != 0) {
        std::fprintf(stderr, "generate_torus: face kind must be quads or triangles\n");
        return 2;
    }
    // 1000 x 500 quads: 500,000 quads or 1,000,000 triangles.
    const long rings = argc == 5 ? std::atol(argv[3]) : 1000;
    const long segments = argc == 5 ? std::atol(argv[4]) : 500;
    // Fewer than 3 would give a flat ring or a flat cross-section; atol gives 0 for text that is
    // not a number, so such text is rejected here as well.
    if (rings < 3 || segments < 3) {
        std::fprintf(stderr, "generate_torus: rings and segments must be at least 3\n");
        return 2;
    }
    const double major = 100.0;
    const double minor = 40.0;
    const double twoPi = 6.283185307179586;

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "# torus, radii %g and %g, %ld x %ld %s\n", major, minor, rings, segments,
                 quads ? "quads" : "quads split into triangles");
    std::fprintf(out, "g torus\n");
    for (long i = 0; i < rings; ++i) {
        const double u = twoPi * static_cast<double>(i) / static_cast<double>(rings);
        for (long j = 0; j < segments; ++j) {
            const double v = twoPi * static_cast<double>(j) / static_cast<double>(segments);
            // Distance from the axis: with radii 100 and 40 it is 140 on the outer equator (v = 0)
            // and 60 on the inner one.
            const double radius = major + minor * std::cos(v);
            std::fprintf(out, "v %.6f %.6f %.6f\n", radius * std::cos(u), radius * std::sin(u), minor * std::sin(v));
        }
    }
    // Vertex (i, j) has the one-based number i * segments + j + 1.
    auto number = [&](long i, long j) { return (i % rings) * segments + (j % segments) + 1; };
    for (long i = 0; i < rings; ++i) {
        for (long j = 0; j < segments; ++j) {
            const long a = number(i, j);
            // Through the modulo in number, i + 1 or j + 1 past the end wraps to the first ring or
            // segment: with 1000 x 500, number(1000, 500) is 1.
            const long b = number(i + 1, j);
            const long c = number(i + 1, j + 1);
            const long d = number(i, j + 1);
            if (quads)
                std::fprintf(out, "f %ld %ld %ld %ld\n", a, b, c, d);
            else
                std::fprintf(out, "f %ld %ld %ld\nf %ld %ld %ld\n", a, b, c, a, c, d);
        }
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
