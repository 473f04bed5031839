#pragma once
// The GL state the passes of a surface share, set the same way by the
// immediate drawing and by the buffered one, so that both draw the same
// pixels: every run of faces sets its own colour and texture, and nothing
// is left to what the previous surface or frame set.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/materials/colour.h"
#include "view/gl/buffer_slabs.h"

namespace tarvelle {

struct DrawCorner;
struct FaceRun;
struct Material;
class TextureNames;

// Smoothing hints and flags; the faces' colour drives their ambient and
// diffuse reflection (lit) or is shown as it is (unlit); no emission.
// Normals are normalised, since the model is drawn scaled into view units.
void BeginSurface(bool texturedSurface);
// The faces pushed back in depth (the fixed state) so that the lines drawn
// over them show whole, or not, where no line goes over them: a software GL
// fills faces at about twice the speed without the offset.
void PushFacesBack(bool on);

// The face colour of a material (or the fallback when there is none) and
// its texture: 0 turns texturing off for the faces that follow.
class FaceState {
public:
    void Set(const Material* material, Colour fallback, std::uint32_t texture);

private:
    std::uint32_t bound_ = 0;
};

// The buffered passes' faces: points the vertex and normal arrays at the
// DrawCorners of the bound array buffer, from byte `at` ...
void PointAtCorners(std::size_t at = 0);
// CornerLayout: how a face buffer holds its corners. Split (the default):
// every position, then every normal, 18 bytes a corner; whole: the
// DrawCorners as made, 20 bytes with their padding. Split keeps a tenth
// less in the GL, 24 MB for the 4M torus. The normals are the same shorts
// either way, so are the pixels (BufferedDrawing.SplitCornersDrawTheSamePixels);
// GLView::SetSplitCorners turns it off. Justified by bench/window_motion/run
// (peak memory beside f3d).
class CornerLayout {
public:
    explicit CornerLayout(bool split = true) : split_(split) {}
    // The bytes `count` corners take.
    std::size_t Bytes(std::size_t count) const;
    // Writes the corners at their place, bound to the array buffer; a
    // buffer of their own is given its size first.
    void Fill(const std::vector<DrawCorner>& corners, const BufferPlace& place) const;
    // Points the vertex and normal arrays at `count` corners from byte `at`
    // of the bound buffer.
    void Point(std::size_t count, std::size_t at) const;
    bool Split() const { return split_; }

private:
    bool split_;
};

// ... and draws each run of them in its own material and texture; with
// vertexColours, a coloured run in the colours of the colour array, which
// the caller points at.
void DrawFaceRuns(const std::vector<FaceRun>& runs, FaceState& state, Colour fallback, const TextureNames& textures,
                  bool vertexColours);

// Lighting off, blending on, smooth lines of width 2 in translucent grey;
// answers whether lighting was on, for EndTranslucentLines.
bool BeginTranslucentLines();
// After BeginTranslucentLines: lines at `strength` (0 to 1) of their full
// darkening; at 1 or more they stay exactly as begun.
void FadeTranslucentLines(float strength);
void EndTranslucentLines(bool lit);
// The same, with the normals' blue; ended by EndTranslucentLines.
bool BeginNormalLines();

// Lighting off, opaque red lines of width 3; answers whether lighting was on.
bool BeginOpenEdgeLines();
void EndOpenEdgeLines(bool lit);

}  // namespace tarvelle
