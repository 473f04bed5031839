/*
 * Checks how MtlReader turns material-library text into the materials of a Model. Reads go either
 * from memory through Library, which has no load session, or through TexturedLibrary, which backs
 * each read with in-memory files and a fake decoder. Each read returns an MtlStatus, and on
 * failure StoppedAtLine gives the 1-based line where it stopped. Softer problems, such as textures
 * that cannot be opened or are not named, arrive as LoadWarning callbacks while the read goes on.
 * Materials defined before a failing line stay in the model, and the last test follows a memory
 * failure up through an OBJ load that names the library.
 */
#include "formats/mtl/mtl_reader.h"

#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/formats/analysed_read.h"
#include "formats/files/memory_file_source.h"
#include "model/model.h"
#include "tests/formats/decode/fake_texture_decoder.h"

namespace tarvelle {
namespace {

// Directory of the test data files, taken at build time from the TARVELLE_TEST_DATA_DIR macro.
const std::string DataDir = TARVELLE_TEST_DATA_DIR;

// Reads with a null session, so a texture line keeps its path but gets no pixels and produces a
// warning.
struct Library {
    Model model;
    std::vector<LoadWarning> warnings;
    // The callback collects warnings in the order they are raised, so tests can check their kind,
    // path and line.
    MtlReader reader{nullptr, [this](const LoadWarning& w) { warnings.push_back(w); }};

    // The default path puts the library in lib/, and texture names are joined to that directory,
    // so map_Kd a.bmp becomes lib/a.bmp.
    MtlStatus Read(std::string_view text, const std::string& path = "lib/materials.mtl")
    {
        return reader.ReadFromMemory(text, path.c_str(), model);
    }
    // Dereferences the lookup directly, so a test must only name a material that the read defined.
    const Material& Named(const char* name) { return *model.FindMaterial(name); }
};

TEST(MtlReader, NewmtlResetsAmbientAndDiffuseOfAnExistingMaterial)
{
    Library l;
    // Declaring a a second time starts it again without adding a material: after a, b, a there are
    // still two.
    ASSERT_EQ(l.Read("newmtl a\nKa 1 1 1\nKd 0 0 0\nKs 1 1 1\nnewmtl b\nnewmtl a\n"), MtlStatus::Ok);
    ASSERT_EQ(l.model.materials.Count(), 2);
    const Material& a = l.Named("a");
    // A repeated newmtl resets ambient to bytes of 51, which is 0.2 of 255, with alpha 255.
    EXPECT_EQ(a.ambient, (Colour{51, 51, 51, 255}));
    EXPECT_EQ(a.diffuse, Colour::FromBytes(200, 100, 100));
    // Draw colour and specular are left as the first definition set them.
    EXPECT_EQ(a.colour, (Colour{0, 0, 0, 1}));
    EXPECT_EQ(a.specular, (Colour{255, 255, 255, 1}));
}

TEST(MtlReader, ColourLines)
{
    Library l;
    // Comments, blank lines, spaces around newmtl and unhandled keywords such as Ns and illum all
    // pass without error.
    ASSERT_EQ(l.Read("# colours\n\n  newmtl m  \nKa 0.2 0.4 0.6\nKd 1 0.5 0\nKs 0.5 0.5 0.5\nNs 10\nillum 2\n"), MtlStatus::Ok);
    const Material& m = l.Named("m");
    // Colour literals list the channels in the reverse of the line's order: Ka 0.2 0.4 0.6 gives
    // 153, 102, 51, each value being the fraction times 255.
    EXPECT_EQ(m.ambient, (Colour{153, 102, 51, 255}));
    // "Kd" sets the diffuse colour and the draw colour, whose alpha byte is 1.
    EXPECT_EQ(m.diffuse, (Colour{0, 127, 255, 255}));
    EXPECT_EQ(m.colour, (Colour{0, 127, 255, 1}));
    // Ks 0.5 gives 127, so 127.5 is truncated rather than rounded.
    EXPECT_EQ(m.specular, (Colour{127, 127, 127, 1}));
}

// A library indented with tabs, with comments after its values, gives its
// materials their colours.
TEST(MtlReader, TabIndentedLibraryWithCommentsIsRead)
{
    Model model;
    AnalysedRead reader;
    ASSERT_EQ(reader.LoadObj((DataDir + "/tab_indented_library.obj").c_str(), model), ObjStatus::Ok);
    const Material* wood = model.FindMaterial("wood");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->diffuse, Colour::FromFractions(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(wood->ambient, Colour::FromFractions(0.1f, 0.1f, 0.1f));
    // The OBJ's first triangle points at the same Material object that the library created.
    EXPECT_EQ(model.items.ElementAt(0)->geometry->triangles[0].material, wood);
    // "#" words end a line, and "map_Kd" names a file up to them.
    Library l;
    // Only two values stand before the comment on the Ka line, so the comment words do not count
    // toward its three numbers and the line fails.
    ASSERT_EQ(l.Read("newmtl\tm # first\nKd 1 0 0 # red\nKa 1 1 # two\n"), MtlStatus::BadColourLine);
}

TEST(MtlReader, Statuses)
{
    const struct {
        const char* text;
        MtlStatus status;
        int line;
    } cases[] = {
        {"newmtl\n", MtlStatus::NewmtlNameCount, 1},
        {"newmtl two names\n", MtlStatus::NewmtlNameCount, 1},
        {"Ka 1 1 1\n", MtlStatus::BadColourLine, 1},
        {"map_Kd t.bmp\n", MtlStatus::BadColourLine, 1},
        {"newmtl m\nKd 1 1\n", MtlStatus::BadColourLine, 2},
        {"newmtl m\nKs 1 1 1 1\n", MtlStatus::BadColourLine, 2},
        {"newmtl m\n\nKd 1 x 1\n", MtlStatus::ColourNotNumber, 3},
        {"newmtl m\nmap_Kd\n", MtlStatus::TextureUnnamed, 2},
        {"# only comments\n\n   # and blanks\n", MtlStatus::Ok, 0},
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
    EXPECT_EQ(l.Read("newmtl kept\nKd 0 1 0\nnewmtl half\nKd 1 0 0\nKa 1 1\nnewmtl lost\n"), MtlStatus::BadColourLine);
    EXPECT_EQ(l.model.materials.Count(), 2);
    EXPECT_EQ(l.Named("half").diffuse, Colour::FromBytes(255, 0, 0));
    EXPECT_EQ(l.model.FindMaterial("lost"), nullptr);
}

TEST(MtlReader, FilesThatCannotBeOpened)
{
    Library l;
    // A missing file and a directory both fail to open, and the same reader still reads a later
    // library afterwards.
    EXPECT_EQ(l.reader.Read((DataDir + "/absent.mtl").c_str(), l.model), MtlStatus::CannotOpen);
    EXPECT_EQ(l.reader.Read(DataDir.c_str(), l.model), MtlStatus::CannotOpen);
    EXPECT_EQ(l.reader.Read((DataDir + "/two_libraries/first.mtl").c_str(), l.model), MtlStatus::Ok);
    // Only the two materials of first.mtl are in the model; the failed opens added none.
    EXPECT_EQ(l.model.materials.Count(), 2);
}

// A library of a load from memory, with its textures and a decoder.
struct TexturedLibrary {
    Model model;
    MemoryFileSource files;
    FakeTextureDecoder decoder;
    std::vector<LoadWarning> warnings;

    // Each read opens a new LoadSession over the same files and decoder, while the model and the
    // warnings carry over between reads.
    MtlStatus Read(std::string_view text)
    {
        LoadSession session(files, &decoder);
        MtlReader reader(session, [this](const LoadWarning& w) { warnings.push_back(w); });
        return reader.ReadFromMemory(text, "lib/materials.mtl", model);
    }
    const Material& Named(const char* name) { return *model.FindMaterial(name); }
};

TEST(MtlReader, TextureDecoderChosenByTheExtensionAsWritten)
{
    TexturedLibrary l;
    for (const char* name : {"a.bmp", "b.BMP", "c.Bmp", "d.png"})
        l.files.Add(std::string("lib/") + name, name);
    // Each file's contents are its own name, so what the decoder records and the first pixel tell
    // the files apart. The lower-case and all-upper-case bmp extensions go to DecodeBmp, while the
    // mixed-case c.Bmp goes with the png to DecodePicture.
    ASSERT_EQ(l.Read("newmtl a\nmap_Kd a.bmp\nnewmtl b\nmap_Kd b.BMP\n"
                     "newmtl c\nmap_Kd c.Bmp\nnewmtl d\nmap_Kd d.png\n"), MtlStatus::Ok);
    EXPECT_EQ(l.decoder.bmp, (std::vector<std::string>{"a.bmp", "b.BMP"}));
    EXPECT_EQ(l.decoder.picture, (std::vector<std::string>{"c.Bmp", "d.png"}));
    ASSERT_NE(l.Named("a").texture, nullptr);
    EXPECT_EQ(l.Named("a").texture->pixels[0], 'a');
    EXPECT_EQ(l.Named("d").texture->pixels[0], 'd');
    // texturePath holds the name joined to the library's directory.
    EXPECT_EQ(l.Named("d").texturePath, "lib/d.png");
    EXPECT_TRUE(l.warnings.empty());
}

TEST(MtlReader, TexturesThatCannotBeOpenedAreNamedWithTheirReason)
{
    Library l;
    ASSERT_EQ(l.Read("newmtl a\nmap_Kd a.bmp\nnewmtl b\nmap_Kd b.png\n"), MtlStatus::Ok);
    // No decoder: no pixels, but the path is kept and the user hears of each.
    EXPECT_EQ(l.Named("a").texture, nullptr);
    EXPECT_EQ(l.Named("a").texturePath, "lib/a.bmp");
    ASSERT_EQ(l.warnings.size(), 2u);
    EXPECT_EQ(l.warnings[0].kind, LoadWarning::Kind::TextureNotOpened);
    EXPECT_EQ(l.warnings[0].path, "lib/a.bmp");
    EXPECT_EQ(l.warnings[0].Text(), "cannot open texture lib/a.bmp: No such file or directory");
}

TEST(MtlReader, TextureThatDoesNotDecodeKeepsThePreviousOne)
{
    TexturedLibrary l;
    l.files.Add("lib/first.bmp", "good");
    l.files.Add("lib/second.bmp", "bad bytes");
    ASSERT_EQ(l.Read("newmtl a\nmap_Kd first.bmp\n"), MtlStatus::Ok);
    // The second read redefines a with a texture whose bytes do not decode. The pixels of
    // first.bmp, starting with g, remain, while texturePath moves to the new file.
    ASSERT_EQ(l.Read("newmtl a\nmap_Kd second.bmp\n"), MtlStatus::Ok);
    ASSERT_NE(l.Named("a").texture, nullptr);
    EXPECT_EQ(l.Named("a").texture->pixels[0], 'g');
    EXPECT_EQ(l.Named("a").texturePath, "lib/second.bmp");
}

TEST(MtlReader, TextureOptionsAreSkippedAndTheRestNamesTheFile)
{
    // Options are dropped together with their numeric arguments: -s takes three, and -o stops at
    // the first non-number or after three, so -o 1 2 3 4.png leaves 4.png. What remains is the
    // name, with inner spaces kept as written and outer ones trimmed. An unknown option stays part
    // of the name, and backslashes become slashes.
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
        ASSERT_EQ(l.Read(std::string("newmtl m\n") + c.line + "\n"), MtlStatus::Ok) << c.line;
        EXPECT_EQ(l.Named("m").texturePath, c.file) << c.line;
    }
}

TEST(MtlReader, OptionsWithoutAFileNameLoadNothing)
{
    Library l;
    // Options with no name after them only raise a warning, and the read goes on to define after.
    // A bare map_Kd line instead fails with the TextureUnnamed status.
    ASSERT_EQ(l.Read("newmtl m\nmap_Kd -clamp on\nnewmtl after\n"), MtlStatus::Ok);
    EXPECT_EQ(l.Named("m").texturePath, "");
    EXPECT_EQ(l.model.materials.Count(), 2);
    ASSERT_EQ(l.warnings.size(), 1u);
    EXPECT_EQ(l.warnings[0].kind, LoadWarning::Kind::TextureUnnamed);
    EXPECT_EQ(l.warnings[0].line, 2);
}

TEST(MtlReader, LinesOfManyWordsAndOddBytes)
{
    // Five hundred numbers after Kd fail as a bad colour line rather than being cut down to three.
    std::string many = "newmtl m\nKd";
    for (int i = 0; i < 500; ++i)
        many += " 1";
    Library l;
    EXPECT_EQ(l.Read(many + "\n"), MtlStatus::BadColourLine);
    // The size leaves out only the array's final terminator, so the NUL byte after Ka is part of
    // the text, and the read fails as a bad colour line.
    const char odd[] = "newmtl m\nKd 1\t0 0\nKa\0 1 1 1\n";
    Library o;
    EXPECT_EQ(o.Read(std::string_view(odd, sizeof(odd) - 1)), MtlStatus::BadColourLine);
}

// A texture decoder that runs out of memory.
struct ExhaustedTextures final : TextureDecoder {
    std::shared_ptr<const TextureImage> DecodeBmp(std::string_view) const override { throw std::bad_alloc(); }
    std::shared_ptr<const TextureImage> DecodePicture(std::string_view) const override { throw std::bad_alloc(); }
};

// Running out of memory stops the library at its line like a bad line, and
// ends the whole load of a model that names it.
TEST(MtlReader, OutOfMemoryStopsAtItsLineAndEndsTheModelsLoad)
{
    ExhaustedTextures textures;
    MemoryFileSource files;
    files.Add("lib/big.bmp", "pixels");
    files.Add("lib/m.mtl", "newmtl kept\nKd 0 1 0\nmap_Kd big.bmp\nnewmtl lost\n");
    Model model;
    LoadSession session(files, &textures);
    // An empty callback: this read is checked only for its status and its line.
    MtlReader reader(session, {});
    EXPECT_EQ(reader.Read("lib/m.mtl", model), MtlStatus::OutOfMemory);
    EXPECT_EQ(reader.StoppedAtLine(), 3);
    EXPECT_NE(model.FindMaterial("kept"), nullptr);
    EXPECT_EQ(model.FindMaterial("lost"), nullptr);

    Model loaded;
    AnalysedRead obj;
    obj.SetFileSource(files);
    obj.SetTextureDecoder(&textures);
    EXPECT_EQ(obj.LoadObjFromMemory("v 0 0 0\nmtllib m.mtl\nv 1 0 0\n", "lib/model.obj", loaded),
              ObjStatus::OutOfMemory);
    EXPECT_EQ(obj.StoppedAtLine(), 2);
    EXPECT_EQ(obj.FailureReason(), "out of memory");
}

}  // namespace
}  // namespace tarvelle
