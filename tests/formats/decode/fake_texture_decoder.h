#pragma once
// A texture decoder for tests: remembers which bytes went to which decoder
// and answers a 1x1 image whose one pixel holds the first byte, or null for
// bytes starting with "bad".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/decode/texture_decoder.h"

namespace tarvelle {

class FakeTextureDecoder final : public TextureDecoder {
public:
    std::shared_ptr<const TextureImage> DecodeBmp(std::string_view bytes) const override
    {
        bmp.emplace_back(bytes);
        return Decode(bytes);
    }
    std::shared_ptr<const TextureImage> DecodePicture(std::string_view bytes) const override
    {
        picture.emplace_back(bytes);
        return Decode(bytes);
    }

    mutable std::vector<std::string> bmp;
    mutable std::vector<std::string> picture;

private:
    static std::shared_ptr<const TextureImage> Decode(std::string_view bytes)
    {
        if (bytes.empty() || bytes.starts_with("bad"))
            return nullptr;
        auto image = std::make_shared<TextureImage>();
        image->width = 1;
        image->height = 1;
        image->pixels = {static_cast<std::uint8_t>(bytes[0]), 0, 0, 0};
        return image;
    }
};

}  // namespace tarvelle
