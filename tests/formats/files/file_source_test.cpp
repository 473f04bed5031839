/*
 * Tests the FileSource interface through which model loading reads files. MemoryFileSource serves
 * named entries from memory, DiskFileSource reads the real filesystem, and AnalysedRead is pointed
 * at one of them with SetFileSource. The tests check that both sources give the same reasons and
 * entry kinds, and that a whole model with its library and textures loads from memory. They also
 * check that each library and texture is read once however often it is named, and that these
 * cached results equal reading every library again. CountingSource wraps another source and counts
 * reads per path.
 */
#include "formats/files/file_source.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/formats/decode/fake_texture_decoder.h"
#include "formats/files/disk_file_source.h"
#include "formats/files/memory_file_source.h"
#include "formats/mtl/mtl_reader.h"
#include "tests/formats/analysed_read.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "tests/support/picture_bombs.h"

namespace tarvelle {
namespace {

// Three vertices and three texture coordinates but no face; tests append mtllib, usemtl and f
// lines to this.
const char* const Triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";

// Counts the reads of each path, to show what a load reads how often.
class CountingSource final : public FileSource {
public:
    // Only a reference is kept, so the wrapped source must outlive this object.
    explicit CountingSource(const FileSource& inner) : inner_(inner) {}
    FileReadResult Read(const std::string& path, FileUse use, std::string* bytes) const override
    {
        // Read and OpenLines are const overrides, which is why reads is mutable. Both count,
        // because a file may be read whole or line by line.
        ++reads[path];
        return inner_.Read(path, use, bytes);
    }
    FileReadResult OpenLines(const std::string& path, FileUse use, LineReader& lines,
                             std::string& held) const override
    {
        ++reads[path];
        return inner_.OpenLines(path, use, lines, held);
    }
    // Kind and List look at entries without reading them, so they are passed through without
    // counting.
    EntryKind Kind(const std::string& path) const override { return inner_.Kind(path); }
    std::vector<FolderEntry> List(const std::string& folder) const override { return inner_.List(folder); }

    mutable std::map<std::string, int> reads;

private:
    const FileSource& inner_;
};

struct MemoryLoad {
    MemoryFileSource files;
    FakeTextureDecoder decoder;
    Model model;
    AnalysedRead reader;
    std::vector<LoadWarning> warnings;

    MemoryLoad()
    {
        reader.SetFileSource(files);
        reader.SetTextureDecoder(&decoder);
        // Warnings are collected instead of printed, so the tests can check that a load gave none.
        reader.SetWarnings([this](const LoadWarning& w) { warnings.push_back(w); });
    }
    // Code turns the ObjStatus into an int, and the tests treat 1 as a successful load.
    int Load(const std::string& path = "models/model.obj") { return Code(reader.LoadObj(path.c_str(), model)); }
};

TEST(FileSource, WholeModelLoadsFromMemoryWithLibraryAndTextures)
{
    MemoryLoad l;
    // The library is named with a backslash and different case, yet it is found at
    // models/parts/wood.mtl, so the separator and the case are both corrected.
    l.files.Add("models/model.obj",
                std::string(Triangle) + "mtllib Parts\\Wood.MTL\nusemtl oak\nf 1/1 2/2 3/3\n");
    l.files.Add("models/parts/wood.mtl",
                "newmtl oak\nKd 1 0 0\nmap_Kd grain.bmp\nnewmtl elm\nmap_Kd grain.bmp\nnewmtl ash\nmap_Kd Grain.png\n");
    l.files.Add("models/parts/grain.bmp", "Bitmap");
    l.files.Add("models/parts/grain.png", "Picture");
    ASSERT_EQ(l.Load(), 1);
    EXPECT_TRUE(l.warnings.empty());

    const Material* oak = l.model.FindMaterial("oak");
    const Material* elm = l.model.FindMaterial("elm");
    const Material* ash = l.model.FindMaterial("ash");
    ASSERT_TRUE(oak && elm && ash);
    EXPECT_EQ(oak->texturePath, "models/parts/grain.bmp");
    ASSERT_NE(oak->texture, nullptr);
    // The fake decoder keeps the file's bytes as pixels, so 'B' is the first byte of "Bitmap".
    EXPECT_EQ(oak->texture->pixels[0], 'B');
    // One file, decoded once, shared by both materials.
    EXPECT_EQ(elm->texture, oak->texture);
    EXPECT_EQ(l.decoder.bmp, std::vector<std::string>{"Bitmap"});
    // The case of a texture name is mended, as for a library.
    EXPECT_EQ(ash->texturePath, "models/parts/grain.png");
    EXPECT_EQ(l.decoder.picture, std::vector<std::string>{"Picture"});

    const Surface& surface = *l.model.items.ElementAt(0)->geometry;
    ASSERT_EQ(surface.TriangleCount(), 1);
    EXPECT_EQ(surface.triangles[0].material, oak);
    EXPECT_TRUE(surface.HasTexturedMaterial());
    // Each file appears once, in the order it was first needed: the model, then its library, then
    // the textures.
    EXPECT_EQ(l.reader.FilesRead(), (std::vector<std::string>{"models/model.obj", "models/parts/wood.mtl",
                                                               "models/parts/grain.bmp", "models/parts/grain.png"}));
}

TEST(FileSource, WithoutADecoderTexturesKeepTheirPathOnly)
{
    MemoryLoad l;
    // No decoder is set, so textures keep their path but no pixel data.
    l.reader.SetTextureDecoder(nullptr);
    l.files.Add("m/model.obj", "mtllib lib.mtl\n");
    l.files.Add("m/lib.mtl", "newmtl a\nmap_Kd t.bmp\n");
    // A sound header: only a file that holds no picture is warned of.
    l.files.Add("m/t.bmp", picture_bombs::PlainBmp(2, 2, 0, 0, 0));
    ASSERT_EQ(l.Load("m/model.obj"), 1);
    const Material* a = l.model.FindMaterial("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->texturePath, "m/t.bmp");
    EXPECT_EQ(a->texture, nullptr);
    EXPECT_TRUE(l.warnings.empty());
    // The texture's header was read to check it, so it counts as read.
    EXPECT_EQ(l.reader.FilesRead().back(), "m/t.bmp");
}

TEST(FileSource, MemoryEntriesAnswerLikeTheDisk)
{
    // One entry of each kind is added, so every reason a read can be refused is covered below.
    MemoryFileSource files;
    files.Add("a/file", "bytes");
    files.Add("a/pipe", "piped", MemoryFileSource::Entry::Pipe);
    files.Add("a/device", "", MemoryFileSource::Entry::Device);
    files.Add("a/locked", "secret", MemoryFileSource::Entry::Unreadable);
    files.Add("a/empty", "", MemoryFileSource::Entry::Folder);
    const struct {
        const char* path;
        FileUse use;
        const char* reason;
        EntryKind kind;
    } cases[] = {
        {"a/file", FileUse::RegularOnly, "", EntryKind::Other},
        {"a/./x/../file", FileUse::RegularOnly, "", EntryKind::Other},
        {"a/pipe", FileUse::RegularOnly, "Is a pipe, not a regular file", EntryKind::Other},
        {"a/pipe", FileUse::RegularOrPipe, "", EntryKind::Other},
        {"a/device", FileUse::RegularOrPipe, "Is a device, not a regular file", EntryKind::Other},
        {"a/locked", FileUse::RegularOnly, "Permission denied", EntryKind::Other},
        {"a/empty", FileUse::RegularOnly, "Is a directory", EntryKind::Folder},
        {"a", FileUse::RegularOnly, "Is a directory", EntryKind::Folder},
        {"a/none", FileUse::RegularOnly, "No such file or directory", EntryKind::Missing},
    };
    for (const auto& c : cases) {
        std::string bytes;
        EXPECT_EQ(files.Read(c.path, c.use, &bytes).reason, c.reason) << c.path;
        EXPECT_EQ(files.Kind(c.path), c.kind) << c.path;
    }
    std::vector<std::string> names;
    for (const FolderEntry& entry : files.List("a/"))
        names.push_back(entry.name + (entry.folder ? "/" : ""));
    // Listing is sorted by name, and a folder entry is marked here with a trailing slash.
    EXPECT_EQ(names, (std::vector<std::string>{"device", "empty/", "file", "locked", "pipe"}));
}

TEST(FileSource, DiskReadsRegularFilesAndNamesTheReasonOtherwise)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "disk_source";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "plain.txt").string();
    // Written in binary mode, so the CRLF must come back unchanged.
    std::ofstream(file, std::ios::binary) << "one\r\ntwo";
    DiskFileSource disk;
    std::string bytes;
    ASSERT_TRUE(disk.Read(file, FileUse::RegularOnly, &bytes).Ok());
    EXPECT_EQ(bytes, "one\r\ntwo");
    EXPECT_EQ(disk.Kind(file), EntryKind::Other);
    EXPECT_EQ(disk.Kind(folder.string()), EntryKind::Folder);
    EXPECT_EQ(disk.Read(folder.string(), FileUse::RegularOrPipe, &bytes).reason, "Is a directory");
    EXPECT_EQ(disk.Read((folder / "absent").string(), FileUse::RegularOnly, &bytes).reason,
              "No such file or directory");
    // No buffer is passed: the device is refused before anything would be read into it.
    EXPECT_EQ(disk.Read("/dev/null", FileUse::RegularOrPipe, nullptr).reason, "Is a device, not a regular file");
}

TEST(FileSource, EachLibraryIsReadOnceHoweverOftenItIsNamed)
{
    MemoryFileSource memory;
    CountingSource files(memory);
    // The model names itself as a library. The 4000 repeats make a read per mention easy to tell
    // apart from a read per file.
    std::string model = "mtllib model.obj\n";
    for (int i = 0; i < 4000; ++i)
        model += "mtllib lib.mtl missing.mtl\nnewmtl self\n";
    memory.Add("model.obj", model);
    memory.Add("lib.mtl", "newmtl a\nKd 0 1 0\nmap_Kd absent.bmp\n");
    Model loaded;
    AnalysedRead reader;
    reader.SetFileSource(files);
    std::vector<LoadWarning> warnings;
    reader.SetWarnings([&](const LoadWarning& w) { warnings.push_back(w); });
    ASSERT_EQ(reader.LoadObj("model.obj", loaded), ObjStatus::Ok);
    // The model once as the model and once as its own library.
    EXPECT_EQ(files.reads["model.obj"], 2);
    EXPECT_EQ(files.reads["lib.mtl"], 1);
    EXPECT_EQ(files.reads["missing.mtl"], 1);
    EXPECT_EQ(files.reads["absent.bmp"], 1);
    EXPECT_NE(loaded.FindMaterial("self"), nullptr);
    EXPECT_NE(loaded.FindMaterial("a"), nullptr);
    // One warning per file, not one per line naming it.
    ASSERT_EQ(warnings.size(), 2u);
    // The texture warning comes first because lib.mtl, and with it absent.bmp, is read before
    // missing.mtl on the first line that names both.
    EXPECT_EQ(warnings[0].Text(), "cannot open texture absent.bmp: No such file or directory");
    EXPECT_EQ(warnings[1].Text(), "cannot open material library missing.mtl: No such file or directory");
}

// The materials of a load that parses each library once equal those of
// reading every library again each time it is named.
TEST(FileSource, CachedLibrariesGiveTheResultOfReadingThemAgain)
{
    const std::string folder = testing::TempDir() + "cached_libraries/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "first.mtl") << "newmtl a\nKd 1 0 0\nKa 0 0 1\nmap_Kd a.bmp\nnewmtl b\nKs 0 1 0\n";
    // b's Ka has an unreadable value, so that line must also be handled the same way by both
    // paths.
    std::ofstream(folder + "second.mtl") << "newmtl a\nKd 0 1 0\nnewmtl c\nKd 0 0 1\nmap_Kd c.png\nnewmtl b\nKa 1 1 x\n";
    const char* const order[] = {"first.mtl", "second.mtl", "first.mtl", "second.mtl", "second.mtl"};
    std::string text;
    for (const char* name : order)
        text += std::string("mtllib ") + name + "\n";

    Model cached;
    AnalysedRead reader;
    // The in-memory text is given a path inside the folder, so the mtllib names resolve against
    // it.
    ASSERT_EQ(reader.LoadObjFromMemory(text, (folder + "model.obj").c_str(), cached), ObjStatus::Ok);

    Model reread;
    // Called first so that reread holds the default material just as a load does; that is why the
    // counts match and the materials line up by index.
    reread.GetDefaultMaterial();
    for (const char* name : order) {
        MtlReader library;
        library.Read((folder + name).c_str(), reread);
    }
    ASSERT_EQ(cached.materials.Count(), reread.materials.Count());
    // Four is the default material plus a, b and c.
    ASSERT_EQ(cached.materials.Count(), 4);
    for (int i = 0; i < cached.materials.Count(); ++i) {
        const Material& x = *cached.materials.ElementAt(i);
        const Material& y = *reread.materials.ElementAt(i);
        EXPECT_STREQ(x.name, y.name);
        EXPECT_EQ(x.ambient, y.ambient) << x.name;
        EXPECT_EQ(x.diffuse, y.diffuse) << x.name;
        EXPECT_EQ(x.specular, y.specular) << x.name;
        EXPECT_EQ(x.colour, y.colour) << x.name;
        EXPECT_EQ(x.texturePath, y.texturePath) << x.name;
    }
    // The second library, read last, left "a" green and "b" reset.
    EXPECT_EQ(cached.FindMaterial("a")->diffuse, Colour::FromBytes(0, 255, 0));
    // Redefining b in second.mtl resets it, dropping the Ks that first.mtl gave it.
    EXPECT_EQ(cached.FindMaterial("b")->diffuse, Colour::FromBytes(200, 100, 100));
    // a keeps the texture path that first.mtl gave it, resolved against the folder, even though
    // second.mtl, read last, names no map for it.
    EXPECT_EQ(cached.FindMaterial("a")->texturePath, folder + "a.bmp");
}

}  // namespace
}  // namespace tarvelle
