#include "formats/obj/file_welder.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/formats/analysed_read.h"
#include "geom/weld/weld_index.h"
#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {
namespace {

// A model past the size at which lonely welds begin: a grid of points, some
// with a copy (exact or within tolerance) that faces take instead, quads and
// textured triangles. Each kind of model then ends the shortcut its own way,
// and carries on welding points that were lonely:
//   0: any of the ways below, and faces of five to seven corners;
//   1: a convex octagon before the surface is large, whose fan centre lands
//      on a grid point that a face uses once the surface is large;
//   2: a vertex read between faces, within tolerance of a later grid point;
//   3: other groups, each a new surface, over points of the first.
std::string RandomLargeModel(unsigned seed)
{
    std::mt19937 random(seed);
    const auto chance = [&](int permille) { return static_cast<int>(random() % 1000) < permille; };
    const int side = 140 + static_cast<int>(random() % 40);
    std::string text;
    int vertices = 0;
    const auto vertex = [&](double x, double y, double z) {
        text += "v " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
        ++vertices;
    };
    // Per grid point: its file vertex, and a copy of it (exact or within
    // tolerance) or itself again; faces take either.
    std::vector<int> number, copy;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const double jitter = chance(30) ? 0.00006 : 0.0;
            vertex(c * 0.01 + jitter, r * 0.01, 0.0);
            number.push_back(vertices);
            if (chance(20))
                vertex(c * 0.01 + jitter, r * 0.01, chance(500) ? 0.00005 : 0.0);
            copy.push_back(vertices);
        }
    }
    text += "vt 0 0\nvt 1 0\nvt 0 1\ng part0\n";
    const auto at = [&](int r, int c) {
        const std::size_t p = static_cast<std::size_t>(r * side + c);
        return " " + std::to_string(chance(500) ? copy[p] : number[p]);
    };
    // The surface has welded about side points per row.
    const int quiet = static_cast<int>(FileWelder::LonelyWeldsFrom) / side + 4;
    const int kind = static_cast<int>(seed % 4);
    const auto octagon = [&](int r, int c) {
        text += "f" + at(r, c) + at(r, c + 1) + at(r, c + 2) + at(r + 1, c + 2) + at(r + 2, c + 2) + at(r + 2, c + 1) +
                at(r + 2, c) + at(r + 1, c) + "\n";
    };
    for (int r = 0; r + 2 < side; r += 2) {
        for (int c = 0; c + 2 < side; c += 2) {
            const bool large = r >= quiet;
            const int event = static_cast<int>(random() % 1000);
            if (kind == 1 && r == 0 && c == 0) {
                octagon(r, c);
                continue;
            }
            if (kind == 1 && r == quiet && c == 0)
                text += "f" + at(1, 1) + at(r, c + 2) + at(r + 1, c + 2) + "\n";
            if (kind == 2 && r == quiet && c == 0) {
                vertex(0.00004, (r + 4) * 0.01, 0.0);
                text += "f " + std::to_string(vertices) + at(r, c) + at(r, c + 1) + "\n";
            }
            // Faces that give no triangle, whose outlines are searched for:
            // two corners, the copy of a point welded before and a point no
            // face has used yet, and a pentagon that crosses itself.
            if (large && kind != 1 && event >= 880 && event < 890 && r + 3 < side) {
                const std::size_t above = static_cast<std::size_t>((r - 1) * side + c);
                text += "f " + std::to_string(copy[above]) + at(r + 3, c + 1) + "\n";
            }
            if (large && kind != 1 && event >= 890 && event < 900)
                text += "f" + at(r, c) + at(r + 2, c + 2) + at(r, c + 2) + at(r + 2, c) + at(r + 1, c) + "\n";
            if (large && kind == 0 && event < 20)
                text += "g part" + std::to_string(random() % 3) + "\n";
            if (large && kind == 3 && event < 20)
                text += "g part" + std::to_string(random() % 3) + "\n";
            if (large && kind == 0 && event >= 900) {
                if (event < 950) {
                    octagon(r, c);
                    text += "f" + at(r + 1, c + 1) + at(r + 2, c + 2) + at(r + 2, c) + "\n";
                } else if (event < 980 && r + 4 < side) {
                    vertex(c * 0.01 + 0.00004, (r + 4) * 0.01, 0.0);
                    text += "f " + std::to_string(vertices) + at(r, c) + at(r, c + 1) + "\n";
                } else {
                    text += "f" + at(r, c) + at(r, c + 2) + at(r + 2, c + 2) + at(r + 2, c + 1) + at(r + 2, c) +
                            at(r + 1, c) + at(r + 1, c + 1) + "\n";
                }
                continue;
            }
            text += "f" + at(r, c) + at(r, c + 1) + at(r + 1, c + 1) + at(r + 1, c) + "\n";
            text += "f" + at(r, c + 1) + "/1" + at(r, c + 2) + "/2" + at(r + 1, c + 2) + "/3\n";
        }
    }
    return text;
}

// Every surface in the order the tree holds them: vertices bit for bit,
// triangles by corner numbers and texture coordinates, outline edges by
// vertex numbers.
std::vector<std::string> Describe(ModelGroup& group)
{
    std::vector<std::string> lines;
    for (GeometryItem* item : group.items) {
        const Surface& s = *item->geometry;
        lines.push_back("surface " + std::to_string(s.VertexCount()) + " " + std::to_string(s.TriangleCount()));
        for (const Vertex& v : s.vertices) {
            char bytes[sizeof(Vector3D)];
            std::memcpy(bytes, static_cast<const Vector3D*>(&v), sizeof bytes);
            lines.emplace_back(bytes, sizeof bytes);
        }
        for (const Triangle& t : s.triangles) {
            std::string line;
            for (int k = 0; k < 3; ++k) {
                line += std::to_string(t.corner[k]->number) + " ";
                if (t.texCoords)
                    line += std::to_string(t.texCoords->corner[k]->x) + "," + std::to_string(t.texCoords->corner[k]->y);
            }
            lines.push_back(line);
        }
        s.FaceEdges().ForEach([&](const Vertex& first, const Vertex& second) {
            lines.push_back(std::to_string(first.number) + "-" + std::to_string(second.number));
        });
    }
    for (ModelGroup* child : group.children) {
        const std::vector<std::string> more = Describe(*child);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

// The lonely-weld shortcut changes no bit of the model, outlines included.
TEST(FileWelder, LonelyWeldsGiveTheModelOfSearchedWelds)
{
    for (const bool outlines : {false, true}) {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            const std::string text = RandomLargeModel(seed);
            std::vector<std::string> models[2];
            for (const bool lonely : {true, false}) {
                Model model;
                AnalysedRead reader;
                reader.SetRecordFaceEdges(outlines);
                reader.SetLonelyWelds(lonely);
                ASSERT_EQ(reader.LoadObjFromMemory(text, "large.obj", model), ObjStatus::Ok) << reader.FailureReason();
                models[lonely] = Describe(model);
            }
            ASSERT_GT(models[0].size(), FileWelder::LonelyWeldsFrom) << seed;
            EXPECT_TRUE(models[0] == models[1]) << seed << (outlines ? " with outlines" : "");
        }
    }
}

// A surface welded into again after another starts with no memory of its
// welds, lonely or not: a vertex welded before is found, not stored twice.
TEST(FileWelder, ASurfaceEnteredAgainFindsWhatItHolds)
{
    FileWelder welder;
    const int side = 130;  // 16,900 points, none within tolerance of another
    for (int i = 0; i < side * side; ++i) {
        const Vector3D p{(i % side) * 0.01, (i / side) * 0.01, 0.0};
        welder.AddFileVertex(p, WeldIndex<Vertex, 3>::HintOf({p.x, p.y, p.z}));
    }
    Surface first, other;
    for (std::size_t i = 0; i < FileWelder::LonelyWeldsFrom + 10; ++i)
        ASSERT_NE(welder.Weld(first, i), nullptr);
    Vertex* const before = welder.Weld(first, 3);
    ASSERT_NE(welder.Weld(other, 3), nullptr);
    EXPECT_EQ(welder.Weld(first, 3), before);
    EXPECT_EQ(welder.Weld(first, FileWelder::LonelyWeldsFrom + 5)->number,
              static_cast<std::int32_t>(FileWelder::LonelyWeldsFrom + 5));
    EXPECT_EQ(first.VertexCount(), static_cast<std::int32_t>(FileWelder::LonelyWeldsFrom + 10));
}

// Find answers what FindVertex's scan answers, while lonely vertices wait to
// be filed: remembered welds, lonely points never welded, and copies of
// welded points that were never welded themselves.
TEST(FileWelder, FindAnswersAsTheSurfaceSearch)
{
    FileWelder welder;
    std::vector<Vector3D> points;
    const int side = 130;
    for (int i = 0; i < side * side; ++i)
        points.push_back({(i % side) * 0.01, (i / side) * 0.01, 0.0});
    for (int i = 0; i < side * side; i += 277)
        points.push_back(points[static_cast<std::size_t>(i)] + Vector3D{0.0, 0.0, 0.00005});
    for (const Vector3D& p : points)
        welder.AddFileVertex(p, WeldIndex<Vertex, 3>::HintOf({p.x, p.y, p.z}));
    Surface surface;
    const std::size_t welded = FileWelder::LonelyWeldsFrom + 300;
    for (std::size_t i = 0; i < welded; ++i)
        ASSERT_NE(welder.Weld(surface, i), nullptr);

    std::vector<std::size_t> queries;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i % 97 == 0 || i >= welded - 50)
            queries.push_back(i);
    }
    std::vector<const Vertex*> scanned;
    for (const std::size_t i : queries)
        scanned.push_back(surface.FindVertex(points[i]));
    int found = 0, none = 0;
    for (std::size_t q = 0; q < queries.size(); ++q) {
        EXPECT_EQ(welder.Find(surface, queries[q]), scanned[q]) << queries[q];
        ++(scanned[q] ? found : none);
    }
    // Copies of welded points are found; points past the welded ones are not.
    EXPECT_GT(found, 200);
    EXPECT_GT(none, 100);
    EXPECT_EQ(surface.VertexCount(), static_cast<std::int32_t>(welded));
}

}  // namespace
}  // namespace tarvelle
