/*
 * Turns the model's surfaces into drawing arrays, and makes the light picture: the same surfaces
 * with their triangles cut to a budget. AllSurfaces gathers each distinct surface with triangles.
 * SurfaceRuns splits a surface into runs by material, texture and colour, taking the whole-surface
 * path when it applies or RunBuilder's count-then-fill walk otherwise. LightPictureSurface
 * simplifies each run to its share and appends it to the surface's arrays, and
 * PrepareLightPictureShaded shares the budget out among surfaces. PrepareFirstLightPicture does
 * the same for a large model while a second thread finds back faces and texture flags, which are
 * merged in after it joins.
 */
#include "view/light_picture/light_picture_data.h"

#include <algorithm>
#include <new>
#include <optional>
#include <thread>
#include <unordered_map>

#include "model/edges/run_both.h"
#include "model/materials/material.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "model/surface/vertex_normals.h"
#include "view/light_picture/run_mesh.h"

namespace tarvelle {

namespace {

// Marks a vertex that no untextured run has taken yet; it also fills the low half of a textured
// key for a corner without a texture coordinate.
constexpr std::uint32_t NoSlot = 0xFFFFFFFFu;

// Walks the group's items, then each child group depth first, keeping only surfaces that have
// triangles.
void CollectSurfaces(const ModelGroup& group, std::vector<const Surface*>& surfaces)
{
    for (const GeometryItem* item : group.items) {
        if (const Surface* surface = item->SurfaceOrNull(); surface && surface->TriangleCount() > 0)
            surfaces.push_back(surface);
    }
    for (const ModelGroup* child : group.children)
        CollectSurfaces(*child, surfaces);
}

std::vector<const Surface*> AllSurfaces(const Model& model)
{
    std::vector<const Surface*> surfaces;
    CollectSurfaces(model, surfaces);
    // Sorted by address so that unique drops a surface reached through more than one item; the
    // order is then by address, not by place in the tree.
    std::sort(surfaces.begin(), surfaces.end());
    surfaces.erase(std::unique(surfaces.begin(), surfaces.end()), surfaces.end());
    return surfaces;
}

// Splits one surface into runs, one for each distinct material, textured and coloured triple, each
// with its own vertices. Count must see every triangle, then Reserve, then Add must see the same
// triangles in the same order, so the reserved sizes match what Add appends.
class RunBuilder {
public:
    // smooth: the surface's VertexNormals for a smooth-shaded picture, or
    // null.
    RunBuilder(const Surface& surface, const std::vector<VertexNormal>* smooth)
        : surface_(surface), withColours_(surface.HasVertexColours()), smooth_(smooth),
          owner_(surface.vertices.Size(), NoSlot), slot_(surface.vertices.Size(), NoSlot)
    {
    }

    // A first walk counts each run's triangles and vertices, so that the
    // second fills arrays of their exact size: grown by doubling, an array
    // of a surface of millions of triangles holds its old copy and the new
    // one together as it grows the last time.
    void Count(const Triangle& triangle)
    {
        // RunFor may append a new run here, so Add later finds every run already made.
        const std::size_t run = RunFor(triangle);
        ++counts_[run].triangles;
        if (runs_[run].textured)
            return;
        // This mirrors SlotOf's owner_ test, so a vertex that goes from run A to B and back to A
        // is counted again in A, just as SlotOf appends it again there.
        for (int k = 0; k < 3; ++k) {
            const auto number = static_cast<std::size_t>(triangle.corner[k]->number);
            if (owner_[number] != run) {
                owner_[number] = static_cast<std::uint32_t>(run);
                ++counts_[run].vertices;
            }
        }
    }

    void Reserve()
    {
        for (std::size_t run = 0; run < runs_.size(); ++run) {
            RunMesh& mesh = runs_[run];
            mesh.indices.reserve(counts_[run].triangles * 3);
            mesh.positions.reserve(counts_[run].vertices * 3);
            if (withColours_)
                mesh.colours.reserve(counts_[run].vertices * 4);
            if (smooth_)
                mesh.shading.reserve(counts_[run].vertices * 3);
        }
        // Add starts over: a stale owner_ entry would hand out a slot_ from the count pass, which
        // never set any.
        counts_ = {};
        std::fill(owner_.begin(), owner_.end(), NoSlot);
    }

    void Add(const Triangle& triangle)
    {
        const std::size_t run = RunFor(triangle);
        for (int k = 0; k < 3; ++k)
            runs_[run].indices.push_back(SlotOf(run, triangle, k));
    }

    // The runs, with the builder's own tables given back first.
    std::vector<RunMesh> TakeRuns()
    {
        // Frees the per-vertex tables before the runs are moved out, so they are not held
        // alongside the caller's copy.
        pairs_ = {};
        owner_ = {};
        slot_ = {};
        return std::move(runs_);
    }

private:
    struct Counts {
        std::size_t triangles = 0;
        std::size_t vertices = 0;  // of an untextured run
    };

    // A triangle is textured only when its material, that material's texture and its own texture
    // coordinates all exist, and coloured only when the surface has vertex colours and this
    // triangle has corner colours.
    std::size_t RunFor(const Triangle& triangle)
    {
        const Material* material = triangle.material;
        const bool textured = material && material->texture && triangle.texCoords;
        const bool coloured = withColours_ && surface_.HasCornerColours(triangle);
        return RunOf(material, textured, coloured);
    }

    std::size_t RunOf(const Material* material, bool textured, bool coloured)
    {
        // Neighbouring triangles usually share a run, so the last one found is tried before the
        // linear search.
        if (last_ < runs_.size() && runs_[last_].material == material && runs_[last_].textured == textured &&
            runs_[last_].coloured == coloured)
            return last_;
        // When nothing matches, the loop leaves last_ at runs_.size(), which is the index of the
        // run pushed next: with runs 0 and 1, the new run is 2.
        for (last_ = 0; last_ < runs_.size(); ++last_) {
            const RunMesh& r = runs_[last_];
            if (r.material == material && r.textured == textured && r.coloured == coloured)
                return last_;
        }
        // pairs_ and counts_ grow with runs_ so that every run index is valid in all three.
        runs_.push_back({material, textured, coloured, {}, {}, {}, {}, {}, {}, {}, false});
        pairs_.emplace_back();
        counts_.emplace_back();
        return last_;
    }

    std::uint32_t SlotOf(std::size_t run, const Triangle& triangle, int k)
    {
        RunMesh& mesh = runs_[run];
        const Vertex& v = *triangle.corner[k];
        const auto number = static_cast<std::size_t>(v.number);
        // The index the vertex gets if it is new: positions hold three floats per vertex, so 12
        // floats give slot 4.
        const auto next = static_cast<std::uint32_t>(mesh.positions.size() / 3);
        const TexCoord* uv = mesh.textured ? triangle.texCoords->corner[k] : nullptr;
        // The key is the vertex number shifted into the high 32 bits, or-ed with the texture
        // coordinate's number in the low 32 bits.
        if (mesh.textured) {
            // Seams stay: the same position with another texture coordinate
            // is another vertex.
            const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(v.number)} << 32) |
                                      (uv ? static_cast<std::uint32_t>(uv->number) : NoSlot);
            const auto [at, added] = pairs_[run].try_emplace(key, next);
            if (!added)
                return at->second;
        } else {
            // Only the run that took the vertex most recently can reuse its slot; any other run
            // appends a copy.
            if (owner_[number] == run)
                return slot_[number];
            owner_[number] = static_cast<std::uint32_t>(run);
            slot_[number] = next;
        }
        mesh.positions.insert(mesh.positions.end(),
                              {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
        if (mesh.textured) {
            // A corner without a texture coordinate gets 0, 0.
            mesh.texCoords.push_back(uv ? static_cast<float>(uv->x) : 0.0f);
            mesh.texCoords.push_back(uv ? static_cast<float>(uv->y) : 0.0f);
        }
        if (withColours_) {
            for (const std::uint8_t byte : CornerColourBytes(surface_.ColourOf(v)))
                mesh.colours.push_back(byte);
        }
        // Smooth normals are looked up by vertex number, so smooth must hold one entry for each of
        // the surface's vertices.
        if (smooth_) {
            const VertexNormal& n = (*smooth_)[number];
            mesh.shading.insert(mesh.shading.end(), {n.x, n.y, n.z});
        }
        return next;
    }

    const Surface& surface_;
    bool withColours_;
    const std::vector<VertexNormal>* smooth_;
    std::vector<RunMesh> runs_;
    std::vector<std::unordered_map<std::uint64_t, std::uint32_t>> pairs_;
    std::vector<Counts> counts_;
    // Untextured runs: the run that last took each vertex, and its slot there.
    std::vector<std::uint32_t> owner_;
    std::vector<std::uint32_t> slot_;
    std::size_t last_ = 0;
};

// The surface as one plain run, each vertex at its own number, when its
// triangles make one (one material, untextured, no vertex colours) and use
// every vertex, as a large model's usually do: no slots to hand out, and
// the arrays filled on two threads. Nothing otherwise.
std::optional<RunMesh> WholeSurfaceRun(const Surface& surface, const std::vector<VertexNormal>* smooth)
{
    // Vertex colours need per-corner colour runs, so the single-run path is ruled out at once.
    if (surface.HasVertexColours())
        return std::nullopt;
    const std::size_t vertexCount = surface.vertices.Size();
    const std::size_t triangleCount = surface.triangles.Size();
    const std::size_t half = triangleCount / 2;
    std::vector<std::uint8_t> used(vertexCount, 0);
    std::optional<const Material*> material;
    std::size_t kept = 0;
    std::size_t keptInFirstHalf = 0;
    for (std::size_t t = 0; t < triangleCount; ++t) {
        // Triangles kept before the midpoint are counted here, before triangle half is looked at;
        // the second thread starts its indices at three times this count.
        if (t == half)
            keptInFirstHalf = kept;
        const Triangle& triangle = surface.triangles[t];
        // Triangles without three distinct corners are dropped here and in fill alike, so kept
        // matches the triangles fill writes.
        if (!triangle.HasDistinctCorners())
            continue;
        if (!material)
            material = triangle.material;
        // The first kept triangle fixes the material; a later one with another material, or any
        // textured one, sends the surface to RunBuilder.
        if (triangle.material != *material || (triangle.material && triangle.material->texture && triangle.texCoords))
            return std::nullopt;
        for (const Vertex* corner : triangle.corner)
            used[static_cast<std::size_t>(corner->number)] = 1;
        ++kept;
    }
    // Each position slot is a vertex number, so an unused vertex would leave a slot no index
    // refers to; such a surface, or one with no kept triangles, goes to RunBuilder.
    if (kept == 0 || std::find(used.begin(), used.end(), std::uint8_t{0}) != used.end())
        return std::nullopt;
    // The used table is released before the arrays are sized, lowering the peak.
    used = {};
    RunMesh mesh;
    mesh.material = *material;
    // Sized up front rather than grown, so that two threads can write by index into ranges that do
    // not overlap.
    mesh.indices.resize(kept * 3);
    mesh.positions.resize(vertexCount * 3);
    if (smooth)
        mesh.shading.resize(vertexCount * 3);
    const auto fill = [&](std::size_t firstTriangle, std::size_t endTriangle, std::size_t at, std::size_t firstVertex,
                          std::size_t endVertex) {
        for (std::size_t t = firstTriangle; t < endTriangle; ++t) {
            const Triangle& triangle = surface.triangles[t];
            if (!triangle.HasDistinctCorners())
                continue;
            for (const Vertex* corner : triangle.corner)
                mesh.indices[at++] = static_cast<std::uint32_t>(corner->number);
        }
        for (std::size_t v = firstVertex; v < endVertex; ++v) {
            const Vertex& vertex = surface.vertices[v];
            mesh.positions[v * 3] = static_cast<float>(vertex.x);
            mesh.positions[v * 3 + 1] = static_cast<float>(vertex.y);
            mesh.positions[v * 3 + 2] = static_cast<float>(vertex.z);
            if (smooth) {
                const VertexNormal& n = (*smooth)[v];
                mesh.shading[v * 3] = n.x;
                mesh.shading[v * 3 + 1] = n.y;
                mesh.shading[v * 3 + 2] = n.z;
            }
        }
    };
    // The halves split both triangles and vertices at the midpoint and write disjoint parts of
    // each array. For example, with 10 triangles and triangle 2 dropped, the first half writes
    // indices 0 to 11 and the second starts at 12.
    RunBoth(WorthTwoThreads(triangleCount), [&] { fill(0, half, 0, 0, vertexCount / 2); },
            [&] { fill(half, triangleCount, keptInFirstHalf * 3, vertexCount / 2, vertexCount); });
    return mesh;
}

}  // namespace

std::vector<RunMesh> SurfaceRuns(const Surface& surface, const std::vector<VertexNormal>* smooth, bool whole)
{
    if (whole) {
        if (std::optional<RunMesh> run = WholeSurfaceRun(surface, smooth)) {
            std::vector<RunMesh> runs;
            runs.push_back(std::move(*run));
            return runs;
        }
    }
    // The general path, used when whole is false or the surface does not fit one plain run.
    RunBuilder builder(surface, smooth);
    for (const Triangle& triangle : surface.triangles) {
        if (triangle.HasDistinctCorners())
            builder.Count(triangle);
    }
    builder.Reserve();
    for (const Triangle& triangle : surface.triangles) {
        if (triangle.HasDistinctCorners())
            builder.Add(triangle);
    }
    return builder.TakeRuns();
}

namespace {

SurfaceArrays LightPictureSurface(const Surface& surface, std::size_t share, bool smooth)
{
    // Normals are computed only for a smooth picture; otherwise the runs get a null table and no
    // shading.
    const std::vector<VertexNormal> normals = smooth ? VertexNormals(surface) : std::vector<VertexNormal>{};
    std::vector<RunMesh> runs = SurfaceRuns(surface, smooth ? &normals : nullptr);
    // The total counts only triangles kept in runs, so dropped triangles take no share. Any run
    // holds at least one triangle, so this is nonzero whenever the loop below runs.
    std::size_t triangles = 0;
    for (const RunMesh& mesh : runs)
        triangles += mesh.indices.size() / 3;
    SurfaceArrays arrays;
    // Nothing of the line passes: they are made from the surface itself.
    arrays.made = {.faceEdges = false, .smoothNormals = smooth};
    // If one run is textured, every run is appended with texture coordinates.
    const bool withTexCoords =
        std::any_of(runs.begin(), runs.end(), [](const RunMesh& mesh) { return mesh.textured; });
    // Each run given back once appended: the next one is simplified beside
    // this one's few triangles only.
    for (RunMesh& mesh : runs) {
        // Each run its share of the surface's, rounded up so that no run
        // vanishes.
        const std::size_t runTriangles = mesh.indices.size() / 3;
        // Rounding up, a share of 100 over 1000 triangles gives a run of 1 triangle a target of 1
        // rather than 0, and runs of 300 and 700 with a share of 1000 keep 300 and 700.
        Simplify(mesh, (share * runTriangles + triangles - 1) / triangles);
        AppendRun(mesh, withTexCoords, surface.HasVertexColours(), arrays);
        // Emptying the run frees its memory before the next run is simplified.
        mesh = {};
    }
    return arrays;
}

}  // namespace

DrawData PrepareLightPictureData(const Model& model, std::size_t triangleBudget, const std::atomic<bool>* cancel)
{
    // Shading follows the model's display setting of smooth normals.
    return PrepareLightPictureShaded(model, triangleBudget, model.display.drawSmoothNormals != 0, cancel);
}

DrawData PrepareLightPictureShaded(const Model& model, std::size_t triangleBudget, bool smooth,
                                   const std::atomic<bool>* cancel)
{
    const std::vector<const Surface*> surfaces = AllSurfaces(model);
    // The budget is shared by each surface's full triangle count, degenerate ones included.
    std::size_t total = 0;
    for (const Surface* surface : surfaces)
        total += surface->triangles.Size();
    DrawData data;
    for (const Surface* surface : surfaces) {
        // Cancelling stops between surfaces, and the result keeps the surfaces already done.
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        // Rounded down: a budget of 1000 over surfaces of 3000 and 1000 triangles gives shares of
        // 750 and 250.
        const std::size_t share = total == 0 ? 0 : static_cast<std::size_t>(
            static_cast<double>(triangleBudget) * static_cast<double>(surface->triangles.Size()) / total);
        data.emplace(surface, LightPictureSurface(*surface, share, smooth));
    }
    return data;
}

// Only a model with strictly more triangles than the first light picture's size gets one.
bool WantsFirstLightPicture(std::size_t modelTriangles) { return modelTriangles > FirstLightPictureTriangles; }

DrawData PrepareFirstLightPicture(const Model& model, const std::atomic<bool>* cancel,
                                  const std::function<void()>& beside)
{
    if (!WantsFirstLightPicture(ModelTriangles(model)))
        return {};
    // The search takes a core the build leaves idle much of the time: the
    // 4M torus opens no later for it, and the window's peak stays at 705 MB.
    // So does the scan for textures, which the first frame would otherwise
    // make on the GUI thread.
    BackFacesOf found;
    std::unordered_map<const Surface*, bool> textured;
    // The thread writes found and textured by reference, so the main thread reads them only after
    // joining it.
    std::thread search([&model, &found, &textured, &beside, cancel] {
        try {
            found = FindBackFacesOf(ShownSurfaces(model), {}, cancel);
            for (const Surface* surface : AllSurfaces(model))
                textured.emplace(surface, surface->HasTexturedMaterial());
            if (beside)
                beside();
        } catch (const std::bad_alloc&) {
            // The full arrays' job finds what is missing, and the first
            // frame scans for textures.
        }
    });
    DrawData picture;
    try {
        picture = PrepareLightPictureData(model, FirstLightPictureTriangles, cancel);
    } catch (...) {
        // The thread must be joined before the exception leaves: a std::thread still joinable when
        // destroyed calls std::terminate, and the thread writes locals of this frame.
        search.join();
        throw;
    }
    search.join();
    // Only surfaces the search covered are updated; if it ran out of memory, any surface it did
    // not reach keeps its default back faces and textured flag.
    for (auto& [surface, arrays] : picture) {
        if (const auto known = found.find(surface); known != found.end())
            arrays.backFaces = known->second;
        if (const auto scanned = textured.find(surface); scanned != textured.end())
            arrays.textured = scanned->second;
    }
    return picture;
}

std::size_t DrawnTriangles(const DrawData& data)
{
    std::size_t triangles = 0;
    // Each drawn triangle has three entries in corners.
    for (const auto& [surface, arrays] : data)
        triangles += arrays.corners.size() / 3;
    return triangles;
}

std::size_t ModelTriangles(const Model& model)
{
    std::size_t triangles = 0;
    // Each distinct surface is counted once, with its dropped triangles included.
    for (const Surface* surface : AllSurfaces(model))
        triangles += surface->triangles.Size();
    return triangles;
}

}  // namespace tarvelle
