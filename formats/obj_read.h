#pragma once
// ReadObj: reads one OBJ file into a Model: vertices, texture coordinates,
// groups ("g", and "o" objects from their first face unless a "g" names them
// first), faces ("f") as triangles of one surface per group, material
// selections ("usemtl") and material libraries ("mtllib"). Faces record
// their outline edges unless the caller never draws. Reading only: the post-load analysis is
// the caller's next stage. Each call keeps its state to itself.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/load_warning.h"
#include "formats/obj/small_triangles.h"
#include "geom/vector3d.h"
#include "formats/reader_status.h"
#include "model/analysis/load_stage.h"

namespace tarvelle {

class FileSource;
class Model;
class TextureDecoder;

struct ObjReadOptions {
    // Where the model, its libraries and their textures are read from;
    // null: the disk. Must outlive the call.
    const FileSource* files = nullptr;
    // Decodes the textures that materials name into Material::texture;
    // null leaves them undecoded.
    const TextureDecoder* textures = nullptr;
    // Multiplies every "v" coordinate as it is read, before welding: a model
    // drawn in small units loses its triangles to the absolute tolerance.
    double scale = 1.0;
    ProgressCallback progress;
    // Hears of material libraries and textures that cannot be opened.
    WarningCallback warnings;
    // When raised, the read stops at the next line with ObjStatus::Cancelled.
    const std::atomic<bool>* cancel = nullptr;
    // Face outlines serve only drawing: a caller that never draws the model
    // (the headless commands) saves their time and memory, about 28 bytes a
    // triangle on the 1M torus of bench/tinyobj_compare/run. Every load the
    // window or a picture makes keeps them, whatever is ticked.
    bool recordFaceEdges = true;
    // Whether the welds of a large surface may skip the search for vertices
    // that nothing lies near (see FileWelder). The model is the same either
    // way.
    bool lonelyWelds = true;
    // Whether faces of three and four corners take the short path (see
    // FaceTriangulator). The model is the same either way.
    bool smallFaces = true;
};

struct ObjReadResult {
    // Ok: read to the end. CannotOpen: the file cannot be opened (a folder
    // or a device cannot; a pipe is read to its end), or it is UTF-16 or
    // UTF-32 text; the model is untouched. VertexNotNumber also covers a
    // "v" value too large for a double. Any other status (see ObjStatus)
    // leaves the model with what was read before the failing line.
    ObjStatus status = ObjStatus::CannotOpen;
    // The line of the file (counted from 1) at which the read failed; 0
    // after a success or when the file could not be opened.
    long long stoppedAtLine = 0;
    // Plain words for why the read failed; empty after a success. For
    // CannotOpen they carry the system's reason ("cannot open: No such file
    // or directory").
    std::string failureReason;
    // Triangles refused as degenerate (three corners that coincide or lie
    // on a line within the tolerance).
    long long refusedTriangles = 0;
    // Of those, the ones a larger scale would keep.
    SmallTriangles refusedSmall;
    // The "v" lines read, and when some were but no triangle was kept, the
    // box of their positions (at the read's scale): a file of points has no
    // other.
    long long pointsRead = 0;
    std::optional<ModelBounds> pointBox;
    // The files read, each once, in the order first read: the model (not
    // for text held in memory), its libraries and their textures, as
    // resolved.
    std::vector<std::string> filesRead;
    // The bytes of the model's file that were read: all of them after a
    // read to the end, its size when opened otherwise.
    std::uintmax_t bytesRead = 0;
};

// Reads path into model, which the caller has cleared.
ObjReadResult ReadObj(const char* path, const ObjReadOptions& options, Model& model);
// The same for a file held in memory; path names the model and locates its
// material libraries.
ObjReadResult ReadObjText(std::string_view text, const char* path, const ObjReadOptions& options, Model& model);

}  // namespace tarvelle
