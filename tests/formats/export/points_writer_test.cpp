#include "formats/export/points_writer.h"

#include <gtest/gtest.h>

#include "formats/export/obj_writer.h"

#include "model/model.h"
#include "tests/formats/export/writer_test_support.h"

namespace tarvelle {
namespace {

using testing::WriterTest;

class PointsWriterTest : public WriterTest {};

TEST_F(PointsWriterTest, WritesVerticesOfShownSurfacesWithTriangles)
{
    Model model;
    Surface& first = *model.AddSurfaceItem()->geometry;
    first.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    first.FindOrAddVertex({-2.5, 0.125, 1e-5});  // welded vertices count, used or not
    // Points but no triangle: skipped.
    model.AddSurfaceItem()->geometry->AddTriangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    ModelGroup* hidden = model.AddGroup("hidden");
    hidden->AddSurfaceItem()->geometry->AddTriangle({5, 5, 5}, {6, 5, 5}, {5, 6, 5});
    hidden->visible = 0;
    ModelGroup* shown = model.AddGroup("shown");
    shown->AddSurfaceItem()->geometry->AddTriangle({-1, -1, -1}, {-1.00004, 2, -1}, {3, -1, -1});

    const std::string path = PathOf("points.txt");
    ASSERT_EQ(WritePoints(path.c_str(), model), 1);
    EXPECT_EQ(ReadFile(path),
              "0.0000 0.0000 0.0000\n"
              "1.0000 0.0000 0.0000\n"
              "0.0000 1.0000 0.0000\n"
              "-2.5000 0.1250 0.0000\n"
              "-1.0000 -1.0000 -1.0000\n"
              "-1.0000 2.0000 -1.0000\n"
              "3.0000 -1.0000 -1.0000\n");
}

TEST_F(PointsWriterTest, EmptyModelGivesEmptyFileAndMissingFolderFails)
{
    Model model;
    const std::string path = PathOf("none.txt");
    ASSERT_EQ(WritePoints(path.c_str(), model), 1);
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_EQ(WritePoints(PathOf("missing/points.txt").c_str(), model), 0);
}

// A model loaded at a scale (a model in small units) goes out in its file's
// units, with a decimal more for each power of ten, so nothing is rounded away.
TEST_F(PointsWriterTest, ModelLoadedAtAScaleIsWrittenInItsFilesUnits)
{
    Model model;
    // The file's 0.0012, 0.15 and -0.0375 loaded at scale 100.
    model.AddSurfaceItem()->geometry->AddTriangle({0.12, 0, 0}, {0, 15, 0}, {0, 0, -3.75});

    struct Case {
        double scale;
        const char* points;
    };
    const Case cases[] = {
        {1, "0.1200 0.0000 0.0000\n0.0000 15.0000 0.0000\n0.0000 0.0000 -3.7500\n"},
        {100, "0.001200 0.000000 0.000000\n0.000000 0.150000 0.000000\n0.000000 0.000000 -0.037500\n"},
        {1500, "0.00008000 0.00000000 0.00000000\n0.00000000 0.01000000 0.00000000\n"
               "0.00000000 0.00000000 -0.00250000\n"},
    };
    for (const Case& c : cases) {
        const std::string path = PathOf("points.txt");
        ASSERT_EQ(WritePoints(path.c_str(), model, nullptr, ExportUnits{c.scale}), 1);
        EXPECT_EQ(ReadFile(path), c.points) << c.scale;
    }

    const std::string obj = PathOf("model.obj");
    ASSERT_EQ(WriteObj(obj.c_str(), model, nullptr, ExportUnits{100}), 1);
    EXPECT_NE(ReadFile(obj).find("v 0.001200 0.000000 0.000000\nv 0.000000 0.150000 0.000000\n"), std::string::npos);
}

}  // namespace
}  // namespace tarvelle
