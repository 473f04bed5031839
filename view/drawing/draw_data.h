#pragma once
// DrawData: the arrays the view draws a model from, made from the model
// without any GL call, so a load can make them on its own thread and hand
// them over with the model. The view uploads them into buffer objects and
// lets them go: the GL's copy is the only one kept.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/memory/memory_policy.h"
#include "model/display_passes.h"
#include "view/culling/back_faces.h"
#include "view/edge_fade/edge_spread.h"

namespace tarvelle {

class IdlePacer;
class Model;
class Surface;
struct Material;
struct Vector3D;
struct Vertex;
struct VertexColour;
struct VertexNormal;

// One filled triangle corner: the position and the unit normal it is lit
// with, the triangle's or with smooth normals its vertex's (as shorts,
// 32767 = 1), padded to 20 bytes.
struct DrawCorner {
    float x, y, z;
    std::int16_t nx, ny, nz, pad;
};

// One part of a unit normal as a corner holds it.
std::int16_t NormalShort(double unit);
static_assert(sizeof(DrawCorner) == 20);

// Corners in one piece of the face arrays, as the memory policy cuts them,
// in whole triangles: each piece becomes a buffer of its own.
inline constexpr std::size_t DefaultPieceCorners = ArrayPieceElements / 3 * 3;

// A long array kept in pieces, so that uploading it can free each piece as
// it goes: the GL's copy and ours never both hold the whole of it.
template <typename T>
class PieceArray {
public:
    explicit PieceArray(std::size_t pieceSize = DefaultPieceCorners) : pieceSize_(pieceSize) {}

    // About `more` elements are to come: each piece begun for them is
    // allocated once, at the size they bring it to, not grown by doubling
    // (which wrote a 4M-triangle model's corners about twice over).
    void Expect(std::size_t more) { expected_ = size_ + more; }
    void push_back(const T& value)
    {
        if (pieces_.empty() || pieces_.back().size() == pieceSize_) {
            pieces_.emplace_back();
            if (expected_ > size_)
                pieces_.back().reserve(std::min(pieceSize_, expected_ - size_));
        }
        pieces_.back().push_back(value);
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return pieces_[i / pieceSize_][i % pieceSize_]; }
    std::vector<std::vector<T>>& Pieces() { return pieces_; }
    void clear()
    {
        pieces_.clear();
        size_ = expected_ = 0;
    }

private:
    std::size_t pieceSize_;
    std::vector<std::vector<T>> pieces_;
    std::size_t size_ = 0;
    std::size_t expected_ = 0;
};

// Consecutive triangles drawn with the same material and texturing.
struct FaceRun {
    std::uint32_t first = 0;  // in corners
    std::uint32_t count = 0;  // in corners
    const Material* material = nullptr;
    bool textured = false;
    bool coloured = false;  // every corner has a vertex colour
};

struct SurfaceArrays {
    // Faces: three corners per drawn triangle, in list order; a triangle
    // with two equal corners is not drawn.
    // The pieces of the three cover the same corners.
    PieceArray<DrawCorner> corners{DefaultPieceCorners};
    // Two texture coordinates per corner, only when a run is textured.
    PieceArray<float> texCoords{DefaultPieceCorners * 2};
    // Four colour bytes per corner, only when the surface has vertex colours.
    PieceArray<std::uint8_t> colours{DefaultPieceCorners * 4};
    std::vector<FaceRun> runs;
    // The surface's vertices by number, for the line passes.
    std::vector<float> points;
    // Pairs of vertex numbers; each made only when its pass first draws.
    std::vector<std::uint32_t> faceEdges;
    std::vector<std::uint32_t> triangleEdges;
    std::vector<std::uint32_t> openEdges;
    // How far apart the face and the triangle edges lie, measured with the
    // faces when their passes are asked for: a frame needs them to know
    // whether the edges show at all.
    std::optional<EdgeSpread> faceEdgeSpread;
    std::optional<EdgeSpread> triangleEdgeSpread;
    // The line passes made, and whether the faces carry smooth normals.
    DrawPasses made;
    // Found with a surface's first arrays: faces made again keep it.
    std::optional<BackFaces> backFaces;
    // Surface::HasTexturedMaterial, a scan of every triangle (20 ms of the
    // 4M torus), found where the arrays were made: the GUI thread that
    // uploads them then need not.
    std::optional<bool> textured;
};

using DrawData = std::unordered_map<const Surface*, SurfaceArrays>;

// The arrays of every shown surface of a loaded model; pieceCorners: the
// corners of one piece of the face arrays, rounded down to whole triangles.
DrawData PrepareDrawData(const Model& model, const DrawPasses& passes,
                         std::size_t pieceCorners = DefaultPieceCorners);
// The shown surfaces of a model, each once, in the order they are drawn.
std::vector<const Surface*> ShownSurfaces(const Model& model);
// The arrays of the given surfaces; a raised cancel stops the work between
// surfaces, answering those made.
DrawData PrepareDrawData(const std::vector<const Surface*>& surfaces, const DrawPasses& passes,
                         const std::atomic<bool>* cancel);
// What each surface hides of its back faces, found first so that a light
// picture can cull before the full arrays are made.
using BackFacesOf = std::unordered_map<const Surface*, BackFaces>;
// What each of the surfaces hides, those in known taken as they are; a
// raised cancel stops the search between surfaces, answering those found.
BackFacesOf FindBackFacesOf(const std::vector<const Surface*>& surfaces, BackFacesOf known,
                            const std::atomic<bool>* cancel);
// The arrays of the given surfaces with what was found of them, each step
// through the pacer when one is given.
DrawData PrepareDrawData(const std::vector<const Surface*>& surfaces, const DrawPasses& passes,
                         const BackFacesOf& found, const std::atomic<bool>* cancel, IdlePacer* pacer = nullptr);
// One surface's faces and the spread of the edges asked for. The lines
// themselves wait until their pass draws: a dense model's edges fade out at
// most cameras, and its pairs and points would hold the GL's memory (56 MB
// on the 4M torus) for nothing.
SurfaceArrays PrepareSurface(const Surface& surface, const DrawPasses& passes,
                             std::size_t pieceCorners = DefaultPieceCorners, const BackFaces* found = nullptr,
                             IdlePacer* pacer = nullptr);
// The faces made again, with smooth normals or flat.
void PrepareFaces(const Surface& surface, bool smooth, SurfaceArrays& arrays, IdlePacer* pacer = nullptr);
// The pairs of one line pass (FaceEdges, TriangleEdges or OpenEdges), with
// the surface's points unless the caller has them.
void PrepareLines(const Surface& surface, DrawPass pass, bool withPoints, SurfaceArrays& arrays);

// Whether a drawn triangle of the surface is textured: then every corner of
// its face arrays carries texture coordinates, zero where it has none.
bool HasTexturedFace(const Surface& surface);

// The unit normal a corner of a triangle whose own unit normal is `own` is
// lit with: its vertex's from smooth (VertexNormals of the surface), or own
// when smooth is null or the vertex's normals cancel.
Vector3D CornerNormal(const std::vector<VertexNormal>* smooth, const Vertex& vertex, const Vector3D& own);

// The bytes a corner's vertex colour is drawn with: red, green, blue and an
// opaque alpha; zero when it has none.
std::array<std::uint8_t, 4> CornerColourBytes(const VertexColour* colour);

// The faces of a run of a surface's triangles, as the face arrays hold them.
struct FacePiece {
    std::vector<DrawCorner> corners;
    std::vector<float> texCoords;       // only withTexCoords
    std::vector<std::uint8_t> colours;  // only when the surface has vertex colours
    std::vector<FaceRun> runs;          // counted from the piece's first corner
};

// Fills piece with the faces of the surface's triangles from number first,
// `triangles` of them or up to the last; answers the number after the last
// one read. smooth: the surface's VertexNormals for smooth shading, or null.
std::size_t MakeFacePiece(const Surface& surface, std::size_t first, std::size_t triangles, bool withTexCoords,
                          const std::vector<VertexNormal>* smooth, FacePiece& piece);

// One line per triangle (degenerate ones too, of zero length) from its
// centroid along its normal, `length` long: pairs of points, xyz each.
std::vector<float> NormalLines(const Surface& surface, float length);
// The lines of NormalLines of triangles [first, end), appended.
void AppendNormalLines(const Surface& surface, std::size_t first, std::size_t end, float length,
                       std::vector<float>& lines);

// The edges that one triangle only, or more than two, run along: where a
// surface is open (or not a plain sheet). Pairs of vertex numbers, ordered.
std::vector<std::uint32_t> OpenEdgePairs(const Surface& surface);

}  // namespace tarvelle
