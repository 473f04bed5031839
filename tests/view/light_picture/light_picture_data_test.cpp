#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "formats/model_load.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "model/surface/vertex_normals.h"
#include "tests/temp_folder_test.h"
#include "view/light_picture/light_picture_data.h"
#include "view/light_picture/light_picture_drawing.h"
#include "view/light_picture/light_picture_shrink.h"
#include "view/light_picture/run_mesh.h"
#include "view/textures/picture_decoder.h"

namespace tarvelle {
namespace {

// A grid of n by n quads in two groups: the left one in three bands (red;
// textured with the checker, with texture coordinates; white with vertex
// colours on the top band's vertices), the right one plain red.
class LightPictureDataTest : public testing::TempFolderTest {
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
                // A little relief, flat nowhere, so that simplifying has
                // something to weigh (a smooth stretch is cut to its bound).
                obj << "v " << x << ' ' << y << ' ' << ((x * 7 + y * 3) % 5) * 0.1 + ((x * y) % 3) * 0.05;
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

TEST_F(LightPictureDataTest, KeepsEveryRunWithinTheBudget)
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
    // The runs' borders are kept whole (see LightPictureKeepsTheModelsShape):
    // budgets they leave room for.
    for (const std::size_t budget : {std::size_t{1500}, std::size_t{3000}, all / 2}) {
        SCOPED_TRACE(budget);
        const DrawData lightPicture = PrepareLightPictureData(model, budget);
        // Each run rounds its share up, so that none vanishes.
        EXPECT_LE(DrawnTriangles(lightPicture), budget + RunCount(lightPicture));
        EXPECT_GT(DrawnTriangles(lightPicture), budget / 4);
        EXPECT_EQ(RunsOf(lightPicture), runs);
        for (const auto& [surface, arrays] : lightPicture) {
            EXPECT_FALSE(arrays.made.faceEdges || arrays.made.triangleEdges || arrays.made.openEdges);
            EXPECT_TRUE(arrays.points.empty());
        }
    }
    // Within the budget the model is kept whole.
    EXPECT_EQ(DrawnTriangles(PrepareLightPictureData(model, all)), all);
}

TEST_F(LightPictureDataTest, KeepsTextureCoordinatesAndColoursOfTheirRuns)
{
    const LoadResult loaded = LoadGrid();
    const DrawData lightPicture = PrepareLightPictureData(*loaded.model, 300);
    int textured = 0;
    int coloured = 0;
    for (const auto& [surface, arrays] : lightPicture) {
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

TEST_F(LightPictureDataTest, HiddenGroupsAreInTheLightPictureAndCancelStopsIt)
{
    LoadResult loaded = LoadGrid();
    Model& model = *loaded.model;
    for (ModelGroup* group : model.children)
        group->visible = 0;
    const DrawData lightPicture = PrepareLightPictureData(model, 1000);
    EXPECT_EQ(lightPicture.size(), 2u);
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(PrepareLightPictureData(model, 1000, &cancel).empty());
    // A model within the first light picture's size is its own.
    EXPECT_TRUE(PrepareFirstLightPicture(model).empty());
}

// Every corner of the light picture's runs: where it is, with what texture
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

TEST_F(LightPictureDataTest, ALightPictureShrunkFromALightPictureKeepsItsRunsCoordinatesAndColours)
{
    LoadResult loaded = LoadGrid();
    Model& model = *loaded.model;
    // Hidden or not, every surface stays.
    (*model.children.begin())->visible = 0;
    const DrawData large = PrepareLightPictureData(model, 6000);
    const std::set<CornerOfRun> largeCorners = CornersOf(large);
    for (const std::size_t budget : {std::size_t{1500}, std::size_t{3000}}) {
        SCOPED_TRACE(budget);
        const DrawData small = ShrinkLightPictureData(large, budget);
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
        // Each corner is one of the large light picture's, in a run of the same
        // material, texturing and colouring, with its texture coordinate
        // and colour.
        std::size_t strays = 0;
        for (const CornerOfRun& corner : CornersOf(small))
            strays += largeCorners.count(corner) == 0 ? 1 : 0;
        EXPECT_EQ(strays, 0u);
    }
    // Within the budget it is the large light picture again, corner for corner.
    EXPECT_EQ(CornersOf(ShrinkLightPictureData(large, DrawnTriangles(large))), largeCorners);
    EXPECT_EQ(DrawnTriangles(ShrinkLightPictureData(large, DrawnTriangles(large))), DrawnTriangles(large));
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(ShrinkLightPictureData(large, 300, &cancel).empty());
}

// The light picture's triangles, three corners each, of every run of every surface.
std::vector<DrawCorner> AllCorners(const DrawData& data)
{
    std::vector<DrawCorner> corners;
    for (const auto& [surface, arrays] : data) {
        for (std::size_t i = 0; i < arrays.corners.size(); ++i)
            corners.push_back(arrays.corners[i]);
    }
    return corners;
}

// A closed bumpy sphere of radius 10 as one run: rings x segments quads cut
// in two, the poles' halves left out; rough, its vertices are moved out by
// 0, 0.05 or 0.1 by turns as well, a scan's noise.
RunMesh BumpySphere(int rings, int segments, bool rough = true)
{
    RunMesh mesh;
    const auto add = [&mesh](double x, double y, double z) {
        mesh.positions.insert(mesh.positions.end(), {float(x), float(y), float(z)});
    };
    add(0, 0, 10);
    for (int i = 1; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const double theta = M_PI * i / rings;
            const double phi = 2 * M_PI * j / segments;
            const double r =
                10.0 + 0.15 * std::sin(7 * phi) * std::sin(5 * theta) + (rough ? 0.05 * ((i * 7 + j * 13) % 3) : 0.0);
            add(r * std::sin(theta) * std::cos(phi), r * std::sin(theta) * std::sin(phi), r * std::cos(theta));
        }
    }
    add(0, 0, -10);
    const auto south = static_cast<std::uint32_t>(1 + (rings - 1) * segments);
    const auto at = [&](int i, int j) {
        return i == 0 ? 0u : i == rings ? south : static_cast<std::uint32_t>(1 + (i - 1) * segments + j % segments);
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            if (i > 0)
                mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
            if (i + 1 < rings)
                mesh.indices.insert(mesh.indices.end(), {at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
        }
    }
    return mesh;
}

TEST_F(LightPictureDataTest, TheLightPictureKeepsTheModelsShape)
{
    // Cut to an eighth whole, in slabs of 1,000 triangles side by side, and
    // first on a grid, as a run of millions is.
    struct Way {
        std::size_t chunk;
        std::size_t gridFirst;
        std::size_t atMostPart;  // of the sphere's triangles: each slab's cut keeps its triangles
    };
    for (const Way way : {Way{ChunkTriangles, GridFirstTriangles, 4}, Way{1000, GridFirstTriangles, 2},
                          Way{ChunkTriangles, 0, 4}}) {
        SCOPED_TRACE(::testing::Message() << way.chunk << " " << way.gridFirst);
        RunMesh mesh = BumpySphere(40, 120);
        const std::size_t all = mesh.indices.size() / 3;
        Simplify(mesh, all / 8, way.chunk, way.gridFirst);
        ASSERT_LE(mesh.indices.size() / 3, all / way.atMostPart);
        // Closed and oriented as the model: each edge runs once each way,
        // but around the few triangles that folded inside out, dropped. A
        // simplifier that merges vertices on a grid leaves thousands.
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> runs;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k)
                ++runs[{mesh.indices[t + k], mesh.indices[t + (k + 1) % 3]}];
        }
        int unpaired = 0;
        for (const auto& [edge, count] : runs) {
            const auto back = runs.find({edge.second, edge.first});
            unpaired += count != 1 || back == runs.end() || back->second != 1 ? 1 : 0;
        }
        EXPECT_LE(unpaired, static_cast<int>(runs.size() / 50));
        // Lit facing out, as the sphere's triangles are. The few left facing
        // in (thin fins along a locked cut or a pole) cover next to nothing.
        SurfaceArrays arrays;
        AppendRun(mesh, false, false, arrays);
        int litInward = 0;
        double area = 0.0;
        double inwardArea = 0.0;
        for (std::size_t i = 0; i < arrays.corners.size(); i += 3) {
            const DrawCorner& a = arrays.corners[i];
            const DrawCorner& b = arrays.corners[i + 1];
            const DrawCorner& c = arrays.corners[i + 2];
            const double u[3] = {double{b.x} - a.x, double{b.y} - a.y, double{b.z} - a.z};
            const double w[3] = {double{c.x} - a.x, double{c.y} - a.y, double{c.z} - a.z};
            const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            const double twice = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            area += twice / 2;
            inwardArea += n[0] * a.x + n[1] * a.y + n[2] * a.z <= 0.0 ? twice / 2 : 0.0;
            litInward += a.nx * a.x + a.ny * a.y + a.nz * a.z <= 0.0f ? 1 : 0;
        }
        EXPECT_LE(litInward, static_cast<int>(arrays.corners.size() / 3 / 1000));
        EXPECT_LT(inwardArea, area * 0.005);
    }

    // Open, in runs of materials: the grid's outline and the seams between
    // its runs stay, so that its triangles still cover all of it (a slit or
    // a hole would take from their area, a fold left after its inside-out
    // triangle is dropped adds a little), even where its borders leave
    // more triangles than asked.
    const LoadResult grid = LoadGrid();
    for (const std::size_t budget : {std::size_t{200}, std::size_t{2000}}) {
        double area = 0.0;
        const std::vector<DrawCorner> cut = AllCorners(PrepareLightPictureData(*grid.model, budget));
        for (std::size_t t = 0; t < cut.size(); t += 3) {
            const DrawCorner& a = cut[t];
            const DrawCorner& b = cut[t + 1];
            const DrawCorner& c = cut[t + 2];
            area += 0.5 * ((double{b.x} - a.x) * (double{c.y} - a.y) - (double{c.x} - a.x) * (double{b.y} - a.y));
        }
        EXPECT_GE(area, 2.0 * N * N - 1e-6) << budget;
        EXPECT_LE(area, 2.0 * N * N * 1.001) << budget;
    }
}

// A closed cube of side 10 as one run, each face n x n quads, its
// vertices shared along the edges.
RunMesh SplitCube(int n)
{
    RunMesh mesh;
    std::map<std::tuple<int, int, int>, std::uint32_t> numbers;
    const auto vertex = [&](int x, int y, int z) {
        const auto [at, added] = numbers.try_emplace({x, y, z}, static_cast<std::uint32_t>(numbers.size()));
        if (added)
            mesh.positions.insert(mesh.positions.end(), {10.0f * x / n, 10.0f * y / n, 10.0f * z / n});
        return at->second;
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (const int side : {0, n}) {
            for (int a = 0; a < n; ++a) {
                for (int b = 0; b < n; ++b) {
                    const auto corner = [&](int da, int db) {
                        int p[3];
                        p[axis] = side;
                        p[(axis + 1) % 3] = a + da;
                        p[(axis + 2) % 3] = b + db;
                        return vertex(p[0], p[1], p[2]);
                    };
                    // Wound to face out on either side.
                    const bool out = side == n;
                    const std::uint32_t q[4] = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
                    if (out)
                        mesh.indices.insert(mesh.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
                    else
                        mesh.indices.insert(mesh.indices.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
                }
            }
        }
    }
    return mesh;
}

TEST_F(LightPictureDataTest, ASmoothRunIsCutToItsBoundAndLitAsItsSource)
{
    // A run that its share moves by no more than SmoothError is cut on to
    // that bound and lit with the source's normals, but across a crease;
    // a rough or textured one keeps its share, lit by its faces.
    struct Case {
        const char* name;
        RunMesh mesh;
        bool smooth;
        bool creased;  // each corner is lit with its face's normal
    };
    RunMesh textured = BumpySphere(120, 360, false);
    textured.textured = true;
    textured.texCoords.assign(textured.positions.size() / 3 * 2, 0.5f);
    std::vector<Case> cases;
    cases.push_back({"smooth sphere", BumpySphere(120, 360, false), true, false});
    cases.push_back({"rough sphere", BumpySphere(120, 360), false, true});
    cases.push_back({"textured sphere", std::move(textured), false, true});
    cases.push_back({"cube", SplitCube(20), true, true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t share = c.mesh.indices.size() / 3 / 2;
        Simplify(c.mesh, share);
        EXPECT_EQ(c.mesh.smooth, c.smooth);
        const std::size_t triangles = c.mesh.indices.size() / 3;
        if (c.smooth)
            EXPECT_LE(triangles, share * 3 / 4);
        else
            EXPECT_GE(triangles, share * 9 / 10);
        SurfaceArrays arrays;
        AppendRun(c.mesh, c.mesh.textured, false, arrays);
        // Corners at one place: one normal where lit smooth, their faces'
        // where lit by faces.
        std::map<std::tuple<float, float, float>, std::set<std::tuple<int, int, int>>> normalsAt;
        int litByFace = 0;
        for (std::size_t i = 0; i < arrays.corners.size(); i += 3) {
            const DrawCorner* t = &arrays.corners[i];
            bool same = true;
            for (int k = 0; k < 3; ++k) {
                normalsAt[{t[k].x, t[k].y, t[k].z}].insert({t[k].nx, t[k].ny, t[k].nz});
                same = same && t[k].nx == t[0].nx && t[k].ny == t[0].ny && t[k].nz == t[0].nz;
            }
            litByFace += same ? 1 : 0;
        }
        const auto places = static_cast<double>(normalsAt.size());
        const auto oneNormal = static_cast<double>(std::count_if(
            normalsAt.begin(), normalsAt.end(), [](const auto& place) { return place.second.size() == 1; }));
        if (c.creased) {
            EXPECT_GE(litByFace, static_cast<int>(arrays.corners.size() / 3 * 99 / 100));
        } else {
            EXPECT_GE(oneNormal, places * 0.97);
            EXPECT_LE(litByFace, static_cast<int>(arrays.corners.size() / 3 / 10));
        }
    }
}

TEST_F(LightPictureDataTest, OnlyAClosedRunIsMergedOnAGridFirst)
{
    // The sphere opened at its north pole: the ring around the hole is its
    // border, locked where it is. A run merged on a grid would lose most of
    // its vertices and open slits; closed, it may be merged.
    const auto ringKept = [](bool open) {
        RunMesh mesh = BumpySphere(40, 120);
        std::vector<std::uint32_t> indices;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            if (!open || (mesh.indices[t] != 0 && mesh.indices[t + 1] != 0 && mesh.indices[t + 2] != 0))
                indices.insert(indices.end(), mesh.indices.begin() + t, mesh.indices.begin() + t + 3);
        }
        mesh.indices = indices;
        // The first ring's vertices follow the pole's.
        std::set<std::tuple<float, float, float>> ring;
        for (std::size_t v = 1; v <= 120; ++v)
            ring.insert({mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]});
        Simplify(mesh, mesh.indices.size() / 3 / 8, ChunkTriangles, 0);
        std::size_t kept = 0;
        std::set<std::uint32_t> used(mesh.indices.begin(), mesh.indices.end());
        for (const std::uint32_t v : used)
            kept += ring.count({mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]});
        return kept;
    };
    // Open: the ring stays but for a few vertices of triangles dropped
    // inside out (3 of 120 today; merged, 3 would stay).
    EXPECT_GE(ringKept(true), 110u);
    EXPECT_LT(ringKept(false), 60u);
}

TEST_F(LightPictureDataTest, ASmallerLightPictureNeedsNoBuildFromTheModelUnlessSwitchedOff)
{
    const LoadResult loaded = LoadGrid();
    const Model& model = *loaded.model;
    for (const bool fromLightPicture : {true, false}) {
        SCOPED_TRACE(fromLightPicture);
        LightPictureDrawing drawing;
        drawing.SetShrinkFromLightPicture(fromLightPicture);
        drawing.SetEnabled(true);
        // As a load hands its light picture over.
        drawing.SetModel(&model, PrepareLightPictureData(model, 12000));
        // Light frames far too slow for their size: the fewest triangles
        // are asked for.
        drawing.Budget().LightPictureFrame(0.2, drawing.Triangles());
        drawing.Budget().LightPictureFrame(0.2, drawing.Triangles());
        drawing.FullSliced();
        ASSERT_TRUE(drawing.Building());
        drawing.WaitForBuild();
        EXPECT_LE(drawing.Triangles(), FrameBudget::FewestTriangles + 4);
        EXPECT_GT(drawing.Triangles(), FrameBudget::FewestTriangles / 4);
        EXPECT_EQ(drawing.ModelBuilds(), fromLightPicture ? 0 : 1);
    }
}

// The arrays made off the GUI thread tell whether their surface is
// textured, so that the upload need not scan its triangles.
TEST_F(LightPictureDataTest, TheFullArraysTellWhetherTheirSurfaceIsTextured)
{
    const LoadResult loaded = LoadGrid();
    const DrawData full = PrepareDrawData(*loaded.model, PassesFor(loaded.model->display, false));
    std::set<bool> seen;
    for (const auto& [surface, arrays] : full) {
        ASSERT_TRUE(arrays.textured.has_value());
        EXPECT_EQ(*arrays.textured, surface->HasTexturedMaterial());
        seen.insert(*arrays.textured);
    }
    // The left group is textured, the right one not.
    EXPECT_EQ(seen.size(), 2u);
}

// Each corner of a surface's runs, in their order: the run's keys, then
// the corner's position, shading normal, texture coordinates and colour.
using RunCorner = std::tuple<const Material*, bool, bool, std::vector<float>>;

std::vector<RunCorner> CornersOf(const std::vector<RunMesh>& runs)
{
    std::vector<RunCorner> corners;
    for (const RunMesh& run : runs) {
        for (const std::uint32_t v : run.indices) {
            std::vector<float> values(&run.positions[v * 3], &run.positions[v * 3] + 3);
            if (!run.shading.empty())
                values.insert(values.end(), &run.shading[v * 3], &run.shading[v * 3] + 3);
            if (run.textured)
                values.insert(values.end(), &run.texCoords[v * 2], &run.texCoords[v * 2] + 2);
            for (std::size_t byte = 0; byte < (run.colours.empty() ? 0 : 4); ++byte)
                values.push_back(run.colours[v * 4 + byte]);
            corners.emplace_back(run.material, run.textured, run.coloured, std::move(values));
        }
    }
    return corners;
}

// A surface that is one plain run over every vertex is indexed by its own
// vertex numbers; any other goes through the slots. Both give the same
// triangles, corner by corner, flat or smooth.
TEST_F(LightPictureDataTest, AWholeSurfaceRunHoldsTheTrianglesTheSlotsGive)
{
    const LoadResult loaded = LoadGrid();
    // The grid's groups have vertex colours, the left one three runs. A
    // plain grid whose vertices were added last to first, so that its
    // triangles use them in another order than their numbers.
    Surface plain;
    constexpr int n = 12;
    for (int k = (n + 1) * (n + 1) - 1; k >= 0; --k)
        plain.FindOrAddVertex({double(k % (n + 1)), double(k / (n + 1)), double((k * 7) % 5) * 0.1});
    const auto point = [&](int x, int y) {
        return Vector3D{double(x), double(y), double(((y * (n + 1) + x) * 7) % 5) * 0.1};
    };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            plain.AddTriangle(point(x, y), point(x + 1, y), point(x + 1, y + 1));
            plain.AddTriangle(point(x, y), point(x + 1, y + 1), point(x, y + 1));
        }
    }
    Surface sparse;
    sparse.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    sparse.AddTriangle({1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    // A vertex no triangle uses.
    sparse.FindOrAddVertex({5, 5, 5});
    std::vector<const Surface*> surfaces = ShownSurfaces(*loaded.model);
    surfaces.push_back(&plain);
    surfaces.push_back(&sparse);
    int whole = 0;
    for (const Surface* surface : surfaces) {
        for (const bool smooth : {false, true}) {
            const std::vector<VertexNormal> normals = smooth ? VertexNormals(*surface) : std::vector<VertexNormal>{};
            const std::vector<RunMesh> runs = SurfaceRuns(*surface, smooth ? &normals : nullptr);
            const std::vector<RunMesh> slotted = SurfaceRuns(*surface, smooth ? &normals : nullptr, false);
            EXPECT_EQ(CornersOf(runs), CornersOf(slotted));
            std::vector<std::uint32_t> numbers;
            for (const Triangle& triangle : surface->triangles) {
                for (const Vertex* corner : triangle.corner)
                    numbers.push_back(static_cast<std::uint32_t>(corner->number));
            }
            if (runs.size() == 1 && runs[0].indices == numbers && runs[0].positions.size() == surface->vertices.Size() * 3)
                ++whole;
        }
    }
    // The plain grid, flat and smooth, and only it.
    EXPECT_EQ(whole, 2);
}

}  // namespace
}  // namespace tarvelle
