#include <sys/stat.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"
#include "tests/temp_folder_test.h"

namespace tarvelle {
namespace {

using testing::ProgramRun;
using testing::RunTarvelle;
using testing::RunTarvelleOnTerminal;

const std::string Samples = TARVELLE_SAMPLES_DIR;
const std::string DataDir = TARVELLE_TEST_DATA_DIR;

std::string Measurements(const std::string& indent, int triangles, int points, int edges, bool closed,
                         const std::string& volume, const std::string& area)
{
    return indent + "Type: surface3d\n" + indent + "No Triangles: " + std::to_string(triangles) + "\n" + indent +
           "No Points: " + std::to_string(points) + "\n" + indent + "No Edges: " + std::to_string(edges) + "\n" +
           indent + "Closed: " + (closed ? "Yes" : "No") + "\n" + indent + "Volume: " + volume + "\n" + indent +
           "Surface Area: " + area + "\n";
}

using Cli = testing::TempFolderTest;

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
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\n\nf 1 2 -4\n", 5, -4, "\"-4\""},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/a 2 3\n", 4, -5, "texture"},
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

// The reason is the reader's own, which may name the system's cause.
TEST_F(Cli, UnopenableFileIsStatusZero)
{
    for (const std::string& path : {PathOf("missing.obj"), folder_.string()}) {
        const ProgramRun run = RunTarvelle({"--info", path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        const std::string prefix = "tarvelle: " + path + ": cannot open";
        const std::string suffix = " (status 0)\n";
        ASSERT_GE(run.err.size(), prefix.size() + suffix.size()) << run.err;
        EXPECT_EQ(run.err.substr(0, prefix.size()), prefix) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - suffix.size()), suffix) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line only";
    }
}

TEST_F(Cli, UsageHelpAndVersion)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--info"}, {"--bogus"}, {"--export-obj", "only-one"}}) {
        const ProgramRun run = RunTarvelle(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("tarvelle: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("usage: tarvelle"), std::string::npos);
    }
    // A value an option cannot take is told in one line.
    for (const char* scale : {"0", "-1", "inf", "nan", "x"}) {
        const ProgramRun run = RunTarvelle({"--scale", scale, "--info", "x.obj"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("tarvelle: --scale needs a finite number greater than zero or \"auto\", not '") +
                               scale + "'\n");
    }
    const ProgramRun help = RunTarvelle({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: tarvelle", 0), 0u);
    EXPECT_EQ(help.err, "");
    const ProgramRun version = RunTarvelle({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("tarvelle ") + TARVELLE_VERSION_TEXT + "\n");
}

TEST_F(Cli, WindowWithoutADisplaySaysSo)
{
    // No arguments, or one FILE, open the window: without a display that
    // is a plain message and status 1, never a crash.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        if (const char* value = std::getenv(name))
            saved.emplace_back(name, value);
        unsetenv(name);
    }
    // Unset, or set to one nobody answers at (also when Qt is told to use
    // it): one line, not the toolkit's abort.
    const std::vector<std::pair<std::string, std::string>> environments[] = {
        {}, {{"DISPLAY", ":987"}}, {{"DISPLAY", ":987"}, {"QT_QPA_PLATFORM", "xcb"}}};
    for (const auto& environment : environments) {
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{}, {Samples + "/unit_cube.obj"}}) {
            const ProgramRun run = RunTarvelle(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.rfind("tarvelle: the window needs a display", 0), 0u) << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        }
        for (const char* name : names)
            unsetenv(name);
    }
    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
}

TEST_F(Cli, WindowProgramIsStartedFromTheFolderOfThisOne)
{
    // A copy without the window program beside it says what it could not
    // start; the commands without a window still run.
    const std::string alone = PathOf("tarvelle");
    std::filesystem::copy_file(TARVELLE_EXE, alone);
    const std::string missing = (std::filesystem::canonical(alone).parent_path() / "tarvelle-window").string();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {Samples + "/unit_cube.obj"}, {"--screenshot", PathOf("shot.png"), Samples + "/unit_cube.obj"}}) {
        const ProgramRun run = RunTarvelle(args, alone);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "tarvelle: cannot start " + missing + ": No such file or directory\n");
    }
    const ProgramRun info = RunTarvelle({"--info", Samples + "/unit_cube.obj"}, alone);
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_NE(info.out.find("No Triangles: 12"), std::string::npos) << info.out;
}

TEST_F(Cli, UnopenableLibraryAndTextureAreWarningsNotFailures)
{
    Write("present.mtl", "newmtl wood\nKd 0.5 0.4 0.3\nmap_Kd -s 1 1 1 no such texture.bmp\n");
    const std::string path =
        Write("warned.obj", "mtllib absent.mtl present.mtl\nmtllib absent.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl wood\nf 1 2 3\n");
    const ProgramRun run = RunTarvelle({"--info", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "warned\n" + Measurements("  ", 1, 3, 3, false, "N/A", "0.5000"));
    const std::string libraryWarning = "tarvelle: warning: cannot open material library " + PathOf("absent.mtl") + ": No such file or directory\n";
    const std::size_t first = run.err.find(libraryWarning);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(libraryWarning, first + 1), std::string::npos) << "reported once: " << run.err;
    EXPECT_NE(run.err.find("tarvelle: warning: cannot open texture " + PathOf("no such texture.bmp") + ": No such file or directory\n"),
              std::string::npos)
        << run.err;
}

// A model drawn in metres with millimetre detail loses its small triangles
// to the absolute weld tolerance: the user is told, and --scale mends it.
TEST_F(Cli, SmallUnitsWarnAndScaleMends)
{
    // A square of 50 micrometres drawn in metres: its corners weld into one.
    const std::string path =
        Write("tiny.obj", "v 0 0 0\nv 0.00005 0 0\nv 0.00005 0.00005 0\nv 0 0.00005 0\nf 1 2 3 4\n");
    const ProgramRun plain = RunTarvelle({"--info", path});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, "tiny\n" + Measurements("  ", 0, 1, 0, false, "N/A", "N/A"));
    EXPECT_EQ(plain.err, "tarvelle: warning: " + path +
                             ": 2 degenerate triangles refused, 2 of them only for being small: the tolerance of "
                             "0.0001 is absolute (--scale auto finds a scale that keeps them)\n");

    // The measures are the file's: 2.5e-9 square metres.
    const ProgramRun scaled = RunTarvelle({"--scale", "1000", "--info", path});
    EXPECT_EQ(scaled.exitCode, 0);
    EXPECT_EQ(scaled.out, "tiny\n" + Measurements("  ", 2, 4, 5, false, "N/A", "0.000000002500"));
    EXPECT_EQ(scaled.err, "");

    // A 2 mm square is small but no sliver: kept as it is.
    const std::string millimetres =
        Write("mm.obj", "v 0 0 0\nv 0.002 0 0\nv 0.002 0.002 0\nv 0 0.002 0\nf 1 2 3 4\n");
    const ProgramRun kept = RunTarvelle({"--info", millimetres});
    EXPECT_EQ(kept.out, "mm\n" + Measurements("  ", 2, 4, 5, false, "N/A", "0.0000"));
    EXPECT_EQ(kept.err, "");
}

// At a scale, the JSON's numbers are in the file's units as its lines are;
// without one, nothing changes.
TEST_F(Cli, JsonAtAScaleMeasuresInTheFilesUnits)
{
    const std::string cube = Samples + "/small_cube.obj";
    const nlohmann::json json = nlohmann::json::parse(RunTarvelle({"--scale", "10", "--json", cube}).out);
    EXPECT_EQ(json.at("scale"), 10.0);
    const nlohmann::json& surface = json.at("tree").at("groups").at(0).at("surfaces").at(0);
    EXPECT_EQ(surface.at("triangles"), 12);
    EXPECT_NEAR(surface.at("volume").get<double>(), 1.25e-13, 1e-18);
    EXPECT_NEAR(surface.at("area").get<double>(), 1.5e-8, 1e-13);
    EXPECT_EQ(surface.at("lines").at(5), "Volume: 0.0000000000001250");
    EXPECT_EQ(surface.at("lines").at(6), "Surface Area: 0.00000001500");
    const nlohmann::json plain = nlohmann::json::parse(RunTarvelle({"--json", Samples + "/unit_cube.obj"}).out);
    EXPECT_EQ(plain.at("tree").at("groups").at(0).at("surfaces").at(0).at("lines").at(6), "Surface Area: 6.0000");
}

// A file that gives no face is probably no OBJ file: a warning says so, and
// the load still counts as a success. One that read points says how many.
TEST_F(Cli, FilesWithoutFacesWarnWithTheStatusUnchanged)
{
    for (const char* name : {"no_faces_empty.obj", "no_faces_binary.obj", "no_faces_other_format.obj",
                             "no_faces_points_only.obj"}) {
        const std::string path = DataDir + "/window/" + name;
        const ProgramRun run = RunTarvelle({"--info", path});
        EXPECT_EQ(run.exitCode, 0) << name;
        if (std::string(name) == "no_faces_points_only.obj")
            EXPECT_EQ(run.err, "tarvelle: warning: 3 points and no faces were read from " + path + "\n");
        else
            EXPECT_EQ(run.err, "tarvelle: warning: no faces were read from " + path + ": is it an OBJ file?\n");
        EXPECT_EQ(run.out, std::string(name).substr(0, std::string(name).size() - 4) + "\n");
    }
}

// A measure beyond the largest number is told, on stderr and among the
// load's warnings.
TEST_F(Cli, MeasuresThatOverflowAreTold)
{
    const std::string path = Write("vast.obj", "v 0 0 0\nv 1e200 0 0\nv 0 1e200 0\nv 0 0 1e200\ng vast\n"
                                               "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n");
    const ProgramRun run = RunTarvelle({"--info", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Surface Area: inf\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "tarvelle: warning: the volume of \"vast\" is too large for a number\n"
                       "tarvelle: warning: the surface area of \"vast\" is too large for a number\n");
    const nlohmann::json json = nlohmann::json::parse(RunTarvelle({"--json", path}).out);
    const nlohmann::json& warnings = json.at("load").at("warnings");
    ASSERT_EQ(warnings.size(), 2u) << warnings;
    EXPECT_EQ(warnings.at(1).at("kind"), "measure overflow");
}

// No scale saves a triangle whose corners lie on one line: none is offered.
TEST_F(Cli, FlatTrianglesWarnWithoutOfferingAScale)
{
    const std::string path = Write("flat.obj", "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 4\nf 1 1 4\n");
    const ProgramRun run = RunTarvelle({"--info", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "tarvelle: warning: " + path +
                           ": 2 degenerate triangles refused: their corners coincide or lie on one line within the "
                           "tolerance of 0.0001\n");
    EXPECT_EQ(run.err.find("--scale"), std::string::npos);
}

// --scale auto picks the smallest power of ten that keeps every triangle,
// says so, and then prints exactly what that --scale prints.
TEST_F(Cli, ScaleAutoFindsTheScaleOfASmallUnitsModel)
{
    const std::string cube = Samples + "/small_cube.obj";
    const ProgramRun automatic = RunTarvelle({"--scale", "auto", "--info", cube});
    EXPECT_EQ(automatic.exitCode, 0);
    EXPECT_EQ(automatic.err, "tarvelle: --scale auto chose 10\n");
    const ProgramRun fixed = RunTarvelle({"--scale", "10", "--info", cube});
    EXPECT_EQ(fixed.err, "");
    EXPECT_EQ(automatic.out, fixed.out);
    EXPECT_NE(automatic.out.find("No Triangles: 12\n"), std::string::npos) << automatic.out;
    EXPECT_NE(RunTarvelle({"--info", cube}).out.find("No Triangles: 0\n"), std::string::npos);

    // A model that needs no scaling stays at 1; one whose flat triangle no
    // scale saves stops where the count stopped falling.
    EXPECT_EQ(RunTarvelle({"--scale", "auto", "--info", Samples + "/unit_cube.obj"}).err,
              "tarvelle: --scale auto chose 1\n");
    const std::string mixed =
        Write("mixed.obj", "v 0 0 0\nv 0.000002 0 0\nv 0 0.000002 0\nv 0.000004 0 0\nf 1 2 3\nf 1 2 4\n");
    const ProgramRun stopped = RunTarvelle({"--scale", "auto", "--info", mixed});
    EXPECT_EQ(stopped.exitCode, 0);
    EXPECT_EQ(stopped.err, "tarvelle: --scale auto chose 100\ntarvelle: warning: " + mixed +
                               ": 1 degenerate triangle refused: their corners coincide or lie on one line within the "
                               "tolerance of 0.0001\n");
}

// A model given as a FIFO is written once, yet loaded again to check its
// refused triangles or to search a scale: each load sees what the first read.
TEST_F(Cli, FifoModelIsReadOnceAndLoadedAgainFromWhatWasRead)
{
    const std::string text = "v 0 0 0\nv 0.002 0 0\nv 0.002 0.002 0\nv 0 0.002 0\nf 1 2 3 4\n";
    const std::string file = Write("tiny.obj", text);
    const std::string fifo = PathOf("tiny.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--info"}, std::vector<std::string>{"--scale", "auto", "--info"}}) {
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
        std::vector<std::string> args = options;
        args.push_back(fifo);
        const ProgramRun fromFifo = RunTarvelle(args);
        writer.join();
        args.back() = file;
        const ProgramRun fromFile = RunTarvelle(args);
        EXPECT_EQ(fromFifo.exitCode, 0);
        EXPECT_EQ(fromFifo.out.substr(fromFifo.out.find('\n')), fromFile.out.substr(fromFile.out.find('\n')));
        std::string err = fromFile.err;
        for (std::size_t at; (at = err.find(file)) != std::string::npos;)
            err.replace(at, file.size(), fifo);
        EXPECT_EQ(fromFifo.err, err);
    }
}

// The tree of a --json document printed as --info prints it.
void AppendTreeText(const nlohmann::json& group, int depth, std::string& text)
{
    for (const auto& surface : group.at("surfaces")) {
        for (const auto& line : surface.at("lines"))
            text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + line.get<std::string>() + "\n";
    }
    for (const auto& child : group.at("groups")) {
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + child.at("name").get<std::string>() + "\n";
        AppendTreeText(child, depth + 1, text);
    }
}

TEST_F(Cli, JsonHoldsTheSameTreeAsInfoAndTheLoadReport)
{
    for (const char* file : {"unit_cube.obj", "textured_cube.obj", "groups_and_materials.obj", "polygons.obj",
                             "small_cube.obj"}) {
        SCOPED_TRACE(file);
        const std::string path = Samples + "/" + file;
        const ProgramRun run = RunTarvelle({"--json", path});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json json = nlohmann::json::parse(run.out);
        const nlohmann::json& tree = json.at("tree");
        std::string text = tree.at("name").get<std::string>() + "\n";
        AppendTreeText(tree, 1, text);
        EXPECT_EQ(text, RunTarvelle({"--info", path}).out);

        EXPECT_EQ(json.at("file"), path);
        EXPECT_EQ(json.at("scale"), 1.0);
        const nlohmann::json& load = json.at("load");
        EXPECT_EQ(load.at("status"), 1);
        EXPECT_EQ(load.at("reason"), "");
        EXPECT_EQ(load.at("line"), 0);
        EXPECT_EQ(load.at("refusedTriangles"), std::string(file) == "small_cube.obj" ? 12 : 0);
        for (const char* stage : {"reading", "edge sets", "orientation", "bounds", "object tree", "centring"})
            EXPECT_GE(load.at("stageSeconds").at(stage).get<double>(), 0.0) << stage;
    }
    // The measurements are numbers as well as lines.
    const nlohmann::json cube = nlohmann::json::parse(RunTarvelle({"--json", Samples + "/unit_cube.obj"}).out);
    const nlohmann::json& surface = cube.at("tree").at("groups").at(0).at("surfaces").at(0);
    EXPECT_EQ(surface.at("triangles"), 12);
    EXPECT_EQ(surface.at("points"), 8);
    EXPECT_EQ(surface.at("edges"), 18);
    EXPECT_EQ(surface.at("closed"), true);
    EXPECT_NEAR(surface.at("volume").get<double>(), 1.0, 1e-12);
    EXPECT_NEAR(surface.at("area").get<double>(), 6.0, 1e-12);
    EXPECT_FALSE(surface.contains("vertexColours"));
    // A surface with vertex colours says so.
    const nlohmann::json coloured =
        nlohmann::json::parse(RunTarvelle({"--json", DataDir + "/vertex_colours.obj"}).out);
    EXPECT_EQ(coloured.at("tree").at("surfaces").at(0).at("vertexColours"), true);
}

TEST_F(Cli, JsonOfAFailedLoadHasTheStatusAndNoTree)
{
    const std::string path = Write("bad.obj", "v 0 0 0\nmtllib absent.mtl\nf 1 2 3\n");
    const ProgramRun run = RunTarvelle({"--json", path});
    EXPECT_EQ(run.exitCode, 1);
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_TRUE(json.at("tree").is_null());
    const nlohmann::json& load = json.at("load");
    EXPECT_EQ(load.at("status"), -4);
    EXPECT_EQ(load.at("line"), 3);
    EXPECT_NE(load.at("reason").get<std::string>().find("face corner"), std::string::npos);
    ASSERT_EQ(load.at("warnings").size(), 1u);
    EXPECT_EQ(load.at("warnings").at(0).at("kind"), "library not opened");
    EXPECT_EQ(load.at("warnings").at(0).at("path"), PathOf("absent.mtl"));
    EXPECT_NE(run.err.find("(status -4)"), std::string::npos) << run.err;
}

// A name or path from a file cannot steer the terminal: control characters
// are printed escaped; JSON carries them with its own escapes.
TEST_F(Cli, ControlCharactersFromAFileAreEscaped)
{
    const std::string path = DataDir + "/terminal_escapes_in_names.obj";
    const ProgramRun info = RunTarvelle({"--info", path});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_EQ(info.out, "terminal_escapes_in_names\n  red\\x1b[31m\\xc2\\x9b2J\n" + Measurements("    ", 1, 3, 3, false, "N/A", "0.5000"));
    EXPECT_EQ(info.err, "tarvelle: warning: cannot open material library " + DataDir + "/lib\\x1b]0;owned\\x07.mtl: No such file or directory\n");

    const ProgramRun json = RunTarvelle({"--json", path});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.out.find('\x1b'), std::string::npos);
    const nlohmann::json parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed.at("tree").at("groups").at(0).at("name"), "red\x1b[31m\xc2\x9b" "2J");
    EXPECT_EQ(parsed.at("load").at("warnings").at(0).at("path"), DataDir + "/lib\x1b]0;owned\x07.mtl");

    // The failing line's reason and the file's own path are escaped too.
    const std::string bad = Write("bad\x1b[2J.obj", "v 0 0 0\nf 1 2 3\x1b[2J\n");
    const ProgramRun failed = RunTarvelle({"--info", bad});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err.find('\x1b'), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("bad\\x1b[2J.obj:2: "), std::string::npos) << failed.err;
}

// The reader's percentage passes 100 on a last line without a line feed;
// the terminal never shows more than 100.00 %, and shows it at the end.
TEST_F(Cli, ProgressIsCappedAtOneHundred)
{
    // 51 line feeds, 52 lines: the reader reaches 101.96 %.
    const std::string path = DataDir + "/last_line_without_line_feed.obj";
    const ProgramRun run = RunTarvelleOnTerminal({"--info", path});
    EXPECT_EQ(run.exitCode, 0);
    const std::string label = "\rtarvelle: loading " + path + ": ";
    int shown = 0;
    for (std::size_t at = run.out.find(label); at != std::string::npos; at = run.out.find(label, at + 1)) {
        const double percent = std::strtod(run.out.c_str() + at + label.size(), nullptr);
        EXPECT_LE(percent, 100.0);
        ++shown;
    }
    EXPECT_GT(shown, 50);
    EXPECT_NE(run.out.find(label + "100.00 %\x1b[K"), std::string::npos);
}

// Exports give back the file's values at its place and in its units, under
// its group names, whatever scale the model was loaded at.
TEST_F(Cli, ExportObjAndPoints)
{
    const std::string obj = PathOf("cube.obj");
    const std::string expected = "# OBJ Waveform File\n# Exported by Trellim, the Tarvelle model library\n\n"
                                 "mtllib cube.mtl\n\n"
                                 "g cube\n"
                                 "\nusemtl DefaultMaterial\n"
                                 "v 0 0 0\nv 0 1 0\nv 1 1 0\nv 1 0 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                                 "\n"
                                 "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\nf 1 4 6\nf 1 6 5\n"
                                 "f 3 2 8\nf 3 8 7\nf 1 5 8\nf 1 8 2\nf 4 3 7\nf 4 7 6\n";
    for (const char* scale : {"1", "100", "0.5"}) {
        SCOPED_TRACE(scale);
        const ProgramRun run = RunTarvelle({"--scale", scale, "--export-obj", obj, Samples + "/unit_cube.obj"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadFile(obj), expected);
    }
    EXPECT_EQ(ReadFile(PathOf("cube.mtl")), "# OBJ Model File\n# Exported by Trellim, the Tarvelle model library\n\n"
                                        "newmtl DefaultMaterial\n"
                                        "Ka 0.2000 0.2000 0.2000\n"
                                        "Kd 0.7843 0.3922 0.3922\n");

    const std::string points = PathOf("cube.txt");
    for (const char* scale : {"1", "100"}) {
        ASSERT_EQ(RunTarvelle({"--scale", scale, "--export-points", points, Samples + "/unit_cube.obj"}).exitCode, 0);
        EXPECT_EQ(ReadFile(points), "0 0 0\n0 1 0\n1 1 0\n1 0 0\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n") << scale;
    }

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
