/*
 * Checks WriteMtl. It returns 1 after writing the header and one newmtl entry per material in list
 * order, with Ka and Kd only. It writes a default entry when the model has no materials and names
 * unnamed materials in the file alone. It returns 0 when the file cannot be created.
 */
#include "formats/export/mtl_writer.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "tests/formats/export/writer_test_support.h"

namespace tarvelle {
namespace {

using testing::MtlHeader;
using testing::WriterTest;

class MtlWriterTest : public WriterTest {};

TEST_F(MtlWriterTest, ModelWithoutMaterialsGetsTheDefaultMaterial)
{
    Model model;
    const std::string path = PathOf("empty.mtl");
    ASSERT_EQ(WriteMtl(path.c_str(), model), 1);
    EXPECT_EQ(ReadFile(path), std::string(MtlHeader) +
                                  "newmtl DefaultMaterial\n"
                                  "Ka 0.2000 0.2000 0.2000\n"
                                  "Kd 0.7843 0.3922 0.3922\n");
    // The entry exists only in the file: the model is only read.
    EXPECT_TRUE(model.materials.Empty());
}

TEST_F(MtlWriterTest, MaterialsInListOrderWithoutBlankLinesUnnamedOnesNamed)
{
    Model model;
    Material* red = model.FindOrCreateMaterial("red");
    red->SetAmbient(0.2f, 0.2f, 0.2f, 1);
    red->SetDiffuse(1.0f, 0.0f, 0.0f, 1);
    red->SetSpecular(0.5f, 0.5f, 0.5f, 1);  // specular is not written
    // Written under the name Material01.
    Material* unnamed = model.FindOrCreateMaterial("");
    // Byte colours come out as byte / 255 to four decimals: 128 gives 0.5020, and 1 gives 0.0039.
    unnamed->ambient = Colour::FromBytes(0, 128, 255);
    unnamed->diffuse = Colour::FromBytes(1, 2, 3);
    // Created with no colours set, it writes zeros for both.
    model.FindOrCreateMaterial("last");

    const std::string path = PathOf("three.mtl");
    ASSERT_EQ(WriteMtl(path.c_str(), model), 1);
    EXPECT_EQ(ReadFile(path), std::string(MtlHeader) +
                                  "newmtl red\n"
                                  "Ka 0.2000 0.2000 0.2000\n"
                                  "Kd 1.0000 0.0000 0.0000\n"
                                  "newmtl Material01\n"
                                  "Ka 0.0000 0.5020 1.0000\n"
                                  "Kd 0.0039 0.0078 0.0118\n"
                                  "newmtl last\n"
                                  "Ka 0.0000 0.0000 0.0000\n"
                                  "Kd 0.0000 0.0000 0.0000\n");
    // No default material is added, and the unnamed one keeps its empty
    // name in the model.
    EXPECT_EQ(model.materials.Count(), 3);
    EXPECT_STREQ(unnamed->name, "");
}

TEST_F(MtlWriterTest, FileThatCannotBeCreatedGivesZero)
{
    Model model;
    EXPECT_EQ(WriteMtl(PathOf("missing/folder.mtl").c_str(), model), 0);
    // The folder path itself names a directory, which cannot be opened as the file.
    EXPECT_EQ(WriteMtl(folder_.string().c_str(), model), 0);
}

}  // namespace
}  // namespace tarvelle
