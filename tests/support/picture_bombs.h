#pragma once
// Pictures that declare huge sizes in few bytes, made on the spot so that
// none is stored: black PNGs whose rows compress about a thousand to one,
// and grey JPEGs whose every block is one Huffman code of a bit or two.
// Each is a whole, valid file that a decoder would decode to the end.

#include <cstdint>
#include <string>

namespace picture_bombs {

// A width x height PNG of 8-bit RGB pixels, all black.
std::string BlackPng(std::uint32_t width, std::uint32_t height);

// A width x height baseline JPEG of three components, every pixel grey 128.
std::string GreyJpeg(std::uint16_t width, std::uint16_t height);

// A width x height 24-bit BMP, every pixel the colour blue, green, red.
std::string PlainBmp(std::uint32_t width, std::uint32_t height, std::uint8_t blue, std::uint8_t green, std::uint8_t red);

}  // namespace picture_bombs
