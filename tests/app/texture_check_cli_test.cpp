// The commands without a window decode no texture, yet warn of one that
// holds no picture, as they warn of one that is missing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "run_program.h"

namespace tarvelle {
namespace {

using testing::ProgramRun;
using testing::RunTarvelle;

TEST(TextureCheck, InfoAndJsonWarnOfATextureThatIsNoPicture)
{
    // Two materials name the same file of text: one warning.
    const std::string data = std::string(TARVELLE_TEST_DATA_DIR) + "/view/";
    const std::string model = data + "garbled_texture.obj";
    const std::string texture = data + "garbled_texture.png";
    const ProgramRun info = RunTarvelle({"--info", model});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_EQ(info.err, "tarvelle: warning: cannot decode texture " + texture + ": not a PNG, JPEG or BMP picture\n");

    const ProgramRun json = RunTarvelle({"--json", model});
    EXPECT_EQ(json.exitCode, 0);
    const nlohmann::json warnings = nlohmann::json::parse(json.out).at("load").at("warnings");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.at(0).at("kind"), "texture not decoded");
    EXPECT_EQ(warnings.at(0).at("path"), texture);
}

}  // namespace
}  // namespace tarvelle
