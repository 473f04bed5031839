#pragma once
// Font display lists: outline glyphs tessellated into filled polygons, one
// list per character code, each ending with a move by the glyph's advance;
// and rasterised bitmap glyphs. The view's context must be current.

#include <array>
#include <cstdint>

namespace tarvelle {

// Per character: black-box width and height, glyph origin, cell increment;
// in the units of the outline lists (an em is 1).
struct GlyphMetrics {
    float blackBoxX = 0.0f;
    float blackBoxY = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float cellIncX = 0.0f;
    float cellIncY = 0.0f;
};

inline constexpr std::uint32_t NoFontLists = 0xFFFFFFFFu;

// Reserves 256 lists and fills codes 0 to 254 from the system's sans font;
// NoFontLists when lists cannot be reserved.
std::uint32_t BuildOutlineFont(std::array<GlyphMetrics, 256>& metrics);
// Reserves 100 lists and fills the 96 codes from 32 with bitmaps.
std::uint32_t BuildBitmapFont();

}  // namespace tarvelle
