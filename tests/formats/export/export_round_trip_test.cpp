// Every model file that loads, exported and read back, shows the same tree
// and the same measurements.
//
// "Same" here: the exported file holds one group per shown item, named after
// its group (or the item), so the read-back tree has those groups in the
// order of the shown items, and each group's surface measures as the item's
// surface did. Items without triangles write only their group line and come
// back as empty groups. Points are compared as the points the triangles use
// (a surface also keeps points of refused triangles, which the file cannot
// carry). Every coordinate comes back as the file gave it, so volume and
// area differ only by the rounding of the centring.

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
#include "formats/model_load.h"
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

// The copy is read where the file placed the model, the original was
// measured centred: the sums differ only by rounding.
bool CloseMeasure(double original, double copy)
{
    // Equal infinities too (a measure past the largest double).
    if (original == copy)
        return true;
    if (std::isnan(original) || std::isnan(copy))
        return std::isnan(original) && std::isnan(copy);
    return std::fabs(original - copy) <= 1e-6 * std::max(1.0, std::fabs(original));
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
        // The window and the command line export the model centred.
        CentreModel(model);
        const std::string path = PathOf("copy.obj");
        ASSERT_EQ(WriteObj(path.c_str(), model), 1);
        Model copy;
        AnalysedRead copyReader;
        ASSERT_EQ(copyReader.LoadObj(path.c_str(), copy), ObjStatus::Ok);

        const std::vector<GeometryItem*> shown = model.VisibleItems();
        const ExportSurfaceNames names(model);
        ASSERT_TRUE(copy.items.Empty());
        ASSERT_EQ(copy.children.Count(), static_cast<int>(shown.size()));
        int position = 0;
        for (const ModelGroup* group : copy.children) {
            const GeometryItem& item = *shown[position];
            EXPECT_EQ(group->name, names.NameOf(item, position));
            ++position;
            const Surface* surface = item.SurfaceOrNull();
            if (!surface || surface->triangles.Empty()) {
                EXPECT_TRUE(group->items.Empty()) << group->name;
                continue;
            }
            ASSERT_EQ(group->items.Count(), 1) << group->name;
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
    // The samples alone hold several models that load.
    EXPECT_GE(loaded, 4);
    EXPECT_GE(compared, 6);
}

// A model far from the origin written with six decimals, in two named
// groups, textured and coloured: at any scale of the load, the export holds
// the file's own values, names and texture.
TEST_F(ExportRoundTrip, FarSixDecimalModelComesBackAsWritten)
{
    const std::string source = std::string(TARVELLE_TEST_DATA_DIR) + "/export_round_trip/far_six_decimals.obj";
    for (const double scale : {1.0, 100.0, 0.01}) {
        SCOPED_TRACE(scale);
        LoadRequest request;
        request.path = source;
        request.read.scale = scale;
        const LoadResult original = LoadModel(request);
        ASSERT_TRUE(original.report.Succeeded());
        const std::string path = PathOf("far.obj");
        ASSERT_EQ(WriteObj(path.c_str(), *original.model), 1);
        const std::string text = ReadFile(path);
        for (const char* line : {"g hull\n", "g deck\n",
                                 "v 1000000.123456 2000000.654321 -500000.000001 1.0000 0.0000 0.0000\n",
                                 "v 1000001.234567 2000001.765432 -499999.111111\n", "f 1/1 2/2 3/3\n"})
            EXPECT_NE(text.find(line), std::string::npos) << line << text;

        request.path = path;
        request.read.scale = 1.0;
        const LoadResult copy = LoadModel(request);
        ASSERT_TRUE(copy.report.Succeeded()) << copy.report.reason;
        EXPECT_TRUE(copy.report.warnings.empty());
        ASSERT_EQ(copy.model->children.Count(), 2);
        EXPECT_STREQ(copy.model->children.Head()->element->name.CStr(), "hull");
        EXPECT_STREQ(copy.model->children.Tail()->element->name.CStr(), "deck");
        for (const GeometryItem* item : copy.model->VisibleItems()) {
            for (const Triangle& triangle : item->geometry->triangles) {
                ASSERT_NE(triangle.texCoords, nullptr);
                ASSERT_NE(triangle.material, nullptr);
                EXPECT_TRUE(std::filesystem::equivalent(triangle.material->texturePath,
                                                        std::string(TARVELLE_TEST_DATA_DIR) +
                                                            "/export_round_trip/maps/tile.bmp"));
            }
        }
        // Read back where the file placed it: the copy's centring moved it
        // by what the original's did, in the file's units.
        EXPECT_NEAR(copy.model->readOffset.x, original.model->readOffset.x / scale, 1e-6);
    }
}

}  // namespace
}  // namespace tarvelle
