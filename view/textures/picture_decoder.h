#pragma once
// QtTextureDecoder: the decoder the window gives the material reader.
// Every picture is sized from its header first and decoded no larger than
// its limits allow (see picture_sizing.h). Bitmaps go through the project's
// own checked reader, and those it does not take (palettes, 16 or 32 bits,
// compression) through Qt's image reader, as every other format does (PNG,
// JPEG, GIF and whatever the installed image plugins add). Safe to use from
// the loading thread.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "formats/decode/picture_sizing.h"
#include "formats/decode/texture_decoder.h"

namespace tarvelle {

class QtTextureDecoder final : public TextureDecoder {
public:
    explicit QtTextureDecoder(PictureLimits limits = {}) : limits_(limits) {}

    std::shared_ptr<const TextureImage> DecodeBmp(std::string_view bytes) const override;
    std::shared_ptr<const TextureImage> DecodePicture(std::string_view bytes) const override;
    TextureRefusal WhyNotDecoded(std::string_view bytes, bool bitmap) const override;
    // The GL's largest texture side once a view knows it (0: not known): a
    // picture is then decoded no larger than it goes up (TexturePlan). Safe
    // while loads decode; a load may see it change between two pictures.
    void SetTextureLimit(int glLimit) { glLimit_.store(glLimit, std::memory_order_relaxed); }
    PictureLimits Limits() const
    {
        return PictureLimits::ForTextureLimit(glLimit_.load(std::memory_order_relaxed), limits_);
    }

private:
    PictureLimits limits_;
    std::atomic<int> glLimit_{0};
};

struct PictureDecoding {
    std::shared_ptr<const TextureImage> image;  // null: refused
    TextureRefusal refusal;
};

// Decodes a picture within limits: sized from its header, scaled while
// decoding or shrunk after where it is larger, refused with the reason
// where it cannot be. bitmap: try the project's bitmap reader first.
// Texels keep their colour whatever their alpha.
PictureDecoding DecodeSizedPicture(std::string_view bytes, bool bitmap, const PictureLimits& limits);

}  // namespace tarvelle
