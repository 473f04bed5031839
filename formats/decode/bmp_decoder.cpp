/*
 * Checks a 24-bit bitmap's two headers against the real byte count, then copies its pixel rows
 * into a TextureImage. Rows from a top-down file are put in reverse order, so the stored block
 * always runs bottom row first. Little-endian readers pull each header field from a fixed offset,
 * and no field is used before it is bounded.
 */
#include "formats/decode/bmp_decoder.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace tarvelle {

namespace {

constexpr std::size_t FileHeaderBytes = 14;
constexpr std::size_t InfoHeaderBytes = 40;

// Assembles four bytes with the low byte first. Callers keep at + 4 within bytes, and the 54-byte
// minimum covers every header offset read here.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The unsigned value read as two's complement, so the bytes FF FF FF FF give -1; this is how a
// negative, top-down height arrives.
std::int32_t ReadI32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::int32_t>(ReadU32(bytes, at));
}

}  // namespace

std::shared_ptr<const TextureImage> DecodeBmpBytes(std::string_view bytes)
{
    if (bytes.size() < FileHeaderBytes + InfoHeaderBytes)
        return nullptr;
    const std::size_t offset = ReadU32(bytes, 10);
    const std::int32_t width = ReadI32(bytes, FileHeaderBytes + 4);
    const std::int32_t storedHeight = ReadI32(bytes, FileHeaderBytes + 8);
    const std::uint16_t bitsPerPixel = ReadU16(bytes, FileHeaderBytes + 14);
    // The most negative height is refused because negating it below would overflow.
    if (bitsPerPixel != 24 || width <= 0 || storedHeight == 0 ||
        storedHeight == std::numeric_limits<std::int32_t>::min())
        return nullptr;
    const bool topDown = storedHeight < 0;
    const std::int32_t height = topDown ? -storedHeight : storedHeight;

    TextureImage image;
    image.width = width;
    image.height = height;
    const std::size_t rowBytes = image.RowBytes();
    // The rows must lie inside the file; dividing keeps a huge width times a
    // huge height from overflowing before the comparison.
    if (offset > bytes.size() || (bytes.size() - offset) / rowBytes < static_cast<std::size_t>(height))
        return nullptr;
    const std::size_t blockBytes = rowBytes * static_cast<std::size_t>(height);
    image.pixels.resize(blockBytes);
    const char* source = bytes.data() + offset;
    if (!topDown) {
        std::memcpy(image.pixels.data(), source, blockBytes);
    } else {
        // Source row r lands at destination row height - 1 - r: with height 3, row 0 goes to row 2
        // and row 2 to row 0.
        for (std::int32_t row = 0; row < height; ++row)
            std::memcpy(image.pixels.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes,
                        source + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    }
    return std::make_shared<const TextureImage>(std::move(image));
}

}  // namespace tarvelle
