#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <tuple>

#include "formats/model_load.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "tests/temp_folder_test.h"
#include "view/proxy/proxy_data.h"
#include "view/proxy/proxy_drawing.h"
#include "view/proxy/proxy_shrink.h"
#include "view/textures/picture_decoder.h"

namespace tarvelle {
namespace {

// A grid of n by n quads in two groups: the left one in three bands (red;
// textured with the checker, with texture coordinates; white with vertex
// colours on the top band's vertices), the right one plain red.
class ProxyDataTest : public testing::TempFolderTest {
protected:
    static constexpr int N = 60;

    LoadResult LoadGrid()
    {
        std::filesystem::copy_file(std::string(TARVELLE_SAMPLES_DIR) + "/textured_cube.bmp", PathOf("checker.bmp"));
        Write("grid.mtl", "newmtl red\nKd 1 0 0\nnewmtl checker\nKd 1 1 1\nmap_Kd checker.bmp\nnewmtl white\nKd 1 1 1\n");
        std::ostringstream obj;
        obj << "mtllib grid.mtl\n";
        for (int y = 0; y <= N; ++y) {
            for (int x = 0; x <= 2 * N; ++x) {
                // A little relief, so that simplifying has something to weigh.
                obj << "v " << x << ' ' << y << ' ' << ((x * 7 + y * 3) % 5) * 0.1;
                if (y >= 2 * N / 3)
                    obj << " 0 0.5 1";
                obj << '\n';
                obj << "vt " << x / double(2 * N) << ' ' << y / double(N) << '\n';
            }
        }
        const auto at = [](int x, int y) { return y * (2 * N + 1) + x + 1; };
        for (const bool left : {true, false}) {
            obj << "g " << (left ? "left" : "right") << '\n';
            for (int y = 0; y < N; ++y) {
                const char* material = !left || y < N / 3 ? "red" : y < 2 * N / 3 ? "checker" : "white";
                obj << "usemtl " << material << '\n';
                for (int x = left ? 0 : N; x < (left ? N : 2 * N); ++x) {
                    const int a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1), d = at(x, y + 1);
                    obj << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << c << '/' << c << ' ' << d << '/'
                        << d << '\n';
                }
            }
        }
        LoadRequest request;
        request.path = Write("grid.obj", obj.str());
        request.read.textures = &decoder_;
        LoadResult result = LoadModel(request);
        EXPECT_TRUE(result.report.Succeeded());
        return result;
    }

    QtTextureDecoder decoder_;
};

using RunKey = std::tuple<const Material*, bool, bool>;

std::set<RunKey> RunsOf(const DrawData& data)
{
    std::set<RunKey> runs;
    for (const auto& [surface, arrays] : data) {
        for (const FaceRun& run : arrays.runs)
            runs.insert({run.material, run.textured, run.coloured});
    }
    return runs;
}

std::size_t RunCount(const DrawData& data)
{
    std::size_t count = 0;
    for (const auto& [surface, arrays] : data)
        count += arrays.runs.size();
    return count;
}

TEST_F(ProxyDataTest, KeepsEveryRunWithinTheBudget)
{
    const LoadResult loaded = LoadGrid();
    const Model& model = *loaded.model;
    const std::size_t all = ModelTriangles(model);
    ASSERT_EQ(all, std::size_t{4 * N * N});
    const DrawData full = PrepareDrawData(model, DrawPasses{});
    // Red, red with vertex colours (the right group's top band), the textured
    // checker and white with vertex colours.
    const std::set<RunKey> runs = RunsOf(full);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(std::count_if(runs.begin(), runs.end(), [](const RunKey& k) { return std::get<1>(k); }), 1);
    for (const std::size_t budget : {std::size_t{200}, std::size_t{1500}, all / 2}) {
        SCOPED_TRACE(budget);
        const DrawData proxy = PrepareProxyData(model, budget);
        // Each run rounds its share up, so that none vanishes.
        EXPECT_LE(DrawnTriangles(proxy), budget + RunCount(proxy));
        EXPECT_GT(DrawnTriangles(proxy), budget / 4);
        EXPECT_EQ(RunsOf(proxy), runs);
        for (const auto& [surface, arrays] : proxy) {
            EXPECT_FALSE(arrays.made.faceEdges || arrays.made.triangleEdges || arrays.made.openEdges);
            EXPECT_TRUE(arrays.points.empty());
        }
    }
    // Within the budget the model is kept whole.
    EXPECT_EQ(DrawnTriangles(PrepareProxyData(model, all)), all);
}

TEST_F(ProxyDataTest, KeepsTextureCoordinatesAndColoursOfTheirRuns)
{
    const LoadResult loaded = LoadGrid();
    const DrawData proxy = PrepareProxyData(*loaded.model, 300);
    int textured = 0;
    int coloured = 0;
    for (const auto& [surface, arrays] : proxy) {
        auto corners = arrays.corners;
        auto texCoords = arrays.texCoords;
        auto colours = arrays.colours;
        std::vector<DrawCorner> c;
        std::vector<float> t;
        std::vector<std::uint8_t> k;
        for (auto& piece : corners.Pieces())
            c.insert(c.end(), piece.begin(), piece.end());
        for (auto& piece : texCoords.Pieces())
            t.insert(t.end(), piece.begin(), piece.end());
        for (auto& piece : colours.Pieces())
            k.insert(k.end(), piece.begin(), piece.end());
        ASSERT_TRUE(t.empty() || t.size() == c.size() * 2);
        ASSERT_TRUE(k.empty() || k.size() == c.size() * 4);
        for (const FaceRun& run : arrays.runs) {
            for (std::uint32_t i = run.first; i < run.first + run.count; ++i) {
                if (run.textured) {
                    ++textured;
                    // The checker band's coordinates: u across the left half,
                    // v across the middle third.
                    EXPECT_LE(t[i * 2], 0.5f + 1e-6f);
                    EXPECT_GE(t[i * 2 + 1], 1.0f / 3 - 1e-6f);
                    EXPECT_LE(t[i * 2 + 1], 2.0f / 3 + 1e-6f);
                    // Each corner keeps its own pair: the load centres the
                    // grid on the origin.
                    EXPECT_NEAR(t[i * 2], (c[i].x + N) / (2 * N), 1e-5);
                    EXPECT_NEAR(t[i * 2 + 1], c[i].y / N + 0.5, 1e-5);
                }
                if (run.coloured) {
                    ++coloured;
                    EXPECT_EQ(std::vector<std::uint8_t>(k.begin() + i * 4, k.begin() + i * 4 + 4),
                              (std::vector<std::uint8_t>{0, 128, 255, 255}));
                }
                // Flat unit normals, facing +z as the grid does.
                EXPECT_GT(c[i].nz, 0);
            }
        }
    }
    EXPECT_GT(textured, 0);
    EXPECT_GT(coloured, 0);
}

TEST_F(ProxyDataTest, HiddenGroupsAreInTheProxyAndCancelStopsIt)
{
    LoadResult loaded = LoadGrid();
    Model& model = *loaded.model;
    for (ModelGroup* group : model.children)
        group->visible = 0;
    const DrawData proxy = PrepareProxyData(model, 1000);
    EXPECT_EQ(proxy.size(), 2u);
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(PrepareProxyData(model, 1000, &cancel).empty());
    // A model within the first proxy's size is its own.
    EXPECT_TRUE(PrepareFirstProxy(model).empty());
}

// Every corner of the proxy's runs: where it is, with what texture
// coordinate and colour, in which run.
using CornerOfRun = std::tuple<const Surface*, RunKey, float, float, float, float, float, std::uint32_t>;

std::set<CornerOfRun> CornersOf(const DrawData& data)
{
    std::set<CornerOfRun> corners;
    for (const auto& [surface, arrays] : data) {
        for (const FaceRun& run : arrays.runs) {
            for (std::size_t i = run.first; i < run.first + run.count; ++i) {
                const DrawCorner& c = arrays.corners[i];
                const float u = arrays.texCoords.empty() ? 0.0f : arrays.texCoords[i * 2];
                const float v = arrays.texCoords.empty() ? 0.0f : arrays.texCoords[i * 2 + 1];
                std::uint32_t colour = 0;
                for (std::size_t byte = 0; !arrays.colours.empty() && byte < 4; ++byte)
                    colour = colour << 8 | arrays.colours[i * 4 + byte];
                corners.insert({surface, {run.material, run.textured, run.coloured}, c.x, c.y, c.z, u, v, colour});
            }
        }
    }
    return corners;
}

TEST_F(ProxyDataTest, AProxyShrunkFromAProxyKeepsItsRunsCoordinatesAndColours)
{
    LoadResult loaded = LoadGrid();
    Model& model = *loaded.model;
    // Hidden or not, every surface stays.
    (*model.children.begin())->visible = 0;
    const DrawData large = PrepareProxyData(model, 6000);
    const std::set<CornerOfRun> largeCorners = CornersOf(large);
    for (const std::size_t budget : {std::size_t{300}, std::size_t{2000}}) {
        SCOPED_TRACE(budget);
        const DrawData small = ShrinkProxyData(large, budget);
        EXPECT_EQ(small.size(), large.size());
        EXPECT_EQ(RunsOf(small), RunsOf(large));
        EXPECT_LE(DrawnTriangles(small), budget + RunCount(small));
        EXPECT_GT(DrawnTriangles(small), budget / 4);
        for (const auto& [surface, arrays] : small) {
            const SurfaceArrays& from = large.at(surface);
            EXPECT_EQ(arrays.texCoords.empty(), from.texCoords.empty());
            EXPECT_EQ(arrays.colours.empty(), from.colours.empty());
            EXPECT_EQ(arrays.texCoords.size(), arrays.texCoords.empty() ? 0 : arrays.corners.size() * 2);
            EXPECT_EQ(arrays.colours.size(), arrays.colours.empty() ? 0 : arrays.corners.size() * 4);
        }
        // Each corner is one of the large proxy's, in a run of the same
        // material, texturing and colouring, with its texture coordinate
        // and colour.
        std::size_t strays = 0;
        for (const CornerOfRun& corner : CornersOf(small))
            strays += largeCorners.count(corner) == 0 ? 1 : 0;
        EXPECT_EQ(strays, 0u);
    }
    // Within the budget it is the large proxy again, corner for corner.
    EXPECT_EQ(CornersOf(ShrinkProxyData(large, DrawnTriangles(large))), largeCorners);
    EXPECT_EQ(DrawnTriangles(ShrinkProxyData(large, DrawnTriangles(large))), DrawnTriangles(large));
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(ShrinkProxyData(large, 300, &cancel).empty());
}

TEST_F(ProxyDataTest, ASmallerProxyNeedsNoBuildFromTheModelUnlessSwitchedOff)
{
    const LoadResult loaded = LoadGrid();
    const Model& model = *loaded.model;
    for (const bool fromProxy : {true, false}) {
        SCOPED_TRACE(fromProxy);
        ProxyDrawing drawing([] {});
        drawing.SetShrinkFromProxy(fromProxy);
        drawing.SetEnabled(true);
        // As a load hands its proxy over.
        drawing.SetModel(&model, PrepareProxyData(model, 12000));
        // Light frames far too slow for their size: the fewest triangles
        // are asked for.
        drawing.Budget().ProxyFrame(0.2, drawing.Triangles());
        drawing.Budget().ProxyFrame(0.2, drawing.Triangles());
        drawing.FullSliced();
        ASSERT_TRUE(drawing.Building());
        drawing.WaitForBuild();
        EXPECT_LE(drawing.Triangles(), FrameBudget::FewestTriangles + 4);
        EXPECT_GT(drawing.Triangles(), FrameBudget::FewestTriangles / 4);
        EXPECT_EQ(drawing.ModelBuilds(), fromProxy ? 0 : 1);
    }
}

}  // namespace
}  // namespace tarvelle
