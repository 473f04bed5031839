#include "formats/model_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "formats/load_worker.h"
#include "tests/temp_folder_test.h"
#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {
namespace {

using ModelLoad = testing::TempFolderTest;

// A cube of side 2 from (1, 1, 1) in group "box", then a group "flat" with
// one triangle.
const char* const CubeAndTriangle =
    "v 1 1 1\nv 3 1 1\nv 3 3 1\nv 1 3 1\nv 1 1 3\nv 3 1 3\nv 3 3 3\nv 1 3 3\n"
    "g box\nf 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\nf 4 7 3\nf 4 8 7\nf 1 5 8\nf 1 8 4\nf 2 3 7\nf 2 7 6\n"
    "g flat\nf 1 2 3\n";

// Many groups of a few faces each: long enough to cancel half-way.
std::string ManyGroups(int groups)
{
    std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    for (int g = 0; g < groups; ++g)
        text += "g part" + std::to_string(g) + "\nf 1 2 3\nf 1 3 4\n";
    return text;
}

TEST_F(ModelLoad, SuccessMeasuresBeforeCentringAndReportsEveryStageInOrder)
{
    LoadRequest request;
    request.path = Write("cube.obj", CubeAndTriangle);
    std::vector<float> percents;
    std::vector<LoadStage> stages;
    request.read.progress = [&percents](float percent) { percents.push_back(percent); };
    request.stages = [&stages, &percents](LoadStage stage, std::size_t done, std::size_t total) {
        // Every later stage comes after the whole file was read.
        EXPECT_FALSE(percents.empty());
        if (done == total)
            stages.push_back(stage);
    };
    const LoadResult result = LoadModel(request);

    ASSERT_TRUE(result.report.Succeeded()) << result.report.reason;
    EXPECT_EQ(result.report.reason, "");
    EXPECT_EQ(result.report.line, 0);
    EXPECT_EQ(result.report.refusedTriangles, 0);
    EXPECT_GE(percents.back(), 100.0f);
    const std::vector<LoadStage> expected = {LoadStage::Reading,     LoadStage::ShownItems, LoadStage::EdgeSets,
                                             LoadStage::Orientation, LoadStage::Bounds,     LoadStage::ObjectTree,
                                             LoadStage::Centring};
    EXPECT_EQ(stages, expected);

    // The tree shows the model as read; the model itself is centred.
    ASSERT_NE(result.model, nullptr);
    EXPECT_EQ(result.tree.group, result.model.get());
    EXPECT_STREQ(result.tree.Name(), "cube");
    ASSERT_EQ(result.tree.children.size(), 2u);
    const GroupEntry& box = result.tree.children[0];
    EXPECT_STREQ(box.Name(), "box");
    EXPECT_EQ(box.group, result.model->children.ElementAt(0));
    ASSERT_EQ(box.surfaces.size(), 1u);
    EXPECT_EQ(box.surfaces[0].item, box.group->items.ElementAt(0));
    EXPECT_EQ(box.surfaces[0].Lines()[5], "Volume: 8.0000");
    EXPECT_EQ(result.model->centre.x, 0.0);
    EXPECT_EQ(result.model->bounds.min.x, -1.0);
    for (double seconds : result.report.stageSeconds)
        EXPECT_GE(seconds, 0.0);
}

// A file of points has no surface to measure: the load counts its points
// and keeps their box, at the load's scale. A file with kept triangles has
// its surfaces' box instead.
TEST_F(ModelLoad, PointsWithoutFacesAreCountedAndBoxed)
{
    LoadRequest request;
    request.path = std::string(TARVELLE_TEST_DATA_DIR) + "/points_only.obj";
    request.read.scale = 2.0;
    const LoadResult points = LoadModel(request);
    ASSERT_TRUE(points.report.Succeeded());
    EXPECT_EQ(points.report.pointsRead, 3);
    ASSERT_TRUE(points.report.pointBox.has_value());
    EXPECT_EQ(points.report.pointBox->min.x, -2.0);
    EXPECT_EQ(points.report.pointBox->min.y, 1.0);
    EXPECT_EQ(points.report.pointBox->min.z, -4.0);
    EXPECT_EQ(points.report.pointBox->max.x, 8.0);
    EXPECT_EQ(points.report.pointBox->max.y, 4.0);
    EXPECT_EQ(points.report.pointBox->max.z, 6.0);

    request.path = Write("faces.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const LoadResult faces = LoadModel(request);
    EXPECT_EQ(faces.report.pointsRead, 3);
    EXPECT_FALSE(faces.report.pointBox.has_value());
}

TEST_F(ModelLoad, FailureKeepsThePartialModelWithoutAnalysisOrTree)
{
    LoadRequest request;
    request.path = Write("bad.obj", std::string(CubeAndTriangle) + "f 1 2 99\n");
    bool analysed = false;
    request.stages = [&analysed](LoadStage, std::size_t, std::size_t) { analysed = true; };
    const LoadResult result = LoadModel(request);
    EXPECT_EQ(result.report.status, ObjStatus::BadCorner);
    EXPECT_EQ(result.report.line, 24);
    EXPECT_NE(result.report.reason.find("99"), std::string::npos) << result.report.reason;
    EXPECT_FALSE(analysed);
    ASSERT_NE(result.model, nullptr);
    EXPECT_EQ(result.model->children.Count(), 2);
    EXPECT_TRUE(result.tree.children.empty());

    request.path = (folder_ / "missing.obj").string();
    const LoadResult missing = LoadModel(request);
    EXPECT_EQ(missing.report.status, ObjStatus::CannotOpen);
    EXPECT_EQ(missing.report.reason.rfind("cannot open", 0), 0u) << missing.report.reason;
    ASSERT_NE(missing.model, nullptr);
    EXPECT_EQ(missing.model->materials.Count(), 0);
}

// What was read before a failure is made ready to show with a successful
// load's steps: measured as read, then centred.
TEST_F(ModelLoad, PartialModelIsFinishedLikeASuccessfulOne)
{
    LoadRequest request;
    request.path = Write("bad.obj", std::string(CubeAndTriangle) + "f 1 2 99\n");
    LoadResult result = LoadModel(request);
    const std::atomic<bool> cancel{false};
    ASSERT_TRUE(FinishPartialModel(result, 1.0, cancel));
    EXPECT_EQ(result.report.status, ObjStatus::BadCorner);
    ASSERT_EQ(result.tree.children.size(), 2u);
    EXPECT_EQ(result.tree.children[0].surfaces[0].Lines()[5], "Volume: 8.0000");
    EXPECT_EQ(result.model->centre.x, 0.0);
    EXPECT_EQ(result.model->bounds.min.x, -1.0);
}

TEST_F(ModelLoad, PartialModelWithNothingToShowIsNotFinished)
{
    const std::string bad = Write("bad.obj", std::string(CubeAndTriangle) + "f 1 2 99\n");
    const std::string good = Write("good.obj", CubeAndTriangle);
    const std::string empty = Write("empty.obj", "v 0 0 zero\n");
    struct Case {
        const char* what;
        std::string path;
        bool cancelled;
    };
    for (const Case& c : {Case{"a success", good, false}, Case{"a missing file", (folder_ / "missing.obj").string(), false},
                          Case{"nothing read", empty, false}, Case{"a cancel", bad, true}}) {
        LoadRequest request;
        request.path = c.path;
        LoadResult result = LoadModel(request);
        const std::atomic<bool> cancel{c.cancelled};
        EXPECT_FALSE(FinishPartialModel(result, 1.0, cancel)) << c.what;
        if (!result.report.Succeeded()) {
            EXPECT_TRUE(result.tree.children.empty()) << c.what;
        }
    }
}

// Warnings reach the caller as they arise and stay in the report.
TEST_F(ModelLoad, WarningsAreForwardedAndKept)
{
    LoadRequest request;
    request.path = Write("warned.obj", std::string("mtllib absent.mtl\n") + CubeAndTriangle);
    int heard = 0;
    request.read.warnings = [&heard](const LoadWarning&) { ++heard; };
    const LoadResult result = LoadModel(request);
    ASSERT_TRUE(result.report.Succeeded());
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(result.report.warnings.size(), 1u);
    EXPECT_EQ(result.report.warnings[0].kind, LoadWarning::Kind::LibraryNotOpened);
}

// Running out of memory is a failure with its reason, at the reader's
// boundary (a line in progress) and at the load's (after the reading).
TEST_F(ModelLoad, OutOfMemoryIsAStatusNotAnAbort)
{
    LoadRequest request;
    request.path = Write("warned.obj", std::string(CubeAndTriangle) + "mtllib absent.mtl\n");
    request.read.warnings = [](const LoadWarning&) { throw std::bad_alloc(); };
    const LoadResult inReader = LoadModel(request);
    EXPECT_EQ(inReader.report.status, ObjStatus::OutOfMemory);
    EXPECT_EQ(inReader.report.reason, "out of memory");
    EXPECT_EQ(inReader.report.line, 24);
    ASSERT_NE(inReader.model, nullptr);
    EXPECT_EQ(inReader.model->children.Count(), 2);

    request.read.warnings = {};
    request.stages = [](LoadStage stage, std::size_t, std::size_t) {
        if (stage == LoadStage::ObjectTree)
            throw std::bad_alloc();
    };
    const LoadResult afterReading = LoadModel(request);
    EXPECT_EQ(afterReading.report.status, ObjStatus::OutOfMemory);
    EXPECT_EQ(afterReading.report.reason, "out of memory");
    EXPECT_TRUE(afterReading.tree.children.empty());
}

TEST_F(ModelLoad, CancelRaisedBeforeTheLoadStopsAtTheFirstLine)
{
    LoadRequest request;
    request.path = Write("cube.obj", CubeAndTriangle);
    const std::atomic<bool> cancel{true};
    request.read.cancel = &cancel;
    const LoadResult result = LoadModel(request);
    EXPECT_EQ(result.report.status, ObjStatus::Cancelled);
    EXPECT_EQ(result.report.reason, "cancelled");
    EXPECT_EQ(result.report.line, 1);
    EXPECT_TRUE(result.tree.children.empty());
}

// The window's road: a load on a worker thread, cancelled half-way. It ends
// with its own status, no tree, and a model nobody was shown.
TEST_F(ModelLoad, WorkerCancelledHalfWay)
{
    LoadRequest request;
    request.path = Write("many.obj", ManyGroups(20000));
    std::atomic<bool> halfWay{false};
    std::atomic<bool> analysed{false};
    request.read.progress = [&halfWay](float percent) {
        if (percent >= 50.0f)
            halfWay = true;
    };
    request.stages = [&analysed](LoadStage, std::size_t, std::size_t) { analysed = true; };
    // The progress callback waits for the cancel, so that the load is
    // certainly half-way when it comes.
    std::atomic<bool> cancelled{false};
    auto waitingProgress = request.read.progress;
    request.read.progress = [&, waitingProgress](float percent) {
        waitingProgress(percent);
        while (halfWay && !cancelled)
            std::this_thread::yield();
    };

    LoadWorker worker(request);
    while (!halfWay)
        std::this_thread::yield();
    EXPECT_FALSE(worker.Done());
    worker.Cancel();
    cancelled = true;
    const LoadResult result = worker.Take();
    EXPECT_EQ(result.report.status, ObjStatus::Cancelled);
    EXPECT_GT(result.report.line, 1);
    EXPECT_LT(result.report.line, 60005);
    EXPECT_FALSE(analysed);
    EXPECT_TRUE(result.tree.children.empty());
    ASSERT_NE(result.model, nullptr);
    EXPECT_GT(result.model->children.Count(), 0);
    EXPECT_LT(result.model->children.Count(), 20000);
}

// The worker's peak signal comes while the picture's analysis still has the
// bounds to take, before the result is ready; a load that fails before any
// analysis signals it with its end.
TEST_F(ModelLoad, WorkerTellsWhenThePeakHasPassed)
{
    LoadRequest request;
    request.path = Write("two.obj", "g a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\ng b\nf 3 2 1\n");
    request.analyse = AnalyseForPicture;
    std::atomic<bool> release{false};
    std::atomic<bool> boundsTaken{false};
    request.stages = [&](LoadStage stage, std::size_t, std::size_t) {
        if (stage != LoadStage::Bounds)
            return;
        while (!release)
            std::this_thread::yield();
        boundsTaken = true;
    };
    bool toldToCaller = false;
    request.peakPassed = [&toldToCaller] { toldToCaller = true; };
    LoadWorker worker(request);
    worker.WaitPastPeak();
    EXPECT_FALSE(boundsTaken);
    EXPECT_FALSE(worker.Done());
    release = true;
    ASSERT_TRUE(worker.Take().report.Succeeded());
    EXPECT_TRUE(toldToCaller);

    LoadRequest missing;
    missing.path = Write("gone", "") + ".none";
    LoadWorker failing(missing);
    failing.WaitPastPeak();
    EXPECT_FALSE(failing.Take().report.Succeeded());
}

// Two loads at once draw distinct item and material numbers.
// Loads side by side name their items and materials each from 1, as one
// load alone does.
TEST_F(ModelLoad, WorkersSucceedSideBySideWithTheSameNames)
{
    const std::string mtl = Write("m.mtl", "newmtl a\nnewmtl b\n");
    LoadRequest request;
    request.path = Write("many.obj", "mtllib m.mtl\n" + ManyGroups(300));
    LoadWorker first(request);
    LoadWorker second(request);
    LoadResult results[] = {first.Take(), second.Take()};
    std::vector<std::string> names[2];
    std::vector<int> materialIds[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(results[i].report.Succeeded()) << results[i].report.reason;
        for (ModelGroup* group : results[i].model->children)
            names[i].push_back(group->items.ElementAt(0)->name.CStr());
        for (const Material* material : results[i].model->materials)
            materialIds[i].push_back(material->id);
    }
    EXPECT_EQ(std::set<std::string>(names[0].begin(), names[0].end()).size(), 300u);
    EXPECT_EQ(names[0].front(), "surf1");
    EXPECT_EQ(names[1], names[0]);
    EXPECT_EQ(materialIds[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(materialIds[1], materialIds[0]);
}

// A worker dropped while it runs cancels the load and waits for its thread.
TEST_F(ModelLoad, WorkerDestroyedWhileRunningCancelsTheLoad)
{
    LoadRequest request;
    request.path = Write("many.obj", ManyGroups(20000));
    std::atomic<bool> started{false};
    std::atomic<bool> dropping{false};
    std::atomic<bool> analysed{false};
    request.read.progress = [&](float) {
        started = true;
        while (!dropping)
            std::this_thread::yield();
    };
    request.stages = [&analysed](LoadStage, std::size_t, std::size_t) { analysed = true; };
    {
        LoadWorker worker(request);
        while (!started)
            std::this_thread::yield();
        dropping = true;
    }
    EXPECT_FALSE(analysed);
}

// The first load tells which refused triangles a larger scale keeps, and by
// how much it must grow: through every path a triangle takes (a triangle, a
// quad's second half, a fan of a pentagon around its centroid).
TEST_F(ModelLoad, RefusedTrianglesTellWhichAreOnlySmall)
{
    const struct {
        const char* faces;
        long long refused;
        long long forSize;
        double growth;
    } cases[] = {
        // 5e-5 apart: kept from ten times on.
        {"v 5 5 5\nv 5.00005 5 5\nv 5 5.00005 5\nf 1 2 3\n", 1, 1, 10.0},
        // 2e-4 apart, twice the area 4e-8: small but no sliver, kept.
        {"v 0 0 0\nv 0.0002 0 0\nv 0 0.0002 0\nf 1 2 3\n", 0, 0, 1.0},
        // A sliver 5e-5 high on a base of 1e-3: kept from ten times on.
        {"v 0 0 0\nv 0.001 0 0\nv 0.0005 0.00005 0\nf 1 2 3\n", 1, 1, 10.0},
        // On one line, or one point twice: no scale keeps them.
        {"v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\nf 1 1 2\n", 2, 0, 1.0},
        // A quad whose second half is a sliver 2e-5 wide.
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nv 1 1.00002 0\nf 1 2 3 4\n", 1, 1, 10.0},
        // A tiny convex pentagon fanned around its centroid.
        {"v 0 0 0\nv 0.00004 0 0\nv 0.00005 0.00003 0\nv 0.00002 0.00005 0\nv -0.00001 0.00003 0\n"
         "f 1 2 3 4 5\n",
         5, 5, 10.0},
    };
    for (const auto& c : cases) {
        LoadRequest request;
        request.path = Write("small.obj", c.faces);
        const LoadResult result = LoadModel(request);
        ASSERT_TRUE(result.report.Succeeded()) << c.faces;
        EXPECT_EQ(result.report.refusedTriangles, c.refused) << c.faces;
        EXPECT_EQ(result.report.refusedForSize, c.forSize) << c.faces;
        EXPECT_EQ(result.report.keepingGrowth, c.growth) << c.faces;
        if (c.forSize == 0)
            continue;
        // The growth told is what a second load needs to keep them all.
        request.read.scale = c.growth;
        EXPECT_EQ(LoadModel(request).report.refusedTriangles, c.refused - c.forSize) << c.faces;
    }
}

// The caller's stage runs on the worker after the load and before the
// result is ready; finished comes last, when the result can be taken.
TEST_F(ModelLoad, WorkerRunsTheCallersStageThenTellsItFinished)
{
    LoadRequest request;
    request.path = Write("cube.obj", CubeAndTriangle);
    std::atomic<int> order{0};
    int afterAt = 0;
    std::atomic<int> finishedAt{0};
    LoadWorker worker(
        request,
        [&](LoadResult& result, const std::atomic<bool>& cancel) {
            EXPECT_TRUE(result.report.Succeeded());
            EXPECT_FALSE(cancel.load());
            result.report.refusedTriangles = 42;
            afterAt = ++order;
        },
        [&] { finishedAt = ++order; });
    const LoadResult result = worker.Take();
    EXPECT_EQ(result.report.refusedTriangles, 42);
    EXPECT_EQ(afterAt, 1);
    EXPECT_EQ(finishedAt.load(), 2);
}

// What a picture draws of each shown surface: the triangles' corners in
// order, the outline edges in thread order, the vertices; and the bounds.
std::vector<double> DrawnState(const Model& model)
{
    std::vector<double> state{model.bounds.min.x, model.bounds.max.z, model.centre.y};
    for (const GeometryItem* item : model.VisibleItems()) {
        const Surface& surface = *item->SurfaceOrNull();
        for (const Triangle& t : surface.triangles) {
            for (const Vertex* v : t.corner)
                state.push_back(v->number);
        }
        surface.FaceEdges().ForEach([&](const Vertex& first, const Vertex& second) {
            state.push_back(first.number);
            state.push_back(second.number);
        });
        for (const Vertex& v : surface.vertices)
            state.insert(state.end(), {v.x, v.y, v.z});
    }
    return state;
}

// The picture's analysis orients, outlines, bounds and centres as the full
// one does, on a small surface and on one large enough for two threads,
// both with faces to turn; it builds no triangle edge sets and no tree.
TEST_F(ModelLoad, PictureAnalysisLeavesWhatIsDrawnAsTheFullOne)
{
    std::string text = CubeAndTriangle;
    text += "g sheet\n";
    const int n = 160;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x)
            text += "v " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string((x * y) % 7) + "\n";
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int at = 9 + y * (n + 1) + x;
            const bool turned = (x + y) % 11 == 0;
            text += "f " + std::to_string(at) + " " + std::to_string(turned ? at + n + 1 : at + 1) + " " +
                    std::to_string(at + n + 2) + " " + std::to_string(turned ? at + 1 : at + n + 1) + "\n";
        }
    }
    LoadRequest request;
    request.path = Write("sheet.obj", text + "g box\nf 1 2 3\n");
    const LoadResult full = LoadModel(request);
    request.analyse = AnalyseForPicture;
    const LoadResult picture = LoadModel(request);
    ASSERT_TRUE(full.report.Succeeded());
    ASSERT_TRUE(picture.report.Succeeded());
    EXPECT_EQ(DrawnState(*picture.model), DrawnState(*full.model));
    long long fullEdges = 0;
    for (const GeometryItem* item : full.model->VisibleItems())
        fullEdges += item->SurfaceOrNull()->EdgeCount();
    EXPECT_GT(fullEdges, 2 * n * n);
    for (const GeometryItem* item : picture.model->VisibleItems())
        EXPECT_EQ(item->SurfaceOrNull()->EdgeCount(), 0);
    EXPECT_FALSE(full.tree.children.empty());
    EXPECT_TRUE(picture.tree.children.empty());
}

}  // namespace
}  // namespace tarvelle
