// The export commands as a user runs them: what they refuse to write over,
// and what --force allows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/cli_options.h"
#include "tests/temp_folder_test.h"
#include "../run_program.h"

namespace tarvelle {
namespace {

using testing::ProgramRun;
using testing::RunTarvelle;

// Copies the sample unit cube into the temp folder as model.obj and keeps its text, so each test
// can check that the input was left unchanged.
class ExportCommand : public testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::filesystem::copy_file(std::string(TARVELLE_SAMPLES_DIR) + "/unit_cube.obj", PathOf("model.obj"));
        model_ = ReadFile(PathOf("model.obj"));
    }

    std::string model_;
};

TEST_F(ExportCommand, ForceIsAnOption)
{
    const CliParseResult result = ParseCliOptions({"--export-obj", "o.obj", "--force", "m.obj"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.options.force);
    EXPECT_EQ(result.options.output, "o.obj");
    // Without the flag, force is false.
    EXPECT_FALSE(ParseCliOptions({"--export-obj", "o.obj", "m.obj"}).options.force);
    EXPECT_NE(UsageText().find("--force"), std::string::npos);
}

// The model itself, by its own name or through a link, is not written over.
TEST_F(ExportCommand, ExportOverItsOwnInputIsRefusedUnlessForced)
{
    const std::string model = PathOf("model.obj");
    // A link to the model, so the refusal must recognise its own input through a link too. The
    // message names the output as given and the model's path.
    std::filesystem::create_symlink(model, PathOf("link.obj"));
    for (const char* command : {"--export-obj", "--export-points"}) {
        for (const std::string& output : {model, PathOf("link.obj")}) {
            const ProgramRun run = RunTarvelle({command, output, model});
            EXPECT_EQ(run.exitCode, 1) << command << " " << output;
            EXPECT_EQ(run.err, "tarvelle: " + output + ": refusing to write over " + model +
                                   ", which the model was read from (--force allows it)\n");
            // The input is unchanged after every refused run.
            EXPECT_EQ(ReadFile(model), model_);
        }
    }
    // Refusal writes no .mtl beside the output either, neither beside the model nor beside the
    // link.
    EXPECT_FALSE(std::filesystem::exists(PathOf("model.mtl")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("link.mtl")));

    const ProgramRun forced = RunTarvelle({"--force", "--export-obj", PathOf("link.obj"), model});
    ASSERT_EQ(forced.exitCode, 0) << forced.err;
    // The link is still a link: the forced export wrote through it into model.obj, which now
    // starts with the exporter's header.
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.obj")));
    EXPECT_EQ(ReadFile(model).rfind("# OBJ Waveform File\n", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(PathOf("link.mtl")));
}

TEST_F(ExportCommand, FailedWriteGivesTheReasonAndKeepsTheOldFile)
{
    const std::string out = PathOf("out.obj");
    std::ofstream(out) << "old";
    // A folder where the companion .mtl must go makes that write fail, and the message carries the
    // system's reason.
    std::filesystem::create_directory(PathOf("out.mtl"));
    const ProgramRun run = RunTarvelle({"--export-obj", out, PathOf("model.obj")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tarvelle: " + PathOf("out.mtl") + ": cannot create: Is a directory\n");
    // The earlier out.obj keeps its old text after the failure.
    EXPECT_EQ(ReadFile(out), "old");
}


// The copy of a textured model names its texture from where the copy is,
// and its faces keep their texture coordinates: it reads back textured.
TEST_F(ExportCommand, CopyElsewhereKeepsItsTexture)
{
    const std::string model = std::string(TARVELLE_TEST_DATA_DIR) + "/export_drops_textures/quad.obj";
    std::filesystem::create_directory(folder_ / "copies");
    const std::string copy = PathOf("copies/quad.obj");
    const ProgramRun run = RunTarvelle({"--export-obj", copy, model});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The texture path the copy's .mtl must hold, relative to the copies folder and with forward
    // slashes.
    const std::string texture = std::filesystem::path(std::string(TARVELLE_TEST_DATA_DIR) +
                                                      "/export_drops_textures/maps/tile.bmp")
                                    .lexically_relative(folder_ / "copies")
                                    .generic_string();
    EXPECT_NE(ReadFile(PathOf("copies/quad.mtl")).find("\nmap_Kd " + texture + "\n"), std::string::npos)
        << ReadFile(PathOf("copies/quad.mtl"));
    const std::string text = ReadFile(copy);
    EXPECT_NE(text.find("\nvt 1.0000 1.0000\n"), std::string::npos) << text;
    // The faces keep their texture indices in v/vt form.
    EXPECT_NE(text.find("\nf 1/1 "), std::string::npos) << text;
    // Read back, the texture is found: no warning.
    const ProgramRun back = RunTarvelle({"--info", copy});
    EXPECT_EQ(back.exitCode, 0);
    // An empty stderr means no warning about a missing texture.
    EXPECT_EQ(back.err, "");
}

}  // namespace
}  // namespace tarvelle
