#include "formats/obj/face_triangulator.h"
#include "formats/obj/file_welder.h"
#include "geom/weld/weld_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/surface/surface.h"

namespace tarvelle {
namespace {

void AddFileVertices(FileWelder& welder, const std::vector<Vector3D>& vertices)
{
    for (const Vector3D& v : vertices)
        welder.AddFileVertex(v, WeldIndex<Vertex, 3>::HintOf({v.x, v.y, v.z}));
}

// One face over its own vertex list: corner k of the face is vertex k + 1.
struct Face {
    std::vector<Vector3D> vertices;
    std::vector<Point2D> texCoords;
    std::vector<FaceCorner> corners;
    Surface surface;
    FaceTriangulator triangulator;

    explicit Face(std::vector<Vector3D> points) : vertices(std::move(points))
    {
        for (std::size_t k = 0; k < vertices.size(); ++k)
            corners.push_back(FaceCorner{static_cast<int>(k + 1), 0});
    }

    bool Run(bool recordFaceEdges = true)
    {
        FileWelder welder;
        AddFileVertices(welder, vertices);
        return triangulator.Triangulate(corners, welder, texCoords, surface, recordFaceEdges);
    }

    // The corner of the face that a triangle corner sits on; -1 for a point
    // that is no corner (the centroid of a fan).
    int CornerOf(const Vertex* v) const
    {
        for (std::size_t k = 0; k < vertices.size(); ++k) {
            if (v->ApproxEqual(vertices[k], 1e-9))
                return static_cast<int>(k);
        }
        return -1;
    }

    std::vector<std::array<int, 3>> Triangles() const
    {
        std::vector<std::array<int, 3>> result;
        for (const Triangle& t : surface.triangles)
            result.push_back({CornerOf(t.corner[0]), CornerOf(t.corner[1]), CornerOf(t.corner[2])});
        return result;
    }

    double Area() const
    {
        double sum = 0;
        for (const Triangle& t : surface.triangles)
            sum += t.Area();
        return sum;
    }
};

std::vector<Vector3D> RegularPolygon(int n)
{
    std::vector<Vector3D> points;
    for (int k = 0; k < n; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / n;
        points.push_back({std::cos(angle), std::sin(angle), 0.0});
    }
    return points;
}

std::vector<Vector3D> LHexagon()
{
    return {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
}

using Triples = std::vector<std::array<int, 3>>;

TEST(FaceTriangulator, ConvexPentagonIsReversedAndFannedAroundItsCentroid)
{
    Face face(RegularPolygon(5));
    EXPECT_TRUE(face.Run());
    // The outline flattens clockwise, so the corners run backwards; -1 is the centroid.
    EXPECT_EQ(face.Triangles(), (Triples{{4, 3, -1}, {3, 2, -1}, {2, 1, -1}, {1, 0, -1}, {0, 4, -1}}));
    EXPECT_EQ(face.surface.VertexCount(), 6);
    const Vertex& centroid = *face.surface.triangles[0].corner[2];
    EXPECT_NEAR(centroid.x, 0.0, 1e-12);
    EXPECT_NEAR(centroid.y, 0.0, 1e-12);
    EXPECT_EQ(face.surface.FaceEdges().Count(), 5);
}

TEST(FaceTriangulator, ConcaveLHexagonIsEarClippedWithoutNewVertices)
{
    Face face(LHexagon());
    EXPECT_TRUE(face.Run());
    EXPECT_EQ(face.Triangles(), (Triples{{1, 0, 5}, {5, 4, 3}, {3, 2, 1}}));
    EXPECT_EQ(face.surface.VertexCount(), 6);
    EXPECT_DOUBLE_EQ(face.Area(), 3.0);
    EXPECT_EQ(face.surface.FaceEdges().Count(), 6);
}

// A face that is not flat is cut on its fitted plane as a flat one is; one
// that crosses itself there is fanned from its first corner.
TEST(FaceTriangulator, FaceThatIsNotFlatIsCutOnItsFittedPlane)
{
    std::vector<Vector3D> lifted = LHexagon();
    lifted[2].z = 0.3;
    Face face(lifted);
    EXPECT_TRUE(face.Run());
    EXPECT_EQ(face.Triangles(), (Triples{{1, 0, 5}, {3, 2, 1}, {5, 4, 3}}));
    EXPECT_EQ(face.surface.VertexCount(), 6);
    EXPECT_EQ(face.surface.FaceEdges().Count(), 6);

    const std::vector<Vector3D> pentagon = RegularPolygon(5);
    std::vector<Vector3D> star = {pentagon[0], pentagon[2], pentagon[4], pentagon[1], pentagon[3]};
    star[1].z = 0.5;
    Face folded(star);
    EXPECT_TRUE(folded.Run());
    EXPECT_EQ(folded.Triangles(), (Triples{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}));
}

TEST(FaceTriangulator, OutlineOfAnUntriangulatedFaceIsFoundWhereOtherTrianglesUseItsPoints)
{
    // A flat star crosses itself and gives no triangle.
    const std::vector<Vector3D> pentagon = RegularPolygon(5);
    const std::vector<Vector3D> star = {pentagon[0], pentagon[2], pentagon[4], pentagon[1], pentagon[3]};
    Face face(star);
    face.surface.AddTriangle(star[0], star[1], star[4]);
    EXPECT_TRUE(face.Run());
    EXPECT_EQ(face.surface.TriangleCount(), 1);
    // Only the side 0-1 has both ends among the stored vertices (4-0 as well).
    EXPECT_EQ(face.surface.FaceEdges().Count(), 2);
}

TEST(FaceTriangulator, SelfCrossingStarAddsNothing)
{
    const std::vector<Vector3D> pentagon = RegularPolygon(5);
    Face face({pentagon[0], pentagon[2], pentagon[4], pentagon[1], pentagon[3]});
    EXPECT_TRUE(face.Run());
    EXPECT_EQ(face.surface.TriangleCount(), 0);
}

TEST(FaceTriangulator, FlatCornerOfConvexFaceIsFannedLikeAnyOther)
{
    Face face({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}});
    EXPECT_TRUE(face.Run());
    EXPECT_EQ(face.surface.TriangleCount(), 6);
    EXPECT_EQ(face.surface.VertexCount(), 7);
    EXPECT_NEAR(face.Area(), 4.0, 1e-12);
}

TEST(FaceTriangulator, FlatCornerOfConcaveFaceIsDroppedBeforeClipping)
{
    std::vector<Vector3D> points = LHexagon();
    points.insert(points.begin() + 1, Vector3D{1, 0, 0});
    Face face(points);
    EXPECT_TRUE(face.Run());
    EXPECT_DOUBLE_EQ(face.Area(), 3.0);
    for (const auto& t : face.Triangles()) {
        for (int corner : t)
            EXPECT_NE(corner, 1) << "the flat corner makes no triangle";
    }
    EXPECT_EQ(face.surface.VertexCount(), 6);
}

TEST(FaceTriangulator, TextureCoordinatesOnlyWhenEveryCornerHasOne)
{
    Face partly(RegularPolygon(6));
    Face fully(RegularPolygon(6));
    for (Face* face : {&partly, &fully}) {
        for (int k = 0; k < 6; ++k)
            face->texCoords.push_back({0.1 * k, 0.5});
    }
    for (int k = 0; k < 6; ++k) {
        fully.corners[k].texCoord = k + 1;
        partly.corners[k].texCoord = k + 1;
    }
    // Out of range: the corner just has no texture coordinate.
    partly.corners[5].texCoord = 7;

    ASSERT_TRUE(partly.Run());
    ASSERT_TRUE(fully.Run());
    ASSERT_EQ(partly.surface.TriangleCount(), 6);
    ASSERT_EQ(fully.surface.TriangleCount(), 6);
    for (const Triangle& t : partly.surface.triangles)
        EXPECT_EQ(t.texCoords, nullptr);
    // Reversed with the positions, and the centroid textured with the
    // centroid of the texture coordinates.
    const Triangle& first = fully.surface.triangles[0];
    ASSERT_NE(first.texCoords, nullptr);
    EXPECT_EQ(fully.CornerOf(first.corner[0]), 5);
    EXPECT_DOUBLE_EQ(first.texCoords->corner[0]->x, 0.5);
    EXPECT_DOUBLE_EQ(first.texCoords->corner[1]->x, 0.4);
    EXPECT_NEAR(first.texCoords->corner[2]->x, 0.25, 1e-12);
}

// A corner that names no vertex read so far stops the face, on either path,
// before anything is added; the reader then tells which corner it was.
TEST(FaceTriangulator, CornersOutOfRangeStopTheFaceBeforeAnythingIsAdded)
{
    for (const int sides : {3, 4, 5}) {
        // -(sides + 1) counts back past the first vertex.
        for (const int vertex : {0, -(sides + 1), sides + 1, -2147483647 - 1}) {
            for (const bool small : {true, false}) {
                Face face(RegularPolygon(sides));
                face.triangulator = FaceTriangulator(small);
                face.corners[static_cast<std::size_t>(sides - 1)].vertex = vertex;
                EXPECT_FALSE(face.Run()) << sides << " " << vertex;
                EXPECT_EQ(face.surface.VertexCount(), 0) << sides << " " << vertex;
                EXPECT_EQ(face.surface.FaceEdges().Count(), 0) << sides << " " << vertex;
            }
        }
    }
}

TEST(FaceTriangulator, FaceEdgesOnlyWhenAsked)
{
    Face face(RegularPolygon(5));
    EXPECT_TRUE(face.Run(false));
    EXPECT_EQ(face.surface.TriangleCount(), 5);
    EXPECT_EQ(face.surface.FaceEdges().Count(), 0);
}

TEST(FaceTriangulator, CountsTrianglesTheSurfaceRefuses)
{
    // Five corners on one point: flat, convex, and every fan triangle degenerate.
    Face face(std::vector<Vector3D>(5, Vector3D{1, 1, 1}));
    EXPECT_TRUE(face.Run());
    EXPECT_EQ(face.surface.TriangleCount(), 0);
    EXPECT_EQ(face.triangulator.RefusedTriangles(), 5);
}

// Each file vertex is welded once per surface and remembered, and faces of
// three or four corners take a path of their own; both ways must give what
// welding every corner afresh gives, also for points that weld to an
// earlier vertex, for surfaces taken in turn, for texture indices that name
// nothing, and for points that are not finite (which weld to nothing, every
// time).
TEST(FaceTriangulator, EveryWayToAFaceWeldsAsAddingEachTriangleDoes)
{
    std::mt19937 random(7);
    std::vector<Vector3D> vertices;
    for (int i = 0; i < 300; ++i) {
        // A small lattice with a jitter below the tolerance, so that distinct
        // file vertices often weld to one another: half of it across the
        // edges of weld cells, half inside them.
        const auto coordinate = [&] {
            return static_cast<double>(random() % 5) + static_cast<double>(random() % 2) * 0.5 +
                   (random() % 2 ? 0.00004 : -0.00003);
        };
        vertices.push_back(Vector3D{coordinate(), coordinate(), coordinate()});
    }
    vertices[5].y = std::nan("");
    vertices[9].z = std::numeric_limits<double>::infinity();
    vertices[11] = Vector3D{1e300, -1e300, 1e300};
    FileWelder generalWelder, smallWelder;
    AddFileVertices(generalWelder, vertices);
    AddFileVertices(smallWelder, vertices);
    std::vector<Point2D> texCoords;
    for (int i = 0; i < 50; ++i)
        texCoords.push_back(Point2D{static_cast<double>(random() % 4) * 0.25, static_cast<double>(i)});

    Surface fromGeneral[2];
    Surface fromSmall[2];
    Surface direct[2];
    FaceTriangulator generalTriangulator(false);
    FaceTriangulator smallTriangulator(true);
    for (int face = 0; face < 3000; ++face) {
        const std::size_t count = 3 + random() % 2;
        std::vector<FaceCorner> corners;
        for (std::size_t k = 0; k < count; ++k) {
            // Texture index 0: none written; above 50: names nothing.
            const FaceCorner corner{static_cast<int>(1 + random() % vertices.size()),
                                    face % 2 ? static_cast<int>(random() % 52) : 0};
            corners.push_back(corner);
        }
        const int which = (face / 3) % 2;
        ASSERT_TRUE(generalTriangulator.Triangulate(corners, generalWelder, texCoords, fromGeneral[which], false));
        ASSERT_TRUE(smallTriangulator.Triangulate(corners, smallWelder, texCoords, fromSmall[which], false));
        const bool textured = std::all_of(corners.begin(), corners.end(), [](const FaceCorner& c) {
            return c.texCoord >= 1 && c.texCoord <= 50;
        });
        const auto add = [&](int a, int b, int c) {
            const auto p = [&](int k) -> const Vector3D& { return vertices[corners[k].vertex - 1]; };
            const auto t = [&](int k) { return textured ? &texCoords[corners[k].texCoord - 1] : nullptr; };
            direct[which].AddTriangleWithTexCoords(p(a), p(b), p(c), t(a), t(b), t(c), nullptr);
        };
        add(0, 1, 2);
        if (count == 4)
            add(0, 2, 3);
    }
    EXPECT_EQ(generalTriangulator.RefusedTriangles(), smallTriangulator.RefusedTriangles());
    for (int which = 0; which < 2; ++which) {
        const Surface& want = direct[which];
        for (const Surface* got : {&fromGeneral[which], &fromSmall[which]}) {
            ASSERT_EQ(got->VertexCount(), want.VertexCount());
            ASSERT_EQ(got->TriangleCount(), want.TriangleCount());
            for (std::size_t v = 0; v < want.vertices.Size(); ++v) {
                const Vector3D& a = got->vertices[v];
                const Vector3D& b = want.vertices[v];
                EXPECT_EQ(std::memcmp(&a, &b, sizeof(Vector3D)), 0) << "vertex " << v;
            }
            for (std::size_t t = 0; t < want.triangles.Size(); ++t) {
                const Triangle& a = got->triangles[t];
                const Triangle& b = want.triangles[t];
                ASSERT_EQ(a.texCoords != nullptr, b.texCoords != nullptr) << "triangle " << t;
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(a.corner[k]->number, b.corner[k]->number);
                    if (a.texCoords) {
                        EXPECT_EQ(a.texCoords->corner[k]->x, b.texCoords->corner[k]->x);
                        EXPECT_EQ(a.texCoords->corner[k]->y, b.texCoords->corner[k]->y);
                    }
                }
            }
        }
        EXPECT_GT(want.TriangleCount(), 500);
        EXPECT_GT(want.TexCoordTriples().Size(), 100u);
    }
}

}  // namespace
}  // namespace tarvelle
