/*
 * Runs the program with --inspect beside --info or --json and checks the mesh-inspection figures
 * it adds. It covers the ten text lines after each surface, the JSON inspection object with its
 * keys in a fixed order, the capped places lists, one record per model over a folder, and refusal
 * beside other commands. TwoCubes writes OBJ text for two unit cubes in one group. The offset of
 * the second cube decides whether the two cross, touch or stand apart. Lines splits output so
 * whole reports can be compared line by line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "tests/temp_folder_test.h"

namespace tarvelle {
namespace {

using testing::ProgramRun;
using testing::RunTarvelle;

const std::string Samples = TARVELLE_SAMPLES_DIR;

using InspectCli = testing::TempFolderTest;

// Two unit cubes, the second moved by (dx, dy, dz), in one group.
std::string TwoCubes(double dx, double dy, double dz)
{
    std::ostringstream text;
    for (int cube = 0; cube < 2; ++cube) {
        for (int k = 0; k < 8; ++k) {
            // Bits 0, 1 and 2 of k give the x, y and z of a corner. For example, k = 5 (binary
            // 101) is (1, 0, 1), which is OBJ vertex 6 because OBJ counts from 1.
            const double x = (k & 1) + (cube ? dx : 0.0);
            const double y = ((k >> 1) & 1) + (cube ? dy : 0.0);
            const double z = ((k >> 2) & 1) + (cube ? dz : 0.0);
            text << "v " << x << " " << y << " " << z << "\n";
        }
    }
    text << "g cubes\n";
    for (int cube = 0; cube < 2; ++cube) {
        // The second cube's vertices are OBJ numbers 9 to 16, so its faces are offset by 8.
        const int b = cube * 8;
        // Six quads, counter-clockwise seen from outside.
        const int quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
        for (const auto& q : quads)
            text << "f " << b + q[0] << " " << b + q[1] << " " << b + q[2] << " " << b + q[3] << "\n";
    }
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(InspectCli, InfoAddsTenLinesAfterEachSurfacesSeven)
{
    const ProgramRun run = RunTarvelle({"--inspect", "--info", Samples + "/unit_cube.obj"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProgramRun plain = RunTarvelle({"--info", Samples + "/unit_cube.obj"});
    const std::vector<std::string> expected = {
        "    Shells: 1", "    Holes: 0", "    Open Edges: 0", "    Non-manifold Edges: 0",
        "    Non-manifold Vertices: 0", "    Duplicate Triangles: 0", "    Turned Triangles: 0",
        "    Self-intersecting Triangles: 0", "    Euler Characteristic: 2", "    Solid: Yes"};
    std::vector<std::string> lines = Lines(plain.out);
    // The unit cube has a single surface, so its ten lines go at the very end of the plain --info
    // output.
    lines.insert(lines.end(), expected.begin(), expected.end());
    EXPECT_EQ(Lines(run.out), lines);

    // Cubes passing through each other are closed but no solid.
    const ProgramRun crossing = RunTarvelle({"--info", "--inspect", Write("crossing.obj", TwoCubes(0.5, 0.5, 0.5))});
    ASSERT_EQ(crossing.exitCode, 0) << crossing.err;
    EXPECT_NE(crossing.out.find("    Closed: Yes\n"), std::string::npos);
    EXPECT_NE(crossing.out.find("    Shells: 2\n"), std::string::npos);
    EXPECT_NE(crossing.out.find("    Self-intersecting Triangles: 12\n"), std::string::npos);
    EXPECT_NE(crossing.out.find("    Euler Characteristic: 4\n"), std::string::npos);
    EXPECT_NE(crossing.out.find("    Solid: No\n"), std::string::npos);

    // The load turns the first face, written the other way round, and its
    // two triangles are counted against the file even though the load's
    // orientation started from it.
    std::string turned = TwoCubes(3, 0, 0);
    // 9 is the length of "f 1 3 4 2". find hits the first cube's first face, and the replacement
    // writes it in the reverse order.
    turned.replace(turned.find("f 1 3 4 2"), 9, "f 2 4 3 1");
    const ProgramRun mended = RunTarvelle({"--info", "--inspect", Write("turned.obj", turned)});
    EXPECT_NE(mended.out.find("    Turned Triangles: 2\n"), std::string::npos) << mended.out;
    EXPECT_NE(mended.out.find("    Solid: Yes\n"), std::string::npos);
}

TEST_F(InspectCli, JsonHasTheInspectionObjectWithItsKeys)
{
    // The second cube's x = 0 face lies in the plane of the first cube's x = 1 face and overlaps
    // it.
    const std::string path = Write("touching.obj", TwoCubes(1, 0.25, 0.25));
    const ProgramRun run = RunTarvelle({"--json", path, "--inspect"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // ordered_json keeps keys in the order they were written, so the key order itself can be
    // checked.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(run.out);
    // TwoCubes puts its faces under "g cubes", so the surface sits in the first group.
    const nlohmann::ordered_json& inspection = json.at("tree").at("groups").at(0).at("surfaces").at(0).at("inspection");
    std::vector<std::string> keys;
    for (const auto& item : inspection.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"shells", "holes", "openEdges", "nonManifoldEdges",
                                              "nonManifoldVertices", "duplicateTriangles", "turnedTriangles",
                                              "orientable", "selfIntersectingTriangles", "eulerCharacteristic",
                                              "solid"}));
    // Face to face counts as meeting: the two are no solid.
    EXPECT_GT(inspection.at("selfIntersectingTriangles").get<int>(), 0);
    EXPECT_EQ(inspection.at("solid"), false);
    EXPECT_EQ(inspection.at("eulerCharacteristic"), 4);

    // Without --inspect the document is the one it always was.
    const nlohmann::json plain = nlohmann::json::parse(RunTarvelle({"--json", path}).out);
    EXPECT_FALSE(plain.at("tree").at("groups").at(0).at("surfaces").at(0).contains("inspection"));

    // An open surface has no Euler characteristic.
    const nlohmann::json open = nlohmann::json::parse(
        RunTarvelle({"--inspect", "--json", Write("open.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")}).out);
    // Without a "g" line, the surface sits directly under the tree. One lone triangle has three
    // open edges forming one hole.
    const nlohmann::json& single = open.at("tree").at("surfaces").at(0).at("inspection");
    EXPECT_TRUE(single.at("eulerCharacteristic").is_null());
    EXPECT_EQ(single.at("holes"), 1);
    EXPECT_EQ(single.at("openEdges"), 3);
}

TEST_F(InspectCli, PlacesAreCappedWithACountOfTheRest)
{
    // 40 separate triangles: 120 open edges.
    std::ostringstream text;
    for (int t = 0; t < 40; ++t)
        text << "v " << 3 * t << " 0 0\nv " << 3 * t + 1 << " 0 0\nv " << 3 * t << " 1 0\nf -3 -2 -1\n";
    const ProgramRun run = RunTarvelle({"--inspect=places", "--json", Write("soup.obj", text.str())});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json places = nlohmann::json::parse(run.out).at("tree").at("surfaces").at(0).at("inspection").at(
        "places");
    EXPECT_EQ(places.at("openEdges").at("items").size(), 100u);
    // Only 100 places are listed, and "more" counts the other 120 - 100 = 20.
    EXPECT_EQ(places.at("openEdges").at("more"), 20);
    // The first triangle's edges, by vertex numbers, the greater first.
    EXPECT_EQ(places.at("openEdges").at("items").at(0), nlohmann::json::array({1, 0}));
    EXPECT_EQ(places.at("selfIntersectingTriangles").at("items").size(), 0u);
    EXPECT_EQ(places.at("selfIntersectingTriangles").at("more"), 0);
}

TEST_F(InspectCli, JsonLinesCarryTheInspectionOfEachModel)
{
    Write("a.obj", TwoCubes(0.5, 0.5, 0.5));
    Write("b.obj", TwoCubes(3, 0, 0));
    // A folder gives one JSON line per model, in walk order: a.obj then b.obj.
    const ProgramRun run = RunTarvelle({"--inspect", "--json", folder_.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> records = Lines(run.out);
    ASSERT_EQ(records.size(), 2u);
    for (const char* name : {"a.obj", "b.obj"}) {
        SCOPED_TRACE(name);
        // name[0] - 'a' maps a.obj to record 0 and b.obj to record 1.
        const nlohmann::json record = nlohmann::json::parse(records[name[0] - 'a']);
        const nlohmann::json alone = nlohmann::json::parse(RunTarvelle({"--inspect", "--json", PathOf(name)}).out);
        const auto inspection = [](const nlohmann::json& json) {
            return json.at("tree").at("groups").at(0).at("surfaces").at(0).at("inspection");
        };
        EXPECT_EQ(inspection(record), inspection(alone));
        // The crossing cubes in a.obj are no solid, while the cubes standing apart in b.obj are.
        EXPECT_EQ(inspection(record).at("solid"), name[0] == 'b');
    }
}

TEST_F(InspectCli, InspectGoesOnlyWithInfoOrJson)
{
    const std::string cube = Samples + "/unit_cube.obj";
    // Each of these combinations is a usage error: exit code 2, with a message that names
    // --inspect.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--inspect", "--export-points", PathOf("p.txt"), cube},
          std::vector<std::string>{"--inspect=places", "--info", cube},
          std::vector<std::string>{"--inspect=all", "--json", cube}}) {
        const ProgramRun run = RunTarvelle(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_NE(run.err.find("--inspect"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tarvelle
