#pragma once
// MtlReader: reads one material library into the model's materials: names,
// ambient, diffuse and specular colours, and the diffuse texture.
//
// Reading is split in two: Parse turns the file into the steps that make
// its materials, which do not depend on the model; Apply performs them.
// A load parses each library once and applies it again each time it is
// named, with the result of reading it again.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/decode/texture_decoder.h"
#include "formats/files/disk_file_source.h"
#include "formats/load_warning.h"
#include "formats/obj/load_session.h"
#include "formats/reader_status.h"
#include "model/materials/texture_image.h"

namespace tarvelle {

class LineReader;
struct Material;
class Model;

// One step of a library: a "newmtl", a colour line, or a "map_Kd" file.
struct MaterialStep {
    enum class Kind { NewMaterial, Ambient, Diffuse, Specular, Texture };
    Kind kind = Kind::NewMaterial;
    std::string text;   // NewMaterial: the name as stored; Texture: the resolved path
    float rgb[3] = {};  // colour lines
    std::shared_ptr<const TextureImage> image;  // Texture: null when nothing was decoded
};

// A library as read: the steps up to its end or its failing line.
struct ParsedLibrary {
    std::vector<MaterialStep> steps;
    MtlStatus status = MtlStatus::Ok;  // as MtlReader::Read answers
    long long stoppedAtLine = 0;  // the failing line, 0 when none
    std::string failureReason;    // CannotOpen: why the file cannot be opened
};

class MtlReader {
public:
    // A reader of its own, on the disk, each read a load of its own; decoder
    // (may be null: no pixels) must outlive it. warnings, when set, hears of
    // textures that cannot be opened.
    explicit MtlReader(const TextureDecoder* decoder = nullptr, WarningCallback warnings = {});
    // A reader within a load: files, names and textures go through session.
    MtlReader(LoadSession& session, WarningCallback warnings);
    MtlReader(const MtlReader&) = delete;
    MtlReader& operator=(const MtlReader&) = delete;

    // Ok when read to the end; otherwise the status of the failing line
    // (see MtlStatus). Materials made before a failing line stay in the model.
    MtlStatus Read(const char* path, Model& model);
    // The same for a library held in memory; path names it and locates its
    // textures.
    MtlStatus ReadFromMemory(std::string_view text, const char* path, Model& model);

    // The steps of the library at path, read through the session.
    ParsedLibrary Parse(const std::string& path);
    ParsedLibrary ParseText(std::string_view text, const std::string& path);
    // Performs the steps on model; answers the library's status. found,
    // when given, keeps the material of each "newmtl" step for the next
    // application to the same model, which then looks no name up.
    static MtlStatus Apply(const ParsedLibrary& library, Model& model, std::vector<Material*>* found = nullptr);

    // The line (counted from 1) at which the last read stopped with a
    // status below 1; 0 otherwise.
    long long StoppedAtLine() const { return stoppedAtLine_; }
    // Why the last read gave CannotOpen.
    const std::string& FailureReason() const { return failureReason_; }

private:
    MtlStatus ReadLine(std::string_view line, const std::string& path, ParsedLibrary& library);
    MtlStatus ReadColour(int count, MaterialStep::Kind kind, ParsedLibrary& library);
    void ReadTexture(std::string_view line, int count, const std::string& path, ParsedLibrary& library);
    MtlStatus Finish(const ParsedLibrary& library, Model& model);

    void StartRead();

    DiskFileSource disk_;
    const TextureDecoder* ownDecoder_ = nullptr;
    std::unique_ptr<LoadSession> ownSession_;
    LoadSession* session_;
    WarningCallback warnings_;
    std::vector<std::string_view> tokens_;
    bool haveMaterial_ = false;
    long long lineNumber_ = 0;
    long long stoppedAtLine_ = 0;
    std::string failureReason_;
};

}  // namespace tarvelle
