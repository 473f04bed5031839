#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/formats/analysed_read.h"
#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {
namespace {

// Faces of three to seven corners over a small grid of points, some listed
// twice (exactly or within tolerance): corners repeated, faces on a line,
// quads bent out of their plane, some textured, and groups changing.
std::string RandomModel(unsigned seed)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string text;
    const int side = 6;
    int vertices = 0;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const double z = pick(10) == 0 ? 0.3 : 0.0;
            text += "v " + std::to_string(c) + " " + std::to_string(r) + " " + std::to_string(z) + "\n";
            ++vertices;
            if (pick(6) == 0) {
                text += "v " + std::to_string(c + (pick(2) ? 0.00004 : 0.0)) + " " + std::to_string(r) + " " +
                        std::to_string(z) + "\n";
                ++vertices;
            }
        }
    }
    text += "vt 0 0\nvt 1 0\nvt 0 1\n";
    const auto corner = [&](bool textured) {
        std::string token = " " + std::to_string(1 + pick(vertices));
        if (textured)
            token += "/" + std::to_string(1 + pick(3));
        return token;
    };
    for (int face = 0; face < 300; ++face) {
        if (pick(25) == 0)
            text += "g part" + std::to_string(pick(3)) + "\n";
        const bool textured = pick(3) == 0;
        const int kind = pick(10);
        std::string line = "f";
        if (kind < 2) {
            // A corner repeated, or three on a line.
            const std::string a = corner(textured);
            line += kind == 0 ? a + a + corner(textured) : " 1 2 3";
        } else if (kind < 5) {
            line += corner(textured) + corner(textured) + corner(textured);
        } else if (kind < 8) {
            // A cell of the grid, sometimes with a corner bent off it.
            const int r = pick(side - 1), c = pick(side - 1);
            for (const int at : {r * side + c, r * side + c + 1, (r + 1) * side + c + 1, (r + 1) * side + c})
                line += " " + std::to_string(1 + at * vertices / (side * side));
            if (pick(4) == 0)
                line += corner(false);
        } else {
            for (int k = 4 + pick(4); k > 0; --k)
                line += corner(textured);
        }
        text += line + "\n";
    }
    return text;
}

// Per surface in tree order: its vertices and triangles by number, and its
// face edges in set order.
void Describe(const ModelGroup& group, std::vector<std::string>& lines)
{
    for (const GeometryItem* item : group.items) {
        Surface& s = *item->geometry;
        lines.push_back("surface " + std::to_string(s.VertexCount()));
        for (const Triangle& t : s.triangles) {
            lines.push_back("t " + std::to_string(t.corner[0]->number) + " " + std::to_string(t.corner[1]->number) +
                            " " + std::to_string(t.corner[2]->number));
        }
        s.FaceEdges().ForEach([&](const Vertex& first, const Vertex& second) {
            lines.push_back("e " + std::to_string(first.number) + " " + std::to_string(second.number));
        });
    }
    for (const ModelGroup* child : group.children)
        Describe(*child, lines);
}

// Faces of three and four corners stored in place give the model, face
// edges and their order of the general path.
TEST(SmallFaces, GiveTheModelAndFaceEdgesOfTheGeneralPath)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const std::string text = RandomModel(seed);
        std::vector<std::string> described[2];
        for (const bool small : {false, true}) {
            Model model;
            AnalysedRead reader;
            reader.SetSmallFaces(small);
            ASSERT_EQ(reader.LoadObjFromMemory(text, "random.obj", model), ObjStatus::Ok) << reader.FailureReason();
            Describe(model, described[small]);
        }
        ASSERT_GT(described[0].size(), 300u);
        EXPECT_EQ(described[0], described[1]) << "seed " << seed << "\n" << text;
    }
}

}  // namespace
}  // namespace tarvelle
