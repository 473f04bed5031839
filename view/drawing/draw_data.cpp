/*
 * Builds a surface's draw arrays on the CPU with no GL call: corners with packed normals, texture
 * coordinates and colour bytes grouped into runs, vertex points, and vertex-number pairs for the
 * edge passes. PrepareSurface ties these together. It finds the back faces first, then the
 * textured flag, then makes the faces in paced steps of 16384 triangles, measuring edge spreads
 * beside them on a second thread for surfaces of 2^20 triangles or more. The PrepareDrawData
 * overloads run it for each surface in turn and stop between surfaces once a cancel flag is set.
 * FindBackFacesOf fills in back faces for surfaces not yet known.
 */
#include "view/drawing/draw_data.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <unordered_set>

#include "model/geometry_item.h"
#include "model/materials/material.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "model/surface/vertex_normals.h"
#include "view/jobs/idle_pacer.h"

namespace tarvelle {

namespace {

// Triangles of a surface worth a thread for its edge spreads.
constexpr std::size_t SpreadBesideFaces = std::size_t{1} << 20;

// Appends the faces of triangles [first, end) to corners, texCoords when
// withTexCoords, and colours when the surface has vertex colours; runs
// count corners from the arrays' start. With smooth, each corner takes its
// vertex's normal, or the triangle's where that is zero.
template <class Corners, class Floats, class Bytes>
void AppendFaces(const Surface& surface, std::size_t first, std::size_t end, bool withTexCoords,
                 const std::vector<VertexNormal>* smooth, Corners& corners, Floats& texCoords, Bytes& colours,
                 std::vector<FaceRun>& runs)
{
    // Once the surface has vertex colours, every corner gets four colour bytes, so the colour
    // array stays aligned with the corners.
    const bool withColours = surface.HasVertexColours();
    using Walk = decltype(surface.triangles)::const_iterator;
    // The iterators are built at triangle indexes, so the walk covers [first, end) only.
    for (Walk it(&surface.triangles, first), stop(&surface.triangles, end); it != stop; ++it) {
        const Triangle& triangle = *it;
        // A triangle with two equal corners adds nothing, not even a run.
        if (!triangle.HasDistinctCorners())
            continue;
        const Material* material = triangle.material;
        const bool textured = material && material->texture && triangle.texCoords;
        const bool coloured = withColours && surface.HasCornerColours(triangle);
        const auto corner = static_cast<std::uint32_t>(corners.size());
        // A run is started whenever material, texturing or colouring changes. Triangles with
        // materials A, A, B give runs {0, 6, A} and {6, 3, B}.
        if (runs.empty() || runs.back().material != material || runs.back().textured != textured ||
            runs.back().coloured != coloured)
            runs.push_back({corner, 0, material, textured, coloured});
        runs.back().count += 3;
        Vector3D n = triangle.Normal();
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A zero-length normal stays zero, so its corners get 0, 0, 0.
        if (length > 0.0)
            n = {n.x / length, n.y / length, n.z / length};
        // Rounded once for the corners lit by the face.
        const std::int16_t own[3] = {NormalShort(n.x), NormalShort(n.y), NormalShort(n.z)};
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = *triangle.corner[k];
            DrawCorner drawn{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z),
                             own[0], own[1], own[2], 0};
            // The smooth normals are indexed by vertex number, so they must cover every number the
            // triangles use.
            if (smooth && !(*smooth)[static_cast<std::size_t>(v.number)].IsZero()) {
                const Vector3D c = CornerNormal(smooth, v, n);
                drawn.nx = NormalShort(c.x);
                drawn.ny = NormalShort(c.y);
                drawn.nz = NormalShort(c.z);
            }
            corners.push_back(drawn);
            if (withColours) {
                // A null colour gives four zero bytes.
                for (const std::uint8_t byte : CornerColourBytes(surface.ColourOf(v)))
                    colours.push_back(byte);
            }
            // When requested, texture coordinates go with every corner, zeros for untextured
            // triangles, keeping two floats per corner.
            if (!withTexCoords)
                continue;
            const TexCoord* uv = textured ? triangle.texCoords->corner[k] : nullptr;
            texCoords.push_back(uv ? static_cast<float>(uv->x) : 0.0f);
            texCoords.push_back(uv ? static_cast<float>(uv->y) : 0.0f);
        }
    }
}

void PreparePoints(const Surface& surface, SurfaceArrays& arrays)
{
    // The reserve is exact: three floats per vertex, in the order the vertices iterate.
    arrays.points.reserve(surface.vertices.Size() * 3);
    for (const Vertex& v : surface.vertices) {
        arrays.points.push_back(static_cast<float>(v.x));
        arrays.points.push_back(static_cast<float>(v.y));
        arrays.points.push_back(static_cast<float>(v.z));
    }
}

// Two numbers per edge, in the order ForEach hands them over.
std::vector<std::uint32_t> EdgePairs(const EdgeList& edges)
{
    std::vector<std::uint32_t> pairs;
    pairs.reserve(static_cast<std::size_t>(edges.Count()) * 2);
    edges.ForEach([&](const Vertex& first, const Vertex& second) {
        pairs.push_back(static_cast<std::uint32_t>(first.number));
        pairs.push_back(static_cast<std::uint32_t>(second.number));
    });
    return pairs;
}

}  // namespace

void PrepareFaces(const Surface& surface, bool smooth, SurfaceArrays& arrays, IdlePacer* pacer)
{
    // Cleared first, so remaking the faces replaces them rather than appending.
    arrays.corners.clear();
    arrays.texCoords.clear();
    arrays.colours.clear();
    arrays.runs.clear();
    // Vertex normals are computed once for all steps.
    const std::vector<VertexNormal> normals = smooth ? VertexNormals(surface) : std::vector<VertexNormal>{};
    // Decided once for the surface: either every corner has texture coordinates or none does.
    const bool textured = HasTexturedFace(surface);
    // Upper bounds of three corners per triangle: 100 triangles expect 300 corners, 600 floats and
    // 1200 colour bytes.
    const std::size_t most = surface.triangles.Size() * 3;
    arrays.corners.Expect(most);
    if (textured)
        arrays.texCoords.Expect(most * 2);
    if (surface.HasVertexColours())
        arrays.colours.Expect(most * 4);
    // In steps of a millisecond or two; the runs of faces join across them
    // as in one pass.
    constexpr std::size_t step = 16384;
    // 40000 triangles make steps at 0, 16384 and 32768, the last covering [32768, 40000).
    for (std::size_t first = 0; first < surface.triangles.Size(); first += step) {
        RunPaced(pacer, [&] {
            AppendFaces(surface, first, std::min(surface.triangles.Size(), first + step), textured,
                        smooth ? &normals : nullptr, arrays.corners, arrays.texCoords, arrays.colours, arrays.runs);
        });
    }
    // Recorded so that Ensure can tell faces with the other normals.
    arrays.made.smoothNormals = smooth;
}

// Rounds to nearest, halves away from zero: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives
// 16384.
std::int16_t NormalShort(double unit) { return static_cast<std::int16_t>(std::lround(unit * 32767.0)); }

bool HasTexturedFace(const Surface& surface)
{
    // The same test AppendFaces uses for a textured triangle, over triangles with distinct corners
    // only.
    for (const Triangle& triangle : surface.triangles) {
        if (triangle.HasDistinctCorners() && triangle.material && triangle.material->texture && triangle.texCoords)
            return true;
    }
    return false;
}

Vector3D CornerNormal(const std::vector<VertexNormal>* smooth, const Vertex& vertex, const Vector3D& own)
{
    if (!smooth)
        return own;
    const VertexNormal& shared = (*smooth)[static_cast<std::size_t>(vertex.number)];
    // A zero vertex normal falls back to the triangle's own.
    return shared.IsZero() ? own : Vector3D{shared.x, shared.y, shared.z};
}

std::array<std::uint8_t, 4> CornerColourBytes(const VertexColour* colour)
{
    if (!colour)
        return {0, 0, 0, 0};
    const auto byte = [](float part) { return static_cast<std::uint8_t>(std::lround(part * 255.0f)); };
    // 0.5 rounds to 128. A colour always gets alpha 255, while a null colour gets alpha 0.
    return {byte(colour->r), byte(colour->g), byte(colour->b), 255};
}

std::size_t MakeFacePiece(const Surface& surface, std::size_t first, std::size_t triangles, bool withTexCoords,
                          const std::vector<VertexNormal>* smooth, FacePiece& piece)
{
    piece.corners.clear();
    piece.texCoords.clear();
    piece.colours.clear();
    piece.runs.clear();
    // Clamped to the triangle count, and the end is returned as the next piece's first. With 1000
    // triangles, first 900 and 200 asked, the end is 1000.
    const std::size_t end = std::min(surface.triangles.Size(), first + triangles);
    AppendFaces(surface, first, end, withTexCoords, smooth, piece.corners, piece.texCoords, piece.colours,
                piece.runs);
    return end;
}

void AppendNormalLines(const Surface& surface, std::size_t first, std::size_t end, float length,
                       std::vector<float>& lines)
{
    // The scale is twice the length; length 3 scales Normal(true) by 6.
    const double scale = static_cast<double>(length) / 0.5;
    using Walk = decltype(surface.triangles)::const_iterator;
    // Degenerate triangles are not skipped, so every triangle gives two points; NormalLines'
    // reserve and Normals' point count rely on this.
    for (Walk it(&surface.triangles, first), stop(&surface.triangles, end); it != stop; ++it) {
        const Triangle& triangle = *it;
        const Vector3D start = triangle.Centroid();
        const Vector3D half = triangle.Normal(true);
        for (const Vector3D& p : {start, Vector3D{start.x + half.x * scale, start.y + half.y * scale,
                                                  start.z + half.z * scale}}) {
            lines.push_back(static_cast<float>(p.x));
            lines.push_back(static_cast<float>(p.y));
            lines.push_back(static_cast<float>(p.z));
        }
    }
}

std::vector<float> NormalLines(const Surface& surface, float length)
{
    std::vector<float> lines;
    lines.reserve(surface.triangles.Size() * 6);
    AppendNormalLines(surface, 0, surface.triangles.Size(), length, lines);
    return lines;
}

std::vector<std::uint32_t> OpenEdgePairs(const Surface& surface)
{
    // The larger number goes first in each key, so the same edge from either direction gives one
    // key.
    std::vector<std::uint64_t> keys;
    keys.reserve(surface.triangles.Size() * 3);
    for (const Triangle& triangle : surface.triangles) {
        if (!triangle.HasDistinctCorners())
            continue;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t a = triangle.corner[k]->number;
            const std::int32_t b = triangle.Corner(k + 1)->number;
            keys.push_back(PackEdgeNumbers(std::max(a, b), std::min(a, b)));
        }
    }
    // Sorting puts equal keys side by side, so each group counts the triangles along one edge.
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint32_t> pairs;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j] == keys[i])
            ++j;
        // Exactly two triangles mean an inner edge; a group of one or of three or more is written
        // once, split back into its high and low 32 bits.
        if (j - i != 2) {
            pairs.push_back(static_cast<std::uint32_t>(keys[i] >> 32));
            pairs.push_back(static_cast<std::uint32_t>(keys[i] & 0xFFFFFFFFu));
        }
        i = j;
    }
    return pairs;
}

void PrepareLines(const Surface& surface, DrawPass pass, bool withPoints, SurfaceArrays& arrays)
{
    // Points are made only when asked for and not already there.
    if (withPoints && arrays.points.empty())
        PreparePoints(surface, arrays);
    switch (pass) {
    case DrawPass::FaceEdges:
        arrays.faceEdges = EdgePairs(surface.FaceEdges());
        arrays.made.faceEdges = true;
        break;
    case DrawPass::TriangleEdges:
        arrays.triangleEdges = EdgePairs(surface.triangleEdges);
        arrays.made.triangleEdges = true;
        break;
    case DrawPass::OpenEdges:
        arrays.openEdges = OpenEdgePairs(surface);
        arrays.made.openEdges = true;
        break;
    // Other passes make no pairs.
    default:
        break;
    }
}

SurfaceArrays PrepareSurface(const Surface& surface, const DrawPasses& passes, std::size_t pieceCorners,
                             const BackFaces* found, IdlePacer* pacer)
{
    SurfaceArrays arrays;
    // Rounded down to whole triangles, at least one: 1000 becomes 999 and 2 becomes 3. The texture
    // and colour pieces are 2 and 4 times larger, so piece k of each array covers the same
    // corners, as UploadPart expects.
    pieceCorners = std::max<std::size_t>(3, pieceCorners / 3 * 3);
    arrays.corners = PieceArray<DrawCorner>(pieceCorners);
    arrays.texCoords = PieceArray<float>(pieceCorners * 2);
    arrays.colours = PieceArray<std::uint8_t>(pieceCorners * 4);
    arrays.made = {.faceEdges = false};
    // Before the faces: the scan's memory is gone by the faces' peak.
    arrays.backFaces = found ? *found : FindBackFaces(surface);
    // Inside the pacer, like the face steps, so the scan yields to the pacer's turns as they do.
    RunPaced(pacer, [&] { arrays.textured = surface.HasTexturedMaterial(); });
    const auto spreads = [&] {
        if (passes.faceEdges)
            arrays.faceEdgeSpread = MeasureEdgeSpread(surface, surface.FaceEdges(), pacer);
        if (passes.triangleEdges)
            arrays.triangleEdgeSpread = MeasureEdgeSpread(surface, surface.triangleEdges, pacer);
    };
    // A large surface's spreads are measured on a second core while its
    // faces are made: the same sums, a sixth of the 4M torus's time saved.
    if (surface.triangles.Size() >= SpreadBesideFaces && (passes.faceEdges || passes.triangleEdges)) {
        // Both threads only read the surface; the thread writes only the two spread fields, which
        // the faces do not touch.
        std::thread beside(spreads);
        try {
            PrepareFaces(surface, passes.smoothNormals, arrays, pacer);
        } catch (...) {
            // Joined before rethrowing, because destroying a joinable std::thread calls
            // std::terminate.
            beside.join();
            throw;
        }
        beside.join();
    } else {
        // Done in order on one thread, with the same results.
        PrepareFaces(surface, passes.smoothNormals, arrays, pacer);
        spreads();
    }
    return arrays;
}

DrawData PrepareDrawData(const Model& model, const DrawPasses& passes, std::size_t pieceCorners)
{
    DrawData data;
    // One entry for each distinct surface of a visible item.
    for (const Surface* surface : ShownSurfaces(model))
        data.emplace(surface, PrepareSurface(*surface, passes, pieceCorners));
    return data;
}

std::vector<const Surface*> ShownSurfaces(const Model& model)
{
    std::vector<const Surface*> surfaces;
    std::unordered_set<const Surface*> seen;
    // Surfaces are kept in first-seen order, with duplicates and items without a surface skipped.
    for (const GeometryItem* item : model.VisibleItems()) {
        const Surface* surface = item->SurfaceOrNull();
        if (surface && seen.insert(surface).second)
            surfaces.push_back(surface);
    }
    return surfaces;
}

DrawData PrepareDrawData(const std::vector<const Surface*>& surfaces, const DrawPasses& passes,
                         const std::atomic<bool>* cancel)
{
    DrawData data;
    for (const Surface* surface : surfaces) {
        // The cancel flag is checked only between surfaces, so a cancelled result holds the
        // surfaces done so far.
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        data.emplace(surface, PrepareSurface(*surface, passes));
    }
    return data;
}

BackFacesOf FindBackFacesOf(const std::vector<const Surface*>& surfaces, BackFacesOf known,
                            const std::atomic<bool>* cancel)
{
    for (const Surface* surface : surfaces) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        // Surfaces already known keep their finding and are not scanned again.
        if (!known.contains(surface))
            known.emplace(surface, FindBackFaces(*surface));
    }
    return known;
}

DrawData PrepareDrawData(const std::vector<const Surface*>& surfaces, const DrawPasses& passes,
                         const BackFacesOf& found, const std::atomic<bool>* cancel, IdlePacer* pacer)
{
    DrawData data;
    for (const Surface* surface : surfaces) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        const auto known = found.find(surface);
        // A known finding is passed on, so PrepareSurface skips its own scan.
        data.emplace(surface, PrepareSurface(*surface, passes, DefaultPieceCorners,
                                             known != found.end() ? &known->second : nullptr, pacer));
    }
    return data;
}

}  // namespace tarvelle
