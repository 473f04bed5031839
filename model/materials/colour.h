#pragma once
// Colour: four bytes in the order blue, green, red, alpha, the layout the
// texture and drawing code hand to the graphics library.

#include <cstdint>

namespace tarvelle {

struct Colour {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 255;

    // From red, green and blue bytes; alpha 255.
    static constexpr Colour FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        return Colour{blue, green, red, 255};
    }

    // From red, green and blue fractions, each scaled by 255 and truncated
    // toward zero with only the low byte kept (so 2.0 gives 254); alpha 255.
    static Colour FromFractions(float red, float green, float blue)
    {
        return Colour{FractionByte(blue), FractionByte(green), FractionByte(red), 255};
    }

    // fraction * 255.0 truncated toward zero, low byte kept. A value that no
    // 32-bit integer holds (huge, infinite, NaN) gives 0, the low byte of
    // the "integer indefinite" that x86 conversions produce, instead of
    // undefined behaviour.
    static std::uint8_t FractionByte(float fraction)
    {
        const double scaled = static_cast<double>(fraction) * 255.0;
        if (!(scaled > -2147483649.0 && scaled < 2147483648.0))
            return 0;
        return static_cast<std::uint8_t>(static_cast<std::int32_t>(scaled));
    }

    // Red, green and blue of other; alpha stays.
    constexpr void SetRgb(const Colour& other)
    {
        r = other.r;
        g = other.g;
        b = other.b;
    }

    friend bool operator==(const Colour&, const Colour&) = default;
};

static_assert(sizeof(Colour) == 4);

}  // namespace tarvelle
