#include "formats/obj_reader.h"

#include <cmath>
#include <string>

#include "core/line_reader.h"
#include "core/text_string.h"
#include "formats/face_corner.h"
#include "formats/file_path.h"
#include "formats/line_tokens.h"
#include "formats/mtl_reader.h"
#include "model/model.h"
#include "model/name_text.h"
#include "model/post_load.h"
#include "model/surface.h"

namespace tarvelle {

namespace {

constexpr int LineBufferSize = 4096;

}  // namespace

ObjReader::ObjReader() : textures_(noTextures_) {}

ObjReader::ObjReader(TextureLoader& textures) : textures_(textures) {}

int ObjReader::LoadObj(const char* path, Model& model)
{
    stoppedAtLine_ = 0;
    failureReason_.clear();
    refused_ = 0;
    LineReader lines;
    if (!lines.Open(path)) {
        failureReason_ = "cannot open";
        return 0;
    }
    return Read(lines, path, model);
}

int ObjReader::LoadObjFromMemory(std::string_view text, const char* path, Model& model)
{
    stoppedAtLine_ = 0;
    failureReason_.clear();
    refused_ = 0;
    LineReader lines;
    lines.OpenMemory(text.data(), text.size());
    return Read(lines, path, model);
}

void ObjReader::Reset()
{
    currentGroup_ = nullptr;
    rootGroup_ = nullptr;
    currentSurface_ = nullptr;
    currentMaterial_ = nullptr;
    tokens_ = {};
}

int ObjReader::Read(LineReader& lines, const char* path, Model& model)
{
    Reset();
    // Indices count from the start of this file, even when the reader is
    // used again.
    vertices_.clear();
    texCoords_.clear();
    welded_.clear();
    triangulator_ = FaceTriangulator{};
    resolver_ = FileResolver{};

    const long long totalLines = lines.CountLines();
    const PathParts parts = SplitPath(path);
    folder_ = std::string(parts.drive.Data()) + parts.folder.Data();
    model.SetName(parts.baseName.Data());
    rootGroup_ = &model;
    currentGroup_ = &model;
    currentMaterial_ = model.GetDefaultMaterial();

    char buffer[LineBufferSize];
    long long linesRead = 0;
    int largestPercent = 0;
    long long lineNumber = 0;
    bool continuesLine = false;
    while (!lines.AtEnd()) {
        const int length = lines.ReadLine(buffer, LineBufferSize);
        // A line cut at the buffer size goes on in the next piece: the line
        // number counts the file's lines, not the pieces.
        if (!continuesLine)
            ++lineNumber;
        continuesLine = length == LineBufferSize - 1;

        ++linesRead;
        if (totalLines != 0) {
            const float percent = static_cast<float>(linesRead) * 100.0f / static_cast<float>(totalLines);
            if (percent >= static_cast<float>(largestPercent) + 1.0f) {
                largestPercent = percent < 2.0e9f ? static_cast<int>(percent) : 2000000000;
                if (progress_)
                    progress_(percent);
            }
        }
        if (length == 0)
            continue;

        const int status = ReadLine(std::string_view(buffer, static_cast<std::size_t>(length)), model);
        if (status != 1) {
            stoppedAtLine_ = lineNumber;
            refused_ += triangulator_.RefusedTriangles();
            lines.Close();
            Reset();
            return status;
        }
    }
    lines.Close();
    refused_ += triangulator_.RefusedTriangles();
    // The file's own lists are done with; freeing them first lowers the
    // peak memory of the analysis. Swapping gives the memory back, where
    // assigning an empty list would keep it.
    std::vector<Vector3D>().swap(vertices_);
    std::vector<Point2D>().swap(texCoords_);
    std::vector<WeldedCorner>().swap(welded_);
    RunPostLoadSteps(model);
    Reset();
    return 1;
}

int ObjReader::ReadLine(std::string_view text, Model& model)
{
    const std::string_view line = TrimSpaces(text);
    if (line.empty() || line[0] == '#' || line.starts_with("vn"))
        return 1;
    const int count = SplitAtSpaces(line, tokens_);
    const std::string_view keyword = tokens_[0];
    if (keyword == "g") {
        // A "g" without a name makes a group with an empty name.
        name_.assign(count > 1 ? tokens_[1] : std::string_view());
        // A group that cannot be allocated is not made; faces stay where they were.
        if (ModelGroup* group = rootGroup_->AddGroup(name_.c_str()))
            currentGroup_ = group;
        currentSurface_ = nullptr;
        return 1;
    }
    if (keyword == "v")
        return ReadVertex(count);
    if (keyword == "vt") {
        ReadTexCoord(count);
        return 1;
    }
    if (keyword == "f")
        return ReadFace(count);
    if (keyword == "usemtl") {
        if (count < 2) {
            failureReason_ = "a \"usemtl\" line without a material name";
            return -8;
        }
        // Stored names are cut to 63 characters; a long name is looked up
        // the same way, or its material would never be found.
        name_.assign(tokens_[1].substr(0, NameCapacity - 1));
        currentMaterial_ = model.FindMaterial(name_.c_str());
        return 1;
    }
    if (keyword == "mtllib")
        ReadLibraries(count, model);
    return 1;
}

int ObjReader::ReadVertex(int count)
{
    if (count != 4) {
        failureReason_ = "a \"v\" line has " + std::to_string(count - 1) + " values instead of three";
        return -2;
    }
    double xyz[3];
    for (int i = 0; i < 3; ++i) {
        if (!ParseNumber(tokens_[i + 1], xyz[i])) {
            failureReason_ = "the \"v\" value " + QuoteToken(tokens_[i + 1]) + " is not a number";
            return -3;
        }
    }
    if (scale_ != 1.0) {
        for (double& coordinate : xyz)
            coordinate *= scale_;
    }
    vertices_.push_back(Vector3D{xyz[0], xyz[1], xyz[2]});
    return 1;
}

void ObjReader::ReadTexCoord(int count)
{
    // A malformed "vt" line is dropped without a word.
    if (count < 2)
        return;
    Point2D uv;
    if (!ParseNumber(tokens_[1], uv.x))
        return;
    if (count > 2 && !ParseNumber(tokens_[2], uv.y))
        return;
    texCoords_.push_back(uv);
}

int ObjReader::ReadFace(int count)
{
    // The surface exists from the group's first face on, even when that face
    // adds nothing.
    if (!currentSurface_) {
        GeometryItem* item = currentGroup_->AddSurfaceItem();
        if (!item)
            return 1;
        currentSurface_ = item->geometry.get();
    }
    if (currentMaterial_)
        currentSurface_->UseMaterial(currentMaterial_);
    if (count < 4)
        return 1;
    if (count > 5) {
        const int status = triangulator_.Triangulate(std::span(tokens_).subspan(1, static_cast<std::size_t>(count - 1)),
                                                     vertices_, texCoords_, *currentSurface_, recordFaceEdges_);
        if (status != 1)
            failureReason_ = triangulator_.FailureReason();
        return status;
    }

    const int corners = count - 1;
    const int vertexCount = static_cast<int>(vertices_.size());
    const int texCoordCount = static_cast<int>(texCoords_.size());
    FaceCorner corner[4];
    bool textured = true;
    for (int i = 0; i < corners; ++i) {
        const CornerError error = ReadFaceCorner(tokens_[i + 1], vertexCount, texCoordCount, corner[i]);
        if (error != CornerError::None) {
            failureReason_ = DescribeCornerError(error, tokens_[i + 1], vertexCount);
            return CornerStatus(error);
        }
        textured = textured && corner[i].texCoord != 0;
    }
    const Vector3D* p[4];
    const Point2D* t[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < corners; ++i) {
        p[i] = &vertices_[static_cast<std::size_t>(corner[i].vertex - 1)];
        if (textured)
            t[i] = &texCoords_[static_cast<std::size_t>(corner[i].texCoord - 1)];
    }

    // The vertices each corner was welded to, when a stored triangle tells.
    const Vertex* v[4] = {nullptr, nullptr, nullptr, nullptr};
    const Vertex* first[3] = {nullptr, nullptr, nullptr};
    AddTriangle(*p[0], *p[1], *p[2], t[0], t[1], t[2], first);
    v[0] = first[0];
    v[1] = first[1];
    v[2] = first[2];
    if (corners == 4) {
        const Vertex* second[3] = {nullptr, nullptr, nullptr};
        AddTriangle(*p[0], *p[2], *p[3], t[0], t[2], t[3], second);
        if (!v[0])
            v[0] = second[0];
        if (!v[2])
            v[2] = second[1];
        v[3] = second[2];
    }

    if (recordFaceEdges_) {
        // The outline, not the diagonal of a four-corner face.
        const Vertex* w[4];
        for (int i = 0; i < corners; ++i)
            w[i] = CornerVertex(*p[i], v[i]);
        for (int i = 0; i < corners; ++i)
            currentSurface_->AddFaceEdge(w[i], w[(i + 1) % corners]);
    }
    return 1;
}

void ObjReader::AddTriangle(const Vector3D& p0, const Vector3D& p1, const Vector3D& p2, const Point2D* t0,
                            const Point2D* t1, const Point2D* t2, const Vertex** corners)
{
    Vertex* const c0 = WeldCorner(p0);
    Vertex* const c1 = WeldCorner(p1);
    Vertex* const c2 = WeldCorner(p2);
    Triangle* const stored = currentSurface_->AddWeldedTriangle(c0, c1, c2, t0 ? currentMaterial_ : nullptr);
    if (stored && t0)
        stored->texCoords = currentSurface_->AddTexCoordTriple(*t0, *t1, *t2);
    if (!stored) {
        ++refused_;
        return;
    }
    for (int k = 0; k < 3; ++k)
        corners[k] = stored->corner[k];
}

Vertex* ObjReader::WeldCorner(const Vector3D& p)
{
    // p is an element of vertices_, so its place names the file's vertex. A
    // surface answers the same vertex for the same finite point for as long
    // as points are only added to it, so each such file vertex is welded once
    // per surface instead of at every corner that names it. A point with an
    // infinite or NaN coordinate welds to nothing and is added anew at every
    // corner.
    const auto index = static_cast<std::size_t>(&p - vertices_.data());
    if (index >= welded_.size())
        welded_.resize(vertices_.size());
    WeldedCorner& known = welded_[index];
    if (known.surface == currentSurface_ && known.vertex)
        return known.vertex;
    Vertex* const vertex = currentSurface_->FindOrAddVertex(p);
    if (vertex && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
        known = WeldedCorner{currentSurface_, vertex};
    return vertex;
}

const Vertex* ObjReader::CornerVertex(const Vector3D& p, const Vertex* known)
{
    // A corner of a stored triangle is the vertex that FindVertex answers for
    // its point: that vertex was the first within tolerance when the
    // triangle was added, and later vertices come after it.
    return known ? known : currentSurface_->FindVertex(p);
}

void ObjReader::ReadLibraries(int count, Model& model)
{
    // Every name is read, in order: reading only the last loses materials.
    MtlReader library(textures_, warnings_, &resolver_);
    for (int i = 1; i < count; ++i) {
        const std::string path = resolver_.Resolve(folder_, tokens_[i]);
        const int status = library.Read(path.c_str(), model);
        if (status == 1 || !warnings_)
            continue;
        if (status == -7)
            warnings_(LoadWarning{LoadWarning::Kind::LibraryNotOpened, path, 0, status});
        else
            warnings_(LoadWarning{LoadWarning::Kind::LibraryFailed, path, library.StoppedAtLine(), status});
    }
}

const char* DescribeObjStatus(int status)
{
    switch (status) {
    case 1:
        return "read to the end";
    case 0:
        return "cannot open";
    case -2:
        return "a \"v\" line does not have exactly three values";
    case -3:
        return "a \"v\" value is not a number";
    case -4:
        return "a face corner is not a vertex index from 1 to the number of vertices read so far";
    case -5:
        return "a face corner's texture index is not an integer";
    case -8:
        return "a \"usemtl\" line without a material name";
    default:
        return "unknown status";
    }
}

}  // namespace tarvelle
