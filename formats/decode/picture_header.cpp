/*
 * Recognises a picture as PNG, JPEG or BMP by its leading signature and reads the declared width
 * and height from its header without decoding pixels. Each format reader walks its own layout with
 * bounds checks and returns through one of three builders: Sized when the size was read, Short
 * when the bytes stop first, and Broken with a short reason. HeaderProblemText turns every state
 * but Read into a warning naming the kind.
 */
#include "formats/decode/picture_header.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <limits>

namespace tarvelle {

namespace {

// Reads one byte as unsigned, so 0xFF is 255 rather than -1. The multi-byte readers build on it
// and check no bounds of their own.
std::uint32_t Byte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t BigU16(std::string_view bytes, std::size_t at) { return Byte(bytes, at) << 8 | Byte(bytes, at + 1); }

std::uint32_t BigU32(std::string_view bytes, std::size_t at)
{
    return BigU16(bytes, at) << 16 | BigU16(bytes, at + 2);
}

std::uint32_t LittleU16(std::string_view bytes, std::size_t at) { return Byte(bytes, at) | Byte(bytes, at + 1) << 8; }

std::uint32_t LittleU32(std::string_view bytes, std::size_t at)
{
    return LittleU16(bytes, at) | LittleU16(bytes, at + 2) << 16;
}

PictureHeader Broken(PictureKind kind, std::string problem)
{
    PictureHeader header;
    header.kind = kind;
    header.state = HeaderState::Broken;
    header.problem = std::move(problem);
    return header;
}

PictureHeader Short(PictureKind kind)
{
    PictureHeader header;
    header.kind = kind;
    header.state = HeaderState::Short;
    return header;
}

PictureHeader Sized(PictureKind kind, std::int64_t width, std::int64_t height)
{
    PictureHeader header;
    header.kind = kind;
    header.state = HeaderState::Read;
    header.width = width;
    header.height = height;
    return header;
}

constexpr std::string_view PngSignature("\x89PNG\r\n\x1a\n", 8);

// Pairs a colour type with the bit depths it allows. An unknown colour type fails, as does depth
// 16 with colour type 3.
bool PngDepthFits(std::uint32_t colourType, std::uint32_t depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

PictureHeader ReadPng(std::string_view bytes)
{
    // Signature, then the IHDR chunk: length, type, 13 bytes, checksum.
    constexpr std::size_t End = 8 + 4 + 4 + 13 + 4;
    // End is 33: the 8-byte signature, then IHDR's length at 8, its type at 12, its 13 data bytes
    // at 16 and its checksum at 29.
    if (bytes.size() < End)
        return Short(PictureKind::Png);
    if (BigU32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR")
        return Broken(PictureKind::Png, "its first chunk is not a header");
    const auto* chunk = reinterpret_cast<const Bytef*>(bytes.data() + 12);
    // The checksum covers the chunk type and its data, 17 bytes from offset 12, seeded with the
    // initial value that crc32(0, nullptr, 0) returns.
    if (crc32(crc32(0, nullptr, 0), chunk, 4 + 13) != BigU32(bytes, 29))
        return Broken(PictureKind::Png, "its header's checksum is wrong");
    const std::uint32_t width = BigU32(bytes, 16);
    const std::uint32_t height = BigU32(bytes, 20);
    constexpr std::uint32_t Largest = std::numeric_limits<std::int32_t>::max();
    if (width == 0 || height == 0 || width > Largest || height > Largest)
        return Broken(PictureKind::Png, "its width or height is 0 or past 2^31 - 1");
    // Byte 24 is the bit depth and 25 the colour type. Bytes 26 and 27 must be 0, and byte 28 must
    // be 0 or 1.
    if (!PngDepthFits(Byte(bytes, 25), Byte(bytes, 24)) || Byte(bytes, 26) != 0 || Byte(bytes, 27) != 0 ||
        Byte(bytes, 28) > 1)
        return Broken(PictureKind::Png, "its header names an unknown pixel layout");
    return Sized(PictureKind::Png, width, height);
}

// Start-of-frame markers: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
bool FrameMarker(std::uint32_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureHeader ReadJpeg(std::string_view bytes)
{
    // Starts past the first two signature bytes. The third signature byte, already matched by the
    // caller, ensures the first pass finds 0xFF.
    std::size_t at = 2;
    while (true) {
        if (at >= bytes.size())
            return Short(PictureKind::Jpeg);
        if (Byte(bytes, at) != 0xFF)
            return Broken(PictureKind::Jpeg, "a segment does not start with a marker");
        // A run of 0xFF bytes before the marker code is skipped, so FF FF C0 reads as marker C0.
        while (at < bytes.size() && Byte(bytes, at) == 0xFF)
            ++at;  // fill bytes
        if (at >= bytes.size())
            return Short(PictureKind::Jpeg);
        const std::uint32_t marker = Byte(bytes, at++);
        // These markers carry no length field, so the scan moves straight on to the next byte.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a segment
        // Reaching any of these markers before a frame marker means the size cannot be found.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return Broken(PictureKind::Jpeg, "it has no frame header before its data");
        if (at + 2 > bytes.size())
            return Short(PictureKind::Jpeg);
        // The big-endian length counts its own two bytes, which is why it must be at least 2 and
        // why the skip at the loop's end is measured from the length field.
        const std::size_t length = BigU16(bytes, at);
        if (length < 2)
            return Broken(PictureKind::Jpeg, "a segment's length is less than 2");
        if (FrameMarker(marker)) {
            if (length < 8)
                return Broken(PictureKind::Jpeg, "its frame header is too short");
            if (at + 8 > bytes.size())
                return Short(PictureKind::Jpeg);
            // Offsets from the length field: height at at+3, width at at+5, component count at
            // at+7, so 8 bytes must be present.
            const std::uint32_t height = BigU16(bytes, at + 3);
            const std::uint32_t width = BigU16(bytes, at + 5);
            if (width == 0 || height == 0 || Byte(bytes, at + 7) == 0)
                return Broken(PictureKind::Jpeg, "its width, height or number of components is 0");
            return Sized(PictureKind::Jpeg, width, height);
        }
        // Skips the whole segment. For marker E0 whose length 16 sits at 4, the next marker is
        // expected at 20.
        at += length;
    }
}

PictureHeader ReadBmp(std::string_view bytes)
{
    constexpr std::size_t InfoStart = 14;
    // The first 4 bytes of the information header give its length, which selects one of the two
    // layouts below.
    if (bytes.size() < InfoStart + 4)
        return Short(PictureKind::Bmp);
    const std::uint32_t infoBytes = LittleU32(bytes, InfoStart);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    if (infoBytes == 12) {
        // The oldest header: 16-bit sizes, always bottom-up.
        if (bytes.size() < InfoStart + 12)
            return Short(PictureKind::Bmp);
        width = LittleU16(bytes, InfoStart + 4);
        height = LittleU16(bytes, InfoStart + 6);
        bits = LittleU16(bytes, InfoStart + 10);
    } else if (infoBytes == 16 || infoBytes == 40 || infoBytes == 52 || infoBytes == 56 || infoBytes == 64 ||
               infoBytes == 108 || infoBytes == 124) {
        // Each longer layout has a signed 32-bit width at 18, height at 22 and a 16-bit bit count
        // at 28, so 16 bytes after offset 14 suffice.
        if (bytes.size() < InfoStart + 16)
            return Short(PictureKind::Bmp);
        width = static_cast<std::int32_t>(LittleU32(bytes, InfoStart + 4));
        // A negative height marks top-down rows.
        height = static_cast<std::int32_t>(LittleU32(bytes, InfoStart + 8));
        // Done in 64 bits, so the most negative height becomes 2^31 and is caught by the range
        // check below instead of overflowing.
        height = height < 0 ? -height : height;
        bits = LittleU16(bytes, InfoStart + 14);
    } else {
        return Broken(PictureKind::Bmp, "its information header has an unknown length");
    }
    if (width <= 0 || height == 0 || height > std::numeric_limits<std::int32_t>::max())
        return Broken(PictureKind::Bmp, "its width or height is 0 or out of range");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Broken(PictureKind::Bmp, "its bits per pixel are not 1, 4, 8, 16, 24 or 32");
    return Sized(PictureKind::Bmp, width, height);
}

const char* KindName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Png:
        return "PNG";
    case PictureKind::Jpeg:
        return "JPEG";
    case PictureKind::Bmp:
        return "BMP";
    case PictureKind::Other:
        break;
    }
    return "picture";
}

}  // namespace

PictureHeader ReadPictureHeader(std::string_view bytes)
{
    if (bytes.starts_with(PngSignature))
        return ReadPng(bytes);
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return ReadJpeg(bytes);
    if (bytes.starts_with("BM"))
        return ReadBmp(bytes);
    // An empty header: kind Other, state NotPicture, size 0 x 0.
    return {};
}

std::string HeaderProblemText(const PictureHeader& header)
{
    switch (header.state) {
    case HeaderState::Read:
        return {};
    case HeaderState::NotPicture:
        return "not a PNG, JPEG or BMP picture";
    case HeaderState::Broken:
        // For example, a bad IHDR checksum gives "broken PNG header: its header's checksum is
        // wrong".
        return std::string("broken ") + KindName(header.kind) + " header: " + header.problem;
    case HeaderState::Short:
        return std::string("broken ") + KindName(header.kind) + " header: the file ends inside it";
    }
    return {};
}

}  // namespace tarvelle
