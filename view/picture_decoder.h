#pragma once
// QtTextureDecoder: the decoder the window gives the material reader.
// Bitmaps go through the project's own checked reader; every other format
// through Qt's image reader (PNG, JPEG, GIF and whatever the installed image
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
};

// Decodes a picture; on failure answers null and puts Qt's reason in
// `reason`.
std::shared_ptr<const TextureImage> DecodePictureBytes(std::string_view bytes, std::string* reason);

}  // namespace tarvelle
