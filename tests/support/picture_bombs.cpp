#include "picture_bombs.h"

#include <zlib.h>

#include <string_view>

namespace picture_bombs {

namespace {

void PutBig(std::string& out, std::uint32_t value, int bytes)
{
    for (int k = bytes - 1; k >= 0; --k)
        out += static_cast<char>(value >> (8 * k) & 0xFF);
}

void PutLittle(std::string& out, std::uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>(value >> (8 * k) & 0xFF);
}

void PutChunk(std::string& out, std::string_view type, const std::string& data)
{
    PutBig(out, static_cast<std::uint32_t>(data.size()), 4);
    const std::string typed = std::string(type) + data;
    out += typed;
    PutBig(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                   static_cast<uInt>(typed.size()))),
           4);
}

// Raw deflate of `count` zero bytes from a fresh stream, ended by `flush`.
std::string DeflateZeros(std::size_t count, int flush)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(count, '\0');
    std::string out(deflateBound(&stream, count) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// A zlib stream of `count` zero bytes. A block of zeros ended by a full
// flush refers to nothing before it, so one block repeated stands for any
// number of them, and the stream is made in time linear in its own size.
std::string ZlibZeros(std::uint64_t count)
{
    constexpr std::size_t Block = std::size_t{1} << 20;
    std::string out("\x78\x01", 2);
    const std::string block = DeflateZeros(Block, Z_FULL_FLUSH);
    for (std::uint64_t k = 0; k < count / Block; ++k)
        out += block;
    out += DeflateZeros(static_cast<std::size_t>(count % Block), Z_FINISH);
    // Adler-32 of zeros: the low sum stays 1, the high one counts bytes.
    PutBig(out, static_cast<std::uint32_t>(count % 65521) << 16 | 1, 4);
    return out;
}

}  // namespace

std::string BlackPng(std::uint32_t width, std::uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBig(header, width, 4);
    PutBig(header, height, 4);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    // Each row: filter byte 0, then three zero bytes a pixel.
    PutChunk(png, "IDAT", ZlibZeros(static_cast<std::uint64_t>(height) * (1 + std::uint64_t{3} * width)));
    PutChunk(png, "IEND", "");
    return png;
}

std::string GreyJpeg(std::uint16_t width, std::uint16_t height)
{
    std::string jpeg("\xFF\xD8", 2);
    // One quantisation table of ones.
    jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    // Baseline frame: 8 bits, the size, three components of table 0, no subsampling.
    jpeg += std::string("\xFF\xC0\x00\x11\x08", 5);
    PutBig(jpeg, height, 2);
    PutBig(jpeg, width, 2);
    jpeg += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    // DC and AC tables of a single one-bit code "0": DC difference 0, and
    // end of block.
    for (const char table : {'\x00', '\x10'}) {
        jpeg += std::string("\xFF\xC4\x00\x14", 4);
        jpeg += table;
        jpeg += '\x01';
        jpeg += std::string(15, '\0');
        jpeg += '\0';
    }
    jpeg += std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 14);
    // Two zero bits a block, three blocks a unit; the last byte is padded with ones.
    const std::uint64_t units = (std::uint64_t{width} + 7) / 8 * ((std::uint64_t{height} + 7) / 8);
    const std::uint64_t bits = units * 3 * 2;
    jpeg += std::string(static_cast<std::size_t>(bits / 8), '\0');
    if (bits % 8 != 0)
        jpeg += static_cast<char>(0xFF >> (bits % 8));
    jpeg += std::string("\xFF\xD9", 2);
    return jpeg;
}

std::string PlainBmp(std::uint32_t width, std::uint32_t height, std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
    std::string bmp = "BM";
    PutLittle(bmp, 54 + rowBytes * height, 4);
    PutLittle(bmp, 0, 4);
    PutLittle(bmp, 54, 4);
    PutLittle(bmp, 40, 4);
    PutLittle(bmp, width, 4);
    PutLittle(bmp, height, 4);
    PutLittle(bmp, 1, 2);
    PutLittle(bmp, 24, 2);
    PutLittle(bmp, 0, 4);  // no compression
    PutLittle(bmp, 0, 4);  // image size 0: taken from the rows
    bmp += std::string(16, '\0');
    std::string row;
    for (std::uint32_t x = 0; x < width; ++x)
        row += {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red)};
    row.resize(rowBytes, '\0');
    for (std::uint32_t y = 0; y < height; ++y)
        bmp += row;
    return bmp;
}

}  // namespace picture_bombs
