#pragma once
// MtlReader: reads one material library into the model's materials: names,
// ambient, diffuse and specular colours, and the diffuse texture.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_path.h"
#include "formats/load_warning.h"
#include "formats/reader_status.h"
#include "formats/texture_loader.h"

namespace tarvelle {

class LineReader;
struct Material;
class Model;

class MtlReader {
public:
    // textures turns "map_Kd" files into texture names; warnings, when set,
    // hears of textures that cannot be opened; resolver, when given, is
    // shared with the rest of the load.
    explicit MtlReader(TextureLoader& textures, WarningCallback warnings = {}, FileResolver* resolver = nullptr);

    // Ok when read to the end; otherwise the status of the failing line
    // (see MtlStatus). Materials made before a failing line stay in the model.
    MtlStatus Read(const char* path, Model& model);
    // The same for a library held in memory; path names it and locates its
    // textures.
    MtlStatus ReadFromMemory(std::string_view text, const char* path, Model& model);

    // The line (counted from 1) at which the last read stopped with a
    // status below 1; 0 otherwise.
    long long StoppedAtLine() const { return stoppedAtLine_; }

private:
    MtlStatus ReadLines(LineReader& lines, const char* path, Model& model);
    MtlStatus ReadEachLine(LineReader& lines, const char* path, Model& model);
    MtlStatus ReadLine(std::string_view line, const char* path, Model& model);
    MtlStatus ReadColour(Material* material, int count, int which);
    void ReadTexture(std::string_view line, int count, const char* path, Material* material);

    TextureLoader& textures_;
    WarningCallback warnings_;
    FileResolver ownResolver_;
    FileResolver& resolver_;
    std::vector<std::string_view> tokens_;
    Material* current_ = nullptr;
    long long lineNumber_ = 0;
    long long stoppedAtLine_ = 0;
};

}  // namespace tarvelle
