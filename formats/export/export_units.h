#pragma once
// The units an export writes coordinates in. A model loaded at a scale (to
// keep the triangles of a model drawn in small units) is written back in its
// file's units: each coordinate divided by the scale, with one decimal more
// for each power of ten in the scale, so that no digit the loaded model had
// is rounded away.

#include <cmath>

#include "formats/files/text_file_writer.h"

namespace tarvelle {

struct ExportUnits {
    double scale = 1.0;  // the scale the model was loaded at

    // Decimals after the point: 4 at scale 1 or less, as the files have always had.
    int Decimals() const
    {
        if (!(scale > 1.0) || !std::isfinite(scale))
            return 4;
        // A scale of 1000 moves three digits behind the point; 1500 needs four.
        return 4 + static_cast<int>(std::fmin(std::ceil(std::log10(scale) - 1e-9), 20.0));
    }
};

// "x y z" in units.
inline void WritePoint(TextFileWriter& out, double x, double y, double z, const ExportUnits& units)
{
    if (units.scale == 1.0) {
        out.WriteFixed4Triple(x, y, z);
        return;
    }
    const int decimals = units.Decimals();
    out.WriteFixed(x / units.scale, decimals);
    out.Write(" ");
    out.WriteFixed(y / units.scale, decimals);
    out.Write(" ");
    out.WriteFixed(z / units.scale, decimals);
}

}  // namespace tarvelle
