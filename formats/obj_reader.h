#pragma once
// ObjReader: reads one OBJ file into a Model: vertices, texture coordinates,
// groups ("g"), faces ("f") as triangles of one surface per group, material
// selections ("usemtl") and material libraries ("mtllib"). The outline edges
// of every face are recorded for drawing. At the end of a good file the
// model's post-load analysis runs.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/face_triangulator.h"
#include "formats/file_path.h"
#include "formats/load_warning.h"
#include "formats/reader_status.h"
#include "formats/texture_loader.h"
#include "geom/point2d.h"
#include "geom/vector3d.h"
#include "model/post_load.h"

namespace tarvelle {

class LineReader;
class Model;
class ModelGroup;
class Surface;
struct Material;
struct Vertex;

// Called with the percentage of lines read, each time its whole part grows.
using ProgressCallback = std::function<void(float percent)>;

class ObjReader {
public:
    // Without a texture loader, textures are not loaded.
    ObjReader();
    explicit ObjReader(TextureLoader& textures);
    ObjReader(const ObjReader&) = delete;
    ObjReader& operator=(const ObjReader&) = delete;

    void SetProgress(ProgressCallback progress) { progress_ = std::move(progress); }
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

    // Reads path into model, which the caller has cleared. Ok: read to the
    // end and the post-load analysis ran. CannotOpen (a folder cannot be
    // opened either): the model is untouched. Any other status (see
    // ObjStatus) leaves the model with what was read before the failing
    // line, without the analysis.
    ObjStatus LoadObj(const char* path, Model& model);
    // The same for a file held in memory; path names the model and locates
    // its material libraries.
    ObjStatus LoadObjFromMemory(std::string_view text, const char* path, Model& model);

    // The line of the file (counted from 1) at which the last load failed;
    // 0 after a success or when the file could not be opened.
    long long StoppedAtLine() const { return stoppedAtLine_; }
    // Plain words for why the last load failed; empty after a success.
    const std::string& FailureReason() const { return failureReason_; }
    // Triangles refused as degenerate by the last load (three corners that
    // coincide or lie on a line within the tolerance).
    long long RefusedTriangles() const { return refused_; }

private:
    ObjStatus Read(LineReader& lines, const char* path, Model& model);
    ObjStatus ReadAll(LineReader& lines, const char* path, Model& model);
    ObjStatus ReadLine(std::string_view line, Model& model);
    ObjStatus ReadVertex(int count);
    void ReadTexCoord(int count);
    ObjStatus ReadFace(int count);
    bool Cancelled() const;
    void CountTriangulatorRefusals();
    void ReadLibraries(int count, Model& model);
    void AddTriangle(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2, const Point2D* t0,
                     const Point2D* t1, const Point2D* t2, const Vertex** corners);
    const Vertex* CornerVertex(const Vector3D& p, const Vertex* known);
    void Reset();

    NullTextureLoader noTextures_;
    TextureLoader& textures_;
    ProgressCallback progress_;
    WarningCallback warnings_;
    double scale_ = 1.0;
    StageCallback steps_;
    const std::atomic<bool>* cancel_ = nullptr;

    bool recordFaceEdges_ = false;
    ModelGroup* currentGroup_ = nullptr;
    Model* rootGroup_ = nullptr;
    Surface* currentSurface_ = nullptr;
    Material* currentMaterial_ = nullptr;
    std::string folder_;
    std::vector<std::string_view> tokens_;
    std::string name_;
    std::vector<Vector3D> vertices_;
    std::vector<Point2D> texCoords_;
    FaceTriangulator triangulator_;
    FileResolver resolver_;

    long long lineNumber_ = 0;
    long long stoppedAtLine_ = 0;
    std::string failureReason_;
    long long refused_ = 0;
};

}  // namespace tarvelle
