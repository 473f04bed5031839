#pragma once
// TextureDecoder: how the material reader turns the bytes of a "map_Kd" file
// into pixels. The caller injects it (the window brings the platform's
// picture decoder), so this layer depends on neither a window system nor GL.
// Decoding may run on the loading thread: implementations keep no state
// that two loads could share.

#include <memory>
#include <string>
#include <string_view>

#include "model/materials/texture_image.h"

namespace tarvelle {

// Why a decoder gave no pixels: its words, and whether it was only the
// picture's size, which the warning then names apart.
struct TextureRefusal {
    std::string reason;
    bool tooLarge = false;
};

class TextureDecoder {
public:
    virtual ~TextureDecoder() = default;
    // An uncompressed 24-bit bitmap file; null when the bytes are not one.
    virtual std::shared_ptr<const TextureImage> DecodeBmp(std::string_view bytes) const = 0;
    // Any other picture format; null when it cannot be decoded.
    virtual std::shared_ptr<const TextureImage> DecodePicture(std::string_view bytes) const = 0;
    // Why the decoder chosen by `bitmap` gave no pixels for these bytes,
    // for the warning that names the file; asked only after a failure.
    virtual TextureRefusal WhyNotDecoded(std::string_view bytes, bool bitmap) const
    {
        (void)bytes;
        return {bitmap ? "not an uncompressed 24-bit bitmap" : "not a picture that can be decoded"};
    }
};

}  // namespace tarvelle
