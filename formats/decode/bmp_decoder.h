#pragma once
// Reading an uncompressed 24-bit bitmap file into texture pixels. The bytes
// come from a file named by a model, so every header field is checked against
// the real size before anything is allocated or copied.

#include <memory>
#include <string_view>

#include "formats/decode/texture_decoder.h"
#include "model/materials/texture_image.h"

namespace tarvelle {

// Null when the bytes are not a whole 24-bit bitmap: too short for the
// headers, another pixel depth, a width or height of 0, or pixel rows that
// run past the end. A top-down file (negative height) is turned bottom-up.
std::shared_ptr<const TextureImage> DecodeBmpBytes(std::string_view bytes);

// For callers without a picture decoder (the command line): bitmaps only.
class BmpOnlyDecoder final : public TextureDecoder {
public:
    std::shared_ptr<const TextureImage> DecodeBmp(std::string_view bytes) const override { return DecodeBmpBytes(bytes); }
    std::shared_ptr<const TextureImage> DecodePicture(std::string_view) const override { return nullptr; }
};

}  // namespace tarvelle
