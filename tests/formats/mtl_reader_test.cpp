/*
 * Checks an MtlReader that returns integer statuses and hands each texture path, already joined to
 * the library's directory, to a TextureLoader that returns a texture name. A read returns 1 on
 * success and a negative number on failure, together with the line that StoppedAtLine gives.
 * RecordingTextures logs which loader received each path and returns a name that tests can set, so
 * the tests see both which loader was chosen and what a zero name does. The remaining cases cover
 * colour parsing, resets by newmtl, failure lines and the skipping of texture options.
 */
#include "formats/mtl_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/model.h"

namespace tarvelle {
namespace {

const std::string DataDir = TARVELLE_TEST_DATA_DIR;

// Records which loader was asked for which file, and answers name.
struct RecordingTextures : TextureLoader {
    // Full paths passed to LoadBmpTexture and LoadPictureTexture, in call order.
    std::vector<std::string> bmp;
    std::vector<std::string> picture;
    // Returned by both loaders; setting it to 0 makes later loads count as failed.
    std::uint32_t name = 5;
    std::uint32_t LoadBmpTexture(const char* path, int mode) override
    {
        // The reader is expected to pass mode 0 on every load.
        EXPECT_EQ(mode, 0);
        bmp.push_back(path);
        return name;
    }
    std::uint32_t LoadPictureTexture(const char* path, int mode) override
    {
        EXPECT_EQ(mode, 0);
        picture.push_back(path);
        return name;
    }
};

struct Library {
    Model model;
    RecordingTextures textures;
    std::vector<LoadWarning> warnings;
    // The reader takes textures by reference, so it is declared after textures; member order makes
    // textures constructed first.
    MtlReader reader{textures, [this](const LoadWarning& w) { warnings.push_back(w); }};

    int Read(std::string_view text, const std::string& path = "lib/materials.mtl")
    {
        return reader.ReadFromMemory(text, path.c_str(), model);
    }
    const Material& Named(const char* name) { return *model.FindMaterial(name); }
};

TEST(MtlReader, NewmtlResetsAmbientAndDiffuseOfAnExistingMaterial)
{
    Library l;
    // 1 is success. Declaring a again resets its ambient and diffuse but not its draw colour or
    // specular.
    ASSERT_EQ(l.Read("newmtl a\nKa 1 1 1\nKd 0 0 0\nKs 1 1 1\nnewmtl b\nnewmtl a\n"), 1);
    ASSERT_EQ(l.model.materials.Count(), 2);
    const Material& a = l.Named("a");
    EXPECT_EQ(a.ambient, (Colour{51, 51, 51, 255}));
    EXPECT_EQ(a.diffuse, Colour::FromBytes(200, 100, 100));
    // Draw colour and specular are left as the first definition set them.
    EXPECT_EQ(a.colour, (Colour{0, 0, 0, 1}));
    EXPECT_EQ(a.specular, (Colour{255, 255, 255, 1}));
}

TEST(MtlReader, ColourLines)
{
    Library l;
    ASSERT_EQ(l.Read("# colours\n\n  newmtl m  \nKa 0.2 0.4 0.6\nKd 1 0.5 0\nKs 0.5 0.5 0.5\nNs 10\nillum 2\n"), 1);
    const Material& m = l.Named("m");
    EXPECT_EQ(m.ambient, (Colour{153, 102, 51, 255}));
    // "Kd" sets the diffuse colour and the draw colour, whose alpha byte is 1.
    EXPECT_EQ(m.diffuse, (Colour{0, 127, 255, 255}));
    EXPECT_EQ(m.colour, (Colour{0, 127, 255, 1}));
    EXPECT_EQ(m.specular, (Colour{127, 127, 127, 1}));
}

TEST(MtlReader, Statuses)
{
    const struct {
        const char* text;
        int status;
        int line;
    } cases[] = {
        {"newmtl\n", -8, 1},
        {"newmtl two names\n", -8, 1},
        {"Ka 1 1 1\n", -10, 1},
        {"map_Kd t.bmp\n", -10, 1},
        {"newmtl m\nKd 1 1\n", -10, 2},
        {"newmtl m\nKs 1 1 1 1\n", -10, 2},
        {"newmtl m\n\nKd 1 x 1\n", -11, 3},
        {"newmtl m\nmap_Kd\n", -12, 2},
        {"# only comments\n\n   # and blanks\n", 1, 0},
    };
    for (const auto& c : cases) {
        Library l;
        EXPECT_EQ(l.Read(c.text), c.status) << c.text;
        EXPECT_EQ(l.reader.StoppedAtLine(), c.line) << c.text;
    }
}

TEST(MtlReader, MaterialsBeforeAFailingLineStay)
{
    Library l;
    EXPECT_EQ(l.Read("newmtl kept\nKd 0 1 0\nnewmtl half\nKd 1 0 0\nKa 1 1\nnewmtl lost\n"), -10);
    EXPECT_EQ(l.model.materials.Count(), 2);
    EXPECT_EQ(l.Named("half").diffuse, Colour::FromBytes(255, 0, 0));
    EXPECT_EQ(l.model.FindMaterial("lost"), nullptr);
}

TEST(MtlReader, FilesThatCannotBeOpened)
{
    Library l;
    // -7: neither a missing file nor a directory opens.
    EXPECT_EQ(l.reader.Read((DataDir + "/absent.mtl").c_str(), l.model), -7);
    EXPECT_EQ(l.reader.Read(DataDir.c_str(), l.model), -7);
    EXPECT_EQ(l.reader.Read((DataDir + "/two_libraries/first.mtl").c_str(), l.model), 1);
    EXPECT_EQ(l.model.materials.Count(), 2);
}

TEST(MtlReader, TextureLoaderChosenByTheExtensionAsWritten)
{
    Library l;
    // b.BMP goes to the bmp loader but c.Bmp does not, so the extension matches in all lower or
    // all upper case, not in mixed case.
    ASSERT_EQ(l.Read("newmtl a\nmap_Kd a.bmp\nnewmtl b\nmap_Kd b.BMP\nnewmtl c\nmap_Kd c.Bmp\nnewmtl d\nmap_Kd d.png\n"), 1);
    EXPECT_EQ(l.textures.bmp, (std::vector<std::string>{"lib/a.bmp", "lib/b.BMP"}));
    EXPECT_EQ(l.textures.picture, (std::vector<std::string>{"lib/c.Bmp", "lib/d.png"}));
    EXPECT_EQ(l.Named("a").texturePath, "lib/a.bmp");
    // None of them can be opened, and the user hears of each.
    EXPECT_EQ(l.warnings.size(), 4u);
    EXPECT_EQ(l.warnings[0].kind, LoadWarning::Kind::TextureNotOpened);
    EXPECT_EQ(l.warnings[0].path, "lib/a.bmp");
}

TEST(MtlReader, TextureThatDoesNotLoadKeepsThePreviousOne)
{
    Library l;
    ASSERT_EQ(l.Read("newmtl a\nmap_Kd first.bmp\n"), 1);
    // A zero name from the loader counts as a failed load, so the second map_Kd leaves texturePath
    // at first.bmp.
    l.textures.name = 0;
    ASSERT_EQ(l.Read("newmtl a\nmap_Kd second.bmp\n"), 1);
    EXPECT_EQ(l.Named("a").texturePath, "lib/first.bmp");
}

TEST(MtlReader, TextureOptionsAreSkippedAndTheRestNamesTheFile)
{
    // Every expected file ends in .png, so each case makes exactly one picture-loader call, with
    // options and their numbers skipped and backslashes turned into slashes.
    const struct {
        const char* line;
        const char* file;
    } cases[] = {
        {"map_Kd -s 1 1 1 wood.png", "lib/wood.png"},
        {"map_Kd -o 0.5 wood.png", "lib/wood.png"},
        {"map_Kd -o 1 2 3 4.png", "lib/4.png"},
        {"map_Kd -clamp on -bm 0.5 -mm 0 1 -blendu off -blendv on -cc off -texres 512 -imfchan r -type sphere "
         "-boost 2 -t 1 1 my  wood.png",
         "lib/my  wood.png"},
        {"map_Kd  dark wood.png  ", "lib/dark wood.png"},
        {"map_Kd -unknown wood.png", "lib/-unknown wood.png"},
        {"map_Kd sub\\Wood.png", "lib/sub/Wood.png"},
    };
    for (const auto& c : cases) {
        Library l;
        ASSERT_EQ(l.Read(std::string("newmtl m\n") + c.line + "\n"), 1) << c.line;
        ASSERT_EQ(l.textures.picture.size(), 1u) << c.line;
        EXPECT_EQ(l.textures.picture[0], c.file) << c.line;
    }
}

TEST(MtlReader, OptionsWithoutAFileNameLoadNothing)
{
    Library l;
    ASSERT_EQ(l.Read("newmtl m\nmap_Kd -clamp on\nnewmtl after\n"), 1);
    EXPECT_TRUE(l.textures.bmp.empty());
    EXPECT_TRUE(l.textures.picture.empty());
    EXPECT_EQ(l.model.materials.Count(), 2);
    ASSERT_EQ(l.warnings.size(), 1u);
    EXPECT_EQ(l.warnings[0].kind, LoadWarning::Kind::TextureUnnamed);
    EXPECT_EQ(l.warnings[0].line, 2);
}

TEST(MtlReader, LinesOfManyWordsAndOddBytes)
{
    std::string many = "newmtl m\nKd";
    for (int i = 0; i < 500; ++i)
        many += " 1";
    Library l;
    // Five hundred numbers are not cut down to three, so the line fails with -10.
    EXPECT_EQ(l.Read(many + "\n"), -10);
    // sizeof minus one keeps the NUL byte after Ka inside the text, and the read fails with -10.
    const char odd[] = "newmtl m\nKd 1\t0 0\nKa\0 1 1 1\n";
    Library o;
    EXPECT_EQ(o.Read(std::string_view(odd, sizeof(odd) - 1)), -10);
}

}  // namespace
}  // namespace tarvelle
