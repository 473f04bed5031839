/*
 * Cuts an existing light picture down to a smaller triangle budget, working from its own arrays
 * instead of the model. ShrinkLightPictureData gives each surface a share of the budget in
 * proportion to its triangles. ShrinkSurface splits each surface into its face runs. For each run,
 * WeldRun turns the loose corners back into shared vertices, Simplify cuts the run to its share,
 * and AppendRun writes it into fresh SurfaceArrays. Each surface keeps its made flags, so smooth
 * or flat lighting carries over.
 */
#include "view/light_picture/light_picture_shrink.h"

#include <meshoptimizer.h>

#include <array>

#include "view/light_picture/light_picture_data.h"
#include "view/light_picture/run_mesh.h"

namespace tarvelle {

namespace {

// What makes two corners one vertex; packed, without padding, for the weld.
struct CornerKey {
    float x, y, z, u, v;
    std::array<std::uint8_t, 4> colour;
};
// The weld compares keys byte by byte, so padding bytes would make equal corners differ. Five
// floats and four bytes fill exactly 24 bytes.
static_assert(sizeof(CornerKey) == 24);

RunMesh WeldRun(const SurfaceArrays& arrays, const FaceRun& run)
{
    const bool withTexCoords = !arrays.texCoords.empty();
    const bool withColours = !arrays.colours.empty();
    std::vector<CornerKey> keys(run.count);
    for (std::uint32_t i = 0; i < run.count; ++i) {
        const std::size_t c = run.first + i;
        const DrawCorner& corner = arrays.corners[c];
        CornerKey& key = keys[i];
        // Missing texture coordinates and colours are zeroed, so they never keep two corners
        // apart.
        key = {corner.x, corner.y, corner.z, 0.0f, 0.0f, {0, 0, 0, 0}};
        if (run.textured && withTexCoords) {
            key.u = arrays.texCoords[c * 2];
            key.v = arrays.texCoords[c * 2 + 1];
        }
        if (withColours) {
            for (std::size_t byte = 0; byte < 4; ++byte)
                key.colour[byte] = arrays.colours[c * 4 + byte];
        }
    }
    std::vector<std::uint32_t> remap(run.count);
    const std::size_t vertices =
        meshopt_generateVertexRemap(remap.data(), nullptr, run.count, keys.data(), run.count, sizeof(CornerKey));
    std::vector<CornerKey> unique(vertices);
    meshopt_remapVertexBuffer(unique.data(), keys.data(), run.count, sizeof(CornerKey), remap.data());
    // Frees the per-corner keys early; only the unique vertices are needed from here on.
    keys = {};
    RunMesh mesh{run.material, run.textured && withTexCoords, run.coloured, {}, {}, {}, {}, {}, {}, {}, false};
    // A smooth-shaded picture's vertices keep the normal they are lit with
    // (their corners share it).
    if (arrays.made.smoothNormals) {
        mesh.shading.assign(vertices * 3, 0.0f);
        for (std::uint32_t i = 0; i < run.count; ++i) {
            const DrawCorner& corner = arrays.corners[run.first + i];
            float* n = &mesh.shading[remap[i] * 3];
            // Stored normals are shorts scaled by 32767; dividing turns them back into unit
            // floats.
            n[0] = corner.nx / 32767.0f;
            n[1] = corner.ny / 32767.0f;
            n[2] = corner.nz / 32767.0f;
        }
    }
    // The remap doubles as the index buffer: corner i points at its welded vertex remap[i].
    mesh.indices = std::move(remap);
    mesh.positions.reserve(vertices * 3);
    for (const CornerKey& key : unique) {
        mesh.positions.insert(mesh.positions.end(), {key.x, key.y, key.z});
        if (mesh.textured)
            mesh.texCoords.insert(mesh.texCoords.end(), {key.u, key.v});
        if (withColours)
            mesh.colours.insert(mesh.colours.end(), key.colour.begin(), key.colour.end());
    }
    return mesh;
}

SurfaceArrays ShrinkSurface(const SurfaceArrays& arrays, std::size_t share)
{
    SurfaceArrays out;
    out.made = arrays.made;
    const std::size_t triangles = arrays.corners.size() / 3;
    for (const FaceRun& run : arrays.runs) {
        RunMesh mesh = WeldRun(arrays, run);
        // Each run its share of the surface's, rounded up so that no run
        // vanishes.
        const std::size_t runTriangles = run.count / 3;
        // Rounding up example: a share of 100 from a 1000-triangle surface gives a 15-triangle run
        // (1500+999)/1000 = 2, not 1.
        Simplify(mesh, (share * runTriangles + triangles - 1) / triangles);
        AppendRun(mesh, !arrays.texCoords.empty(), !arrays.colours.empty(), out);
    }
    return out;
}

}  // namespace

DrawData ShrinkLightPictureData(const DrawData& lightPicture, std::size_t triangleBudget, const std::atomic<bool>* cancel)
{
    const std::size_t total = DrawnTriangles(lightPicture);
    DrawData data;
    for (const auto& [surface, arrays] : lightPicture) {
        // Checked only between surfaces, so a cancel waits for the current surface to finish.
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        // For example, a 300-triangle surface of 1200 with a budget of 400 gets 100. An empty
        // picture gives every surface 0.
        const std::size_t share = total == 0 ? 0 : static_cast<std::size_t>(
            static_cast<double>(triangleBudget) * static_cast<double>(arrays.corners.size() / 3) / total);
        data.emplace(surface, ShrinkSurface(arrays, share));
    }
    return data;
}

}  // namespace tarvelle
