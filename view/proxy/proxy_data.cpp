#include "view/proxy/proxy_data.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "model/materials/material.h"
#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {

namespace {

constexpr std::uint32_t NoSlot = 0xFFFFFFFFu;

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
    std::sort(surfaces.begin(), surfaces.end());
    surfaces.erase(std::unique(surfaces.begin(), surfaces.end()), surfaces.end());
    return surfaces;
}

// The triangles of one run, indexed: a vertex per vertex of the surface, or
// per (vertex, texture coordinate) pair when textured.
struct RunMesh {
    const Material* material = nullptr;
    bool textured = false;
    bool coloured = false;
    std::vector<std::uint32_t> indices;
    std::vector<float> positions;  // xyz
    std::vector<float> texCoords;  // uv, when textured
    std::vector<std::uint8_t> colours;  // rgba, when the surface has vertex colours
};

class RunBuilder {
public:
    explicit RunBuilder(const Surface& surface)
        : surface_(surface), withColours_(surface.HasVertexColours()),
          owner_(surface.vertices.Size(), NoSlot), slot_(surface.vertices.Size(), NoSlot)
    {
    }

    void Add(const Triangle& triangle)
    {
        const Material* material = triangle.material;
        const bool textured = material && material->texture && triangle.texCoords;
        const bool coloured = withColours_ && surface_.HasCornerColours(triangle);
        const std::size_t run = RunOf(material, textured, coloured);
        for (int k = 0; k < 3; ++k)
            runs_[run].indices.push_back(SlotOf(run, triangle, k));
    }

    std::vector<RunMesh>& Runs() { return runs_; }

private:
    std::size_t RunOf(const Material* material, bool textured, bool coloured)
    {
        if (last_ < runs_.size() && runs_[last_].material == material && runs_[last_].textured == textured &&
            runs_[last_].coloured == coloured)
            return last_;
        for (last_ = 0; last_ < runs_.size(); ++last_) {
            const RunMesh& r = runs_[last_];
            if (r.material == material && r.textured == textured && r.coloured == coloured)
                return last_;
        }
        runs_.push_back({material, textured, coloured, {}, {}, {}, {}});
        pairs_.emplace_back();
        return last_;
    }

    std::uint32_t SlotOf(std::size_t run, const Triangle& triangle, int k)
    {
        RunMesh& mesh = runs_[run];
        const Vertex& v = *triangle.corner[k];
        const auto number = static_cast<std::size_t>(v.number);
        const auto next = static_cast<std::uint32_t>(mesh.positions.size() / 3);
        const TexCoord* uv = mesh.textured ? triangle.texCoords->corner[k] : nullptr;
        if (mesh.textured) {
            // Seams stay: the same position with another texture coordinate
            // is another vertex.
            const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(v.number)} << 32) |
                                      (uv ? static_cast<std::uint32_t>(uv->number) : NoSlot);
            const auto [at, added] = pairs_[run].try_emplace(key, next);
            if (!added)
                return at->second;
        } else {
            if (owner_[number] == run)
                return slot_[number];
            owner_[number] = static_cast<std::uint32_t>(run);
            slot_[number] = next;
        }
        mesh.positions.insert(mesh.positions.end(),
                              {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
        if (mesh.textured) {
            mesh.texCoords.push_back(uv ? static_cast<float>(uv->x) : 0.0f);
            mesh.texCoords.push_back(uv ? static_cast<float>(uv->y) : 0.0f);
        }
        if (withColours_) {
            for (const std::uint8_t byte : CornerColourBytes(surface_.ColourOf(v)))
                mesh.colours.push_back(byte);
        }
        return next;
    }

    const Surface& surface_;
    bool withColours_;
    std::vector<RunMesh> runs_;
    std::vector<std::unordered_map<std::uint64_t, std::uint32_t>> pairs_;
    // Untextured runs: the run that last took each vertex, and its slot there.
    std::vector<std::uint32_t> owner_;
    std::vector<std::uint32_t> slot_;
    std::size_t last_ = 0;
};

// Fewer triangles than the run's share could not be had from the
// shape-keeping simplifier, whose collapses stop at borders and seams: the
// sloppy one, which merges vertices on a grid, reaches any target.
void Simplify(RunMesh& mesh, std::size_t targetTriangles)
{
    const std::size_t triangles = mesh.indices.size() / 3;
    if (triangles <= targetTriangles)
        return;
    const std::size_t targetIndices = std::max<std::size_t>(targetTriangles, 1) * 3;
    const std::size_t vertexCount = mesh.positions.size() / 3;
    std::vector<std::uint32_t> out(mesh.indices.size());
    std::size_t count = 0;
    // The shape-keeping simplifier costs several times the sloppy one's time
    // (150000 triangles of the 1M torus: 0.51 s against 0.08 s, of the 4M
    // one 2.6 s against 0.36 s): past a few times the target only the sloppy
    // one keeps a load quick.
    if (triangles <= targetTriangles * 4) {
        count = meshopt_simplify(out.data(), mesh.indices.data(), mesh.indices.size(), mesh.positions.data(),
                                 vertexCount, sizeof(float) * 3, targetIndices, 1.0f, 0, nullptr);
    }
    // A thin run can fall between the sloppy grid's cells and vanish: it is
    // asked again for more until something of it stays, or kept whole.
    if (count == 0 || count > targetIndices + targetIndices / 4) {
        count = 0;
        for (std::size_t ask = targetIndices; count == 0 && ask < mesh.indices.size(); ask *= 2) {
            count = meshopt_simplifySloppy(out.data(), mesh.indices.data(), mesh.indices.size(),
                                           mesh.positions.data(), vertexCount, sizeof(float) * 3, ask, 1.0f, nullptr);
        }
        if (count == 0)
            return;
    }
    out.resize(count);
    mesh.indices = std::move(out);
}

// Appends the run's triangles as the face arrays hold them: three corners
// each with the triangle's flat normal.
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
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = corner[k];
            const float* p = &mesh.positions[v * 3];
            arrays.corners.push_back({p[0], p[1], p[2], NormalShort(n[0]), NormalShort(n[1]), NormalShort(n[2]), 0});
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

SurfaceArrays ProxySurface(const Surface& surface, std::size_t share)
{
    RunBuilder builder(surface);
    std::size_t triangles = 0;
    for (const Triangle& triangle : surface.triangles) {
        if (triangle.HasDistinctCorners()) {
            builder.Add(triangle);
            ++triangles;
        }
    }
    SurfaceArrays arrays;
    // Nothing of the line passes: they are made from the surface itself.
    arrays.made = {.faceEdges = false};
    bool withTexCoords = false;
    for (RunMesh& mesh : builder.Runs()) {
        // Each run its share of the surface's, rounded up so that no run
        // vanishes.
        const std::size_t runTriangles = mesh.indices.size() / 3;
        Simplify(mesh, (share * runTriangles + triangles - 1) / triangles);
        withTexCoords = withTexCoords || mesh.textured;
    }
    for (RunMesh& mesh : builder.Runs()) {
        AppendRun(mesh, withTexCoords, surface.HasVertexColours(), arrays);
        mesh = {};
    }
    return arrays;
}

}  // namespace

DrawData PrepareProxyData(const Model& model, std::size_t triangleBudget, const std::atomic<bool>* cancel)
{
    const std::vector<const Surface*> surfaces = AllSurfaces(model);
    std::size_t total = 0;
    for (const Surface* surface : surfaces)
        total += surface->triangles.Size();
    DrawData data;
    for (const Surface* surface : surfaces) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        const std::size_t share = total == 0 ? 0 : static_cast<std::size_t>(
            static_cast<double>(triangleBudget) * static_cast<double>(surface->triangles.Size()) / total);
        data.emplace(surface, ProxySurface(*surface, share));
    }
    return data;
}

bool WantsFirstProxy(std::size_t modelTriangles) { return modelTriangles > FirstProxyTriangles; }

DrawData PrepareFirstProxy(const Model& model, const std::atomic<bool>* cancel)
{
    if (!WantsFirstProxy(ModelTriangles(model)))
        return {};
    return PrepareProxyData(model, FirstProxyTriangles, cancel);
}

std::size_t DrawnTriangles(const DrawData& data)
{
    std::size_t triangles = 0;
    for (const auto& [surface, arrays] : data)
        triangles += arrays.corners.size() / 3;
    return triangles;
}

std::size_t ModelTriangles(const Model& model)
{
    std::size_t triangles = 0;
    for (const Surface* surface : AllSurfaces(model))
        triangles += surface->triangles.Size();
    return triangles;
}

}  // namespace tarvelle
