// A load that decodes no texture still tells of a texture file that holds no
// picture, from the file's header alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/files/memory_file_source.h"
#include "formats/model_load.h"
#include "tests/support/picture_bombs.h"
#include "tests/temp_folder_test.h"

namespace tarvelle {
namespace {

const char* const Square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";

std::vector<LoadWarning> WarningsOf(const MemoryFileSource& files)
{
    LoadRequest request;
    request.path = "m/model.obj";
    request.read.files = &files;
    const LoadResult loaded = LoadModel(request);
    EXPECT_TRUE(loaded.report.Succeeded());
    return loaded.report.warnings;
}

TEST(TextureHeaderCheck, PicturesPassAndOtherFilesAreWarnedOfOnce)
{
    MemoryFileSource files;
    std::string library;
    std::string model = std::string("mtllib lib.mtl\n") + Square;
    const std::vector<std::pair<std::string, std::string>> textures = {
        {"good.png", picture_bombs::BlackPng(3, 2)},
        {"good.jpg", picture_bombs::GreyJpeg(9, 9)},
        {"good.bmp", picture_bombs::PlainBmp(2, 2, 1, 2, 3)},
        // Sizes are not judged without a view: a bomb's header is sound.
        {"bomb.png", picture_bombs::BlackPng(30000, 30000).substr(0, 4096)},
        {"text.png", "not a picture"},
        {"cut.jpg", picture_bombs::GreyJpeg(9, 9).substr(0, 40)},
        {"empty.bmp", ""},
    };
    for (const auto& [name, bytes] : textures) {
        files.Add("m/" + name, bytes);
        library += "newmtl " + name + "\nmap_Kd " + name + "\n";
        model += "usemtl " + name + "\nf 1/1 2/2 3/3 4/4\n";
    }
    // A second material on the same file is not told twice.
    library += "newmtl again\nmap_Kd text.png\n";
    files.Add("m/lib.mtl", library);
    files.Add("m/model.obj", model);

    const std::vector<LoadWarning> warnings = WarningsOf(files);
    std::vector<std::string> texts;
    for (const LoadWarning& warning : warnings) {
        EXPECT_EQ(warning.kind, LoadWarning::Kind::TextureNotDecoded) << warning.Text();
        texts.push_back(warning.Text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "cannot decode texture m/text.png: not a PNG, JPEG or BMP picture",
                         "cannot decode texture m/cut.jpg: broken JPEG header: the file ends inside it",
                         "cannot decode texture m/empty.bmp: not a PNG, JPEG or BMP picture",
                     }));
}

class TextureHeaderOnDisk : public testing::TempFolderTest {};

// The disk source reads a header's first bytes, and more of them only when
// a JPEG's frame header lies past them.
TEST_F(TextureHeaderOnDisk, AFrameHeaderAfterLongMetadataIsFound)
{
    const std::string jpeg = picture_bombs::GreyJpeg(16, 16);
    std::string metadata = "\xFF\xE1\xFF\xF0";
    metadata += std::string(0xFFF0 - 2, 'x');
    Write("late.jpg", jpeg.substr(0, 2) + metadata + metadata + jpeg.substr(2));
    Write("late_cut.jpg", jpeg.substr(0, 2) + metadata + metadata);
    Write("lib.mtl", "newmtl a\nmap_Kd late.jpg\nnewmtl b\nmap_Kd late_cut.jpg\n");
    LoadRequest request;
    request.path =
        Write("model.obj", std::string("mtllib lib.mtl\n") + Square + "usemtl a\nf 1/1 2/2 3/3\nusemtl b\nf 1/1 3/3 4/4\n");
    const LoadResult loaded = LoadModel(request);
    ASSERT_TRUE(loaded.report.Succeeded());
    ASSERT_EQ(loaded.report.warnings.size(), 1u);
    EXPECT_EQ(loaded.report.warnings[0].Text(),
              "cannot decode texture " + PathOf("late_cut.jpg") + ": broken JPEG header: the file ends inside it");
}

}  // namespace
}  // namespace tarvelle
