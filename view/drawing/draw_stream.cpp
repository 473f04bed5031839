/*
 * Draws a frame without arrays of the whole model. WalkFrame drives a Source through the passes,
 * and the Source builds each pass one piece at a time: MakeFacePiece for faces, collected point
 * pairs for lines. It copies each piece into the single buffer object that StreamedDrawing owns
 * and draws it before building the next. SendArrays gives the buffer new storage for every piece.
 * Pacing sets a fence after each piece and blocks once more than StreamPiecesAhead pieces are
 * unfinished. Draw makes the buffer on first use and keeps it across frames until Release deletes
 * it or Forget drops its name; a Source and its fences last one frame.
 */
#include "view/drawing/draw_stream.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string_view>
#include <vector>

#include "core/memory/memory_policy.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "model/surface/vertex_normals.h"
#include "view/drawing/draw_data.h"
#include "view/drawing/face_state.h"
#include "view/drawing/frame_walk.h"
#include "view/gl/extension_search.h"
#include "view/gl/gl_headers.h"
#include "view/textures/texture_names.h"

namespace tarvelle {

namespace {

// While an array buffer is bound, the gl*Pointer calls take byte offsets passed as pointers. For
// example, Offset(cornerBytes) points the texture coordinates just past a piece's corners.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Puts the bytes of a piece into the bound array buffer, one part after
// another, replacing its storage, so that nothing waits for the draws of the
// piece before.
void SendArrays(std::uint32_t buffer, const void* first, std::size_t firstBytes, const void* second = nullptr,
                std::size_t secondBytes = 0, const void* third = nullptr, std::size_t thirdBytes = 0)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Fresh storage of the total size, with null data, is made first so the driver need not wait
    // for draws still reading the old contents. The parts then go back to back: the first at 0,
    // the second at firstBytes, the third at firstBytes + secondBytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(firstBytes + secondBytes + thirdBytes), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(firstBytes), first);
    if (secondBytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstBytes), static_cast<GLsizeiptr>(secondBytes),
                        second);
    if (thirdBytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstBytes + secondBytes),
                        static_cast<GLsizeiptr>(thirdBytes), third);
}

// Fences came with OpenGL 3.2 and ARB_sync.
bool HasFences()
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The extension is checked first; failing that, the version is parsed. For example, "4.6.0"
    // gives 4 > 3, true, while "3.1" fails. A null string counts as no support.
    if (extensions && HasWglExtension(extensions, "GL_ARB_sync"))
        return true;
    int major = 0;
    int minor = 0;
    return version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 3 || (major == 3 && minor >= 2));
}

void PushPoint(std::vector<float>& points, const Vector3D& p)
{
    points.push_back(static_cast<float>(p.x));
    points.push_back(static_cast<float>(p.y));
    points.push_back(static_cast<float>(p.z));
}

}  // namespace

// Keeps the GL at most StreamPiecesAhead pieces behind: a fence after each
// piece, and a wait for the oldest once there are more. Without fences (a GL before
// 3.2 without ARB_sync) the pieces go without waiting.
class StreamedDrawing::Pacing {
public:
    // Queried once per Pacing, and each Draw makes a new Source holding one, so this runs once per
    // frame.
    Pacing() : fenced_(HasFences()) {}
    Pacing(const Pacing&) = delete;
    Pacing& operator=(const Pacing&) = delete;
    ~Pacing()
    {
        for (GLsync fence : fences_)
            glDeleteSync(fence);
    }

    void PieceSent()
    {
        if (!fenced_)
            return;
        // Each fence follows all the commands issued so far, so once the oldest has signalled,
        // that piece's draws are done.
        fences_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        // After a piece is sent, this waits on the fence of the piece StreamPiecesAhead pieces
        // before it, leaving at most StreamPiecesAhead pending.
        while (fences_.size() > StreamPiecesAhead) {
            constexpr GLuint64 second = 1000000000;
            GLenum waited = GL_TIMEOUT_EXPIRED;
            // Waits in one-second steps for as long as the wait keeps timing out, so a slow
            // rasterizer never lets the next piece through early. The flush bit makes sure the
            // fence is actually submitted.
            while (waited == GL_TIMEOUT_EXPIRED)
                waited = glClientWaitSync(fences_.front(), GL_SYNC_FLUSH_COMMANDS_BIT, second);
            glDeleteSync(fences_.front());
            fences_.pop_front();
        }
    }

private:
    bool fenced_ = false;
    std::deque<GLsync> fences_;
};

// buffer_ becomes 0 either way, so the next Draw makes a new buffer and a second Release does
// nothing.
void StreamedDrawing::Release()
{
    if (buffer_ != 0) {
        const GLuint name = buffer_;
        glDeleteBuffers(1, &name);
    }
    buffer_ = 0;
}

// Sends each pass in pieces through the one buffer, paced.
class StreamedDrawing::Source : public PassSource {
public:
    Source(std::uint32_t buffer, const TextureNames& textures) : buffer_(buffer), textures_(textures) {}

    void Faces(const Surface& surface, Colour colour, const DrawPasses& passes) override
    {
        // Decided once for the whole surface, so every piece has the same layout.
        const bool withTexCoords = HasTexturedFace(surface);
        // Once per surface: a vertex's triangles may lie in any piece.
        const std::vector<VertexNormal> normals =
            passes.smoothNormals ? VertexNormals(surface) : std::vector<VertexNormal>{};
        FacePiece piece;
        FaceState state;
        bool begun = false;
        // next moves on to the number that MakeFacePiece answers. A piece whose triangles all had
        // two equal corners has no corners and is skipped without any GL call.
        for (std::size_t next = 0; next < surface.triangles.Size();) {
            next = MakeFacePiece(surface, next, StreamPieceTriangles, withTexCoords,
                                 passes.smoothNormals ? &normals : nullptr, piece);
            if (piece.corners.empty())
                continue;
            // Client state is enabled only once the surface has something to draw, and it is
            // undone below only in that case.
            if (!begun) {
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                glEnableClientState(GL_VERTEX_ARRAY);
                glEnableClientState(GL_NORMAL_ARRAY);
                if (withTexCoords)
                    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                begun = true;
            }
            const std::size_t cornerBytes = piece.corners.size() * sizeof(DrawCorner);
            const std::size_t texCoordBytes = piece.texCoords.size() * sizeof(float);
            // One send per piece: corners, then texture coordinates, then colours. The sums of
            // their sizes are the offsets the pointers below use.
            SendArrays(buffer_, piece.corners.data(), cornerBytes, piece.texCoords.data(), texCoordBytes,
                       piece.colours.data(), piece.colours.size());
            PointAtCorners();
            if (withTexCoords)
                glTexCoordPointer(2, GL_FLOAT, 0, Offset(cornerBytes));
            if (!piece.colours.empty())
                glColorPointer(4, GL_UNSIGNED_BYTE, 0, Offset(cornerBytes + texCoordBytes));
            // Vertex colours are used only when the piece has them and the passes ask for them.
            // state carries the bound texture from one piece to the next.
            DrawFaceRuns(piece.runs, state, colour, textures_, !piece.colours.empty() && passes.vertexColours);
            // The fence is set after the draws, so waiting on it covers this piece's use of the
            // buffer.
            pacing_.PieceSent();
        }
        if (begun) {
            // The vertex array is left enabled here; EndLines disables it.
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisable(GL_TEXTURE_2D);
        }
    }

    void Lines(const Surface& surface, DrawPass pass) override
    {
        if (pass == DrawPass::OpenEdges) {
            // A flat array of vertex-number pairs; the loop's bound ignores a trailing unpaired
            // entry.
            const std::vector<std::uint32_t> pairs = OpenEdgePairs(surface);
            for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
                AddLine(surface.vertices[pairs[i]], surface.vertices[pairs[i + 1]]);
        } else {
            (pass == DrawPass::TriangleEdges ? surface.triangleEdges : surface.FaceEdges())
                .ForEach([this](const Vertex& first, const Vertex& second) { AddLine(first, second); });
        }
        // Sends whatever AddLine left short of a full piece.
        SendLines();
    }

    void Normals(const Surface& surface, float length) override
    {
        // Takes StreamPieceLines triangles at a time, with one normal line each, so a piece holds
        // at most that many lines.
        for (std::size_t first = 0; first < surface.triangles.Size(); first += StreamPieceLines) {
            const std::size_t end = std::min(surface.triangles.Size(), first + StreamPieceLines);
            AppendNormalLines(surface, first, end, length, points_);
            SendLines();
        }
    }

    void EndLines() override
    {
        // Unbinding means later client-side arrays are not read as offsets into the stream buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

private:
    void SendLines()
    {
        // Nothing to send when the last line filled a piece exactly, since AddLine has already
        // sent it.
        if (points_.empty())
            return;
        SendArrays(buffer_, points_.data(), points_.size() * sizeof(float));
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, Offset(0));
        // Three floats per point; for example, 600 floats make 200 points, which is 100 lines.
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(points_.size() / 3));
        pacing_.PieceSent();
        points_.clear();
    }

    void AddLine(const Vector3D& a, const Vector3D& b)
    {
        PushPoint(points_, a);
        PushPoint(points_, b);
        // Six floats per line, so a full piece of StreamPieceLines lines goes out at once.
        if (points_.size() == StreamPieceLines * 6)
            SendLines();
    }

    std::uint32_t buffer_;
    const TextureNames& textures_;
    Pacing pacing_;
    std::vector<float> points_;
};

// The buffer is made on the first Draw and then reused. The Source's fences are deleted when it
// leaves scope at the end of the frame. Answers what WalkFrame answers.
int StreamedDrawing::Draw(const Model& model, const TextureNames& textures, const ViewDrawOptions& options)
{
    if (buffer_ == 0) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        buffer_ = name;
    }
    Source source(buffer_, textures);
    return WalkFrame(model, options, source);
}

}  // namespace tarvelle
