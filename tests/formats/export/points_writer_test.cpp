#include "formats/export/points_writer.h"

#include <gtest/gtest.h>

#include "formats/export/obj_writer.h"

#include "model/analysis/post_load.h"
#include "model/model.h"
#include "tests/formats/analysed_read.h"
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
    // Each coordinate as short as reads back the same: integers stay so.
    EXPECT_EQ(ReadFile(path),
              "0 0 0\n"
              "1 0 0\n"
              "0 1 0\n"
              "-2.5 0.125 0.00001\n"
              "-1 -1 -1\n"
              "-1.00004 2 -1\n"
              "3 -1 -1\n");
}

TEST_F(PointsWriterTest, EmptyModelGivesEmptyFileAndMissingFolderFails)
{
    Model model;
    const std::string path = PathOf("none.txt");
    ASSERT_EQ(WritePoints(path.c_str(), model), 1);
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_EQ(WritePoints(PathOf("missing/points.txt").c_str(), model), 0);
}

// Whatever scale the model was loaded at and wherever the centring moved it,
// the export gives back the file's values: the shortest decimal that reads
// back to the very coordinate held.
TEST_F(PointsWriterTest, ModelIsWrittenAtItsFilesPlaceAndUnits)
{
    const char* file = "v 0.0012 0.15 -0.0375\nv 556 0.000001 -3\nv 278.123456 548.8 559.2\nf 1 2 3\n";
    const char* points = "0.0012 0.15 -0.0375\n556 0.000001 -3\n278.123456 548.8 559.2\n";
    for (const double scale : {1.0, 100.0, 1500.0, 0.001}) {
        SCOPED_TRACE(scale);
        Model model;
        AnalysedRead reader;
        reader.SetScale(scale);
        ASSERT_EQ(reader.LoadObjFromMemory(file, "m.obj", model), ObjStatus::Ok);
        CentreModel(model);
        ASSERT_NE(model.readOffset.x, 0.0);
        const std::string path = PathOf("points.txt");
        ASSERT_EQ(WritePoints(path.c_str(), model), 1);
        EXPECT_EQ(ReadFile(path), points);

        const std::string obj = PathOf("model.obj");
        ASSERT_EQ(WriteObj(obj.c_str(), model), 1);
        EXPECT_NE(ReadFile(obj).find("v 0.0012 0.15 -0.0375\nv 556 0.000001 -3\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace tarvelle
