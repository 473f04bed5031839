#pragma once
// The units and the place an export writes coordinates in: the file's. The
// model's coordinates were multiplied by the scale of the load (a way to
// read a model drawn in small units, not a conversion) and moved by its
// centring; an export undoes both. Each coordinate is written as the
// shortest decimal that, read back and scaled and moved the same way, gives
// the very value the model holds: a file written with six decimals comes
// back with its six-decimal values, and integers stay integers.

#include <charconv>
#include <cmath>
#include <string_view>

#include "formats/files/text_file_writer.h"
#include "model/model.h"

namespace tarvelle {

struct ExportUnits {
    double scale = 1.0;  // what the read multiplied each coordinate by
    Vector3D offset;     // what the centring then added

    static ExportUnits Of(const Model& model) { return {model.readScale, model.readOffset}; }
};

// The file's text for one coordinate that the model holds as value, the read
// having multiplied it by scale and added offset; answers the text's end.
// text must hold 400 characters.
inline char* FileCoordinateText(char* text, double value, double scale, double offset)
{
    char* const end = text + 400;
    const double file = (value - offset) / scale;
    // Below 2^52 the decimal of n digits after the point reads as digits /
    // 10^n, one correctly rounded division, and prints back as those
    // digits; so each count of decimals is tried by arithmetic alone.
    constexpr double Exact = 4503599627370496.0;
    if (std::isfinite(file) && std::fabs(file) < Exact) {
        double power = 1.0;
        for (int decimals = 0; decimals <= 17; ++decimals, power *= 10.0) {
            const double digits = std::nearbyint(file * power);
            if (std::fabs(digits) >= Exact)
                break;
            const double read = digits / power;
            if ((scale != 1.0 ? read * scale : read) + offset == value)
                return std::to_chars(text, end, read == 0.0 ? 0.0 : read, std::chars_format::fixed, decimals).ptr;
        }
    }
    // No decimal reads back exactly (the centring's rounding), or the value
    // is beyond them: its shortest text in the file's units.
    return std::to_chars(text, end, file).ptr;
}

// "x y z" of point in the file's units.
inline void WritePoint(TextFileWriter& out, const Vector3D& point, const ExportUnits& units)
{
    char text[400];
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0)
            out.Write(" ");
        const char* const end = FileCoordinateText(text, point[axis], units.scale, units.offset[axis]);
        out.Write(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
}

}  // namespace tarvelle
