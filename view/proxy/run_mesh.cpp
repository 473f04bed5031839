#include "view/proxy/run_mesh.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <memory>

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
}

}  // namespace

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
    // Room for every index, as the simplifiers ask, left untouched: only the
    // few they write take memory (a surface of 4M triangles would otherwise
    // hold 48 MB more while simplified).
    auto out = std::make_unique_for_overwrite<std::uint32_t[]>(mesh.indices.size());
    std::size_t count = 0;
    // The shape-keeping simplifier costs several times the sloppy one's time
    // (150000 triangles of the 1M torus: 0.51 s against 0.08 s, of the 4M
    // one 2.6 s against 0.36 s): past a few times the target only the sloppy
    // one keeps a load quick.
    if (triangles <= targetTriangles * 4) {
        count = meshopt_simplify(out.get(), mesh.indices.data(), mesh.indices.size(), mesh.positions.data(),
                                 vertexCount, sizeof(float) * 3, targetIndices, 1.0f, 0, nullptr);
    }
    // A thin run can fall between the sloppy grid's cells and vanish: it is
    // asked again for more until something of it stays, or kept whole.
    if (count == 0 || count > targetIndices + targetIndices / 4) {
        count = 0;
        for (std::size_t ask = targetIndices; count == 0 && ask < mesh.indices.size(); ask *= 2) {
            count = meshopt_simplifySloppy(out.get(), mesh.indices.data(), mesh.indices.size(),
                                           mesh.positions.data(), vertexCount, sizeof(float) * 3, ask, 1.0f, nullptr);
        }
        if (count == 0)
            return;
    }
    Compact(mesh, std::move(out), count);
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

}  // namespace tarvelle
