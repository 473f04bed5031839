#include "view/light_picture/run_mesh.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <thread>
#include <unordered_map>

namespace tarvelle {

namespace {

template <typename T>
void RemapVertices(std::vector<T>& values, std::size_t perVertex, const std::vector<std::uint32_t>& remap,
                   std::size_t kept)
{
    if (values.empty())
        return;
    std::vector<T> out(kept * perVertex);
    meshopt_remapVertexBuffer(out.data(), values.data(), remap.size(), sizeof(T) * perVertex, remap.data());
    values = std::move(out);
}

// Only the vertices the simplified triangles use stay, in exact-size arrays.
void Compact(RunMesh& mesh, std::unique_ptr<std::uint32_t[]> kept, std::size_t count)
{
    const std::size_t vertexCount = mesh.positions.size() / 3;
    std::vector<std::uint32_t> remap(vertexCount);
    const std::size_t used = meshopt_optimizeVertexFetchRemap(remap.data(), kept.get(), count, vertexCount);
    mesh.indices.assign(count, 0);
    meshopt_remapIndexBuffer(mesh.indices.data(), kept.get(), count, remap.data());
    kept.reset();
    RemapVertices(mesh.positions, 3, remap, used);
    RemapVertices(mesh.texCoords, 2, remap, used);
    RemapVertices(mesh.colours, 4, remap, used);
    RemapVertices(mesh.normals, 3, remap, used);
    RemapVertices(mesh.even, 1, remap, used);
    RemapVertices(mesh.shading, 3, remap, used);
}

std::array<float, 3> TriangleNormal(const std::vector<float>& positions, const std::uint32_t* corner)
{
    const float* a = &positions[corner[0] * 3];
    const float* b = &positions[corner[1] * 3];
    const float* c = &positions[corner[2] * 3];
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
}

// The source's normals and evenness by vertex (RunMesh::normals, even).
struct Facing {
    std::vector<float> normals;
    std::vector<std::uint8_t> even;
};

// Each vertex's unit normal in the source: the sum of its triangles'
// (weighted by their area), zero where they cancel; and whether each of
// those triangles lies within 10 degrees of it. The many small faces of a
// fine mesh of a smooth shape do; a scan's noise or a coarse model's
// facets do not.
Facing SourceFacing(const RunMesh& mesh)
{
    constexpr float cosEven = 0.9848f;  // 10 degrees
    Facing facing{std::vector<float>(mesh.positions.size(), 0.0f), {}};
    std::vector<float>& normals = facing.normals;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::array<float, 3> n = TriangleNormal(mesh.positions, &mesh.indices[t]);
        for (int k = 0; k < 3; ++k) {
            for (int axis = 0; axis < 3; ++axis)
                normals[mesh.indices[t + k] * 3 + axis] += n[axis];
        }
    }
    for (std::size_t v = 0; v < normals.size(); v += 3) {
        const float length =
            std::sqrt(normals[v] * normals[v] + normals[v + 1] * normals[v + 1] + normals[v + 2] * normals[v + 2]);
        for (int axis = 0; axis < 3 && length > 0.0f; ++axis)
            normals[v + axis] /= length;
    }
    facing.even.assign(normals.size() / 3, 1);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::array<float, 3> n = TriangleNormal(mesh.positions, &mesh.indices[t]);
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = mesh.indices[t + k];
            const float* f = &normals[v * 3];
            if (n[0] * f[0] + n[1] * f[1] + n[2] * f[2] < cosEven * length)
                facing.even[v] = 0;
        }
    }
    return facing;
}

void TakeFacing(RunMesh& mesh, Facing facing)
{
    mesh.normals = std::move(facing.normals);
    mesh.even = std::move(facing.even);
}

// Whether nine in ten of the run's vertices are even: its shade is its
// shape's, not its faces'.
bool MostlyEven(const std::vector<std::uint8_t>& even)
{
    const auto count = static_cast<std::size_t>(std::count(even.begin(), even.end(), std::uint8_t{1}));
    return count * 10 >= even.size() * 9;
}

// A simplified triangle is lit with its own normal, as the model's flat
// faces are, unless it turned far from the source where the source does
// not turn: more than 45 degrees from the mean of the source's normals at
// its corners while those lie within 25 degrees of their mean (a smooth
// stretch), or more than 75 degrees from each of them wherever it lies (a
// fin standing on a locked border). Such a triangle, a sliver nearly
// edge-on, would show as a dark or bright fleck or streak; it takes the
// mean of the source's normals. Others keep their own normal: on a noisy
// scan that is the noise the full picture shows too.
void LightAsTheSource(const RunMesh& mesh, const std::uint32_t* corner, double n[3])
{
    constexpr double cosTurn = 0.7071;       // 45 degrees
    constexpr double cosSmooth = 0.9063;     // 25 degrees
    constexpr double cosFarTurn = 0.2588;    // 75 degrees
    const float* f[3] = {&mesh.normals[corner[0] * 3], &mesh.normals[corner[1] * 3], &mesh.normals[corner[2] * 3]};
    double mean[3] = {0.0, 0.0, 0.0};
    bool farTurned = true;
    for (int k = 0; k < 3; ++k) {
        farTurned = farTurned && n[0] * f[k][0] + n[1] * f[k][1] + n[2] * f[k][2] < cosFarTurn;
        for (int axis = 0; axis < 3; ++axis)
            mean[axis] += f[k][axis];
    }
    const double length = std::sqrt(mean[0] * mean[0] + mean[1] * mean[1] + mean[2] * mean[2]);
    if (!(length > 0.0))
        return;
    for (double& part : mean)
        part /= length;
    if (!farTurned) {
        bool smooth = true;
        for (int k = 0; k < 3; ++k)
            smooth = smooth && mean[0] * f[k][0] + mean[1] * f[k][1] + mean[2] * f[k][2] >= cosSmooth;
        if (!smooth || n[0] * mean[0] + n[1] * mean[1] + n[2] * mean[2] >= cosTurn)
            return;
    }
    for (int axis = 0; axis < 3; ++axis)
        n[axis] = mean[axis];
}

// Whether a kept triangle faces away from the source at all three of its
// corners: turned inside out by the collapses. normals: the source's unit
// normals by vertex, as positions are numbered.
bool InsideOut(const float* positions, const float* normals, const std::uint32_t* corner)
{
    const float* p[3] = {&positions[corner[0] * 3], &positions[corner[1] * 3], &positions[corner[2] * 3]};
    const float u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const float w[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    for (int k = 0; k < 3; ++k) {
        const float* f = &normals[corner[k] * 3];
        if (n[0] * f[0] + n[1] * f[1] + n[2] * f[2] >= 0.0f)
            return false;
    }
    return true;
}

// Whether the run's picture is its shape and materials alone, with no
// texture or vertex colours that a larger triangle would stretch.
bool Plain(const RunMesh& mesh) { return !mesh.textured && !mesh.coloured; }

// What a cut kept: the indices written, and whether the run was smooth.
struct Cut {
    std::size_t count = 0;
    bool smooth = false;
};

// meshoptimizer's simplifier, borders locked, toward targetIndices, into
// out (room for all); a smooth run (plain and mostly even) that the cut
// moved by no more than SmoothError is cut on to that bound. Where it cuts
// hard it lets a few triangles fold over, inside out: those are dropped,
// but in a smooth run (below). A fold's other triangles cover its place
// twice, so that nothing shows through where it was, and it would show as
// a fleck the model does not have.
Cut SimplifyKeepingFaces(const std::uint32_t* indices, std::size_t indexCount, const float* positions,
                         const float* normals, std::size_t vertexCount, std::size_t targetIndices, bool smooth,
                         std::uint32_t* out)
{
    float moved = 0.0f;
    Cut cut;
    cut.count = meshopt_simplify(out, indices, indexCount, positions, vertexCount, sizeof(float) * 3,
                                 std::max<std::size_t>(targetIndices, 3), MaxError, meshopt_SimplifyLockBorder, &moved);
    cut.smooth = smooth && moved <= SmoothError;
    if (cut.smooth) {
        const std::vector<std::uint32_t> kept(out, out + cut.count);
        cut.count = meshopt_simplify(out, kept.data(), kept.size(), positions, vertexCount, sizeof(float) * 3, 3,
                                     SmoothError - moved, meshopt_SimplifyLockBorder, nullptr);
    }
    std::size_t kept = 0;
    for (std::size_t t = 0; t + 2 < cut.count; t += 3) {
        if (InsideOut(positions, normals, out + t)) {
            if (!cut.smooth)
                continue;
            // A smooth run's corners are lit with the source's normals, so
            // such a triangle, turned to face out, shows as the surface
            // around it; it is often a needle that alone covers its place,
            // and dropped it would leave a pinhole.
            std::swap(out[t + 1], out[t + 2]);
        }
        std::copy(out + t, out + t + 3, out + kept);
        kept += 3;
    }
    cut.count = kept;
    return cut;
}

// Slabs across the longest side of the run's box, about chunkTriangles
// each: the triangles of each, by their centroids.
std::vector<std::vector<std::uint32_t>> Slabs(const RunMesh& mesh, std::size_t chunkTriangles)
{
    const std::size_t triangles = mesh.indices.size() / 3;
    float low[3] = {mesh.positions[0], mesh.positions[1], mesh.positions[2]};
    float high[3] = {low[0], low[1], low[2]};
    for (std::size_t v = 0; v < mesh.positions.size(); v += 3) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], mesh.positions[v + axis]);
            high[axis] = std::max(high[axis], mesh.positions[v + axis]);
        }
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        axis = high[a] - low[a] > high[axis] - low[axis] ? a : axis;
    constexpr std::size_t bins = 4096;
    const float span = high[axis] - low[axis];
    const auto binOf = [&](std::size_t t) {
        float sum = 0.0f;
        for (int k = 0; k < 3; ++k)
            sum += mesh.positions[mesh.indices[t * 3 + k] * 3 + axis];
        const float at = span > 0.0f ? (sum / 3.0f - low[axis]) / span : 0.0f;
        return std::min(bins - 1, static_cast<std::size_t>(std::max(0.0f, at) * bins));
    };
    std::vector<std::size_t> count(bins, 0);
    for (std::size_t t = 0; t < triangles; ++t)
        ++count[binOf(t)];
    // Consecutive bins make a slab until it holds its share.
    const std::size_t slabCount = (triangles + chunkTriangles - 1) / chunkTriangles;
    std::vector<std::uint32_t> slabOfBin(bins, 0);
    std::size_t filled = 0;
    std::uint32_t slab = 0;
    for (std::size_t b = 0; b < bins; ++b) {
        slabOfBin[b] = slab;
        filled += count[b];
        if (filled >= (slab + 1) * triangles / slabCount && slab + 1 < slabCount)
            ++slab;
    }
    std::vector<std::vector<std::uint32_t>> slabs(slab + 1);
    for (std::size_t t = 0; t < triangles; ++t)
        slabs[slabOfBin[binOf(t)]].push_back(static_cast<std::uint32_t>(t));
    return slabs;
}

// A slab's cut: the kept indices, in the run's numbering.
struct SlabCut {
    std::vector<std::uint32_t> indices;
    bool smooth = true;
};

// One slab simplified on its own toward its share of the target, its cut
// locked as the run's borders are, so that the slabs meet without a slit.
SlabCut SimplifySlab(const RunMesh& mesh, const std::vector<std::uint32_t>& slab, std::size_t targetIndices,
                     bool smooth)
{
    if (slab.empty())
        return {};
    std::unordered_map<std::uint32_t, std::uint32_t> local;
    std::vector<std::uint32_t> global;
    std::vector<std::uint32_t> indices;
    std::vector<float> positions;
    std::vector<float> normals;
    indices.reserve(slab.size() * 3);
    for (const std::uint32_t t : slab) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = mesh.indices[t * 3 + k];
            const auto [at, added] = local.try_emplace(v, static_cast<std::uint32_t>(global.size()));
            if (added) {
                global.push_back(v);
                positions.insert(positions.end(), &mesh.positions[v * 3], &mesh.positions[v * 3] + 3);
                normals.insert(normals.end(), &mesh.normals[v * 3], &mesh.normals[v * 3] + 3);
            }
            indices.push_back(at->second);
        }
    }
    local = {};
    SlabCut cut;
    cut.indices.resize(indices.size());
    const Cut made = SimplifyKeepingFaces(indices.data(), indices.size(), positions.data(), normals.data(),
                                          global.size(), targetIndices, smooth, cut.indices.data());
    cut.indices.resize(made.count);
    for (std::uint32_t& index : cut.indices)
        index = global[index];
    cut.smooth = made.smooth;
    return cut;
}

// The run simplified in slabs side by side, one thread per core: the
// simplifier's time grows with the run, and a model of millions of
// triangles would keep its first light picture waiting for seconds. A
// slab's cut keeps its triangles whole, a seam of the model's own size.
// The run is smooth when every slab is.
Cut SimplifyInSlabs(const RunMesh& mesh, std::size_t targetTriangles, std::size_t chunkTriangles, bool smooth,
                    std::uint32_t* out)
{
    const std::vector<std::vector<std::uint32_t>> slabs = Slabs(mesh, chunkTriangles);
    const std::size_t triangles = mesh.indices.size() / 3;
    std::vector<SlabCut> kept(slabs.size());
    std::atomic<std::size_t> next{0};
    // A failure (memory run out) of a helper's slab is raised again here,
    // on the caller's thread, as a failure of the one-thread work would be.
    std::vector<std::exception_ptr> failed(slabs.size());
    const auto work = [&] {
        for (std::size_t i = next++; i < slabs.size(); i = next++) {
            try {
                const std::size_t share = (targetTriangles * slabs[i].size() + triangles - 1) / triangles;
                kept[i] = SimplifySlab(mesh, slabs[i], share * 3, smooth);
            } catch (...) {
                failed[i] = std::current_exception();
            }
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(slabs.size(), std::max(1u, std::thread::hardware_concurrency())) - 1;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failed) {
        if (failure)
            std::rethrow_exception(failure);
    }
    Cut cut{0, true};
    for (SlabCut& slab : kept) {
        std::copy(slab.indices.begin(), slab.indices.end(), out + cut.count);
        cut.count += slab.indices.size();
        cut.smooth = cut.smooth && slab.smooth;
        slab = {};
    }
    return cut;
}

// Whether every edge of the run is run both ways, once by each of its two
// triangles: a closed surface, oriented alike throughout, with no border.
// Each vertex sums a hash of the vertices its edges lead to and takes off
// those of the edges that come in; on such a surface every sum is zero,
// and an edge without its return leaves two sums off zero (but for a
// chance of one in 2^64).
bool ClosedAndOriented(const RunMesh& mesh)
{
    const auto hash = [](std::uint64_t v) {
        v += 0x9E3779B97F4A7C15ull;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
        return v ^ (v >> 31);
    };
    std::vector<std::uint64_t> sum(mesh.positions.size() / 3, 0);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t from = mesh.indices[t + k];
            const std::uint32_t to = mesh.indices[t + (k + 1) % 3];
            sum[from] += hash(to);
            sum[to] -= hash(from);
        }
    }
    return std::all_of(sum.begin(), sum.end(), [](std::uint64_t s) { return s == 0; });
}

// A run of millions of triangles costs the shape-keeping simplifier
// seconds, about as many as its triangles, and holds back a large model's
// first picture: merging its vertices on a grid first, into GridFactor
// times the target, costs a fraction of that. The grid's cells are then
// smaller than the light picture's triangles, so that the folds and tears
// the grid leaves are that small, and the shape-keeping pass keeps
// them in place rather than growing them (it locks a vertex where the
// surface is torn or pinched); the inside-out triangles among them are
// dropped against the source's normals as the pass's own are. Only a
// closed run is merged: the grid would move a border (an open outline, or
// the seam with the surface's next run, merged apart) and leave a slit;
// nor a textured one, whose texture seams it would merge.
bool WantsGridFirst(const RunMesh& mesh, std::size_t targetTriangles, std::size_t gridFirstTriangles)
{
    const std::size_t triangles = mesh.indices.size() / 3;
    return !mesh.textured && triangles > gridFirstTriangles && triangles > targetTriangles * GridFactor &&
           ClosedAndOriented(mesh);
}

// The grid's cut, the source's normals taken beside it on a second thread
// (the cut needs nothing of them). Answers whether the mesh was cut: a thin
// run that would fall between the cells is left whole.
bool CutOnGridFirst(RunMesh& mesh, std::size_t targetTriangles)
{
    Facing facing;
    std::exception_ptr failed;
    std::thread helper([&] {
        try {
            facing = SourceFacing(mesh);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    std::unique_ptr<std::uint32_t[]> out;
    std::size_t count = 0;
    try {
        out = std::make_unique_for_overwrite<std::uint32_t[]>(mesh.indices.size());
        count = meshopt_simplifySloppy(out.get(), mesh.indices.data(), mesh.indices.size(), mesh.positions.data(),
                                       mesh.positions.size() / 3, sizeof(float) * 3,
                                       targetTriangles * GridFactor * 3, 1.0f, nullptr);
    } catch (...) {
        helper.join();
        throw;
    }
    helper.join();
    if (failed)
        std::rethrow_exception(failed);
    TakeFacing(mesh, std::move(facing));
    if (count == 0)
        return false;
    Compact(mesh, std::move(out), count);
    return true;
}

}  // namespace

// The light picture keeps the model's shape: meshoptimizer's edge-collapse
// simplifier keeps the topology and orientation (it refuses most collapses
// that would flip a triangle, and the few folds it leaves lose their
// inside-out triangle); the run's borders are locked (the outline of an
// open surface, and the seams with the surface's other runs, which are
// simplified apart, stay where they are: no slits), and no collapse may
// move the surface by more than MaxError of the run's size. A run whose
// borders or error bound leave more triangles than its share keeps them: a
// light picture larger than asked draws slower, never wrong. (Merging
// vertices on a grid reaches any size, quickly, but leaves spikes, flipped
// facets, slits and pinholes where its cells are large: it only makes a
// very large run's first cut, see CutOnGridFirst.)
void Simplify(RunMesh& mesh, std::size_t targetTriangles, std::size_t chunkTriangles, std::size_t gridFirstTriangles)
{
    if (mesh.indices.size() / 3 <= targetTriangles)
        return;
    bool gridCut = false;
    if (WantsGridFirst(mesh, targetTriangles, gridFirstTriangles))
        gridCut = CutOnGridFirst(mesh, targetTriangles);
    else
        TakeFacing(mesh, SourceFacing(mesh));
    const bool smooth = Plain(mesh) && MostlyEven(mesh.even);
    const std::size_t triangles = mesh.indices.size() / 3;
    const std::size_t targetIndices = std::max<std::size_t>(targetTriangles, 1) * 3;
    const std::size_t vertexCount = mesh.positions.size() / 3;
    // Room for every index, as the simplifier asks, left untouched: only the
    // few it writes take memory (a surface of 4M triangles would otherwise
    // hold 48 MB more while simplified).
    auto out = std::make_unique_for_overwrite<std::uint32_t[]>(mesh.indices.size());
    // What the grid left is cut in two slabs side by side, one a core; their
    // seam keeps few triangles more.
    const Cut cut =
        gridCut ? SimplifyInSlabs(mesh, targetTriangles, (triangles + 1) / 2, smooth, out.get())
        : triangles > 2 * chunkTriangles
            ? SimplifyInSlabs(mesh, targetTriangles, chunkTriangles, smooth, out.get())
            : SimplifyKeepingFaces(mesh.indices.data(), mesh.indices.size(), mesh.positions.data(),
                                   mesh.normals.data(), vertexCount, targetIndices, smooth, out.get());
    mesh.smooth = cut.smooth;
    Compact(mesh, std::move(out), cut.count);
}

void AppendRun(const RunMesh& mesh, bool withTexCoords, bool withColours, SurfaceArrays& arrays)
{
    const auto first = static_cast<std::uint32_t>(arrays.corners.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t* corner = &mesh.indices[t];
        if (corner[0] == corner[1] || corner[0] == corner[2] || corner[1] == corner[2])
            continue;
        const float* a = &mesh.positions[corner[0] * 3];
        const float* b = &mesh.positions[corner[1] * 3];
        const float* c = &mesh.positions[corner[2] * 3];
        const double u[3] = {double{b[0]} - a[0], double{b[1]} - a[1], double{b[2]} - a[2]};
        const double w[3] = {double{c[0]} - a[0], double{c[1]} - a[1], double{c[2]} - a[2]};
        double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0.0) {
            for (double& part : n)
                part /= length;
        }
        if (!mesh.normals.empty())
            LightAsTheSource(mesh, corner, n);
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = corner[k];
            const float* p = &mesh.positions[v * 3];
            const float* s = mesh.shading.empty() ? nullptr : &mesh.shading[v * 3];
            // A smooth run's even corner is lit with the source's normal, as
            // the many small faces it stands for shade: a sliver or a fold
            // then shows no fleck. A corner on a crease is uneven and keeps
            // its face's, so that the crease stays sharp.
            if (!s && mesh.smooth && mesh.even[v])
                s = &mesh.normals[v * 3];
            const bool shared = s && (s[0] != 0.0f || s[1] != 0.0f || s[2] != 0.0f);
            const double lit[3] = {shared ? s[0] : n[0], shared ? s[1] : n[1], shared ? s[2] : n[2]};
            arrays.corners.push_back(
                {p[0], p[1], p[2], NormalShort(lit[0]), NormalShort(lit[1]), NormalShort(lit[2]), 0});
            if (withTexCoords) {
                arrays.texCoords.push_back(mesh.textured ? mesh.texCoords[v * 2] : 0.0f);
                arrays.texCoords.push_back(mesh.textured ? mesh.texCoords[v * 2 + 1] : 0.0f);
            }
            if (withColours) {
                for (int byte = 0; byte < 4; ++byte)
                    arrays.colours.push_back(mesh.colours[v * 4 + byte]);
            }
        }
    }
    const auto count = static_cast<std::uint32_t>(arrays.corners.size()) - first;
    if (count > 0)
        arrays.runs.push_back({first, count, mesh.material, mesh.textured, mesh.coloured});
}

}  // namespace tarvelle
