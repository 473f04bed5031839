#pragma once
// Back-face culling: the GL skips the triangles that face away from the eye
// on a surface where they are hidden anyway. A surface whose every edge
// joins two triangles running along it opposite ways, and whose every shell
// (triangles joined across edges) encloses a positive volume, is closed and
// wound outward: a sight line from outside it enters through a front face
// before it can meet a back one. So while the surface's box lies wholly
// beyond the near plane (the eye is outside it and no face is cut open),
// skipping its back faces changes only depth ties where a front and a back
// face meet at the outline, samples the back face wins without culling. A
// software GL then rasterizes half the triangles of a closed model.
// Switch: FrameSettings::cullBackFaces (ViewDrawOptions::cullBackFaces).
// Equality test: BackFaceCulling.* in tests/view/back_faces_test.cpp.
// Benchmark: bench_view_frame (its frames with culling and without).

#include <array>

namespace tarvelle {

class Surface;

// What the culling needs to know of a surface, found once with its arrays.
struct BackFaces {
    // Closed and wound outward as above.
    bool hidden = false;
    // The surface's box: low x, y, z, then high x, y, z.
    std::array<float, 6> box{};
};

// A scan of the surface's edges and triangles.
BackFaces FindBackFaces(const Surface& surface);

// One frame's culling: the model-view matrix read once, each surface's faces
// culled or not.
class BackFaceCulling {
public:
    // Reads the GL's model-view matrix; off culls nothing.
    static BackFaceCulling FromGL(bool on);
    // The same from a model-view matrix (column-major).
    static BackFaceCulling FromMatrix(bool on, const float modelView[16]);

    // Whether this frame may cull at all.
    bool On() const { return on_; }
    // Whether this frame culls the back faces of a surface found so.
    bool Culls(const BackFaces& faces) const;
    // Culling on for the faces to come when Culls says so; End turns it off.
    void Begin(const BackFaces& faces) const;
    void End() const;

private:
    bool on_ = false;
    float modelView_[16] = {};
};

}  // namespace tarvelle
