#pragma once
// Turning texture pixels into GL texture names. The view's context must be
// current: these run on the GUI thread when a loaded model reaches the view.

#include <cstdint>
#include <optional>
#include <string>

#include "formats/decode/picture_sizing.h"
#include "model/materials/texture_image.h"

class QImage;

namespace tarvelle {

// The GL's largest texture side, from the current context; 0 when it does
// not say.
int AskTextureLimit();
// The size a block of pixels goes up at under the GL's limit glLimit (0:
// not known): the decoder's plan under PictureLimits::ForTextureLimit, so a
// picture decoded with the same limit goes up as it is.
DecodePlan TexturePlan(PictureSize block, int glLimit);

// Mode 0: linear filtering, one level; mode 1: mipmaps. The block goes up at
// its TexturePlan under glLimit, the current context's when 0 (a decoder
// runs before any context is there to ask, and without the view's limit).
// Answers the new name, or 0 for a block too large for that plan or for
// GLU's mipmaps.
std::uint32_t Upload(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, int mode, int glLimit = 0);
std::uint32_t Upload(const TextureImage& image, int mode, int glLimit = 0);

// Whether GLU's image scalers, which hold 16-bit channels and size their
// copies in an int, can take a width x height block (mipmaps are built by
// scaling).
bool GluScaleHolds(std::int64_t width, std::int64_t height);

// A 24-bit bitmap file read from disk and uploaded; 0 when it cannot be
// opened or is not a whole 24-bit bitmap.
std::uint32_t LoadBmpTexture(const std::string& path, int mode);

// The pixels of a 24-bit image in the bottom-up padded layout; nothing for
// a null image or another depth.
std::optional<TextureImage> BitmapToPixels(const QImage& bitmap);
std::uint32_t BitmapTexture(const QImage& bitmap, int mode);

}  // namespace tarvelle
