#pragma once
// ObjReader: reads one OBJ file into a Model: vertices, texture coordinates,
// groups ("g"), faces ("f") as triangles of one surface per group, material
// selections ("usemtl") and material libraries ("mtllib"). The outline edges
// of every face are recorded for drawing. At the end of a good file the
// model's post-load analysis runs.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/face_triangulator.h"
#include "formats/disk_file_source.h"
#include "formats/file_welder.h"
#include "formats/file_source.h"
#include "formats/line_block.h"
#include "formats/load_session.h"
#include "formats/load_warning.h"
#include "formats/mtl_reader.h"
#include "formats/reader_status.h"
#include "formats/texture_decoder.h"
#include "geom/point2d.h"
#include "geom/vector3d.h"
#include "model/post_load.h"

namespace tarvelle {

class LineCount;
class LineProgress;
class LineReader;
class Model;
class ModelGroup;
class Surface;
struct Material;

// Called with the percentage of lines read, each time its whole part grows.
using ProgressCallback = std::function<void(float percent)>;

class ObjReader {
public:
    // Reads from the disk, without decoding textures.
    ObjReader() = default;
    ObjReader(const ObjReader&) = delete;
    ObjReader& operator=(const ObjReader&) = delete;

    void SetProgress(ProgressCallback progress) { progress_ = std::move(progress); }
    // Where the model, its libraries and their textures are read from; files
    // must outlive the reader.
    void SetFileSource(const FileSource& files) { files_ = &files; }
    // Decodes the textures that materials name into Material::texture; null
    // (the default) leaves them undecoded. decoder must outlive the reader.
    void SetTextureDecoder(const TextureDecoder* decoder) { decoder_ = decoder; }
    // Hears of material libraries and textures that cannot be opened.
    void SetWarnings(WarningCallback warnings) { warnings_ = std::move(warnings); }
    // Multiplies every "v" coordinate as it is read, before welding: a model
    // drawn in small units loses its triangles to the absolute tolerance.
    void SetScale(double scale) { scale_ = scale; }
    // Hears of the end of the reading and of each step of the analysis.
    void SetAnalysisProgress(StageCallback steps) { steps_ = std::move(steps); }
    // When set and raised, the load stops at the next line or analysis step
    // with ObjStatus::Cancelled. The flag must outlive the load.
    void SetCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    // Whether faces record their outline edges (on by default): only drawing
    // shows them, so a caller that never draws the model saves their time
    // and memory.
    void SetRecordFaceEdges(bool record) { recordFaceEdges_ = record; }
    // Whether the welds of a large surface may skip the search for vertices
    // that nothing lies near (on by default; see FileWelder). The model is
    // the same either way.
    void SetLonelyWelds(bool lonely) { lonelyWelds_ = lonely; }

    // Reads path into model, which the caller has cleared. Ok: read to the
    // end and the post-load analysis ran. CannotOpen: the file cannot be
    // opened (a folder or a device cannot; a pipe is read to its end), or it
    // is UTF-16 or UTF-32 text; the model is untouched. VertexNotNumber also
    // covers a "v" value too large for a double. Any other status (see
    // ObjStatus) leaves the model with what was read before the failing
    // line, without the analysis.
    ObjStatus LoadObj(const char* path, Model& model);
    // The same for a file held in memory; path names the model and locates
    // its material libraries.
    ObjStatus LoadObjFromMemory(std::string_view text, const char* path, Model& model);

    // The line of the file (counted from 1) at which the last load failed;
    // 0 after a success or when the file could not be opened.
    long long StoppedAtLine() const { return stoppedAtLine_; }
    // Plain words for why the last load failed; empty after a success. For
    // status 0 they carry the system's reason ("cannot open: No such file or
    // directory").
    const std::string& FailureReason() const { return failureReason_; }
    // Triangles refused as degenerate by the last load (three corners that
    // coincide or lie on a line within the tolerance).
    long long RefusedTriangles() const { return refused_; }
    // The files the last load read, each once, in the order first read: the
    // model (not for a load from memory), its libraries and their textures,
    // as resolved.
    const std::vector<std::string>& FilesRead() const { return session_ ? session_->FilesRead() : noFiles_; }

private:
    void StartLoad();
    ObjStatus ReadFrom(LineReader& lines, const char* path, Model& model);
    ObjStatus Read(LineReader& lines, const char* path, Model& model);
    ObjStatus ReadAll(LineReader& lines, const char* path, Model& model);
    ObjStatus ReadLines(LineReader& lines, Model& model);
    ObjStatus ReadBlocks(LineReader& lines, bool large, LineCount& count, LineProgress& progress, Model& model);
    // Inputs from this size on are read on more than one thread: about a
    // block of lines of the usual length.
    static constexpr std::size_t LargeFileBytes = std::size_t{1} << 19;
    ObjStatus ApplyLine(const LineBlock& block, const LineBlock::Line& line, Model& model);
    ObjStatus ReadLine(std::string_view line, Model& model);
    ObjStatus ReadVertex(int count);
    void ReadTexCoord(int count);
    bool StartFace();
    ObjStatus ReadFace(int count);
    ObjStatus ReadParsedFace(const LineBlock& block, const LineBlock::Line& line, Model& model);
    bool Cancelled() const;
    void CountTriangulatorRefusals();
    void ReadLibraries(std::string_view line, int count, Model& model);
    void ReadLibrary(const std::string& path, Model& model);
    void Reset();

    DiskFileSource disk_;
    const FileSource* files_ = &disk_;
    const TextureDecoder* decoder_ = nullptr;
    ProgressCallback progress_;
    WarningCallback warnings_;
    double scale_ = 1.0;
    StageCallback steps_;
    const std::atomic<bool>* cancel_ = nullptr;

    bool recordFaceEdges_ = true;
    bool lonelyWelds_ = true;
    ModelGroup* currentGroup_ = nullptr;
    Model* rootGroup_ = nullptr;
    Surface* currentSurface_ = nullptr;
    Material* currentMaterial_ = nullptr;
    std::string folder_;
    std::vector<std::string_view> tokens_;
    std::string name_;
    // The file's vertices and every weld of them, per load.
    std::optional<FileWelder> welder_;
    std::vector<Point2D> texCoords_;
    FaceTriangulator triangulator_;
    // Per load: the files met, and each library parsed once.
    std::unique_ptr<LoadSession> session_;
    struct Library {
        ParsedLibrary parsed;
        std::vector<Material*> materials;  // of its "newmtl" steps, once applied
    };
    std::unordered_map<std::string, Library> libraries_;
    const Library* lastApplied_ = nullptr;
    std::vector<std::string> noFiles_;

    long long lineNumber_ = 0;
    long long linesRead_ = 0;  // pieces of lines, as the progress counts them
    long long stoppedAtLine_ = 0;
    std::string failureReason_;
    long long refused_ = 0;
};

}  // namespace tarvelle
