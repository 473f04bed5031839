// Writes random OBJ models, with their material libraries and textures, for
// comparing two builds' outputs over many inputs:
//   generate_models FOLDER COUNT [FIRST_SEED]
// Model i is FOLDER/mNNNN.obj, made from seed FIRST_SEED + i; the same seed
// always gives the same files. Each model draws its traits at random: faults
// (bad indices, values that are not numbers, wrong value counts, "usemtl"
// without a name), CRLF line ends, lines past the reader's piece size,
// groups left and entered again, many materials, textures present and
// missing, polygons convex and not, points within the weld tolerance of each
// other, NaN and infinite values, vertices after faces. About one model in
// five is large: over 512 KB, 16,384 vertices in one surface and 50,000
// triangles, so the threaded reading, the lonely welds and the two-thread
// analysis all run.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Traits {
    bool crlf = false;
    bool faults = false;
    bool longLines = false;
    bool groups = false;
    bool materials = false;
    bool textures = false;
    bool nearPoints = false;
    bool oddValues = false;
    bool large = false;
    bool manyMaterials = false;
    bool lateVertices = false;
};

class Writer {
public:
    Writer(std::uint32_t seed, const Traits& traits) : random_(seed), traits_(traits) {}

    std::string Model(const std::string& libraryName)
    {
        if (traits_.materials)
            Line("mtllib " + libraryName + (Chance(0.2) ? " missing_library.mtl" : ""));
        const int groups = traits_.groups ? Int(2, 12) : 1;
        const int rounds = traits_.large ? 1 : Int(1, 4);
        for (int round = 0; round < rounds; ++round) {
            for (int g = 0; g < groups; ++g) {
                if (traits_.groups)
                    Line(Chance(0.1) ? "g" : "g part" + std::to_string(Int(0, groups)));
                if (traits_.large && round == 0 && g == 0)
                    Grid(Int(160, 220), Int(160, 220));
                else
                    Patch();
            }
        }
        if (traits_.faults && Chance(0.6))
            Fault();
        std::string text = out_.str();
        if (Chance(0.3) && !text.empty())
            text.pop_back();  // no line feed after the last line
        return text;
    }

    std::string Library(bool withTexture, bool textureMissing)
    {
        std::ostringstream mtl;
        for (int i = 0; i < MaterialCount(); ++i) {
            mtl << "newmtl mat" << i << "\n";
            mtl << "Kd " << Real(0, 1) << " " << Real(0, 1) << " " << Real(0, 1) << "\n";
            if (Chance(0.5))
                mtl << "Ka 0.1 0.2 0.3\nKs 0.5 0.5 0.5\nNs " << Int(1, 100) << "\n";
            if (Chance(0.2))
                mtl << "d " << Real(0, 1) << "\n";
            if (withTexture && i % 3 == 0)
                mtl << "map_Kd " << (Chance(0.3) ? "-s 1 1 1 " : "")
                    << (textureMissing && i % 2 == 0 ? "missing.bmp" : "texture.bmp") << "\n";
        }
        if (traits_.faults && Chance(0.3))
            mtl << "Kd not a number\n";
        return mtl.str();
    }

    int MaterialCount() const { return traits_.manyMaterials ? 300 : 6; }

private:
    void Line(const std::string& text) { out_ << text << (traits_.crlf ? "\r\n" : "\n"); }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    std::string Number(double value)
    {
        char text[64];
        const int style = Int(0, 9);
        if (style == 0)
            std::snprintf(text, sizeof text, "%.17g", value);
        else if (style == 1)
            std::snprintf(text, sizeof text, "%e", value);
        else
            std::snprintf(text, sizeof text, "%.6f", value);
        return text;
    }

    void Vertex(double x, double y, double z)
    {
        std::string line = "v " + Number(x) + " " + Number(y) + " " + Number(z);
        if (traits_.oddValues && Chance(0.001))
            line = Chance(0.5) ? "v nan 0 0" : "v 1 inf 2";
        if (traits_.faults && Chance(0.002))
            line += " 1.0";  // a fourth value: a fault
        Line(line);
        ++vertices_;
    }

    // A point near one already written: equal, or within tolerance, or just
    // past it.
    void NearVertex()
    {
        if (points_.empty()) {
            Vertex(0, 0, 0);
            return;
        }
        const auto& p = points_[Int(0, static_cast<int>(points_.size()) - 1)];
        const double step = Chance(0.5) ? 0.0 : (Chance(0.5) ? 0.9e-4 : 1.1e-4);
        Vertex(p[0] + step, p[1] - step * Int(0, 1), p[2]);
    }

    void TexCoord()
    {
        Line("vt " + Number(Real(0, 1)) + " " + Number(Real(0, 1)));
        ++texCoords_;
    }

    void UseMaterial()
    {
        if (!traits_.materials)
            return;
        if (traits_.faults && Chance(0.02)) {
            Line("usemtl");
            return;
        }
        Line("usemtl " + (Chance(0.1) ? std::string("unknown") : "mat" + std::to_string(Int(0, MaterialCount() - 1))));
    }

    // Corner index c (1-based among all vertices), written in a random style.
    std::string Corner(int c)
    {
        // A relative index is a fault.
        std::string index = traits_.faults && Chance(0.002) ? std::to_string(c - vertices_ - 1) : std::to_string(c);
        if (texCoords_ > 0 && Chance(0.5)) {
            const int t = Int(1, texCoords_);
            return index + "/" + std::to_string(t) + (Chance(0.3) ? "/1" : "");
        }
        if (Chance(0.1))
            return index + "//1";
        return index;
    }

    void Face(const std::vector<int>& corners)
    {
        std::string line = "f";
        for (int c : corners)
            line += (Chance(0.05) ? "  " : " ") + Corner(c);
        Line(line);
        if (traits_.longLines && Chance(0.02)) {
            // Past the piece size: a comment, a long group name, and
            // rarely a face whose corners go on past the cut.
            std::string text = Chance(0.5) ? "# " : "g ";
            text.append(Int(4000, 9000), 'x');
            Line(text);
            if (traits_.faults && Chance(0.05)) {
                std::string face = "f";
                while (face.size() < 5000)
                    face += " " + std::to_string(corners[0]);
                Line(face);
            }
        }
    }

    void Patch()
    {
        const int first = vertices_ + 1;
        const int count = Int(3, 40);
        for (int i = 0; i < count; ++i) {
            if (traits_.nearPoints && Chance(0.3)) {
                NearVertex();
                continue;
            }
            const double x = std::round(Real(-5, 5) * 4) / 4, y = std::round(Real(-5, 5) * 4) / 4;
            const double z = Chance(0.5) ? 0.0 : Real(-1, 1);
            points_.push_back({x, y, z});
            Vertex(x, y, z);
        }
        for (int i = Int(0, 5); i > 0; --i)
            TexCoord();
        if (Chance(0.3))
            Line("# comment " + std::to_string(Int(0, 1000)));
        if (Chance(0.1))
            Line("");
        if (Chance(0.05))
            Line("vn 0 0 1");
        const int faces = Int(1, 30);
        for (int i = 0; i < faces; ++i) {
            if (Chance(0.15))
                UseMaterial();
            const int corners = Chance(0.6) ? 3 : (Chance(0.6) ? 4 : Int(5, 9));
            std::vector<int> face;
            for (int k = 0; k < corners; ++k)
                face.push_back(Int(first, vertices_));
            Face(face);
            if (traits_.lateVertices && Chance(0.05))
                NearVertex();
        }
        if (Chance(0.1))
            Line("s 1");
        if (Chance(0.05))
            Line("o object" + std::to_string(Int(0, 9)));
    }

    // A wavy grid of quads and triangles, one surface, with large and
    // exact weld cases.
    void Grid(int columns, int rows)
    {
        const int first = vertices_ + 1;
        const double wave = Real(0, 2);
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= columns; ++c) {
                const double x = c * 0.01 + (traits_.nearPoints && Chance(0.01) ? 0.5e-4 : 0.0);
                const double y = r * 0.01;
                Vertex(x, y, wave * std::sin(x * 3) * std::cos(y * 2));
                if (traits_.nearPoints && Chance(0.005))
                    Vertex(x + 0.4e-4, y, wave * std::sin(x * 3) * std::cos(y * 2));
            }
        }
        for (int i = Int(0, 50); i > 0; --i)
            TexCoord();
        const int stride = columns + 1;
        const int shift = vertices_ - first + 1 - stride * (rows + 1);  // near copies within the grid
        UseMaterial();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (traits_.materials && Chance(traits_.manyMaterials ? 0.05 : 0.001))
                    UseMaterial();
                // Index of a grid point, ignoring the extra ones: they only
                // shift later points; faces then connect near points, which
                // is fine for comparing two builds.
                const int a = first + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
                if (shift == 0 && Chance(0.5)) {
                    Face({a, b, e, d});
                } else if (Chance(0.02)) {
                    Face({a, b, e, d, std::min(vertices_, d + 1)});
                } else {
                    Face({a, b, e});
                    Face({a, e, d});
                }
            }
            if (traits_.lateVertices && Chance(0.01))
                NearVertex();
        }
        if (traits_.faults && Chance(0.1))
            Line("f 1 2 " + std::to_string(vertices_ + 5));
    }

    void Fault()
    {
        switch (Int(0, 8)) {
        case 0: Line("f 1 2 " + std::to_string(vertices_ + 3)); break;
        case 1: Line("v 1 2"); break;
        case 2: Line("v 1 x 3"); break;
        case 3: Line("f 0 1 2"); break;
        case 4: Line("usemtl"); break;
        case 5: Line("v 1e400 0 0"); break;
        case 6: Line("f 1/x 2 3"); break;
        case 7: Line("f 1 2 -" + std::to_string(vertices_ + 1)); break;
        default: Line("v 1 2 3 4 5"); break;
        }
        // Lines after the fault must not matter.
        Line("v 0 0 0");
        Line("f 1 2 3");
    }

    std::mt19937 random_;
    Traits traits_;
    std::ostringstream out_;
    int vertices_ = 0;
    int texCoords_ = 0;
    std::vector<std::vector<double>> points_;
};

// A 4 x 4, 24-bit bitmap, top-down or bottom-up.
std::string Bitmap(bool topDown)
{
    const int width = 4, height = 4, row = width * 3, size = 54 + row * height;
    std::string b(size, '\0');
    auto put = [&](int at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, topDown ? static_cast<std::uint32_t>(-height) : height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, row * height, 4);
    for (int i = 54; i < size; ++i)
        b[i] = static_cast<char>(i * 37);
    return b;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: generate_models FOLDER COUNT [FIRST_SEED]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const std::uint32_t firstSeed = argc > 3 ? static_cast<std::uint32_t>(std::atol(argv[3])) : 1;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(i);
        std::mt19937 pick(seed * 7919u + 17u);
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(pick) < p; };
        Traits traits;
        traits.crlf = chance(0.2);
        traits.faults = chance(0.3);
        traits.longLines = chance(0.1);
        traits.groups = chance(0.6);
        traits.materials = chance(0.6);
        traits.textures = traits.materials && chance(0.5);
        traits.nearPoints = chance(0.5);
        traits.oddValues = traits.faults && chance(0.3);
        traits.large = chance(0.2);
        traits.manyMaterials = traits.materials && chance(0.1);
        traits.lateVertices = chance(0.2);

        char name[32];
        std::snprintf(name, sizeof name, "m%04d", i);
        const std::string base = folder + "/" + name;
        Writer writer(seed, traits);
        const std::string library = std::string(name) + ".mtl";
        WriteFile(base + ".obj", writer.Model(library));
        if (traits.materials)
            WriteFile(base + ".mtl", writer.Library(traits.textures, chance(0.3)));
        if (traits.textures)
            WriteFile(folder + "/texture.bmp", Bitmap(chance(0.5)));
    }
    return 0;
}
