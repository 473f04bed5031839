/*
 * Runs the OBJ reader end to end through AnalysedRead: each test reads text from memory, or a file
 * in the test-data folder, into a fresh Model and checks the status, the failing line and its
 * reason, the group tree, surfaces, materials, warnings and progress reports. The Loaded helper
 * connects the reader's progress and warning callbacks to vectors before any load, so a test reads
 * everything reported once the load returns. Several tests load the same content two ways, such as
 * a file on disk against its plain text, or with outlines recorded and unrecorded, and compare
 * flattened descriptions of the results. Line progress, the lonely-weld shortcut, colours and
 * scaling before welding are tested alongside the parsing rules.
 */
#include "tests/formats/analysed_read.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/formats/decode/fake_texture_decoder.h"
#include "formats/lines/line_progress.h"
#include "model/analysis/measures.h"
#include "model/model.h"
#include "model/topology/closedness.h"
#include "model/tree/surface_info.h"

namespace tarvelle {
namespace {

// Folder of the on-disk fixtures, set by the build through TARVELLE_TEST_DATA_DIR; paths inside
// .obj files and mtllib names are resolved against the folder of the loaded path.
const std::string DataDir = TARVELLE_TEST_DATA_DIR;

// One load's model, reader and everything the reader reported; each test builds a new one so that
// no reports or vertices carry over between cases.
struct Loaded {
    Model model;
    AnalysedRead reader;
    // Every percent the reader reported, in order; the progress tests compare this whole list.
    std::vector<float> progress;
    std::vector<LoadWarning> warnings;
    // Stays CannotOpen until Load runs, so a test that reads status without loading sees a
    // failure.
    ObjStatus status = ObjStatus::CannotOpen;

    // Both callbacks capture this, so reports land in this object's vectors; an instance is used
    // where it was built.
    Loaded()
    {
        reader.SetProgress([this](float percent) { progress.push_back(percent); });
        reader.SetWarnings([this](const LoadWarning& w) { warnings.push_back(w); });
    }

    // The default path only supplies the model's name and the folder for mtllib lookups; the text
    // itself never touches the disk.
    ObjStatus Load(std::string_view text, const std::string& path = "somewhere/model.obj")
    {
        status = reader.LoadObjFromMemory(text, path.c_str(), model);
        return status;
    }

    // Takes the item's surface at the given position in the group; the caller must know the item
    // exists, as ElementAt gets no check here.
    Surface& SurfaceAt(ModelGroup& group, int item) { return *group.items.ElementAt(item)->geometry; }
    // The model is passed as a group, so this is the surface of faces read before any "g" or "o"
    // line.
    Surface& FirstSurface() { return SurfaceAt(model, 0); }
};

const char* const Square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

TEST(ObjRead, EmptyFileLoadsAnEmptyModelNamedAfterTheFile)
{
    Loaded l;
    EXPECT_EQ(l.Load("", "dir/sub/Empty Model.obj"), ObjStatus::Ok);
    // The name is the file's stem: folders and the ".obj" extension dropped, the inner space kept.
    EXPECT_STREQ(l.model.name, "Empty Model");
    EXPECT_EQ(l.model.items.Count(), 0);
    EXPECT_EQ(l.model.children.Count(), 0);
    EXPECT_TRUE(l.progress.empty());
    // No line was read, so no line is reported as the stopping point.
    EXPECT_EQ(l.reader.StoppedAtLine(), 0);
    // The default material exists from the start of every load.
    EXPECT_NE(l.model.FindMaterial("DefaultMaterial"), nullptr);
}

TEST(ObjRead, FailingLinesStopTheLoadWithTheirStatusLineAndWords)
{
    // Prefix giving four vertices, so face corners 1 to 4 are valid and the failing line is 5.
    const std::string sq = Square;
    const struct {
        std::string text;
        ObjStatus status;
        int line;
        std::string reason;
    } cases[] = {
        {"v 1 2 3 4 5\n", ObjStatus::VertexValueCount, 1,
         "a \"v\" line has 5 values instead of three, four or six"},
        {"v 1 2\n", ObjStatus::VertexValueCount, 1, "a \"v\" line has 2 values instead of three, four or six"},
        {"v\r\n", ObjStatus::VertexValueCount, 1, "a \"v\" line has 0 values instead of three, four or six"},
        {"v 1 2 # 3\n", ObjStatus::VertexValueCount, 1,
         "a \"v\" line has 2 values instead of three, four or six"},
        {"# c\nv 1 2 x\n", ObjStatus::VertexNotNumber, 2, "the \"v\" value \"x\" is not a number"},
        {"v 1e999 2\x01" "3 x\n", ObjStatus::VertexNotNumber, 1, "the \"v\" value \"2?3\" is not a number"},
        {"v 1 -1e999 1e999\n", ObjStatus::VertexNotNumber, 1, "the \"v\" value \"-1e999\" is too large for a number"},
        {"v 1 2 3 red\n", ObjStatus::VertexNotNumber, 1, "the \"v\" value \"red\" is not a number"},
        {"v 1 2 3 0.5 red\n", ObjStatus::VertexValueCount, 1,
         "a \"v\" line has 5 values instead of three, four or six"},
        {"v nan 2 3 0.5 0.5 0.5\n", ObjStatus::VertexNotNumber, 1, "the \"v\" value \"nan\" is not a number"},
        {"f 1 2 3\n", ObjStatus::BadCorner, 1, "face corner \"1\": no vertex has been read yet"},
        {sq + "f -1 -2 -5\n", ObjStatus::BadCorner, 5,
         "face corner \"-5\": the vertex index counts back past the first of the 4 vertices read"},
        {sq + "f 1 2 5\n", ObjStatus::BadCorner, 5, "face corner \"5\": the vertex index is outside 1 to 4"},
        {sq + "f 1 2 0\n", ObjStatus::BadCorner, 5, "face corner \"0\": the vertex index is outside 1 to 4"},
        {sq + "f 1/2/3/4 2 3\n", ObjStatus::BadCorner, 5, "face corner \"1/2/3/4\" does not have one to three parts"},
        {sq + "f 1 2 3 x\n", ObjStatus::BadCorner, 5, "face corner \"x\": the vertex index is not an integer"},
        {sq + "f 1 2 4294967297\n", ObjStatus::BadCorner, 5,
         "face corner \"4294967297\": the vertex index is not an integer"},
        {sq + "f 1/a 2 3\n", ObjStatus::BadTexCoord, 5, "face corner \"1/a\": the texture index is not an integer"},
        {sq + "f 1/4294967297 2 3\n", ObjStatus::BadTexCoord, 5,
         "face corner \"1/4294967297\": the texture index is not an integer"},
        {sq + "f 1 2 3 4 9\n", ObjStatus::BadCorner, 5, "face corner \"9\": the vertex index is outside 1 to 4"},
        {sq + "v 2 0 0\nf 1 2 3 4 5/b\n", ObjStatus::BadTexCoord, 6,
         "face corner \"5/b\": the texture index is not an integer"},
        // Corners are checked in line order, and a vertex index out of range
        // is told before a texture part that is no integer.
        {sq + "f 1 7 3 x\n", ObjStatus::BadCorner, 5, "face corner \"7\": the vertex index is outside 1 to 4"},
        {sq + "f 1 7/x 3\n", ObjStatus::BadCorner, 5, "face corner \"7/x\": the vertex index is outside 1 to 4"},
        {sq + "f 1 2/x 9\n", ObjStatus::BadTexCoord, 5, "face corner \"2/x\": the texture index is not an integer"},
        {sq + "f 1 2\x01" "3 4\n", ObjStatus::BadCorner, 5, "face corner \"2?3\": the vertex index is not an integer"},
        {sq + "f 1 2 " + std::string(50, '9') + "\n", ObjStatus::BadCorner, 5,
         "face corner \"" + std::string(40, '9') + "...\": the vertex index is not an integer"},
        // Fewer than three corners are never read.
        {sq + "f 1 x\nf 1 2 x\n", ObjStatus::BadCorner, 6, "face corner \"x\": the vertex index is not an integer"},
    };
    // Each case gets its own Loaded, so a failure in one cannot leave state in the next.
    for (const auto& c : cases) {
        Loaded l;
        EXPECT_EQ(l.Load(c.text), c.status) << c.text;
        EXPECT_EQ(l.reader.StoppedAtLine(), c.line) << c.text;
        EXPECT_EQ(l.reader.FailureReason(), c.reason) << c.text;
    }
}

TEST(ObjRead, FailedLoadKeepsWhatCameBeforeWithoutAnalysis)
{
    Loaded l;
    EXPECT_EQ(l.Load(std::string(Square) + "f 1 2 3\ng next\nf 1 2 9\n"), ObjStatus::BadCorner);
    ASSERT_EQ(l.model.items.Count(), 1);
    EXPECT_EQ(l.FirstSurface().TriangleCount(), 1);
    ASSERT_EQ(l.model.children.Count(), 1);
    // The group's surface item exists although its only face failed.
    EXPECT_EQ(l.model.children.ElementAt(0)->items.Count(), 1);
    // The triangle edge set is built by the analysis only.
    EXPECT_EQ(l.FirstSurface().EdgeCount(), 0);
    // Nothing is shown, since the analysis that fills shownItems runs only on a good file.
    EXPECT_EQ(l.model.shownItems.Count(), 0);
}

TEST(ObjRead, VertexValuesFollowTheTextRules)
{
    Loaded l;
    // The face makes the surface take the vertices: vertices enter a surface only through faces,
    // so three are counted here.
    ASSERT_EQ(l.Load("v 1,5 -2.25e1 +3\nv 1e308 0 0\nv 2 0 0\nf 1 2 3\n"), ObjStatus::Ok);
    const Surface& s = l.FirstSurface();
    ASSERT_EQ(s.VertexCount(), 3);
    // A decimal comma reads as the integer part.
    EXPECT_EQ(s.vertices[0].x, 1.0);
    // "-2.25e1" is -2.25 × 10 = -22.5, and the leading "+" in "+3" is accepted.
    EXPECT_EQ(s.vertices[0].y, -22.5);
    EXPECT_EQ(s.vertices[0].z, 3.0);
    // 1e308 is still a finite double and is kept as read.
    EXPECT_EQ(s.vertices[1].x, 1e308);
}

TEST(ObjRead, TexturedCornersNeedATexturePartThatNamesACoordinate)
{
    const struct {
        const char* face;
        bool textured;
    } cases[] = {
        {"f 1/1 2/2 3/3", true},  {"f 1/1/1 2/2/2 3/3/3", true}, {"f 1/ 2/ 3/", false},
        {"f 1//1 2//2 3//3", false}, {"f 1/1 2/2 3/4", false},  {"f 1/1 2/2 3", false},
        {"f 1/0 2/2 3/3", false},
    };
    for (const auto& c : cases) {
        Loaded l;
        // A texture index out of range is no failure here, unlike a texture part that is not an
        // integer.
        ASSERT_EQ(l.Load(std::string(Square) + "vt 0 0\nvt 1\nvt 1 1 7\n" + c.face + "\n"), ObjStatus::Ok) << c.face;
        const Surface& s = l.FirstSurface();
        ASSERT_EQ(s.TriangleCount(), 1) << c.face;
        EXPECT_EQ(s.triangles[0].texCoords != nullptr, c.textured) << c.face;
        if (c.textured) {
            // "vt 1" has the second coordinate 0.
            EXPECT_EQ(s.triangles[0].texCoords->corner[1]->x, 1.0);
            EXPECT_EQ(s.triangles[0].texCoords->corner[1]->y, 0.0);
        }
    }
}

TEST(ObjRead, MalformedTexCoordLinesAreDroppedSilently)
{
    Loaded l;
    // Only "vt 0.5 0.5" is kept, so index 2 names no coordinate.
    ASSERT_EQ(l.Load(std::string(Square) + "vt\nvt x\nvt 0.5 0.5\nvt 1 y\nf 1/1 2/1 3/2\n"), ObjStatus::Ok);
    // The dropped lines cause no failure status; the load stays Ok.
    EXPECT_EQ(l.FirstSurface().triangles[0].texCoords, nullptr);
}

TEST(ObjRead, FacesOfTwoThreeAndFourCorners)
{
    Loaded l;
    // The two-corner face comes before any "g" line, so it belongs to the model's own surface.
    ASSERT_EQ(l.Load(std::string(Square) + "f 1 2\ng tri\nf 1 2 3\ng quad\nf 1 2 3 4\n"), ObjStatus::Ok);
    // Two corners add nothing, but the surface and its item exist.
    ASSERT_EQ(l.model.items.Count(), 1);
    EXPECT_EQ(l.FirstSurface().TriangleCount(), 0);
    Surface& tri = l.SurfaceAt(*l.model.children.ElementAt(0), 0);
    Surface& quad = l.SurfaceAt(*l.model.children.ElementAt(1), 0);
    EXPECT_EQ(tri.TriangleCount(), 1);
    EXPECT_EQ(tri.FaceEdges().Count(), 3);
    ASSERT_EQ(quad.TriangleCount(), 2);
    // Two fixed triangles (0, 1, 2) and (0, 2, 3); the diagonal is no outline edge.
    EXPECT_EQ(quad.triangles[1].corner[0], quad.triangles[0].corner[0]);
    EXPECT_EQ(quad.triangles[1].corner[1], quad.triangles[0].corner[2]);
    EXPECT_EQ(quad.FaceEdges().Count(), 4);
    // Four sides plus the shared diagonal: the analysis counts every triangle edge, outline or
    // not.
    EXPECT_EQ(quad.EdgeCount(), 5);
}

TEST(ObjRead, FaceOutlinesCanBeLeftUnrecorded)
{
    // Three, four and six corners: the fixed halves and the triangulator.
    const std::string text = std::string(Square) + "v 2 0 0\nv 2 1 0\nf 1 2 3\nf 1 2 3 4\nf 1 2 5 6 3 4\n";
    Loaded recorded;
    Loaded unrecorded;
    unrecorded.reader.SetRecordFaceEdges(false);
    ASSERT_EQ(recorded.Load(text), ObjStatus::Ok);
    ASSERT_EQ(unrecorded.Load(text), ObjStatus::Ok);
    const Surface& with = recorded.FirstSurface();
    const Surface& without = unrecorded.FirstSurface();
    EXPECT_GT(with.FaceEdges().Count(), 0);
    EXPECT_EQ(without.FaceEdges().Count(), 0);
    // Nothing is even queued for later, so turning recording off skips the outline work entirely.
    EXPECT_FALSE(without.HasQueuedFaceEdges());
    // Everything else is as when they are recorded.
    ASSERT_EQ(without.TriangleCount(), with.TriangleCount());
    EXPECT_EQ(without.VertexCount(), with.VertexCount());
    EXPECT_EQ(without.EdgeCount(), with.EdgeCount());
    for (int t = 0; t < with.TriangleCount(); ++t) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(without.triangles[t].corner[k]->number, with.triangles[t].corner[k]->number);
    }
}

TEST(ObjRead, OutlineEdgesOfADegenerateQuadHalfAreStillFound)
{
    Loaded l;
    // The first half (1, 2, 3) is a line and is refused; its corners are
    // stored anyway, so all four outline edges are found.
    ASSERT_EQ(l.Load("v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nf 1 2 3 4\n"), ObjStatus::Ok);
    const Surface& s = l.FirstSurface();
    EXPECT_EQ(s.TriangleCount(), 1);
    EXPECT_EQ(s.FaceEdges().Count(), 4);
    // The refused half is counted by the reader, not silently dropped.
    EXPECT_EQ(l.reader.RefusedTriangles(), 1);
}

TEST(ObjRead, LinesThatAreSkippedOrIgnored)
{
    Loaded l;
    // "vn", "o", "s", "l" and "vp" lines, unknown words such as "vnx", and upper-case "F" and "G"
    // all add nothing: keywords are matched by exact letter case.
    const std::string text = std::string(Square) +
                             "   # indented comment\n"
                             "vn 0 0 1\n"
                             "vnx anything\n"
                             "o object\ns 1\nl 1 2\nvp 0.5\nF 1 2 3\nG group\n"
                             "\n   \n";
    ASSERT_EQ(l.Load(text), ObjStatus::Ok);
    // An "o" line with no face after it makes no group, so the model stays empty.
    EXPECT_EQ(l.model.items.Count(), 0);
    EXPECT_EQ(l.model.children.Count(), 0);
}

TEST(ObjRead, GroupsAreChildrenOfTheModelAndNamedByTheirFirstWord)
{
    Loaded l;
    const std::string longName(80, 'n');
    // The trailing "g first" and the long name have no faces yet still become children: a "g" line
    // makes its group at once.
    ASSERT_EQ(l.Load(std::string(Square) + "f 1 2 3\ng first extra words\nf 1 2 3\nf 2 3 4\ng\nf 1 3 4\ng first\ng " +
                     longName + "\n"),
              ObjStatus::Ok);
    EXPECT_EQ(l.model.items.Count(), 1);
    ASSERT_EQ(l.model.children.Count(), 4);
    ModelGroup& first = *l.model.children.ElementAt(0);
    EXPECT_STREQ(first.name, "first");
    EXPECT_EQ(first.parent, &l.model);
    ASSERT_EQ(first.items.Count(), 1);
    EXPECT_EQ(l.SurfaceAt(first, 0).TriangleCount(), 2);
    // A "g" without a name is a group with an empty name, not the previous one's.
    EXPECT_STREQ(l.model.children.ElementAt(1)->name, "");
    // A second "g first" makes a new child rather than rejoining the earlier group.
    EXPECT_STREQ(l.model.children.ElementAt(2)->name, "first");
    EXPECT_EQ(l.model.children.ElementAt(2)->items.Count(), 0);
    // The 80-character name is cut to 63 characters.
    EXPECT_EQ(std::string(l.model.children.ElementAt(3)->name), std::string(63, 'n'));
}

TEST(ObjRead, MaterialSelection)
{
    Loaded l;
    // The library path is relative to the .obj file's folder, so it opens under the test-data
    // folder's two_libraries subfolder.
    ASSERT_EQ(l.Load(std::string(Square) + "mtllib two_libraries/first.mtl\nf 1 2 3\nusemtl red\nf 1 3 4\n"
                                           "usemtl nothing\nf 2 3 4\nusemtl Red\nf 1 2 4\n",
                     DataDir + "/model.obj"),
              ObjStatus::Ok);
    const Material* fallback = l.model.FindMaterial("DefaultMaterial");
    const Material* red = l.model.FindMaterial("red");
    ASSERT_NE(red, nullptr);
    const Surface& s = l.FirstSurface();
    ASSERT_EQ(s.TriangleCount(), 4);
    // A face read before any "usemtl" takes the default material.
    EXPECT_EQ(s.triangles[0].material, fallback);
    EXPECT_EQ(s.triangles[1].material, red);
    // A name no material has: no explicit material, so the surface's current one stays.
    EXPECT_EQ(s.triangles[2].material, red);
    EXPECT_EQ(s.triangles[3].material, red);
    // An unknown "usemtl" name gives no warning.
    EXPECT_TRUE(l.warnings.empty());
}

TEST(ObjRead, MaterialWithANameLongerThanAFieldIsStillFound)
{
    Loaded l;
    // 71 characters, longer than the material name field; the second "newmtl" with the same name
    // must find the first.
    const std::string longName = "m" + std::string(70, 'x');
    const std::string library = "newmtl " + longName + "\nKd 0 1 0\nnewmtl " + longName + "\n";
    const std::string path = testing::TempDir() + "long_name.mtl";
    // The library is written beside the model path in the temporary folder so that "mtllib" finds
    // it.
    std::ofstream(path) << library;
    ASSERT_EQ(l.Load(std::string(Square) + "mtllib long_name.mtl\nusemtl " + longName + "\nf 1 2 3\n",
                     testing::TempDir() + "model.obj"),
              ObjStatus::Ok);
    // One material, not two, and the face carries it.
    ASSERT_EQ(l.model.materials.Count(), 2);
    // Material 0 is the default, so the face carries the library's one material.
    EXPECT_EQ(l.FirstSurface().triangles[0].material, l.model.materials.ElementAt(1));
}

TEST(ObjRead, EveryLibraryOfAnMtllibLineIsReadInOrder)
{
    Loaded l;
    // The bare "mtllib" line names nothing and adds no warning; the missing library warns and does
    // not stop the ones after it.
    ASSERT_EQ(l.Load("mtllib first.mtl missing.mtl second.mtl\nmtllib\n", DataDir + "/two_libraries/model.obj"), ObjStatus::Ok);
    ASSERT_EQ(l.model.materials.Count(), 4);
    EXPECT_STREQ(l.model.materials.ElementAt(1)->name, "red");
    // "shared" keeps the position from its first definition when the second library redefines it.
    EXPECT_STREQ(l.model.materials.ElementAt(2)->name, "shared");
    EXPECT_STREQ(l.model.materials.ElementAt(3)->name, "blue");
    // The second library redefines "shared".
    EXPECT_EQ(l.model.FindMaterial("shared")->diffuse, Colour::FromBytes(0, 0, 255));
    ASSERT_EQ(l.warnings.size(), 1u);
    EXPECT_EQ(l.warnings[0].kind, LoadWarning::Kind::LibraryNotOpened);
    // The warning carries the full path resolved against the model's folder.
    EXPECT_EQ(l.warnings[0].path, DataDir + "/two_libraries/missing.mtl");
}

TEST(ObjRead, LibraryNamesWrittenOnWindowsAreFound)
{
    FakeTextureDecoder textures;
    Model model;
    AnalysedRead reader;
    reader.SetTextureDecoder(&textures);
    std::vector<LoadWarning> warnings;
    reader.SetWarnings([&](const LoadWarning& w) { warnings.push_back(w); });
    const std::string path = DataDir + "/windows_made/model.obj";
    // Backslash separator and upper-case name, as written on Windows; the reader must still find
    // the library on this file system.
    ASSERT_EQ(reader.LoadObjFromMemory("mtllib Library\\Shiny.MTL\n", path.c_str(), model), ObjStatus::Ok);
    const Material* shiny = model.FindMaterial("shiny");
    ASSERT_NE(shiny, nullptr);
    ASSERT_NE(shiny->texture, nullptr);
    // Options skipped, spaces kept, backslashes and letter case mended.
    ASSERT_EQ(textures.bmp.size(), 1u);
    EXPECT_EQ(shiny->texturePath, DataDir + "/windows_made/library/textures/wood grain.bmp");
    EXPECT_TRUE(warnings.empty());
}

TEST(ObjRead, AmongSeveralCaseMatchesTheFirstInByteOrderIsRead)
{
    const std::string folder = testing::TempDir() + "case_matches/";
    std::filesystem::create_directories(folder);
    // Two names match "a.mtl" ignoring case and neither matches it exactly; "A" is byte 0x41 and
    // "a" 0x61, so "A.mtl" comes first and its material "upper" is read.
    std::ofstream(folder + "a.MTL") << "newmtl lower\n";
    std::ofstream(folder + "A.mtl") << "newmtl upper\n";
    Loaded l;
    ASSERT_EQ(l.Load("mtllib a.mtl\n", folder + "model.obj"), ObjStatus::Ok);
    EXPECT_NE(l.model.FindMaterial("upper"), nullptr);
    EXPECT_EQ(l.model.FindMaterial("lower"), nullptr);
}

TEST(ObjRead, LibraryProblemsAreWarningsNotFailures)
{
    Loaded l;
    // A folder and a library with a bad line each give a warning, and the load status stays Ok.
    ASSERT_EQ(l.Load("mtllib two_libraries\nmtllib broken.mtl\n", DataDir + "/model.obj"), ObjStatus::Ok);
    ASSERT_EQ(l.warnings.size(), 2u);
    // A folder is a library that cannot be opened.
    EXPECT_EQ(l.warnings[0].kind, LoadWarning::Kind::LibraryNotOpened);
    EXPECT_EQ(l.warnings[1].kind, LoadWarning::Kind::LibraryFailed);
    EXPECT_EQ(l.warnings[1].status, MtlStatus::ColourNotNumber);
    EXPECT_EQ(l.warnings[1].line, 3);
    // The warning text names the library file and the failing line as "broken.mtl:3:".
    EXPECT_NE(l.warnings[1].Text().find("broken.mtl:3:"), std::string::npos);
    // What the library defined before its bad line stays.
    EXPECT_NE(l.model.FindMaterial("early"), nullptr);
}

TEST(ObjRead, ProgressReportsEachNewWholePercent)
{
    Loaded l;
    // The total is the line count, so each of the four lines gives 25 percent; the final read adds
    // 125.
    ASSERT_EQ(l.Load(std::string(Square)), ObjStatus::Ok);
    // Four line feeds; the fifth read meets the end of the file.
    EXPECT_EQ(l.progress, (std::vector<float>{25, 50, 75, 100, 125}));

    Loaded many;
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "# line\n";
    ASSERT_EQ(many.Load(text), ObjStatus::Ok);
    // With 1000 lines each whole percent is reported once, 100 reports from 1 to 100.
    ASSERT_EQ(many.progress.size(), 100u);
    EXPECT_FLOAT_EQ(many.progress.front(), 1.0f);
    EXPECT_FLOAT_EQ(many.progress.back(), 100.0f);

    // A large file is counted beside the reading: every whole percent still
    // comes, in order.
    Loaded large;
    text.clear();
    for (int i = 0; i < 100000; ++i)
        text += "# a comment line of some length\n";
    ASSERT_EQ(large.Load(text), ObjStatus::Ok);
    std::vector<float> wholes;
    for (int k = 1; k <= 100; ++k)
        wholes.push_back(static_cast<float>(k));
    // 100,000 lines give exactly the whole percents 1 to 100, none repeated or skipped.
    EXPECT_EQ(large.progress, wholes);
}

TEST(LineProgress, ATotalKnownLateTellsWhatAnEarlyOneWould)
{
    // Totals include 0, which must report nothing, and small totals where several lines share a
    // percent.
    for (const long long total : {0LL, 7LL, 1000LL, 3LL}) {
        std::vector<float> early;
        std::vector<float> late;
        const std::function<void(float)> toEarly = [&](float percent) { early.push_back(percent); };
        const std::function<void(float)> toLate = [&](float percent) { late.push_back(percent); };
        LineProgress known(toEarly);
        LineProgress unknown(toLate);
        known.SetTotal(total);
        // Lines run two past the total so that reports beyond the end are compared too.
        for (long long line = 1; line <= total + 2; ++line) {
            if (line == total / 2 + 1)
                unknown.SetTotal(total);
            known.Tell(line);
            unknown.Tell(line);
            // Before the total it reports nothing; from the moment it is set it has caught up with
            // every report of the early one.
            EXPECT_EQ(late.size(), line > total / 2 ? early.size() : 0u) << total << " " << line;
        }
        EXPECT_EQ(late, early) << total;
        EXPECT_EQ(early.empty(), total == 0) << total;
    }
}

// Once a surface is large, its lonely vertices (no other vertex within
// tolerance) are stored without a search. Points that reach the surface
// otherwise must still be found: the centre of a convex polygon's fan, and a
// vertex read after the faces began.
TEST(ObjRead, LonelyVerticesStillWeldToPointsAddedOtherwise)
{
    // A grid of 20000 vertices; 6600 triangles weld 19800 of them, three new
    // ones each, so the surface is large from the 5462nd on.
    std::string large;
    // Vertex i lies at (i % 200, i / 200, 0), so rows are 200 apart in number and one unit apart
    // in space.
    for (int i = 0; i < 20000; ++i)
        large += "v " + std::to_string(i % 200) + " " + std::to_string(i / 200) + " 0\n";
    std::string faces;
    // a runs 1, 4, 7, ... 19798, giving 6600 faces over vertices a, a + 1 and a + 200, none shared
    // between faces.
    for (int a = 1; a <= 19798; a += 3)
        faces += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + 200) + "\n";
    // Vertices 20001..20005 make a convex pentagon round (500.5, 0, 7), and
    // 20006 lies within tolerance of its centre; 19999 and 20000 are not
    // welded yet.
    std::string centre = large;
    const char* pentagon[] = {"501.5 0 7", "500.80901699 0.95105652 7", "499.69098301 0.58778525 7",
                              "499.69098301 -0.58778525 7", "500.80901699 -0.95105652 7"};
    for (const char* corner : pentagon)
        centre += std::string("v ") + corner + "\n";
    // Vertex 20006 is 0.00005 and 0.00003 away from the centre (500.5, 0, 7); the last face uses
    // it with the unwelded 19999 and 20000.
    centre += "v 500.50005 0.00003 7\n" + faces + "f 20001 20002 20003 20004 20005\nf 20006 19999 20000\n";
    // Vertex 20001 is read after the faces, within tolerance of vertex 6,
    // which no face has welded yet.
    const std::string late =
        large + faces + "v 5.00004 0 0\nf 20001 19999 20000\nf 6 19801 19802\n";
    for (const bool record : {false, true}) {
        Loaded l;
        l.reader.SetRecordFaceEdges(record);
        ASSERT_EQ(l.Load(centre), ObjStatus::Ok) << l.reader.FailureReason();
        const Surface& s = l.FirstSurface();
        // 6600 grid faces, five fan triangles of the convex pentagon, and the last face.
        ASSERT_EQ(s.TriangleCount(), 6600 + 5 + 1) << record;
        // The pentagon's corners and centre, then two more.
        EXPECT_EQ(s.VertexCount(), 19800 + 6 + 2) << record;
        // The last face's first corner welded to the fan centre, so it has the centre's x of 500.5
        // and not 20006's own.
        EXPECT_NEAR(s.triangles[6605].corner[0]->x, 500.5, 1e-9) << record;
        EXPECT_NE(s.triangles[6605].corner[0]->x, 500.50005) << record;

        Loaded l2;
        l2.reader.SetRecordFaceEdges(record);
        ASSERT_EQ(l2.Load(late), ObjStatus::Ok) << l2.reader.FailureReason();
        const Surface& t = l2.FirstSurface();
        ASSERT_EQ(t.TriangleCount(), 6602) << record;
        // Vertex 6 welds to the one read before it.
        EXPECT_EQ(t.VertexCount(), 19800 + 3 + 2) << record;
        // The welded corner keeps the position stored first, 5.00004, not vertex 6's 5.
        EXPECT_EQ(t.triangles[6601].corner[0]->x, 5.00004) << record;
    }
}

TEST(ObjRead, ScaleMultipliesCoordinatesBeforeWelding)
{
    // The fourth vertex is 0.00005 from the origin, so at scale 1 it welds to vertex 1 and the
    // second face degenerates.
    const std::string tiny = "v 0 0 0\nv 0.001 0 0\nv 0 0.001 0\nv 0.00005 0 0\nf 1 2 3\nf 1 4 3\n";
    Loaded plain;
    ASSERT_EQ(plain.Load(tiny), ObjStatus::Ok);
    // The first is small but well shaped: kept. The second's first two
    // corners weld: refused.
    EXPECT_EQ(plain.FirstSurface().TriangleCount(), 1);
    EXPECT_EQ(plain.reader.RefusedTriangles(), 1);

    Loaded scaled;
    scaled.reader.SetScale(1000.0);
    ASSERT_EQ(scaled.Load(tiny), ObjStatus::Ok);
    const Surface& s = scaled.FirstSurface();
    EXPECT_EQ(s.TriangleCount(), 2);
    // 0.001 × 1000 = 1: the stored coordinates are the scaled ones.
    EXPECT_EQ(s.vertices[1].x, 1.0);
    // 0.05 apart now: no longer welded to the origin.
    EXPECT_EQ(s.VertexCount(), 4);
    EXPECT_EQ(scaled.reader.RefusedTriangles(), 0);
}

TEST(ObjRead, AnalysisRunsAtTheEndOfAGoodFile)
{
    // A unit cube with every face listed clockwise seen from outside.
    const std::string cube =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
        "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 4 8 5 1\n";
    Loaded l;
    ASSERT_EQ(l.Load(cube), ObjStatus::Ok);
    const Surface& s = l.FirstSurface();
    // Eight vertices and twelve triangles: twelve cube edges plus six face diagonals.
    EXPECT_EQ(s.EdgeCount(), 18);
    // The six diagonals are no outline edges, leaving the twelve cube edges.
    EXPECT_EQ(s.FaceEdges().Count(), 12);
    EXPECT_DOUBLE_EQ(SignedVolume(s), 1.0);
    std::int32_t code = 0;
    EXPECT_TRUE(TestClosed(s, code));
    // The analysis after a good file shows the item and sets the model centre; the cube's centre
    // has x = 0.5.
    EXPECT_EQ(l.model.shownItems.Count(), 1);
    EXPECT_EQ(l.model.centre.x, 0.5);
}

TEST(ObjRead, ReaderUsedAgainIndexesTheNewFileFromOne)
{
    Loaded l;
    // The first file reads three vertices but no face, so its model has no surface.
    ASSERT_EQ(l.Load("v 5 5 5\nv 6 5 5\nv 5 6 5\n"), ObjStatus::Ok);
    Model second;
    ASSERT_EQ(l.reader.LoadObjFromMemory("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "b.obj", second), ObjStatus::Ok);
    // Index 1 in the second file means that file's first vertex (0,0,0), not the earlier (5,5,5).
    EXPECT_EQ(second.items.ElementAt(0)->geometry->vertices[0].x, 0.0);
}

TEST(ObjRead, FilesOnDisk)
{
    Model model;
    AnalysedRead reader;
    // Lines end in CR LF: read exactly like LF.
    ASSERT_EQ(reader.LoadObj((DataDir + "/crlf_quad.obj").c_str(), model), ObjStatus::Ok);
    EXPECT_STREQ(model.name, "crlf_quad");
    ASSERT_EQ(model.children.Count(), 1);
    EXPECT_STREQ(model.children.ElementAt(0)->name, "quad");
    EXPECT_NE(model.FindMaterial("red"), nullptr);
    EXPECT_EQ(model.children.ElementAt(0)->items.ElementAt(0)->geometry->TriangleCount(), 2);

    Model untouched;
    EXPECT_EQ(reader.LoadObj((DataDir + "/no_such_file.obj").c_str(), untouched), ObjStatus::CannotOpen);
    // A folder path cannot be opened as a file either.
    EXPECT_EQ(reader.LoadObj(DataDir.c_str(), untouched), ObjStatus::CannotOpen);
    // A failed open adds nothing, not even the default material that an empty file gets.
    EXPECT_EQ(untouched.materials.Count(), 0);
    EXPECT_STREQ(untouched.name, "");
    // After a failed open no line counts as read.
    EXPECT_EQ(reader.StoppedAtLine(), 0);
}

// Each surface's triangles by their corners' coordinates and texture
// coordinates, and its outline edges, to compare two models.
std::vector<std::string> Triangles(const ModelGroup& group)
{
    std::vector<std::string> lines;
    for (const GeometryItem* item : group.items) {
        const Surface& s = *item->geometry;
        for (int t = 0; t < s.TriangleCount(); ++t) {
            std::string line;
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = *s.triangles[t].corner[k];
                // std::to_string gives six decimals, so positions are compared rounded to those
                // digits.
                line += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + " ";
                if (const TexCoordTriple* uv = s.triangles[t].texCoords)
                    line += std::to_string(uv->corner[k]->x) + "," + std::to_string(uv->corner[k]->y) + " ";
            }
            lines.push_back(line);
        }
        // Only the outline count per surface is compared, not the edges themselves.
        lines.push_back("outline " + std::to_string(s.FaceEdges().Count()));
    }
    // Child groups come after the group's own items, in tree order, so both models must match in
    // shape too.
    for (const ModelGroup* child : group.children) {
        const std::vector<std::string> more = Triangles(*child);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

// Files as other programs write them load as their plain equivalents: tabs
// and other blanks between words, comments after the data, a weight after a
// position, indices counted back from the last vertex read.
TEST(ObjRead, CommonWritingsLoadAsTheirPlainEquivalents)
{
    const struct {
        const char* file;
        const char* plain;
    } cases[] = {
        {"tab_separated.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n"},
        {"trailing_comments.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\ng box#1\n"},
        {"vertex_weights.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n"},
        {"relative_indices.obj",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n"
         "v 2 0 0\nv 2 1 0\nf 2 5 6\ng pentagon\n"
         "v 0 0 1\nv 1 0 1\nv 1.5 0.5 1\nv 1 1 1\nv 0 1 1\nf 7/1 8/2 9/3 10/4 11/9\n"},
    };
    for (const auto& c : cases) {
        Model model;
        AnalysedRead reader;
        // Each fixture is compared with the plain text written beside it in cases.
        ASSERT_EQ(reader.LoadObj((DataDir + "/" + c.file).c_str(), model), ObjStatus::Ok)
            << c.file << ": " << reader.FailureReason();
        Loaded plain;
        ASSERT_EQ(plain.Load(c.plain), ObjStatus::Ok) << c.file;
        const std::vector<std::string> triangles = Triangles(model);
        // More than one line means at least one triangle besides the outline count, so an empty
        // load cannot pass.
        EXPECT_GT(triangles.size(), 1u) << c.file;
        EXPECT_EQ(triangles, Triangles(plain.model)) << c.file;
        ASSERT_EQ(model.children.Count(), plain.model.children.Count()) << c.file;
        for (int g = 0; g < model.children.Count(); ++g)
            EXPECT_STREQ(model.children.ElementAt(g)->name, plain.model.children.ElementAt(g)->name) << c.file;
    }
}

// A relative texture index outside those read gives a plain triangle; one
// that counts back past the first vertex stops the load as any index
// outside does.
TEST(ObjRead, RelativeIndicesGoThroughTheChecksOfAbsoluteOnes)
{
    Loaded l;
    // Only one "vt" is read: texture index -2 counts back past it, so the first face is
    // untextured; -1 names it, so the second is textured.
    ASSERT_EQ(l.Load(std::string(Square) + "vt 0 0\nf -4/-1 -3/-1 -2/-2\nf -4/-1 -3/-1 -2/-1\n"), ObjStatus::Ok);
    EXPECT_EQ(l.FirstSurface().triangles[0].texCoords, nullptr);
    EXPECT_NE(l.FirstSurface().triangles[1].texCoords, nullptr);
    for (const char* face : {"f -1 -2 -5", "f -1 -2 -3 -5", "f -1 -2 -3 -4 -6", "f -1 -2 0"}) {
        Loaded bad;
        EXPECT_EQ(bad.Load(std::string(Square) + face + "\n"), ObjStatus::BadCorner) << face;
        EXPECT_EQ(bad.reader.StoppedAtLine(), 5) << face;
    }
}

// A welded vertex keeps the colour of the "v" line that made it; a face is
// coloured only where all its corners are.
TEST(ObjRead, VertexColoursStayWithTheVertexThatFirstHadThem)
{
    Model model;
    AnalysedRead reader;
    ASSERT_EQ(reader.LoadObj((DataDir + "/vertex_colours.obj").c_str(), model), ObjStatus::Ok);
    const Surface& s = *model.items.ElementAt(0)->geometry;
    ASSERT_EQ(s.VertexCount(), 4);
    // Of the four vertices, the first and third carry colours and the fourth none; the first
    // triangle has all its corners coloured, the second does not.
    ASSERT_TRUE(s.HasVertexColours());
    const VertexColour* red = s.ColourOf(s.vertices[0]);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(*red, (VertexColour{1, 0, 0}));
    EXPECT_EQ(*s.ColourOf(s.vertices[2]), (VertexColour{0, 0, 1}));
    EXPECT_EQ(s.ColourOf(s.vertices[3]), nullptr);
    EXPECT_TRUE(s.HasCornerColours(s.triangles[0]));
    EXPECT_FALSE(s.HasCornerColours(s.triangles[1]));

    // The centre of a fan takes the mean of its corners' colours.
    Loaded fan;
    // Corner colours are (1,0,0), (0,1,0), (0,0,1), (1,1,1) and (0,0,0); the convex pentagon is
    // fanned around its centroid.
    ASSERT_EQ(fan.Load("v 0 0 0 1 0 0\nv 2 0 0 0 1 0\nv 3 2 0 0 0 1\nv 1 3 0 1 1 1\nv -1 2 0 0 0 0\nf 1 2 3 4 5\n"),
              ObjStatus::Ok);
    const Surface& f = fan.FirstSurface();
    ASSERT_EQ(f.VertexCount(), 6);
    const Vertex* centreVertex = nullptr;
    for (std::size_t k = 0; k < f.vertices.Size(); ++k) {
        // The corners have whole coordinates.
        if (f.vertices[k].y != std::floor(f.vertices[k].y))
            centreVertex = &f.vertices[k];
    }
    ASSERT_NE(centreVertex, nullptr);
    const VertexColour* centre = f.ColourOf(*centreVertex);
    ASSERT_NE(centre, nullptr);
    // Each channel is the mean of five corners: red (1 + 0 + 0 + 1 + 0) / 5 = 0.4, and green and
    // blue alike.
    EXPECT_FLOAT_EQ(centre->r, 0.4f);
    EXPECT_FLOAT_EQ(centre->g, 0.4f);
    EXPECT_FLOAT_EQ(centre->b, 0.4f);
    Loaded plain;
    ASSERT_EQ(plain.Load(std::string(Square) + "f 1 2 3\n"), ObjStatus::Ok);
    // A file without colour values gives a surface with no colour store.
    EXPECT_FALSE(plain.FirstSurface().HasVertexColours());
}

TEST(ObjRead, LineNumbersCountFileLinesNotPieces)
{
    Loaded l;
    // A 5000-character comment comes back as two pieces; the bad line is still line 3.
    const std::string text = "# " + std::string(5000, 'c') + "\nv 0 0 0\nv 1 1\n";
    EXPECT_EQ(l.Load(text), ObjStatus::VertexValueCount);
    EXPECT_EQ(l.reader.StoppedAtLine(), 3);
}

TEST(ObjRead, HostileInputNeitherCrashesNorHangs)
{
    std::string garbage;
    for (int i = 0; i < 20000; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    std::string manyTokens = "v";
    for (int i = 0; i < 3000; ++i)
        manyTokens += " 1";
    // The text after each NUL byte is ignored: otherwise "x" would fail the face.
    const char nulText[] = "v 1 2 3\0 4\nv 0 0 0\nv 1 0 0\nf 1 2 3\0 x\n";
    const std::string nul(nulText, sizeof(nulText) - 1);
    // 3000 slashes make one corner token with far more than three parts.
    const std::string longFace = std::string(Square) + "f 1" + std::string(3000, '/') + " 2 3\n";
    // Values near the largest double, and one out of range that must fail cleanly.
    const std::string huge = "v 1e308 1e308 1e308\nv -1e308 1e308 0\nv 0 -1e308 1e308\nv 1e999 -1e999 0\nf 1 2 3\nf 1 2 4\n";
    // The last line has no line feed.
    const std::string ragged = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3";

    for (const std::string* text : std::vector<const std::string*>{&garbage, &manyTokens, &nul, &longFace, &huge, &ragged}) {
        Loaded l;
        l.Load(*text);
        // The load may succeed or fail, but its status code must stay at most 1 whatever the text.
        EXPECT_LE(Code(l.status), 1);
    }
    Loaded withNul;
    EXPECT_EQ(withNul.Load(nul), ObjStatus::Ok);
    // The NUL text is also checked exactly: Ok, and its one face gives one triangle.
    EXPECT_EQ(withNul.FirstSurface().TriangleCount(), 1);
}

TEST(ObjRead, WorstFacesALineCanHoldLoad)
{
    // About 2000 corners over a zig-zag of vertices: concave, ear-clipped.
    std::string text;
    const int n = 1000;
    // The upper row zig-zags between y = 1 and 0.5; the lower row, listed backwards, between -1
    // and -0.5, giving a concave outline.
    for (int i = 0; i < n; ++i)
        text += "v " + std::to_string(i) + " " + std::to_string(i % 2 ? 1.0 : 0.5) + " 0\n";
    for (int i = n - 1; i >= 0; --i)
        text += "v " + std::to_string(i) + " " + std::to_string(i % 2 ? -1.0 : -0.5) + " 0\n";
    std::string face = "f";
    for (int i = 1; i <= 2 * n; ++i) {
        const std::string corner = " " + std::to_string(i);
        // Corners are added only while the line stays within 4095 characters, the longest face a
        // line can hold.
        if (face.size() + corner.size() > 4095)
            break;
        face += corner;
    }
    std::string worst = "f";
    // Every corner names vertex 1, so the whole face is one point.
    while (worst.size() + 2 <= 4095)
        worst += " 1";
    // A convex nonagon walked round and round: sides overlap, none cross.
    std::string nonagon;
    for (int i = 0; i < 9; ++i)
        nonagon += "v " + std::to_string(std::cos(i * 0.6981317)) + " " + std::to_string(std::sin(i * 0.6981317)) + " 0\n";
    std::string wound = "f";
    // Corners cycle 1 to 9 for as long as the line length allows.
    for (int i = 0; wound.size() + 2 <= 4095; ++i)
        wound += " " + std::to_string(i % 9 + 1);
    Loaded zigzag;
    EXPECT_EQ(zigzag.Load(text + face + "\n"), ObjStatus::Ok);
    // Only the zig-zag is required to give triangles; the other two must just load.
    EXPECT_GT(zigzag.FirstSurface().TriangleCount(), 0);
    Loaded same;
    EXPECT_EQ(same.Load("v 0 0 0\n" + worst + "\n"), ObjStatus::Ok);
    Loaded round;
    EXPECT_EQ(round.Load(nonagon + wound + "\n"), ObjStatus::Ok);
}

}  // namespace
}  // namespace tarvelle

namespace tarvelle {
namespace {

// Names of the model's direct child groups in tree order, copied so they can be compared as
// strings.
std::vector<std::string> GroupNames(const Model& model)
{
    std::vector<std::string> names;
    for (const ModelGroup* group : model.children)
        names.emplace_back(group->name.CStr());
    return names;
}

// Sum of triangles over the group's own items, not its children.
int TrianglesOf(const ModelGroup& group)
{
    int count = 0;
    for (const GeometryItem* item : group.items)
        count += item->geometry->TriangleCount();
    return count;
}

// A unit sphere of 200 rings of 250 segments: 99,500 triangles, those by
// the poles under 1e-4 in twice their area, every one well shaped.
TEST(ObjRead, FineMeshOfAUnitSphereKeepsEveryTriangle)
{
    constexpr int Rings = 200;
    constexpr int Segments = 250;
    const double pi = std::acos(-1.0);
    // Point 1 is the north pole; each of 199 rings adds 250 points, then the south pole ends the
    // list.
    std::vector<Vector3D> points{{0, 0, 1}};
    for (int r = 1; r < Rings; ++r) {
        const double polar = pi * r / Rings;
        for (int s = 0; s < Segments; ++s) {
            const double around = 2 * pi * s / Segments;
            points.push_back({std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around), std::cos(polar)});
        }
    }
    points.push_back({0, 0, -1});
    std::vector<std::array<int, 3>> faces;  // numbered from 1, outward
    // One-based vertex number of a ring and segment; the modulo wraps segment 250 back to 0,
    // closing each ring.
    const auto at = [](int ring, int segment) { return 2 + (ring - 1) * Segments + segment % Segments; };
    // The south pole's one-based number is the point count.
    const int south = static_cast<int>(points.size());
    // Per segment: one north cap triangle, two per band across 198 bands and one south cap
    // triangle, 398 in all; times 250 is 99,500.
    for (int s = 0; s < Segments; ++s) {
        faces.push_back({1, at(1, s), at(1, s + 1)});
        for (int r = 1; r + 1 < Rings; ++r) {
            faces.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            faces.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
        faces.push_back({south, at(Rings - 1, s + 1), at(Rings - 1, s)});
    }
    std::string text;
    // Room for one line: nine decimals per coordinate fit well inside 96 characters.
    char line[96];
    for (const Vector3D& p : points) {
        std::snprintf(line, sizeof line, "v %.9f %.9f %.9f\n", p.x, p.y, p.z);
        text += line;
    }
    double volume = 0.0;
    for (const auto& f : faces) {
        std::snprintf(line, sizeof line, "f %d %d %d\n", f[0], f[1], f[2]);
        text += line;
        const Vector3D& a = points[static_cast<std::size_t>(f[0] - 1)];
        const Vector3D& b = points[static_cast<std::size_t>(f[1] - 1)];
        const Vector3D& c = points[static_cast<std::size_t>(f[2] - 1)];
        // Signed volume of the tetrahedron from the origin to the triangle, a · (b × c) / 6;
        // summed over the closed mesh it gives the enclosed volume.
        volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
    }
    ASSERT_EQ(faces.size(), 99500u);

    Loaded l;
    ASSERT_EQ(l.Load(text), ObjStatus::Ok);
    // Even the tiny triangles near the poles pass the shape checks.
    EXPECT_EQ(l.reader.RefusedTriangles(), 0);
    SurfaceInfo info;
    ASSERT_TRUE(FillSurfaceInfo(*l.model.items.ElementAt(0), info));
    EXPECT_EQ(info.triangleCount, 99500);
    EXPECT_TRUE(info.closed);
    // The reader's volume must match the sum computed here, and that sum must be within 1e-3 of
    // the unit sphere's 4π/3.
    EXPECT_NEAR(info.volume, volume, 1e-3);
    EXPECT_NEAR(volume, 4 * pi / 3, 1e-3);
}

TEST(ObjRead, ObjectsAreGroupsFromTheirFirstFace)
{
    Model box;
    AnalysedRead reader;
    ASSERT_EQ(reader.LoadObj((DataDir + "/cornell_box_objects.obj").c_str(), box), ObjStatus::Ok);
    EXPECT_EQ(GroupNames(box), (std::vector<std::string>{"floor", "ceiling", "light", "back_wall", "right_wall",
                                                         "left_wall", "short_block", "tall_block"}));
    // Every face lies under an object, so the model's own surface list is empty.
    EXPECT_TRUE(box.items.Empty());
    EXPECT_EQ(TrianglesOf(*box.children.ElementAt(0)), 2);
    EXPECT_EQ(TrianglesOf(*box.children.ElementAt(7)), 10);

    Model named;
    ASSERT_EQ(reader.LoadObj((DataDir + "/object_then_group.obj").c_str(), named), ObjStatus::Ok);
    // "o hull" then "g hull" is one group; "o empty" gets no face; "g planks"
    // after "o deck" takes its face; "o mast" starts a group at its face.
    EXPECT_EQ(GroupNames(named), (std::vector<std::string>{"hull", "planks", "mast"}));
    // Each named group holds exactly one triangle.
    for (const ModelGroup* group : named.children)
        EXPECT_EQ(TrianglesOf(*group), 1) << group->name.CStr();
}

TEST(ObjRead, ValidFilesOtherReadersOpenLoad)
{
    Model material;
    AnalysedRead reader;
    ASSERT_EQ(reader.LoadObj((DataDir + "/usemtl_without_name.obj").c_str(), material), ObjStatus::Ok);
    const Material* red = material.FindMaterial("red");
    ASSERT_NE(red, nullptr);
    const Surface& faces = *material.items.ElementAt(0)->geometry;
    ASSERT_EQ(faces.TriangleCount(), 2);
    // The second triangle carries "red".
    EXPECT_EQ(faces.triangles[1].material, red);

    Model colours;
    ASSERT_EQ(reader.LoadObj((DataDir + "/nan_vertex_colour.obj").c_str(), colours), ObjStatus::Ok);
    const Surface& coloured = *colours.items.ElementAt(0)->geometry;
    ASSERT_EQ(coloured.VertexCount(), 4);
    // The vertex keeps its position though it has no colour.
    EXPECT_EQ(coloured.vertices[1].x, 1.0);
    EXPECT_NE(coloured.ColourOf(coloured.vertices[0]), nullptr);
    EXPECT_EQ(coloured.ColourOf(coloured.vertices[1]), nullptr);
    // Of four vertices, only the first and last carry colours, and the load still succeeds.
    EXPECT_EQ(coloured.ColourOf(coloured.vertices[2]), nullptr);
    EXPECT_NE(coloured.ColourOf(coloured.vertices[3]), nullptr);
}

TEST(ObjRead, FacesThatAreNotFlatAreCut)
{
    Model model;
    AnalysedRead reader;
    ASSERT_EQ(reader.LoadObj((DataDir + "/folded_pentagon.obj").c_str(), model), ObjStatus::Ok);
    // No triangle of the cut faces is refused.
    EXPECT_EQ(reader.RefusedTriangles(), 0);
    ASSERT_EQ(model.children.Count(), 3);
    // Simple on its fitted plane and convex: a fan around the centroid.
    EXPECT_EQ(TrianglesOf(*model.children.ElementAt(0)), 5);
    // Crossing itself there: a fan from the first corner, n - 2 triangles.
    ModelGroup& crossing = *model.children.ElementAt(1);
    ASSERT_EQ(TrianglesOf(crossing), 3);
    const Triangle& first = crossing.items.ElementAt(0)->geometry->triangles[0];
    const auto at = [](const Vertex* v) { return std::array<double, 3>{v->x, v->y, v->z}; };
    // The fan starts at the first corner (10,0,0), then corners two and three.
    EXPECT_EQ(at(first.corner[0]), (std::array<double, 3>{10, 0, 0}));
    EXPECT_EQ(at(first.corner[1]), (std::array<double, 3>{12, 0, 1}));
    EXPECT_EQ(at(first.corner[2]), (std::array<double, 3>{11, 2, 0}));
    // A flat face that crosses itself stays without triangles.
    EXPECT_EQ(TrianglesOf(*model.children.ElementAt(2)), 0);
}

}  // namespace
}  // namespace tarvelle
