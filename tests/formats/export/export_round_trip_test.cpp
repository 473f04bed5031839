// Every model file that loads, exported and read back, shows the same tree
// and the same measurements.
//
// "Same" here: the exported file holds one group per shown item, named after
// the item, so the read-back tree has those groups in the order of the shown
// items, and each group's surface measures as the item's surface did. Items
// without triangles write only their group line and come back as empty
// groups. Points are compared as the points the triangles use (a surface
// also keeps points of refused triangles, which the file cannot carry), and
// volume and area within what rounding every coordinate to four decimals
// can move them. A surface whose points the rounding would weld together or
// whose triangles it would flatten cannot come back the same, and only its
// group is checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "formats/export/export_names.h"
#include "formats/export/obj_writer.h"
#include "tests/formats/analysed_read.h"
#include "model/analysis/post_load.h"
#include "model/model.h"
#include "model/tree/surface_info.h"
#include "tests/formats/export/writer_test_support.h"

namespace tarvelle {
namespace {

using testing::WriterTest;

std::vector<std::string> ModelFiles()
{
    std::vector<std::string> files;
    for (const char* root : {TARVELLE_SAMPLES_DIR, TARVELLE_TEST_DATA_DIR}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            if (entry.is_regular_file() && extension == ".obj")
                files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

int UsedPoints(const Surface& surface)
{
    std::unordered_set<const Vertex*> used;
    for (const Triangle& triangle : surface.triangles)
        used.insert(std::begin(triangle.corner), std::end(triangle.corner));
    return static_cast<int>(used.size());
}

double RoundedAsWritten(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%0.4f", value);
    return std::strtod(text, nullptr);
}

// Whether the file can carry the surface: with every coordinate rounded to
// four decimals, no triangle becomes degenerate and no two of its points
// come within the tolerance of each other.
bool SurvivesRounding(const Surface& surface)
{
    auto rounded = [](const Vertex* v) {
        return Vector3D{RoundedAsWritten(v->x), RoundedAsWritten(v->y), RoundedAsWritten(v->z)};
    };
    Surface copy;
    for (const Triangle& triangle : surface.triangles) {
        if (!copy.AddTriangle(rounded(triangle.corner[0]), rounded(triangle.corner[1]), rounded(triangle.corner[2])))
            return false;
    }
    return copy.VertexCount() == UsedPoints(surface);
}

// Rounding moves each corner by at most 0.00005 per coordinate.
bool CloseMeasure(double original, double copy)
{
    // Equal infinities too (a measure past the largest double).
    if (original == copy)
        return true;
    if (std::isnan(original) || std::isnan(copy))
        return std::isnan(original) && std::isnan(copy);
    return std::fabs(original - copy) <= 1e-3 * std::max(1.0, std::fabs(original));
}

class ExportRoundTrip : public WriterTest {};

TEST_F(ExportRoundTrip, EveryFileThatLoadsReadsBackTheSame)
{
    int loaded = 0;
    int compared = 0;
    for (const std::string& file : ModelFiles()) {
        SCOPED_TRACE(file);
        Model model;
        AnalysedRead reader;
        if (reader.LoadObj(file.c_str(), model) != ObjStatus::Ok)
            continue;
        ++loaded;
        // The command line exports the model centred, as the window does.
        CentreModel(model);
        const std::string path = PathOf("copy.obj");
        ASSERT_EQ(WriteObj(path.c_str(), model), 1);
        Model copy;
        AnalysedRead copyReader;
        ASSERT_EQ(copyReader.LoadObj(path.c_str(), copy), ObjStatus::Ok);

        const std::vector<GeometryItem*> shown = model.VisibleItems();
        ASSERT_TRUE(copy.items.Empty());
        ASSERT_EQ(copy.children.Count(), static_cast<int>(shown.size()));
        int position = 0;
        for (const ModelGroup* group : copy.children) {
            const GeometryItem& item = *shown[position];
            EXPECT_EQ(group->name, ExportItemName(item, position));
            ++position;
            const Surface* surface = item.SurfaceOrNull();
            if (!surface || surface->triangles.Empty()) {
                EXPECT_TRUE(group->items.Empty()) << group->name;
                continue;
            }
            ASSERT_EQ(group->items.Count(), 1) << group->name;
            if (!SurvivesRounding(*surface))
                continue;
            ++compared;
            const GeometryItem& copied = **group->items.begin();
            SurfaceInfo before;
            SurfaceInfo after;
            ASSERT_TRUE(FillSurfaceInfo(item, before));
            ASSERT_TRUE(FillSurfaceInfo(copied, after));
            EXPECT_EQ(after.triangleCount, before.triangleCount) << group->name;
            EXPECT_EQ(after.pointCount, UsedPoints(*surface)) << group->name;
            EXPECT_EQ(after.edgeCount, before.edgeCount) << group->name;
            EXPECT_EQ(after.closed, before.closed) << group->name;
            EXPECT_PRED2(CloseMeasure, before.volume, after.volume) << group->name;
            EXPECT_PRED2(CloseMeasure, before.area, after.area) << group->name;
        }
    }
    // The samples alone hold several models that load, whose surfaces all
    // survive the rounding.
    EXPECT_GE(loaded, 4);
    EXPECT_GE(compared, 6);
}

}  // namespace
}  // namespace tarvelle
