#pragma once
// TextureImage: a decoded texture as the view uploads it. The reader decodes
// while loading (possibly off the GUI thread); only the view turns the pixels
// into a GL texture name, so the model stays free of any graphics state.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvelle {

struct TextureImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // 24-bit pixels in blue, green, red order, bottom row first, each row
    // padded with zero bytes to a multiple of 4: the layout GL takes with
    // GL_BGR_EXT and the default unpack alignment.
    std::vector<std::uint8_t> pixels;

    std::size_t RowBytes() const { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }
};

}  // namespace tarvelle
