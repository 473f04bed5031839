#pragma once
// Reading a picture's kind and size from its first bytes, without decoding
// it: the headless checks use it to tell a broken texture, and the view to
// size a picture before it allocates anything for it.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelle {

enum class PictureKind { Other, Png, Jpeg, Bmp };

enum class HeaderState {
    Read,        // kind and size are known
    NotPicture,  // no PNG, JPEG or BMP signature
    Broken,      // the signature of one, with a header no decoder takes
    Short,       // the bytes end before the size: read more, or the file is cut
};

struct PictureHeader {
    PictureKind kind = PictureKind::Other;
    HeaderState state = HeaderState::NotPicture;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::string problem;  // Broken: what is wrong, in a few words
};

PictureHeader ReadPictureHeader(std::string_view bytes);

// Why a texture whose header is this cannot be shown, for a warning; empty
// when the header was read. Short counts as a file cut inside its header.
std::string HeaderProblemText(const PictureHeader& header);

}  // namespace tarvelle
