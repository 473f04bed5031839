#pragma once
// The one way a block of texels is made smaller: whether the decoder's
// budget or the GL's texture limit asks for it, the picture is shrunk alike.

#include <cstdint>

#include "formats/decode/picture_sizing.h"
#include "model/materials/texture_image.h"

namespace tarvelle {

// The width x height block at pixels (laid out as a TextureImage's) shrunk
// to fit, smoothly; rows bottom-up as they were.
TextureImage ShrinkBlock(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, PictureSize fit);

}  // namespace tarvelle
