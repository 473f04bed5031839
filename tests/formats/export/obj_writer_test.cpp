/*
 * Tests the OBJ exporter. WriteObj takes a path and a Model, writes the OBJ text plus a material
 * library named after it in the same folder, and returns 1 on success or 0 on failure, filling an
 * optional error string with "<path>: <step>: <reason>". Each test builds a model in memory or
 * loads a sample, writes it into the per-test folder from WriterTest, and then either compares the
 * bytes with text built from ObjHeader and MtlHeader or reads the copy back and compares surfaces,
 * materials, texture coordinates and vertex colours. The failure tests check that a failed export
 * leaves any old files as they were and leaves no extra entries behind.
 */
#include "formats/export/obj_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/model_load.h"
#include "tests/formats/analysed_read.h"
#include "model/model.h"
#include "tests/formats/export/writer_test_support.h"

namespace tarvelle {
namespace {

using testing::MtlHeader;
using testing::ObjHeader;
using testing::WriterTest;

// The fixture declares nothing of its own, so PathOf, ReadFile and folder_ below all come from
// WriterTest, which gives each test a fresh folder.
class ObjWriterTest : public WriterTest {};

TEST_F(ObjWriterTest, EmptyModelWritesHeaderAndLibraryLineOnly)
{
    Model model;
    const std::string path = PathOf("empty.obj");
    ASSERT_EQ(WriteObj(path.c_str(), model), 1);
    EXPECT_EQ(ReadFile(path), std::string(ObjHeader) + "mtllib empty.mtl\n\n");
    // With no materials and no triangles, the OBJ file holds only the header, the mtllib line and
    // a blank line, yet the library still gets a DefaultMaterial entry with fixed Ka and Kd
    // values.
    EXPECT_EQ(ReadFile(PathOf("empty.mtl")), std::string(MtlHeader) +
                                                 "newmtl DefaultMaterial\n"
                                                 "Ka 0.2000 0.2000 0.2000\n"
                                                 "Kd 0.7843 0.3922 0.3922\n");
}

// One group per shown item, named after its group, numbers running across
// the file, "usemtl" only where the material changes, hidden groups left out.
TEST_F(ObjWriterTest, ItemsGroupsMaterialsAndNumbering)
{
    Model model;
    // Creation order is library order, so stone is written before wood in scene.mtl below.
    Material* stone = model.FindOrCreateMaterial("stone");
    Material* wood = model.FindOrCreateMaterial("wood");

    GeometryItem* a = model.AddSurfaceItem();
    a->geometry->AddTriangle({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, stone);
    a->geometry->AddTriangle({0, 0, 0}, {1, 1, 0}, {0, 1, 0});  // inherits stone

    // The group's single surface is its first, so it is written under "g first" rather than under
    // the item's own name.
    ModelGroup* first = model.AddGroup("first");
    GeometryItem* b = first->AddSurfaceItem();
    b->geometry->AddTriangle({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, stone);
    b->geometry->AddTriangle({1, 0, 1}, {1, 1, 1}, {0, 1, 1}, wood);
    // The material runs stone, wood, stone, so this group needs two usemtl lines. No usemtl is
    // written before its first triangle because stone is still current from item a. The four
    // distinct corners become v 5 to 8, after a's four, so the last face is "f 5 6 8".
    b->geometry->AddTriangle({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, stone);

    ModelGroup* hidden = model.AddGroup("hidden");
    hidden->AddSurfaceItem()->geometry->AddTriangle({9, 9, 9}, {8, 9, 9}, {9, 8, 9}, wood);
    // Hidden, so its triangle and vertices never reach the file, and numbering for e resumes at 9,
    // not 12.
    hidden->visible = 0;

    ModelGroup* second = model.AddGroup("second");
    // This empty surface is the group's first, so it produces a bare "g second" line; e, the
    // second surface, then keeps its own name.
    second->AddSurfaceItem();  // no triangles
    GeometryItem* e = second->AddSurfaceItem();
    // With no material, the face is written under "usemtl DefaultMaterial". Positions use the
    // shortest text that reads back the same value, so 3.00004 keeps all its digits and 1.125 is
    // not padded.
    e->geometry->AddTriangle({0.5, -0.25, 2}, {1.125, 0, 2}, {0, 3.00004, 2});  // no material

    const std::string path = PathOf("scene.obj");
    // Writing may assign each item its name and id, so the expected text is built only after this
    // call, from a->name and e->name.
    ASSERT_EQ(WriteObj(path.c_str(), model), 1);
    // The model's own item and the second surface of a group keep the
    // item's name; a group's first surface goes under the group's name.
    const std::string expected = std::string(ObjHeader) + "mtllib scene.mtl\n\n" +
                                 "g " + a->name.CStr() + "\n" +
                                 "\nusemtl stone\n"
                                 "v 0 0 0\n"
                                 "v 1 0 0\n"
                                 "v 1 1 0\n"
                                 "v 0 1 0\n"
                                 "\n"
                                 "f 1 2 3\n"
                                 "f 1 3 4\n"
                                 "g first\n"
                                 "v 0 0 1\n"
                                 "v 1 0 1\n"
                                 "v 0 1 1\n"
                                 "v 1 1 1\n"
                                 "\n"
                                 "f 5 6 7\n"
                                 "\nusemtl wood\n"
                                 "f 6 8 7\n"
                                 "\nusemtl stone\n"
                                 "f 5 6 8\n"
                                 "g second\n"
                                 "g " + e->name.CStr() + "\n" +
                                 "\nusemtl DefaultMaterial\n"
                                 "v 0.5 -0.25 2\n"
                                 "v 1.125 0 2\n"
                                 "v 0 3.00004 2\n"
                                 "\n"
                                 "f 9 10 11\n";
    EXPECT_EQ(ReadFile(path), expected);
    // The library is written before the default material is asked for, so
    // it holds the model's own materials.
    EXPECT_EQ(ReadFile(PathOf("scene.mtl")), std::string(MtlHeader) +
                                                 "newmtl stone\n"
                                                 "Ka 0.0000 0.0000 0.0000\n"
                                                 "Kd 0.0000 0.0000 0.0000\n"
                                                 "newmtl wood\n"
                                                 "Ka 0.0000 0.0000 0.0000\n"
                                                 "Kd 0.0000 0.0000 0.0000\n");
    // The model is only read: no ids renumbered, no material added.
    EXPECT_EQ(e->id, a->id + 4);
    // Two, not three: naming DefaultMaterial in the OBJ file did not create it in the model.
    EXPECT_EQ(model.materials.Count(), 2);
    EXPECT_EQ(model.FindMaterial("DefaultMaterial"), nullptr);
}

// Texture coordinates go out as "vt" lines numbered across the file, faces
// that have them as "f v/vt", and each material's texture as "map_Kd"
// relative to the library's folder; a face without them stays "f v".
TEST_F(ObjWriterTest, TexturedFacesKeepTheirCoordinatesAndTextures)
{
    Model model;
    Material* wood = model.FindOrCreateMaterial("wood");
    // A path under this test's folder that contains a space, so both the relative form written to
    // map_Kd and the unquoted space are checked.
    wood->texturePath = PathOf("maps/wood grain.png");
    Material* plain = model.FindOrCreateMaterial("plain");
    // An empty texture path gives this material no map_Kd line.
    plain->texturePath = "";

    GeometryItem* a = model.AddSurfaceItem();
    // These two triangles share corners and texture coordinates, which are welded. That gives v 1
    // to 4 and vt 1 to 4, so the second face reads "f 1/1 3/3 4/4".
    a->geometry->AddTriangleWithTexCoords({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0}, {1, 0}, {1, 1}, wood);
    a->geometry->AddTriangleWithTexCoords({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0}, {1, 1}, {0, 1}, wood);
    // This face has no texture coordinates, so it is written as plain "f 2 5 3". Its only new
    // corner, (2,0,0), becomes v 5.
    a->geometry->AddTriangle({1, 0, 0}, {2, 0, 0}, {1, 1, 0}, plain);
    GeometryItem* b = model.AddGroup("second")->AddSurfaceItem();
    // Numbering runs across the whole file, so this item's corners are v 6 to 8 and its
    // coordinates vt 5 to 7. Unlike positions, vt values are always written with four decimals.
    b->geometry->AddTriangleWithTexCoords({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0.25, 0.5}, {0.75, 0.5}, {0.25, 1}, wood);

    // The OBJ file goes into out/, so the library there must name the texture as "../maps/wood
    // grain.png".
    std::filesystem::create_directory(folder_ / "out");
    const std::string path = PathOf("out/copy.obj");
    ASSERT_EQ(WriteObj(path.c_str(), model), 1);
    EXPECT_EQ(ReadFile(path), std::string(ObjHeader) + "mtllib copy.mtl\n\n" +
                                  "g " + a->name.CStr() + "\n" +
                                  "\nusemtl wood\n"
                                  "v 0 0 0\n"
                                  "v 1 0 0\n"
                                  "v 1 1 0\n"
                                  "v 0 1 0\n"
                                  "v 2 0 0\n"
                                  "vt 0.0000 0.0000\n"
                                  "vt 1.0000 0.0000\n"
                                  "vt 1.0000 1.0000\n"
                                  "vt 0.0000 1.0000\n"
                                  "\n"
                                  "f 1/1 2/2 3/3\n"
                                  "f 1/1 3/3 4/4\n"
                                  "\nusemtl plain\n"
                                  "f 2 5 3\n"
                                  "g second\n"
                                  "\nusemtl wood\n"
                                  "v 0 0 1\n"
                                  "v 1 0 1\n"
                                  "v 0 1 1\n"
                                  "vt 0.2500 0.5000\n"
                                  "vt 0.7500 0.5000\n"
                                  "vt 0.2500 1.0000\n"
                                  "\n"
                                  "f 6/5 7/6 8/7\n");
    EXPECT_EQ(ReadFile(PathOf("out/copy.mtl")), std::string(MtlHeader) +
                                                    "newmtl wood\n"
                                                    "Ka 0.0000 0.0000 0.0000\n"
                                                    "Kd 0.0000 0.0000 0.0000\n"
                                                    "map_Kd ../maps/wood grain.png\n"
                                                    "newmtl plain\n"
                                                    "Ka 0.0000 0.0000 0.0000\n"
                                                    "Kd 0.0000 0.0000 0.0000\n");

    // Without texture coordinates nothing would show a texture: the library
    // stays as an untextured model's always was.
    Model untextured;
    // The same output path is reused, so this write replaces both copy.obj and copy.mtl. The check
    // then shows that a texture path alone, with no triangle carrying coordinates, gives neither
    // vt lines nor map_Kd.
    untextured.FindOrCreateMaterial("wood")->texturePath = PathOf("maps/wood grain.png");
    untextured.AddSurfaceItem()->geometry->AddTriangle({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    ASSERT_EQ(WriteObj(path.c_str(), untextured), 1);
    EXPECT_EQ(ReadFile(path).find("vt"), std::string::npos);
    EXPECT_EQ(ReadFile(PathOf("out/copy.mtl")).find("map_Kd"), std::string::npos);
}

TEST_F(ObjWriterTest, LibraryGoesBesideTheFileNamedAfterIt)
{
    // The folder name also contains a dot, so only the file's last extension may be replaced:
    // my.model.obj becomes my.model.mtl, and out.dir is left whole.
    std::filesystem::create_directory(folder_ / "out.dir");
    Model model;
    const std::string path = PathOf("out.dir/my.model.obj");
    ASSERT_EQ(WriteObj(path.c_str(), model), 1);
    EXPECT_EQ(ReadFile(path), std::string(ObjHeader) + "mtllib my.model.mtl\n\n");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "out.dir" / "my.model.mtl"));
}

TEST_F(ObjWriterTest, FileNamedLikeItsLibraryIsNotOverwrittenByIt)
{
    // The output path already ends in .mtl, so the library's name is the same file. The check
    // shows that what remains at that path is the OBJ text, not the library.
    Model model;
    const std::string path = PathOf("model.mtl");
    ASSERT_EQ(WriteObj(path.c_str(), model), 1);
    EXPECT_EQ(ReadFile(path), std::string(ObjHeader) + "mtllib model.mtl\n\n");
}

TEST_F(ObjWriterTest, FileThatCannotBeCreatedWritesNothing)
{
    Model model;
    // The first path has a missing folder. The second names the folder itself. Both return 0, and
    // is_empty confirms that neither call left a library or any other file behind.
    EXPECT_EQ(WriteObj(PathOf("missing/scene.obj").c_str(), model), 0);
    EXPECT_EQ(WriteObj(folder_.string().c_str(), model), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// A library that cannot be written fails the export, and the OBJ file that
// would name it is not written either.
TEST_F(ObjWriterTest, LibraryThatCannotBeWrittenFailsTheExport)
{
    Model model;
    model.AddSurfaceItem()->geometry->AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const std::string path = PathOf("scene.obj");
    // An old OBJ file is in place and a folder sits where the library must go, so creating the
    // library fails before the OBJ file is touched.
    std::ofstream(path) << "old scene";
    std::filesystem::create_directory(folder_ / "scene.mtl");
    std::string error;
    EXPECT_EQ(WriteObj(path.c_str(), model, &error), 0);
    EXPECT_EQ(error, PathOf("scene.mtl") + ": cannot create: Is a directory");
    EXPECT_EQ(ReadFile(path), "old scene");
    // Two entries means only the old scene.obj and the scene.mtl folder exist: no temporary file
    // was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2);
}

TEST_F(ObjWriterTest, NameWithSpacesNamesItsLibrary)
{
    Model model;
    const std::string path = PathOf("my scene.obj");
    ASSERT_EQ(WriteObj(path.c_str(), model), 1);
    // Spaces are kept in the mtllib line as they are, with no quoting or escaping.
    EXPECT_EQ(ReadFile(path), std::string(ObjHeader) + "mtllib my scene.mtl\n\n");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "my scene.mtl"));
}

// A disk that fills while the OBJ file is written (a child whose files may
// not grow past a few kilobytes) leaves both old files as they were.
TEST_F(ObjWriterTest, FullDiskLeavesTheOldFiles)
{
    const std::string path = PathOf("big.obj");
    std::ofstream(path) << "old obj";
    std::ofstream(PathOf("big.mtl")) << "old mtl";
    // The file-size limit applies only to the forked child, so the test runner itself is never
    // limited.
    const pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with "File too large" instead of
        // killing the child, so WriteObj can report the failure.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        Model model;
        Surface& surface = *model.AddSurfaceItem()->geometry;
        // Each triangle adds about two new welded corners, so the output is several thousand
        // lines, far more than the 8192 bytes allowed.
        for (int i = 0; i < 2000; ++i)
            surface.AddTriangle({i * 1.0, 0, 0}, {i + 1.0, 0, 0}, {i * 1.0, 1, 0});
        std::string error;
        const int written = WriteObj(path.c_str(), model, &error);
        // _exit skips the child's exit handlers and destructors; the exit code is 0 only if
        // WriteObj failed with exactly the expected error text.
        _exit(written == 0 && error == path + ": cannot write: File too large" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(path), "old obj");
    EXPECT_EQ(ReadFile(PathOf("big.mtl")), "old mtl");
    // Two entries: the old big.obj and big.mtl, with no temporary left by the write that failed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2);
}

// What the writer produces reads back as the same surfaces and materials.
TEST_F(ObjWriterTest, WrittenModelReadsBack)
{
    const std::string source = std::string(TARVELLE_SAMPLES_DIR) + "/groups_and_materials.obj";
    Model model;
    AnalysedRead reader;
    ASSERT_EQ(reader.LoadObj(source.c_str(), model), ObjStatus::Ok);
    // Both the original and the copy rebuild shownItems the same way, so the per-item counts are
    // compared in the same order.
    model.RebuildShownItems();
    std::vector<std::pair<int, int>> counts;
    for (const GeometryItem* item : model.shownItems)
        counts.emplace_back(item->geometry->TriangleCount(), item->geometry->VertexCount());

    const std::string path = PathOf("copy.obj");
    ASSERT_EQ(WriteObj(path.c_str(), model), 1);
    Model copy;
    AnalysedRead copyReader;
    ASSERT_EQ(copyReader.LoadObj(path.c_str(), copy), ObjStatus::Ok);
    copy.RebuildShownItems();
    std::vector<std::pair<int, int>> copyCounts;
    for (const GeometryItem* item : copy.shownItems)
        copyCounts.emplace_back(item->geometry->TriangleCount(), item->geometry->VertexCount());
    EXPECT_EQ(copyCounts, counts);
    ASSERT_GE(copy.shownItems.Count(), 2);
    // Element 1 is the second shown item; its first triangle carries stone in the sample, so it
    // must come back with stone's material.
    const Triangle& slab = copy.shownItems.ElementAt(1)->geometry->triangles[0];
    ASSERT_NE(slab.material, nullptr);
    EXPECT_STREQ(slab.material->name, "stone");
    // Four decimals and truncation to bytes may lose one unit per channel.
    const Colour original = model.FindMaterial("stone")->diffuse;
    EXPECT_NEAR(slab.material->diffuse.r, original.r, 1);
    EXPECT_NEAR(slab.material->diffuse.g, original.g, 1);
    EXPECT_NEAR(slab.material->diffuse.b, original.b, 1);
}


// A textured model's copy comes back textured: the same coordinates on the
// same corners, the same texture file.
TEST_F(ObjWriterTest, TexturedCopyReadsBackTextured)
{
    LoadRequest request;
    request.path = std::string(TARVELLE_SAMPLES_DIR) + "/textured_cube.obj";
    const LoadResult original = LoadModel(request);
    ASSERT_TRUE(original.report.Succeeded());
    std::filesystem::create_directory(folder_ / "copies");
    request.path = PathOf("copies/cube.obj");
    // The copy is written into copies/, one level below the sample, so its map_Kd path must be
    // relative and still resolve to the same texture file.
    ASSERT_EQ(WriteObj(request.path.c_str(), *original.model), 1);
    // The same request is reused with only the path changed, so the copy is loaded with the same
    // options as the original.
    const LoadResult copy = LoadModel(request);
    ASSERT_TRUE(copy.report.Succeeded()) << copy.report.reason;
    EXPECT_TRUE(copy.report.warnings.empty());

    const std::vector<GeometryItem*> items = original.model->VisibleItems();
    const std::vector<GeometryItem*> copied = copy.model->VisibleItems();
    ASSERT_EQ(copied.size(), items.size());
    int textured = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Surface& from = *items[i]->geometry;
        const Surface& to = *copied[i]->geometry;
        ASSERT_EQ(to.TriangleCount(), from.TriangleCount());
        for (std::size_t t = 0; t < from.triangles.Size(); ++t) {
            const Triangle& a = from.triangles[t];
            const Triangle& b = to.triangles[t];
            ASSERT_EQ(b.texCoords != nullptr, a.texCoords != nullptr) << "triangle " << t;
            if (!a.texCoords)
                continue;
            ++textured;
            for (int k = 0; k < 3; ++k) {
                // Coordinates are written with four decimals, so rounding moves each by at most
                // half of 0.0001, which is 0.00005.
                EXPECT_NEAR(b.texCoords->corner[k]->x, a.texCoords->corner[k]->x, 0.00005);
                EXPECT_NEAR(b.texCoords->corner[k]->y, a.texCoords->corner[k]->y, 0.00005);
            }
            ASSERT_NE(b.material, nullptr);
            // equivalent compares the files on disk, not the path strings, because the copy's path
            // is spelled relative to another folder.
            EXPECT_TRUE(std::filesystem::equivalent(b.material->texturePath, a.material->texturePath))
                << b.material->texturePath;
        }
    }
    // The total shows that triangles with coordinates were actually checked. Without it, a copy
    // and an original that both lacked coordinates would pass the loop.
    EXPECT_EQ(textured, 12);
}

// Vertex colours are written after the position, only where a vertex has
// one, and read back onto the same vertices.
TEST_F(ObjWriterTest, VertexColoursAreWrittenAndReadBack)
{
    Model model;
    AnalysedRead reader;
    ASSERT_EQ(reader.LoadObj((std::string(TARVELLE_TEST_DATA_DIR) + "/vertex_colours.obj").c_str(), model),
              ObjStatus::Ok);
    model.RebuildShownItems();
    const std::string path = PathOf("coloured.obj");
    ASSERT_EQ(WriteObj(path.c_str(), model), 1);
    const std::string text = ReadFile(path);
    // A coloured vertex gets its colour after the position, with four decimals per channel. An
    // uncoloured vertex has only its position, as the next check shows.
    EXPECT_NE(text.find("v 0 0 0 1.0000 0.0000 0.0000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("v 1 1 0\n"), std::string::npos) << text;
    Model copy;
    AnalysedRead copyReader;
    ASSERT_EQ(copyReader.LoadObj(path.c_str(), copy), ObjStatus::Ok);
    ASSERT_EQ(copy.shownItems.Count(), 1);
    const Surface& original = *model.shownItems.ElementAt(0)->geometry;
    const Surface& read = *copy.shownItems.ElementAt(0)->geometry;
    ASSERT_EQ(read.VertexCount(), original.VertexCount());
    for (int k = 0; k < read.VertexCount(); ++k) {
        const VertexColour* before = original.ColourOf(original.vertices[static_cast<std::size_t>(k)]);
        const VertexColour* after = read.ColourOf(read.vertices[static_cast<std::size_t>(k)]);
        // ColourOf returns null for a vertex without a colour, so the presence of a colour must
        // match vertex by vertex before the values are compared.
        ASSERT_EQ(after != nullptr, before != nullptr) << k;
        if (before) {
            EXPECT_EQ(*after, *before) << k;
        }
    }
}

}  // namespace
}  // namespace tarvelle
