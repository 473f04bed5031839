#pragma once
// QtTextureDecoder: the decoder the window gives the material reader.
// Bitmaps go through the project's own checked reader, and those it does not
// take (palettes, 16 or 32 bits, compression) through Qt's image reader, as
// every other format does (PNG, JPEG, GIF and whatever the installed image
// plugins add). Safe to use from the loading thread.

#include <memory>
#include <string>
#include <string_view>

#include "formats/decode/texture_decoder.h"

namespace tarvelle {

class QtTextureDecoder final : public TextureDecoder {
public:
    std::shared_ptr<const TextureImage> DecodeBmp(std::string_view bytes) const override;
    std::shared_ptr<const TextureImage> DecodePicture(std::string_view bytes) const override;
    std::string WhyNotDecoded(std::string_view bytes, bool bitmap) const override;
};

// Decodes a picture; on failure answers null and puts Qt's reason in
// `reason`. Texels keep their colour whatever their alpha. Pictures larger
// than Qt's default allocation limit are read up to half the machine's
// memory.
std::shared_ptr<const TextureImage> DecodePictureBytes(std::string_view bytes, std::string* reason);

// The allocation limit given to Qt's image reader, in megabytes.
int PictureAllocationLimit();

}  // namespace tarvelle
