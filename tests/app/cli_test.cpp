#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run_program.h"

namespace tarvelle {
namespace {

using testing::ProgramRun;
using testing::RunTarvelle;
using testing::RunTarvelleOnTerminal;

const std::string Samples = TARVELLE_SAMPLES_DIR;

std::string Measurements(const std::string& indent, int triangles, int points, int edges, bool closed,
                         const std::string& volume, const std::string& area)
{
    return indent + "Type: surface3d\n" + indent + "No Triangles: " + std::to_string(triangles) + "\n" + indent +
           "No Points: " + std::to_string(points) + "\n" + indent + "No Edges: " + std::to_string(edges) + "\n" +
           indent + "Closed: " + (closed ? "Yes" : "No") + "\n" + indent + "Volume: " + volume + "\n" + indent +
           "Surface Area: " + area + "\n";
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvelle-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
};

// The figures are worked out by hand from the sample files.
TEST_F(Cli, InfoPrintsTheTreeOfEverySample)
{
    const std::string cube = Measurements("    ", 12, 8, 18, true, "1.0000", "6.0000");
    const struct {
        const char* file;
        std::string expected;
    } cases[] = {
        {"unit_cube.obj", "unit_cube\n  cube\n" + cube},
        {"textured_cube.obj", "textured_cube\n  crate\n" + cube},
        {"groups_and_materials.obj",
         "groups_and_materials\n" + Measurements("  ", 2, 4, 5, false, "N/A", "36.0000") + "  base\n" +
             Measurements("    ", 12, 8, 18, true, "16.0000", "48.0000") + "  tower\n" +
             Measurements("    ", 12, 8, 18, true, "8.0000", "24.0000") + "  roof\n" +
             Measurements("    ", 6, 5, 9, true, "1.3333", "9.6569")},
        // Hexagonal caps are fanned around their centroid (one more point
        // each); the notched pentagon is cut into three triangles.
        {"polygons.obj", "polygons\n  hexagonal_prism\n" + Measurements("    ", 24, 14, 36, true, "6.0000", "21.6569") +
                             "  notched_prism\n" + Measurements("    ", 16, 10, 24, true, "16.0000", "47.3137")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProgramRun run = RunTarvelle({"--info", Samples + "/" + c.file});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
        // Nothing in the output may vary from one run to the next.
        EXPECT_EQ(RunTarvelle({"--info", Samples + "/" + c.file}).out, run.out);
    }
}

TEST_F(Cli, GroupWithoutNamePrintsAnEmptyIndentedLine)
{
    const std::string path = Write("unnamed.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng first\ng\nf 1 2 3\n");
    const ProgramRun run = RunTarvelle({"--info", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "unnamed\n  first\n  \n" + Measurements("    ", 1, 3, 3, false, "N/A", "0.5000"));
}

TEST_F(Cli, FailedLoadNamesFileLineAndStatus)
{
    const struct {
        const char* text;
        int line;
        int status;
        const char* word;  // the reason must speak of this
    } cases[] = {
        {"v 0 0 0\nv 1 2\n", 2, -2, "\"v\""},
        {"# comment\r\nv 0 0 0\r\nv 1 x 2\r\n", 3, -3, "\"x\""},
        {"f 1 2 3\n", 1, -4, "face corner"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\n\nf 1 2 -1\n", 5, -4, "\"-1\""},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/a 2 3\n", 4, -5, "texture"},
        {"v 0 0 0\nusemtl\n", 2, -8, "usemtl"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 2 0\nf 1 2 3 4 9\n", 6, -4, "face corner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Write("bad.obj", c.text);
        const ProgramRun run = RunTarvelle({"--info", path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        const std::string prefix = "tarvelle: " + path + ":" + std::to_string(c.line) + ": ";
        const std::string suffix = " (status " + std::to_string(c.status) + ")\n";
        ASSERT_GT(run.err.size(), prefix.size() + suffix.size());
        EXPECT_EQ(run.err.substr(0, prefix.size()), prefix) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - suffix.size()), suffix) << run.err;
        EXPECT_NE(run.err.find(c.word), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line only";
    }
}

TEST_F(Cli, UnopenableFileIsStatusZero)
{
    for (const std::string& path : {PathOf("missing.obj"), folder_.string()}) {
        const ProgramRun run = RunTarvelle({"--info", path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tarvelle: " + path + ": cannot open (status 0)\n");
    }
}

TEST_F(Cli, UsageHelpAndVersion)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--info"}, {"--bogus"}, {"--export-obj", "only-one"}, {"--scale", "0", "--info", "x.obj"}}) {
        const ProgramRun run = RunTarvelle(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("tarvelle: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("usage: tarvelle"), std::string::npos);
    }
    const ProgramRun help = RunTarvelle({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: tarvelle", 0), 0u);
    EXPECT_EQ(help.err, "");
    const ProgramRun version = RunTarvelle({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("tarvelle ") + TARVELLE_VERSION_TEXT + "\n");
}

TEST_F(Cli, UnopenableLibraryAndTextureAreWarningsNotFailures)
{
    Write("present.mtl", "newmtl wood\nKd 0.5 0.4 0.3\nmap_Kd -s 1 1 1 no such texture.bmp\n");
    const std::string path =
        Write("warned.obj", "mtllib absent.mtl present.mtl\nmtllib absent.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl wood\nf 1 2 3\n");
    const ProgramRun run = RunTarvelle({"--info", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "warned\n" + Measurements("  ", 1, 3, 3, false, "N/A", "0.5000"));
    const std::string libraryWarning = "tarvelle: warning: cannot open material library " + PathOf("absent.mtl") + "\n";
    const std::size_t first = run.err.find(libraryWarning);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(libraryWarning, first + 1), std::string::npos) << "reported once: " << run.err;
    EXPECT_NE(run.err.find("tarvelle: warning: cannot open texture " + PathOf("no such texture.bmp") + "\n"),
              std::string::npos)
        << run.err;
}

// A model drawn in metres with millimetre detail loses its small triangles
// to the absolute weld tolerance: the user is told, and --scale mends it.
TEST_F(Cli, SmallUnitsWarnAndScaleMends)
{
    // A 2 mm square drawn in metres.
    const std::string path = Write("tiny.obj", "v 0 0 0\nv 0.002 0 0\nv 0.002 0.002 0\nv 0 0.002 0\nf 1 2 3 4\n");
    const ProgramRun plain = RunTarvelle({"--info", path});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, "tiny\n" + Measurements("  ", 0, 4, 0, false, "N/A", "N/A"));
    EXPECT_EQ(plain.err, "tarvelle: warning: " + path +
                             ": 2 degenerate triangles refused: the tolerance of 0.0001 is absolute, so tiny or flat "
                             "triangles are dropped (--scale F enlarges a model drawn in small units)\n");

    const ProgramRun scaled = RunTarvelle({"--scale", "1000", "--info", path});
    EXPECT_EQ(scaled.exitCode, 0);
    EXPECT_EQ(scaled.out, "tiny\n" + Measurements("  ", 2, 4, 5, false, "N/A", "4.0000"));
    EXPECT_EQ(scaled.err, "");
}

// Exports write the centred model, as the window's export commands do.
TEST_F(Cli, ExportObjAndPoints)
{
    const std::string obj = PathOf("cube.obj");
    const ProgramRun run = RunTarvelle({"--export-obj", obj, Samples + "/unit_cube.obj"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Read(obj), "# OBJ Waveform File\n# Exported by Trellim, the Tarvelle model library\n\n"
                         "mtllib cube.mtl\n\n"
                         "g surf1\n"
                         "\nusemtl DefaultMaterial\n"
                         "v -0.5000 -0.5000 -0.5000\n"
                         "v -0.5000 0.5000 -0.5000\n"
                         "v 0.5000 0.5000 -0.5000\n"
                         "v 0.5000 -0.5000 -0.5000\n"
                         "v -0.5000 -0.5000 0.5000\n"
                         "v 0.5000 -0.5000 0.5000\n"
                         "v 0.5000 0.5000 0.5000\n"
                         "v -0.5000 0.5000 0.5000\n"
                         "\n"
                         "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\nf 1 4 6\nf 1 6 5\n"
                         "f 3 2 8\nf 3 8 7\nf 1 5 8\nf 1 8 2\nf 4 3 7\nf 4 7 6\n");
    EXPECT_EQ(Read(PathOf("cube.mtl")), "# OBJ Model File\n# Exported by Trellim, the Tarvelle model library\n\n"
                                        "newmtl DefaultMaterial\n"
                                        "Ka 0.2000 0.2000 0.2000\n"
                                        "Kd 0.7843 0.3922 0.3922\n");

    const std::string points = PathOf("cube.txt");
    ASSERT_EQ(RunTarvelle({"--export-points", points, Samples + "/unit_cube.obj"}).exitCode, 0);
    EXPECT_EQ(Read(points), "-0.5000 -0.5000 -0.5000\n-0.5000 0.5000 -0.5000\n0.5000 0.5000 -0.5000\n"
                            "0.5000 -0.5000 -0.5000\n-0.5000 -0.5000 0.5000\n0.5000 -0.5000 0.5000\n"
                            "0.5000 0.5000 0.5000\n-0.5000 0.5000 0.5000\n");

    const std::string unwritable = PathOf("missing/cube.obj");
    const ProgramRun failed = RunTarvelle({"--export-obj", unwritable, Samples + "/unit_cube.obj"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "tarvelle: " + unwritable + ": cannot create: No such file or directory\n");
}

TEST_F(Cli, ProgressShowsOnlyOnATerminal)
{
    const std::string path = Samples + "/groups_and_materials.obj";
    const ProgramRun terminal = RunTarvelleOnTerminal({"--info", path});
    EXPECT_EQ(terminal.exitCode, 0);
    EXPECT_NE(terminal.out.find("\rtarvelle: loading " + path + ": 100.00 %"), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find("groups_and_materials"), std::string::npos);

    const ProgramRun file = RunTarvelle({"--info", path});
    EXPECT_EQ(file.err, "");
}

// The longest face a line can hold, as a star of distinct corners that
// ear clipping must cut all the way down (bench_obj_load times it).
TEST_F(Cli, WorstFaceLineIsCutIntoTriangles)
{
    std::string text;
    const int corners = 998;
    for (int i = 0; i < corners; ++i) {
        const double angle = 6.283185307179586 * i / corners;
        const double radius = i % 2 == 0 ? 100.0 : 60.0;
        text += "v " + std::to_string(radius * std::cos(angle)) + " " + std::to_string(radius * std::sin(angle)) + " 0\n";
    }
    std::string face = "f";
    for (int i = 1; i <= corners; ++i)
        face += " " + std::to_string(i);
    ASSERT_LT(face.size(), 4096u);
    const std::string path = Write("star.obj", text + face + "\n");
    const ProgramRun run = RunTarvelle({"--info", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("No Triangles: 996\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tarvelle
