#pragma once
// StreamedDrawing: draws a frame straight from the model's surfaces, a piece
// of triangles or lines at a time through one small buffer object, for a
// view that draws a single frame (the screenshot). No arrays of the whole
// model are made and none stay in the GL, where the buffered drawing
// (draw_buffers.h) holds about 60 bytes per triangle, in its arrays and
// then in the GL. A piece is only sent once the GL has finished the one
// four pieces back: a software GL bins what it is given and rasterizes
// behind, and its backlog would otherwise grow with the model (180 MB for a
// million triangles). The pixels are those of the buffered drawing, exactly;
// FrameSettings::streamedDrawing turns it on. Justified by bench/f3d_compare/run
// (time and peak memory of the screenshot).

#include <cstdint>

#include "view/drawing/mesh_drawing.h"

namespace tarvelle {

class Model;
class Surface;
class TextureNames;

class StreamedDrawing {
public:
    StreamedDrawing() = default;
    StreamedDrawing(const StreamedDrawing&) = delete;
    StreamedDrawing& operator=(const StreamedDrawing&) = delete;

    // Like DrawModel; the context must be current.
    int Draw(const Model& model, const TextureNames& textures, const ViewDrawOptions& options);
    // Deletes the buffer; the context must be current.
    void Release();
    // Forgets the buffer of a context already gone.
    void Forget() { buffer_ = 0; }

private:
    class Pacing;
    class Source;

    std::uint32_t buffer_ = 0;
};

}  // namespace tarvelle
