#pragma once
// LoadWarning: something a load went past without failing (a material
// library or texture that cannot be opened, a library that stopped early).
// The readers never print; a caller that wants to tell the user passes a
// callback.

#include <functional>
#include <string>
#include <unordered_set>

#include "formats/reader_status.h"

namespace tarvelle {

struct LoadWarning {
    enum class Kind {
        LibraryNotOpened,  // an "mtllib" file cannot be opened
        LibraryFailed,     // a material library stopped at a bad line
        TextureNotOpened,  // a "map_Kd" file cannot be opened
        TextureNotDecoded, // a "map_Kd" file was read but holds no picture the decoder reads
        TextureUnnamed,    // a "map_Kd" line holds options but no file name
        TextureTooLarge,   // a "map_Kd" picture is larger than the view holds; reason says how large
        ModelChangedSize,  // the model's file grew or shrank while it was read; reason says by how much
        MeasureOverflow,   // path: the group's name; reason: which measure ("volume") overflowed
    };
    Kind kind = Kind::LibraryNotOpened;
    std::string path;
    long long line = 0;  // LibraryFailed: the line where reading stopped
    MtlStatus status = MtlStatus::Ok;  // LibraryFailed: the reader's status
    std::string reason;  // ...NotOpened, ...NotDecoded: the system's or the decoder's words for why

    // One line of plain text, without the program name.
    std::string Text() const;

private:
    std::string WithReason() const;
};

using WarningCallback = std::function<void(const LoadWarning&)>;

// The warnings already told: a library named on many lines, or a texture
// shared by many materials, is told once however often it arises.
class WarningsTold {
public:
    // True the first time a warning with this text is offered.
    bool First(const LoadWarning& warning);

private:
    std::unordered_set<std::string> texts_;
};

}  // namespace tarvelle
