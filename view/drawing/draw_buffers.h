#pragma once
// DrawBuffers: the model's draw data in GL buffer objects, one set per
// surface. The arrays arrive made off the GUI thread (DrawData) and are let
// go once uploaded; a surface or pass that arrives without them (a group
// shown later, an option turned on later) is made here when first drawn,
// and faces whose normals are not the ones asked for are made again.
// Drawing from buffers is the view's speed trick over the immediate drawing
// of mesh_drawing.h, which it must match pixel for pixel; GLView's
// `bufferedDrawing` turns it off. Justified by bench/view_frame.cpp (frame
// time beside a display list, and the time from load to first frame).

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "view/drawing/draw_data.h"
#include "view/drawing/face_state.h"
#include "view/drawing/mesh_drawing.h"
#include "view/gl/buffer_slabs.h"

namespace tarvelle {

// Elements [first, end) of a pass.
struct ElementRange {
    std::size_t first = 0;
    std::size_t end = 0;
};

// Which part of each pass a frame drawn in slices sends now
// (view/slicing/): asked once per pass in walk order, with the pass's
// elements (triangles of the faces, lines of the line passes, vertices of
// the points).
class PassShare {
public:
    virtual ~PassShare() = default;
    virtual ElementRange Take(DrawPass pass, std::size_t elements) = 0;
};

class DrawBuffers {
public:
    DrawBuffers() = default;
    DrawBuffers(const DrawBuffers&) = delete;
    DrawBuffers& operator=(const DrawBuffers&) = delete;

    // Takes arrays to upload when their surfaces are first drawn.
    void Adopt(DrawData data);
    // What was found of a surface's back faces elsewhere: a light picture's
    // arrays come without it.
    void NoteBackFaces(const Surface* surface, const BackFaces& faces);
    // Deletes every buffer; the context must be current. Arrays not yet
    // uploaded are dropped too.
    void Release();
    // Forgets the buffers of a context already gone.
    void Forget();
    // Like DrawModel, from buffers; the context must be current. With a
    // share, only the part of each pass it answers is drawn; the GL state
    // is set as for the whole.
    int Draw(const Model& model, const TextureNames& textures, const ViewDrawOptions& options,
             PassShare* share = nullptr);
    // Arrays still waiting for their upload.
    std::size_t Pending() const { return pending_.size(); }
    // Uploads arrays waiting for their surfaces, at least one piece and
    // about `bytes` in all, so that a long upload can be spread over turns
    // of the event loop; the context must be current. Whether any still
    // wait; a surface drawn meanwhile takes the rest of its own at once.
    bool UploadSome(std::size_t bytes);
    // The layout of the face buffers made from now on (see face_state.h).
    void SetSplitCorners(bool on) { layout_ = CornerLayout(on); }
    // Whether the small arrays made from now on share slabs (buffer_slabs.h).
    void SetPacked(bool on)
    {
        faceSlabs_.SetEnabled(on);
        lineSlabs_.SetEnabled(on);
    }

private:
    struct Lines {
        BufferPlace place;
        std::int32_t count = 0;  // indexes
        // Measured with the faces, or by a scan when first asked.
        std::optional<EdgeSpread> spread;
    };
    // The face arrays of one piece of the corners, [first, first + count).
    struct FaceBuffers {
        BufferPlace corners;
        CornerLayout layout;
        BufferPlace texCoords;
        BufferPlace colours;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct SurfaceBuffers {
        // A buffer per piece of the face arrays: the GL fills each buffer
        // it makes before taking our data, so one buffer of the whole would
        // hold the GL's copy and ours at once (230 MB more at the peak of
        // the 4M torus).
        std::vector<FaceBuffers> faces;
        BufferPlace points;
        std::vector<FaceRun> runs;
        // Surface::HasTexturedMaterial, a scan of every triangle, once.
        bool textured = false;
        BackFaces backFaces;
        Lines faceEdges, triangleEdges, openEdges;
        // Made when first drawn, again when their length in model units changes.
        std::uint32_t normals = 0;
        std::int32_t normalPoints = 0;
        float normalLength = 0.0f;
        // Nothing is made until uploaded: DrawPasses' defaults ask for face
        // edges.
        DrawPasses made{.faceEdges = false};
    };

    class Source;

    SurfaceBuffers& Ensure(const Surface& surface, const DrawPasses& passes);
    // The pairs of a line pass, made and uploaded when it first draws.
    Lines& EnsureLines(const Surface& surface, DrawPass pass);
    void Upload(SurfaceArrays& arrays, SurfaceBuffers& buffers);
    // Uploads what is left of arrays while bytes last, counting them off;
    // whether all of it is uploaded.
    bool UploadPart(SurfaceArrays& arrays, SurfaceBuffers& buffers, std::size_t& bytes);
    void ReleaseFaces(SurfaceBuffers& buffers);

    CornerLayout layout_;
    // The faces apart from the lines: faces made again with the other
    // normals empty their slabs for the next.
    BufferSlabs faceSlabs_;
    BufferSlabs lineSlabs_;
    DrawData pending_;
    bool uploaded_ = false;  // since the last return of freed memory
    std::unordered_map<const Surface*, SurfaceBuffers> buffers_;
    // Surfaces UploadSome has begun, their rest still in pending_.
    std::unordered_map<const Surface*, SurfaceBuffers> staged_;
};

}  // namespace tarvelle
