#pragma once
// ObjReader: reads one OBJ file into a Model: vertices, texture coordinates,
// groups ("g"), faces ("f") as triangles of one surface per group, material
// selections ("usemtl") and material libraries ("mtllib"). The outline edges
// of every face are recorded for drawing. At the end of a good file the
// model's post-load analysis runs.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/face_triangulator.h"
#include "formats/file_path.h"
#include "formats/load_warning.h"
#include "formats/texture_loader.h"
#include "geom/point2d.h"
#include "geom/vector3d.h"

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
    // Whether faces record their outline edges (on by default): only drawing
    // shows them, so a caller that never draws the model saves their time
    // and memory.
    void SetRecordFaceEdges(bool record) { recordFaceEdges_ = record; }

    // Reads path into model, which the caller has cleared. Statuses:
    //  1 read to the end; the post-load analysis ran
    //  0 the file cannot be opened (a folder cannot); the model is untouched
    // -2 a "v" line does not have exactly three values
    // -3 a "v" value is not a number
    // -4 a face corner does not have one to three parts, or its vertex index
    //    is not an integer in 1 to the number of vertices read so far
    // -5 a face corner's texture part is present but is not an integer
    // -8 a "usemtl" line without a name
    // Below 1 the model keeps what was read before the failing line.
    int LoadObj(const char* path, Model& model);
    // The same for a file held in memory; path names the model and locates
    // its material libraries.
    int LoadObjFromMemory(std::string_view text, const char* path, Model& model);

    // The line of the file (counted from 1) at which the last load failed;
    // 0 after a success or when the file could not be opened.
    long long StoppedAtLine() const { return stoppedAtLine_; }
    // Plain words for why the last load failed; empty after a success.
    const std::string& FailureReason() const { return failureReason_; }
    // Triangles refused as degenerate by the last load (three corners that
    // coincide or lie on a line within the tolerance).
    long long RefusedTriangles() const { return refused_; }

private:
    int Read(LineReader& lines, const char* path, Model& model);
    int ReadLine(std::string_view line, Model& model);
    int ReadVertex(int count);
    void ReadTexCoord(int count);
    int ReadFace(int count);
    void ReadLibraries(int count, Model& model);
    void AddTriangle(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2, const Point2D* t0,
                     const Point2D* t1, const Point2D* t2, const Vertex** corners);
    const Vertex* CornerVertex(const Vector3D& p, const Vertex* known);
    Vertex* WeldCorner(const Vector3D& p);
    void Reset();

    NullTextureLoader noTextures_;
    TextureLoader& textures_;
    ProgressCallback progress_;
    WarningCallback warnings_;
    double scale_ = 1.0;

    bool recordFaceEdges_ = true;
    ModelGroup* currentGroup_ = nullptr;
    Model* rootGroup_ = nullptr;
    Surface* currentSurface_ = nullptr;
    Material* currentMaterial_ = nullptr;
    std::string folder_;
    std::vector<std::string_view> tokens_;
    std::string name_;
    std::vector<Vector3D> vertices_;
    std::vector<Point2D> texCoords_;
    // The vertex each file vertex was welded to, and in which surface.
    struct WeldedCorner {
        const Surface* surface = nullptr;
        Vertex* vertex = nullptr;
    };
    std::vector<WeldedCorner> welded_;
    FaceTriangulator triangulator_;
    FileResolver resolver_;

    long long stoppedAtLine_ = 0;
    std::string failureReason_;
    long long refused_ = 0;
};

// Plain words for a status of LoadObj.
const char* DescribeObjStatus(int status);

}  // namespace tarvelle
