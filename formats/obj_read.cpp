#include "formats/obj_read.h"

#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "core/text/line_reader.h"
#include "core/text/path_parts.h"
#include "core/text/text_string.h"
#include "formats/files/disk_file_source.h"
#include "formats/files/file_path.h"
#include "formats/files/file_source.h"
#include "formats/lines/line_block.h"
#include "formats/lines/line_block_queue.h"
#include "formats/lines/line_count.h"
#include "formats/lines/line_progress.h"
#include "formats/lines/line_tokens.h"
#include "formats/lines/text_encoding.h"
#include "formats/obj/face_triangulator.h"
#include "formats/obj/file_welder.h"
#include "formats/obj/load_session.h"
#include "formats/mtl/mtl_reader.h"
#include "geom/point2d.h"
#include "model/model.h"
#include "model/name_text.h"
#include "model/surface/surface.h"

namespace tarvelle {

namespace {

// The state of one read, which dies with it.
class ObjRead {
public:
    ObjRead(const FileSource& files, const ObjReadOptions& options)
        : files_(files), options_(options), session_(files, options.textures),
          welder_(options.lonelyWelds), triangulator_(options.smallFaces)
    {
    }
    ObjRead(const ObjRead&) = delete;
    ObjRead& operator=(const ObjRead&) = delete;

    ObjReadResult ReadFile(const char* path, Model& model);
    ObjReadResult ReadText(std::string_view text, const char* path, Model& model);

private:
    ObjReadResult Result(ObjStatus status);
    ObjStatus ReadFrom(LineReader& lines, const char* path, Model& model);
    ObjStatus Read(LineReader& lines, const char* path, Model& model);
    ObjStatus ReadAll(LineReader& lines, const char* path, Model& model);
    ObjStatus ReadLines(LineReader& lines, Model& model);
    ObjStatus ReadBlocks(LineReader& lines, bool large, LineCount& count, LineProgress& progress, Model& model);
    // Inputs from this size on are read on more than one thread: about a
    // block of lines of the usual length.
    static constexpr std::size_t LargeFileBytes = std::size_t{1} << 19;
    ObjStatus ApplyLine(const LineBlock& block, const LineBlock::Line& line, Model& model);
    ObjStatus ApplyVertex(const LineBlock& block, const LineBlock::Line& line);
    void StartGroup(std::string_view name);
    bool StartFace();
    ObjStatus ApplyFace(const LineBlock& block, const LineBlock::Line& line);
    ObjStatus FaceFault(const LineBlock& block, const LineBlock::Line& line);
    ObjStatus ReadWords(std::string_view line, Model& model);
    bool Cancelled() const;
    void ReadLibraries(std::string_view line, int count, Model& model);
    void ReadLibrary(const std::string& path, Model& model);

    const FileSource& files_;
    const ObjReadOptions& options_;
    // The files met, and each library parsed once.
    LoadSession session_;
    // The file's vertices and every weld of them.
    FileWelder welder_;
    std::vector<Point2D> texCoords_;
    FaceTriangulator triangulator_;

    ModelGroup* currentGroup_ = nullptr;
    Model* rootGroup_ = nullptr;
    Surface* currentSurface_ = nullptr;
    Material* currentMaterial_ = nullptr;
    std::string folder_;
    std::vector<std::string_view> tokens_;
    std::string name_;
    // The name of an "o" line whose object has had no face yet.
    std::optional<std::string> pendingObject_;
    struct Library {
        ParsedLibrary parsed;
        std::vector<Material*> materials;  // of its "newmtl" steps, once applied
    };
    std::unordered_map<std::string, Library> libraries_;
    const Library* lastApplied_ = nullptr;

    long long lineNumber_ = 0;
    long long linesRead_ = 0;  // pieces of lines, as the progress counts them
    std::uintmax_t bytesRead_ = 0;
    std::string failureReason_;
};

ObjReadResult ObjRead::ReadFile(const char* path, Model& model)
{
    const char* name = path ? path : "";
    // A regular file is read as the lines are; a pipe can be read only once
    // and its lines are counted first, so it is held whole.
    LineReader lines;
    std::string held;
    const FileReadResult opened = files_.OpenLines(name, FileUse::RegularOrPipe, lines, held);
    if (!opened.Ok()) {
        failureReason_ = "cannot open: " + opened.reason;
        return Result(ObjStatus::CannotOpen);
    }
    session_.NoteRead(name);
    return Result(ReadFrom(lines, name, model));
}

ObjReadResult ObjRead::ReadText(std::string_view text, const char* path, Model& model)
{
    LineReader lines;
    lines.OpenMemory(text.data(), text.size());
    return Result(ReadFrom(lines, path ? path : "", model));
}

ObjReadResult ObjRead::Result(ObjStatus status)
{
    ObjReadResult result;
    result.status = status;
    if (status != ObjStatus::Ok && status != ObjStatus::CannotOpen)
        result.stoppedAtLine = lineNumber_;
    result.failureReason = std::move(failureReason_);
    result.refusedTriangles = triangulator_.RefusedTriangles();
    result.refusedSmall = triangulator_.RefusedSmall();
    const std::span<const Vector3D> points = welder_.FileVertices();
    result.pointsRead = static_cast<long long>(points.size());
    if (triangulator_.StoredTriangles() == 0 && !points.empty()) {
        ModelBounds box;
        box.Set(points.front(), points.front());
        for (const Vector3D& point : points)
            box.Extend(point);
        result.pointBox = box;
    }
    result.filesRead = session_.FilesRead();
    result.bytesRead = bytesRead_;
    return result;
}

ObjStatus ObjRead::ReadFrom(LineReader& lines, const char* path, Model& model)
{
    bytesRead_ = lines.OpenedSize();
    char head[4];
    const std::string_view start(head, lines.ReadHead(head, sizeof head));
    if (const char* encoding = WideEncodingOf(start)) {
        failureReason_ = std::string("cannot read the encoding: the file is ") + encoding +
                         " text, and only single-byte text (ASCII, UTF-8) can be read";
        return ObjStatus::CannotOpen;
    }
    lines.StartAt(start.size() - SkipByteOrderMark(start).size());
    return Read(lines, path, model);
}

ObjStatus ObjRead::Read(LineReader& lines, const char* path, Model& model)
{
    // What was appended before an allocation failed stays whole: every
    // container grows before it links a new element.
    try {
        return ReadAll(lines, path, model);
    } catch (const std::bad_alloc&) {
        lines.Close();
        failureReason_ = DescribeObjStatus(ObjStatus::OutOfMemory);
        return ObjStatus::OutOfMemory;
    }
}

ObjStatus ObjRead::ReadAll(LineReader& lines, const char* path, Model& model)
{
    folder_ = FolderOf(path);
    model.SetName(SplitPath(path).baseName.Data());
    model.readScale = options_.scale;
    rootGroup_ = &model;
    currentGroup_ = &model;
    currentMaterial_ = model.GetDefaultMaterial();

    const ObjStatus status = ReadLines(lines, model);
    if (status != ObjStatus::Ok) {
        if (status == ObjStatus::Cancelled)
            failureReason_ = DescribeObjStatus(status);
    }
    if (lines.AtEnd())
        bytesRead_ = lines.BytesRead();
    // A file being written while it is read gives a model that is neither
    // the old one nor the new.
    if (status == ObjStatus::Ok && lines.ChangedSize())
        session_.Warn(options_.warnings,
                      LoadWarning{LoadWarning::Kind::ModelChangedSize, path, 0, MtlStatus::Ok,
                                  std::to_string(lines.OpenedSize()) + " bytes when opened, " +
                                      std::to_string(lines.BytesRead()) + " read"});
    lines.Close();
    return status;
}

ObjStatus ObjRead::ReadLines(LineReader& lines, Model& model)
{
    // A large file is parsed a block ahead on a second thread, and its lines
    // are counted on a third meanwhile; the lines are applied here, in order.
    const bool large = lines.Size() >= LargeFileBytes;
    LineCount count(lines, large);
    LineProgress progress(options_.progress);
    const ObjStatus status = ReadBlocks(lines, large, count, progress, model);
    // The percentages of every line read are told, also when the count
    // ends after the reading.
    if (!progress.KnowsTotal())
        progress.SetTotal(count.Get());
    progress.Tell(linesRead_);
    return status;
}

ObjStatus ObjRead::ReadBlocks(LineReader& lines, bool large, LineCount& count, LineProgress& progress,
                                Model& model)
{
    LineBlockQueue blocks(lines, options_.scale, large);
    lineNumber_ = 0;
    linesRead_ = 0;
    LineNumbers numbers;
    while (const LineBlock* block = blocks.Next()) {
        long long total = 0;
        if (!progress.KnowsTotal() && count.TryGet(total))
            progress.SetTotal(total);
        for (const LineBlock::Line& line : block->lines) {
            lineNumber_ = numbers.Next(line.length);

            progress.Tell(++linesRead_);
            // An atomic load per line costs little beside the parsing;
            // checking every line keeps a cancelled load's end prompt.
            if (Cancelled())
                return ObjStatus::Cancelled;
            const ObjStatus status = ApplyLine(*block, line, model);
            if (status != ObjStatus::Ok)
                return status;
        }
    }
    return ObjStatus::Ok;
}

ObjStatus ObjRead::ApplyLine(const LineBlock& block, const LineBlock::Line& line, Model& model)
{
    switch (line.kind) {
    case LineBlock::Kind::Nothing:
        return ObjStatus::Ok;
    case LineBlock::Kind::Vertex:
        return ApplyVertex(block, line);
    case LineBlock::Kind::TexCoord:
        texCoords_.push_back(Point2D{block.numbers[line.first], block.numbers[line.first + 1]});
        return ObjStatus::Ok;
    case LineBlock::Kind::Face:
    case LineBlock::Kind::ShortFace:
        return ApplyFace(block, line);
    case LineBlock::Kind::Words:
        break;
    }
    return ReadWords(LineContent(block.TextOf(line)), model);
}

bool ObjRead::Cancelled() const
{
    return options_.cancel && options_.cancel->load(std::memory_order_relaxed);
}

ObjStatus ObjRead::ReadWords(std::string_view line, Model& model)
{
    // The line parser leaves here only lines with a keyword other than
    // "v", "vt", "vn" and "f".
    const int count = SplitAtBlanks(line, tokens_);
    const std::string_view keyword = tokens_[0];
    if (keyword == "g") {
        // A "g" without a name makes a group with an empty name.
        StartGroup(count > 1 ? tokens_[1] : std::string_view());
        // Exporters that write both name one part twice: the "g" wins.
        pendingObject_.reset();
        return ObjStatus::Ok;
    }
    if (keyword == "o") {
        // An object is a group from its first face on; one that gets no
        // face before the next "o", "g" or the end makes none.
        pendingObject_.emplace(count > 1 ? tokens_[1] : std::string_view());
        return ObjStatus::Ok;
    }
    if (keyword == "usemtl") {
        // Without a name the current material stays.
        if (count < 2)
            return ObjStatus::Ok;
        // Stored names are cut to 63 characters; a long name is looked up
        // the same way, or its material would never be found.
        name_.assign(tokens_[1].substr(0, NameCapacity - 1));
        currentMaterial_ = model.FindMaterial(name_.c_str());
        return ObjStatus::Ok;
    }
    if (keyword == "mtllib")
        ReadLibraries(line, count, model);
    return ObjStatus::Ok;
}

ObjStatus ObjRead::ApplyVertex(const LineBlock& block, const LineBlock::Line& line)
{
    switch (line.fault) {
    case LineBlock::Fault::None: {
        const double* xyz = &block.numbers[line.first];
        if (line.values == 6) {
            const VertexColour colour{static_cast<float>(xyz[3]), static_cast<float>(xyz[4]),
                                      static_cast<float>(xyz[5])};
            welder_.AddFileVertex(Vector3D{xyz[0], xyz[1], xyz[2]}, block.hints[line.hint], &colour);
        } else {
            welder_.AddFileVertex(Vector3D{xyz[0], xyz[1], xyz[2]}, block.hints[line.hint]);
        }
        return ObjStatus::Ok;
    }
    case LineBlock::Fault::ValueCount:
        failureReason_ =
            "a \"v\" line has " + std::to_string(line.values) + " values instead of three, four or six";
        return ObjStatus::VertexValueCount;
    case LineBlock::Fault::TooLarge:
        // The syntax allows "1e400", which converts to infinity: no point.
        failureReason_ = "the \"v\" value " + QuoteToken(block.FaultWord(line)) + " is too large for a number";
        return ObjStatus::VertexNotNumber;
    default:
        failureReason_ = "the \"v\" value " + QuoteToken(block.FaultWord(line)) + " is not a number";
        return ObjStatus::VertexNotNumber;
    }
}

void ObjRead::StartGroup(std::string_view name)
{
    name_.assign(name);
    // A group that cannot be allocated is not made; faces stay where they were.
    if (ModelGroup* group = rootGroup_->AddGroup(name_.c_str()))
        currentGroup_ = group;
    currentSurface_ = nullptr;
}

bool ObjRead::StartFace()
{
    if (pendingObject_) {
        StartGroup(*pendingObject_);
        pendingObject_.reset();
    }
    // The surface exists from the group's first face on, even when that face
    // adds nothing.
    if (!currentSurface_) {
        GeometryItem* item = currentGroup_->AddSurfaceItem();
        if (!item)
            return false;
        currentSurface_ = item->geometry.get();
    }
    if (currentMaterial_)
        currentSurface_->UseMaterial(currentMaterial_);
    return true;
}

ObjStatus ObjRead::ApplyFace(const LineBlock& block, const LineBlock::Line& line)
{
    if (!StartFace() || line.kind == LineBlock::Kind::ShortFace)
        return ObjStatus::Ok;
    const std::span corners(block.corners.data() + line.first, line.corners);
    if (line.fault == LineBlock::Fault::None &&
        triangulator_.Triangulate(corners, welder_, texCoords_, *currentSurface_, options_.recordFaceEdges))
        return ObjStatus::Ok;
    return FaceFault(block, line);
}

ObjStatus ObjRead::FaceFault(const LineBlock& block, const LineBlock::Line& line)
{
    // The first corner that is wrong, in line order: a vertex index outside
    // those read so far, or the parser's fault (on the last corner parsed),
    // where a vertex out of range is told before a texture part that is no
    // integer.
    const int vertexCount = static_cast<int>(welder_.FileVertices().size());
    const auto outOfRange = [&](const FaceCorner& corner) {
        const long long vertex = AbsoluteIndex(corner.vertex, vertexCount);
        return vertex < 1 || vertex > vertexCount;
    };
    const std::uint32_t faulty = line.fault == LineBlock::Fault::None ? line.corners : line.corners - 1;
    CornerError error = CornerError::None;
    std::string_view word;
    for (std::uint32_t k = 0; k < line.corners && error == CornerError::None; ++k) {
        const FaceCorner& corner = block.corners[line.first + k];
        word = block.WordAt(line, corner.word);
        if (k == faulty && (line.fault != LineBlock::Fault::TexCoordNotIndex || !outOfRange(corner))) {
            error = line.fault == LineBlock::Fault::CornerParts      ? CornerError::PartCount
                    : line.fault == LineBlock::Fault::VertexNotIndex ? CornerError::VertexNotInteger
                                                                     : CornerError::TexCoordNotInteger;
        } else if (outOfRange(corner)) {
            error = CornerError::VertexOutOfRange;
        }
    }
    failureReason_ = DescribeCornerError(error, word, vertexCount);
    return CornerStatus(error);
}

void ObjRead::ReadLibraries(std::string_view line, int count, Model& model)
{
    if (count < 2)
        return;
    FileResolver& resolver = session_.Resolver();
    // Each word names a library, unless the first names nothing: then the
    // rest of the line is one name with its spaces ("my model.mtl"). When
    // that names nothing either, the words are read, and each missing one
    // is reported.
    const std::string first = resolver.Resolve(folder_, tokens_[1]);
    if (count > 2 && files_.Kind(first) == EntryKind::Missing) {
        const char* nameStart = tokens_[1].data();
        const std::string_view name(nameStart, static_cast<std::size_t>(line.data() + line.size() - nameStart));
        const std::string whole = resolver.Resolve(folder_, name);
        if (files_.Kind(whole) != EntryKind::Missing) {
            ReadLibrary(whole, model);
            return;
        }
    }
    ReadLibrary(first, model);
    for (int i = 2; i < count; ++i)
        ReadLibrary(resolver.Resolve(folder_, tokens_[i]), model);
}

void ObjRead::ReadLibrary(const std::string& path, Model& model)
{
    // Parsed the first time it is named; applied every time, as reading it
    // again would.
    auto known = libraries_.find(path);
    if (known == libraries_.end()) {
        MtlReader reader(session_, options_.warnings);
        known = libraries_.emplace(path, Library{reader.Parse(path), {}}).first;
    }
    Library& cached = known->second;
    const ParsedLibrary& library = cached.parsed;
    // Every step sets a field to a value of the library's own, so applying
    // it again with no other library in between changes nothing.
    if (lastApplied_ != &cached)
        MtlReader::Apply(library, model, &cached.materials);
    lastApplied_ = &cached;
    const MtlStatus status = library.status;
    // The library stopped cleanly; the model's load ends as well.
    if (status == MtlStatus::OutOfMemory)
        throw std::bad_alloc();
    if (status == MtlStatus::CannotOpen) {
        session_.Warn(options_.warnings,
                       LoadWarning{LoadWarning::Kind::LibraryNotOpened, path, 0, status, library.failureReason});
    } else if (status != MtlStatus::Ok) {
        session_.Warn(options_.warnings,
                       LoadWarning{LoadWarning::Kind::LibraryFailed, path, library.stoppedAtLine, status, {}});
    }
}

}  // namespace

ObjReadResult ReadObj(const char* path, const ObjReadOptions& options, Model& model)
{
    const DiskFileSource disk;
    ObjRead read(options.files ? *options.files : disk, options);
    return read.ReadFile(path, model);
}

ObjReadResult ReadObjText(std::string_view text, const char* path, const ObjReadOptions& options, Model& model)
{
    const DiskFileSource disk;
    ObjRead read(options.files ? *options.files : disk, options);
    return read.ReadText(text, path, model);
}

}  // namespace tarvelle
