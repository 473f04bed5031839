/*
 * Checks that WritePoints writes one line per vertex, as three space-separated numbers with four
 * decimals, and returns 1 on success and 0 on failure. A surface is written only if it has a
 * triangle and its group is visible. Each test builds a model, writes it into the fixture's fresh
 * folder, and compares the whole file.
 */
#include "formats/export/points_writer.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "writer_test_support.h"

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
    // With visible set to 0, none of this group's vertices (5, 6) appear in the expected text.
    hidden->visible = 0;
    ModelGroup* shown = model.AddGroup("shown");
    // The y of -1.00004 checks rounding: at four decimals it prints as -1.0000.
    shown->AddSurfaceItem()->geometry->AddTriangle({-1, -1, -1}, {-1.00004, 2, -1}, {3, -1, -1});

    const std::string path = PathOf("points.txt");
    ASSERT_EQ(WritePoints(path.c_str(), model), 1);
    // The welded vertex's z of 1e-5 rounds to 0.0000, and the order is the first surface, then the
    // shown group.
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
    // A path whose folder does not exist returns 0 rather than creating the folder.
    EXPECT_EQ(WritePoints(PathOf("missing/points.txt").c_str(), model), 0);
}

}  // namespace
}  // namespace tarvelle
