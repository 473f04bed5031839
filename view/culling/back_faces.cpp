/*
 * FindBackFaces accepts a surface only when every edge joins exactly two oppositely wound
 * triangles and each connected shell encloses positive volume. Such a surface's back faces cannot
 * be seen from outside, and a bounding box is recorded for it. BackFaceCulling copies the
 * modelview matrix and turns culling off for a mirroring matrix. Culls further requires the
 * surface's box to lie wholly beyond the near plane, which puts the eye outside the box and so
 * outside every shell. Begin enables GL culling only in that case, and End disables it.
 */
#include "view/culling/back_faces.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/containers/disjoint_sets.h"
#include "model/surface/surface.h"
#include "model/topology/edge_groups.h"
#include "view/camera/camera.h"
#include "view/gl/gl_headers.h"

namespace tarvelle {

namespace {

// Whether every edge joins two triangles running along it opposite ways;
// joins the two into one shell.
bool EdgesPairedOpposite(const Surface& surface, DisjointSets& shells)
{
    // Each edge arrives as a range of events, one per triangle side along it. The slot divided by
    // 3 gives the triangle.
    const EdgeGroups groups(surface);
    bool paired = true;
    groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t begin, std::size_t end) {
        // Once one edge fails, the remaining edges are skipped.
        if (!paired)
            return;
        const std::uint64_t first = groups.Event(begin);
        // A repeated endpoint, a boundary edge (one side), a non-manifold edge (three or more) or
        // two sides running the same way all fail.
        if (greater == smaller || end - begin != 2 ||
            EdgeGroups::Descending(first) == EdgeGroups::Descending(groups.Event(begin + 1))) {
            paired = false;
            return;
        }
        // Triangles that share an edge join one shell, so the volumes below add up per shell.
        shells.Join(EdgeGroups::Slot(first) / 3, EdgeGroups::Slot(groups.Event(begin + 1)) / 3);
    });
    return paired;
}

// Whether every shell encloses a positive volume (the divergence theorem
// with the field (x, 0, 0), as the measures' volume).
bool ShellsOutward(const Surface& surface, DisjointSets& shells)
{
    // Sums are kept at the shell's root, which is itself a triangle index below the size.
    std::vector<double> volume(surface.triangles.Size(), 0.0);
    std::uint32_t t = 0;
    for (const Triangle& triangle : surface.triangles) {
        const Vertex& c0 = *triangle.corner[0];
        const Vertex& c1 = *triangle.corner[1];
        const Vertex& c2 = *triangle.corner[2];
        // nx is the x component of (c1−c0)×(c2−c0), twice the area normal. Times the sum of x it
        // gives six times the triangle's flux, which is positive for counterclockwise winding seen
        // from outside.
        const double nx = (c2.z - c0.z) * (c1.y - c0.y) - (c2.y - c0.y) * (c1.z - c0.z);
        volume[shells.Root(t)] += nx * (c0.x + c1.x + c2.x);
        ++t;
    }
    // Only roots hold sums; a flat shell with zero volume fails too.
    for (std::uint32_t root = 0; root < volume.size(); ++root)
        if (shells.Root(root) == root && !(volume[root] > 0.0))
            return false;
    return true;
}

}  // namespace

BackFaces FindBackFaces(const Surface& surface)
{
    BackFaces faces;
    // Fewer than four triangles close nothing.
    if (surface.triangles.Size() < 4)
        return faces;
    DisjointSets shells(surface.triangles.Size());
    if (!EdgesPairedOpposite(surface, shells) || !ShellsOutward(surface, shells))
        return faces;
    constexpr float far = std::numeric_limits<float>::max();
    // The first three entries are the minima in x, y and z, and the last three the maxima.
    faces.box = {far, far, far, -far, -far, -far};
    for (const Vertex& v : surface.vertices) {
        const float p[3] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
        for (int k = 0; k < 3; ++k) {
            faces.box[k] = std::min(faces.box[k], p[k]);
            faces.box[k + 3] = std::max(faces.box[k + 3], p[k]);
        }
    }
    // Only this path marks the faces hidden, so every rejected surface is drawn without culling.
    faces.hidden = true;
    return faces;
}

BackFaceCulling BackFaceCulling::FromGL(bool on)
{
    float modelView[16];
    // This reads whatever modelview matrix is current, so the model's transform must already be
    // loaded.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    return FromMatrix(on, modelView);
}

BackFaceCulling BackFaceCulling::FromMatrix(bool on, const float modelView[16])
{
    BackFaceCulling culling;
    std::copy(modelView, modelView + 16, culling.modelView_);
    const float* m = culling.modelView_;
    // A mirroring matrix turns front faces into back ones.
    const double turn = double{m[0]} * (double{m[5]} * m[10] - double{m[9]} * m[6]) -
                        double{m[4]} * (double{m[1]} * m[10] - double{m[9]} * m[2]) +
                        double{m[8]} * (double{m[1]} * m[6] - double{m[5]} * m[2]);
    // The upper 3×3 determinant is negative for a mirror; a zero determinant also leaves culling
    // off.
    culling.on_ = on && turn > 0.0;
    return culling;
}

bool BackFaceCulling::Culls(const BackFaces& faces) const
{
    if (!on_ || !faces.hidden)
        return false;
    // Every corner of the box beyond the near plane, with room for the
    // rounding of the float matrix: the eye (depth 0) is then outside.
    const float* m = modelView_;
    // Eye-space depth is negative in front of the eye, so a corner counts only below -0.101.
    const double nearest = -1.01 * static_cast<double>(NearPlaneDistance);
    for (int corner = 0; corner < 8; ++corner) {
        const double x = faces.box[(corner & 1) != 0 ? 3 : 0];
        const double y = faces.box[(corner & 2) != 0 ? 4 : 1];
        const double z = faces.box[(corner & 4) != 0 ? 5 : 2];
        // This is the eye-space z row of a column-major matrix; any corner at or nearer the near
        // plane stops culling.
        if (m[2] * x + m[6] * y + m[10] * z + m[14] >= nearest)
            return false;
    }
    return true;
}

void BackFaceCulling::Begin(const BackFaces& faces) const
{
    if (!Culls(faces))
        return;
    // Counterclockwise fronts match the winding that ShellsOutward found to enclose positive
    // volume.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
}

// This disables culling whether or not Begin enabled it, so End can follow every Begin.
void BackFaceCulling::End() const { glDisable(GL_CULL_FACE); }

}  // namespace tarvelle
