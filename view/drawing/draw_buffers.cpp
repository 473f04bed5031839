/*
 * Uploads each surface's prepared face and line arrays into GL buffers, keeps them per surface,
 * and draws the frame's passes from them. Arrays adopted from a load wait in pending_. UploadSome
 * moves them piece by piece through staged_ into buffers_, while Ensure finishes a surface at once
 * when it is first drawn and makes here any arrays that never arrived. Face pieces and line arrays
 * go into two separate slab pools, and each host vector is swapped empty as soon as its upload is
 * done. Source answers WalkFrame's calls pass by pass, cutting each pass to the part a PassShare
 * hands out when a frame is drawn in slices.
 */
#include "view/drawing/draw_buffers.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>

#include "core/memory/free_memory.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "view/drawing/face_state.h"
#include "view/drawing/frame_walk.h"
#include "view/gl/gl_headers.h"
#include "view/textures/texture_names.h"

namespace tarvelle {

namespace {

// Whether the surface draws with textures: as found with its arrays, or by
// a scan of its triangles.
bool TexturedOf(const Surface& surface, const SurfaceArrays& arrays)
{
    // When the arrays carry a textured flag found with them it is used. Otherwise
    // HasTexturedMaterial scans the surface here, on the drawing thread.
    return arrays.textured ? *arrays.textured : surface.HasTexturedMaterial();
}

// The current context's function table; every call below therefore needs a context current.
QOpenGLFunctions& Gl() { return *QOpenGLContext::currentContext()->functions(); }

// Makes a buffer of its own for the data, leaves no buffer bound, and empties the vector so that
// only the GL's copy remains. The name is freed later with DeleteBuffer, not through a slab pool.
template <typename T>
std::uint32_t MakeBuffer(GLenum target, std::vector<T>& data)
{
    GLuint name = 0;
    Gl().glGenBuffers(1, &name);
    Gl().glBindBuffer(target, name);
    // The size is in bytes, elements times element size: 600 floats give 2400 bytes.
    Gl().glBufferData(target, static_cast<qopengl_GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
    Gl().glBindBuffer(target, 0);
    // The GL holds its own copy now.
    std::vector<T>().swap(data);
    return name;
}

// The same in its place among the slabs.
template <typename T>
BufferPlace MakeArray(BufferSlabs& slabs, GLenum target, std::vector<T>& data)
{
    // glBufferSubData and glBufferData both act on the buffer bound to target, so Place is relied
    // on to leave its chosen buffer bound. A shared place is written at its offset inside a slab,
    // and an unshared one gets the whole buffer's storage.
    const std::size_t bytes = data.size() * sizeof(T);
    const BufferPlace place = slabs.Place(target, bytes);
    if (place.shared)
        Gl().glBufferSubData(target, static_cast<qopengl_GLintptr>(place.at), static_cast<qopengl_GLsizeiptr>(bytes),
                             data.data());
    else
        Gl().glBufferData(target, static_cast<qopengl_GLsizeiptr>(bytes), data.data(), GL_STATIC_DRAW);
    Gl().glBindBuffer(target, 0);
    // Swapping with an empty vector gives its capacity back, which clear alone would keep.
    std::vector<T>().swap(data);
    return place;
}

// The layout gives the byte count and fills the place itself, so the stored form of the corners
// depends on the layout chosen by SetSplitCorners.
BufferPlace MakeCorners(BufferSlabs& slabs, const CornerLayout& layout, std::vector<DrawCorner>& corners)
{
    const BufferPlace place = slabs.Place(GL_ARRAY_BUFFER, layout.Bytes(corners.size()));
    layout.Fill(corners, place);
    Gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
    std::vector<DrawCorner>().swap(corners);
    return place;
}

// Zero stands for no buffer, so a second delete does nothing; the name is zeroed either way.
void DeleteBuffer(std::uint32_t& name)
{
    if (name != 0) {
        const GLuint glName = name;
        Gl().glDeleteBuffers(1, &glName);
    }
    name = 0;
}

// The old pointer calls take buffer offsets as addresses, and the GL reads them as offsets into
// the bound buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The runs cut to corners [first, end).
std::vector<FaceRun> RunsWithin(const std::vector<FaceRun>& runs, std::size_t first, std::size_t end)
{
    std::vector<FaceRun> cut;
    for (FaceRun run : runs) {
        // Runs keep their material and texturing, and only first and count are clipped. For
        // example, a run {first 90, count 30} cut to [100, 300) becomes {100, 10}, and a run
        // ending at or before 100 is dropped.
        const std::size_t from = std::max<std::size_t>(run.first, first);
        const std::size_t to = std::min<std::size_t>(std::size_t{run.first} + run.count, end);
        if (from >= to)
            continue;
        run.first = static_cast<std::uint32_t>(from);
        run.count = static_cast<std::uint32_t>(to - from);
        cut.push_back(run);
    }
    return cut;
}

}  // namespace

void DrawBuffers::Adopt(DrawData data)
{
    // A surface already pending gets the newer arrays in place of the old ones.
    for (auto& [surface, arrays] : data)
        pending_[surface] = std::move(arrays);
}

void DrawBuffers::NoteBackFaces(const Surface* surface, const BackFaces& faces)
{
    // Written to each stage a surface can be in. Pending arrays carry it into their upload, and
    // drawn or staged buffers take it at once.
    if (const auto waiting = pending_.find(surface); waiting != pending_.end())
        waiting->second.backFaces = faces;
    for (auto* map : {&buffers_, &staged_})
        if (const auto known = map->find(surface); known != map->end())
            known->second.backFaces = faces;
}

void DrawBuffers::Release()
{
    // Every place is freed in its pool before the pools themselves are released. Normal lines are
    // whole buffers of their own, so they are deleted apart from the pools.
    for (auto* map : {&buffers_, &staged_}) {
        for (auto& [surface, b] : *map) {
            ReleaseFaces(b);
            for (BufferPlace* place : {&b.points, &b.faceEdges.place, &b.triangleEdges.place, &b.openEdges.place})
                lineSlabs_.Free(*place);
            DeleteBuffer(b.normals);
        }
        map->clear();
    }
    faceSlabs_.Release();
    lineSlabs_.Release();
    pending_.clear();
}

// Only the bookkeeping is dropped, with no GL call, because the names belong to a context already
// gone. Pending arrays are dropped too.
void DrawBuffers::Forget()
{
    buffers_.clear();
    staged_.clear();
    pending_.clear();
    faceSlabs_.Forget();
    lineSlabs_.Forget();
}

// Takes pending surfaces in the map's order, each first given a staged entry that UploadPart fills
// piece by piece. When the bytes run out mid-surface, both the staged entry and its pending arrays
// stay, and the next call resumes at the first piece not yet made. Because a piece is made
// whenever any bytes remain, a call with bytes 1 still uploads one whole piece.
bool DrawBuffers::UploadSome(std::size_t bytes)
{
    while (!pending_.empty() && bytes > 0) {
        const auto waiting = pending_.begin();
        const Surface* surface = waiting->first;
        SurfaceBuffers& b = staged_[surface];
        if (!UploadPart(waiting->second, b, bytes))
            break;
        // Read before the pending arrays are erased, since TexturedOf looks at them.
        b.textured = TexturedOf(*surface, waiting->second);
        // A finished surface moves into buffers_ and leaves both other maps, so a surface is never
        // in buffers_ and staged_ at once.
        buffers_[surface] = std::move(b);
        staged_.erase(surface);
        pending_.erase(waiting);
    }
    return !pending_.empty();
}

void DrawBuffers::Upload(SurfaceArrays& arrays, SurfaceBuffers& b)
{
    // A budget that never runs out, so UploadPart always finishes and its result can be ignored.
    std::size_t unlimited = static_cast<std::size_t>(-1);
    UploadPart(arrays, b, unlimited);
}

bool DrawBuffers::UploadPart(SurfaceArrays& arrays, SurfaceBuffers& b, std::size_t& bytes)
{
    // Tells the next Prepare that freed memory may be returned, whichever path uploaded.
    uploaded_ = true;
    // Only when the arrays carry a finding, so arrays made here for lines or remade faces leave
    // the stored one as it is.
    if (arrays.backFaces)
        b.backFaces = *arrays.backFaces;
    if (!arrays.corners.empty()) {
        // Faces made again come after their old buffers were released; a
        // part upload goes on from the pieces it made.
        if (b.faces.empty())
            b.runs = std::move(arrays.runs);
        // The pieces of the three arrays cover the same corners.
        auto& corners = arrays.corners.Pieces();
        auto& texCoords = arrays.texCoords.Pieces();
        auto& colours = arrays.colours.Pieces();
        // The loop starts at the pieces already made, so a resumed call skips them. The budget is
        // tested before each piece, never in the middle of one.
        for (std::size_t k = b.faces.size(); k < corners.size(); ++k) {
            if (bytes == 0)
                return false;
            // Each piece starts where the last one ended: pieces of 30000 and 30000 corners get
            // firsts 0 and 30000.
            const std::size_t first = b.faces.empty() ? 0 : b.faces.back().first + b.faces.back().count;
            FaceBuffers piece{.corners = {}, .layout = layout_, .texCoords = {}, .colours = {}, .first = first,
                              .count = corners[k].size()};
            std::size_t size = corners[k].size() * sizeof(DrawCorner);
            piece.corners = MakeCorners(faceSlabs_, layout_, corners[k]);
            // The texture and colour arrays may have fewer pieces than the corners, none when the
            // surface lacks them, so each index is checked.
            if (k < texCoords.size()) {
                size += texCoords[k].size() * sizeof(float);
                piece.texCoords = MakeArray(faceSlabs_, GL_ARRAY_BUFFER, texCoords[k]);
            }
            if (k < colours.size()) {
                // Colours are bytes, so their count is their size.
                size += colours[k].size();
                piece.colours = MakeArray(faceSlabs_, GL_ARRAY_BUFFER, colours[k]);
            }
            // The min keeps the count from wrapping below zero: 5000 bytes left and an 8000-byte
            // piece leave 0, which stops the next piece.
            bytes -= std::min(bytes, size);
            b.faces.push_back(piece);
        }
        // Cleared after the last piece, so a later call finds no corners and skips the faces.
        arrays.corners.clear();
        arrays.texCoords.clear();
        arrays.colours.clear();
    }
    // Points are made once; a buffer already there is kept.
    if (!arrays.points.empty() && b.points.buffer == 0)
        b.points = MakeArray(lineSlabs_, GL_ARRAY_BUFFER, arrays.points);
    // A spread found with the arrays replaces the stored one even when no pairs go up. Pairs are
    // uploaded only when the arrays made that pass, the target has no buffer yet, and there are
    // pairs. An empty pass keeps buffer 0, which Lines reads as nothing to draw.
    const auto lines = [this](std::vector<std::uint32_t>& pairs, bool made, const std::optional<EdgeSpread>& spread,
                              Lines& target) {
        if (spread)
            target.spread = spread;
        if (!made || target.place.buffer != 0 || pairs.empty())
            return;
        // Counts indexes, two per line.
        target.count = static_cast<std::int32_t>(pairs.size());
        target.place = MakeArray(lineSlabs_, GL_ELEMENT_ARRAY_BUFFER, pairs);
    };
    lines(arrays.faceEdges, arrays.made.faceEdges, arrays.faceEdgeSpread, b.faceEdges);
    lines(arrays.triangleEdges, arrays.made.triangleEdges, arrays.triangleEdgeSpread, b.triangleEdges);
    lines(arrays.openEdges, arrays.made.openEdges, std::nullopt, b.openEdges);
    // These flags only accumulate: arrays made for one pass come with the others false, and a pass
    // once made stays made.
    b.made.faceEdges = b.made.faceEdges || arrays.made.faceEdges;
    b.made.triangleEdges = b.made.triangleEdges || arrays.made.triangleEdges;
    b.made.openEdges = b.made.openEdges || arrays.made.openEdges;
    // Follows the latest arrays instead. Ensure and EnsureLines copy b.made into fresh arrays, so
    // making only lines keeps the current value.
    b.made.smoothNormals = arrays.made.smoothNormals;
    return true;
}

void DrawBuffers::ReleaseFaces(SurfaceBuffers& b)
{
    // The runs go with the pieces, since they index the corners being freed.
    for (FaceBuffers& piece : b.faces) {
        for (BufferPlace* place : {&piece.corners, &piece.texCoords, &piece.colours})
            faceSlabs_.Free(*place);
    }
    b.faces.clear();
    b.runs.clear();
}

// Three cases. A drawn surface is kept, or has its faces remade whole when the normals differ,
// with its lines kept. A staged or pending surface is finished now. A surface with no arrays at
// all is prepared here.
DrawBuffers::SurfaceBuffers& DrawBuffers::Ensure(const Surface& surface, const DrawPasses& passes)
{
    const auto known = buffers_.find(&surface);
    if (known != buffers_.end()) {
        // Line passes are not checked here; EnsureLines makes each one when it first draws.
        if (passes.smoothNormals == known->second.made.smoothNormals)
            return known->second;
        // Faces with the other normals are made again.
        ReleaseFaces(known->second);
        SurfaceArrays arrays;
        arrays.made = known->second.made;
        PrepareFaces(surface, passes.smoothNormals, arrays);
        Upload(arrays, known->second);
        return known->second;
    }
    SurfaceBuffers& b = buffers_[&surface];
    // What a part upload made is kept; the rest follows now.
    if (const auto staged = staged_.find(&surface); staged != staged_.end()) {
        // The staged pieces come first, so the pending rest continues from them.
        b = std::move(staged->second);
        staged_.erase(staged);
    }
    const auto waiting = pending_.find(&surface);
    // Read before the pending arrays are moved out.
    b.textured = waiting != pending_.end() ? TexturedOf(surface, waiting->second) : surface.HasTexturedMaterial();
    if (waiting != pending_.end()) {
        SurfaceArrays arrays = std::move(waiting->second);
        pending_.erase(waiting);
        // Faces with the other normals are made again, whole.
        if (arrays.made.smoothNormals != passes.smoothNormals) {
            // The staged pieces hold the other normals, so they are dropped and the faces are made
            // again from the start.
            ReleaseFaces(b);
            PrepareFaces(surface, passes.smoothNormals, arrays);
        }
        Upload(arrays, b);
    } else {
        SurfaceArrays arrays = PrepareSurface(surface, passes);
        Upload(arrays, b);
    }
    return b;
}

// buffers_.at throws for a surface never ensured, so Ensure must come first, as Prepare does. The
// returned reference points into the map's element, which stays valid as other surfaces are added.
DrawBuffers::Lines& DrawBuffers::EnsureLines(const Surface& surface, DrawPass pass)
{
    SurfaceBuffers& b = buffers_.at(&surface);
    Lines& lines = pass == DrawPass::OpenEdges       ? b.openEdges
                   : pass == DrawPass::TriangleEdges ? b.triangleEdges
                                                     : b.faceEdges;
    const bool made = pass == DrawPass::OpenEdges       ? b.made.openEdges
                      : pass == DrawPass::TriangleEdges ? b.made.triangleEdges
                                                        : b.made.faceEdges;
    if (!made) {
        SurfaceArrays arrays;
        arrays.made = b.made;
        // Points are made only when no points buffer exists yet.
        PrepareLines(surface, pass, b.points.buffer == 0, arrays);
        Upload(arrays, b);
    }
    return lines;
}

// Draws each pass from the surface's buffers, made as they are first asked for.
class DrawBuffers::Source : public PassSource {
public:
    Source(DrawBuffers& owner, const TextureNames& textures, PassShare* share)
        : owner_(owner), textures_(textures), share_(share)
    {
    }

    void Prepare(const std::vector<const Surface*>& surfaces, const DrawPasses& passes) override
    {
        // Every surface is ensured before any pass draws, so the passes' lookups with at() find
        // them.
        for (const Surface* surface : surfaces)
            owner_.Ensure(*surface, passes);
        // The arrays were made on the loading thread, in pieces that its
        // malloc arena keeps once freed: they go back to the system before
        // the draw needs memory of its own.
        if (owner_.uploaded_)
            ReturnFreeMemory();
        owner_.uploaded_ = false;
    }

    void Faces(const Surface& surface, Colour colour, const DrawPasses& passes) override
    {
        SurfaceBuffers& b = owner_.buffers_.at(&surface);
        if (b.faces.empty())
            return;
        QOpenGLFunctions& gl = Gl();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        const FaceBuffers& last = b.faces.back();
        // Part is asked in triangles: 90000 corners in all give 30000.
        const ElementRange part = Part(DrawPass::Faces, (last.first + last.count) / 3);
        // One state across the pieces: a run cut by a piece's end goes on
        // as it was.
        FaceState state;
        for (const FaceBuffers& piece : b.faces) {
            // The share answers in triangles and the pieces count corners, hence the factor of 3.
            // Triangles [1000, 2000) are corners [3000, 6000), so a piece of corners [0, 4000)
            // draws [3000, 4000).
            const std::size_t from = std::max(3 * part.first, piece.first);
            const std::size_t to = std::min(3 * part.end, piece.first + piece.count);
            if (from >= to)
                continue;
            std::vector<FaceRun> runs = RunsWithin(b.runs, from, to);
            for (FaceRun& run : runs)
                run.first -= static_cast<std::uint32_t>(piece.first);
            gl.glBindBuffer(GL_ARRAY_BUFFER, piece.corners.buffer);
            // Each piece uses the layout it was made with, since SetSplitCorners may change
            // layout_ afterwards.
            piece.layout.Point(piece.count, piece.corners.at);
            if (piece.texCoords.buffer != 0) {
                gl.glBindBuffer(GL_ARRAY_BUFFER, piece.texCoords.buffer);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, 0, Offset(piece.texCoords.at));
            }
            if (piece.colours.buffer != 0) {
                gl.glBindBuffer(GL_ARRAY_BUFFER, piece.colours.buffer);
                // The pointer is set whenever the piece has colours; DrawFaceRuns is told to use
                // them only when the passes ask for vertex colours.
                glColorPointer(4, GL_UNSIGNED_BYTE, 0, Offset(piece.colours.at));
            }
            DrawFaceRuns(runs, state, colour, textures_, piece.colours.buffer != 0 && passes.vertexColours);
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }

    void Lines(const Surface& surface, DrawPass pass) override
    {
        // May make and upload the pass's pairs on this first draw.
        const DrawBuffers::Lines& lines = owner_.EnsureLines(surface, pass);
        const SurfaceBuffers& b = owner_.buffers_.at(&surface);
        if (lines.place.buffer == 0 || b.points.buffer == 0)
            return;
        QOpenGLFunctions& gl = Gl();
        gl.glBindBuffer(GL_ARRAY_BUFFER, b.points.buffer);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, Offset(b.points.at));
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lines.place.buffer);
        // Lines are pairs of indexes: 600 indexes are 300 lines, and a part [100, 200) draws 200
        // indexes starting 800 bytes past the place.
        const ElementRange part = Part(pass, static_cast<std::size_t>(lines.count) / 2);
        glDrawElements(GL_LINES, static_cast<GLsizei>(2 * (part.end - part.first)), GL_UNSIGNED_INT,
                       Offset(lines.place.at + 2 * part.first * sizeof(std::uint32_t)));
        // Only the element binding is cleared here; EndLines clears the array binding and the
        // vertex array.
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    void Normals(const Surface& surface, float length) override
    {
        SurfaceBuffers& b = owner_.buffers_.at(&surface);
        // Remade whenever the length changes, since the line ends are baked into the buffer.
        if (b.normals == 0 || b.normalLength != length) {
            DeleteBuffer(b.normals);
            std::vector<float> lines = NormalLines(surface, length);
            // NormalLines gives six floats per triangle, so this counts two points per triangle,
            // or one line.
            b.normalPoints = static_cast<std::int32_t>(lines.size() / 3);
            b.normalLength = length;
            b.normals = MakeBuffer(GL_ARRAY_BUFFER, lines);
        }
        Gl().glBindBuffer(GL_ARRAY_BUFFER, b.normals);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, Offset(0));
        const ElementRange part = Part(DrawPass::Normals, static_cast<std::size_t>(b.normalPoints) / 2);
        // Both first and count are in points, two per line.
        glDrawArrays(GL_LINES, static_cast<GLint>(2 * part.first), static_cast<GLsizei>(2 * (part.end - part.first)));
    }

    bool Textured(const Surface& surface) override { return owner_.buffers_.at(&surface).textured; }

    BackFaces FoundBackFaces(const Surface& surface) override { return owner_.buffers_.at(&surface).backFaces; }

    EdgeSpread Spread(const Surface& surface, DrawPass pass) override
    {
        SurfaceBuffers& b = owner_.buffers_.at(&surface);
        std::optional<EdgeSpread>& spread = (pass == DrawPass::TriangleEdges ? b.triangleEdges : b.faceEdges).spread;
        // A spread brought with the arrays is kept. Otherwise the base scan runs once and its
        // result is stored for later frames.
        if (!spread)
            spread = PassSource::Spread(surface, pass);
        return *spread;
    }

    void Points(const Surface& surface, float radius) override
    {
        // Points draw straight from the surface, with no buffer.
        const ElementRange part = Part(DrawPass::Points, surface.vertices.Size());
        DrawPoints(surface, radius, part.first, part.end);
    }

    void EndLines() override
    {
        Gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

private:
    ElementRange Part(DrawPass pass, std::size_t elements) const
    {
        // Without a share, each pass draws whole.
        return share_ ? share_->Take(pass, elements) : ElementRange{0, elements};
    }

    DrawBuffers& owner_;
    const TextureNames& textures_;
    PassShare* share_;
};

int DrawBuffers::Draw(const Model& model, const TextureNames& textures, const ViewDrawOptions& options,
                      PassShare* share)
{
    // The source lives for this one frame only; WalkFrame's result is returned as it is.
    Source source(*this, textures, share);
    return WalkFrame(model, options, source);
}

}  // namespace tarvelle
