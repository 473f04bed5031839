#include "model/tree/surface_info.h"

#include <algorithm>
#include <charconv>

#include "model/analysis/measures.h"
#include "model/analysis/model_analysis.h"
#include "model/edges/run_both.h"
#include "model/geometry_item.h"
#include "model/surface/surface.h"

namespace tarvelle {

namespace {

// "%d" and "%0.4f" without the locale: to_chars writes what printf writes in
// the C locale.
std::string WithInteger(const char* label, std::int32_t value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(label).append(digits, result.ptr);
}

// Four decimals leave little of a measure under one unit (0.0005): one
// taken at a scale gets as many decimals as four significant digits take.
int DecimalsFor(double value, bool significant)
{
    if (!significant || value >= 1.0)
        return 4;
    // The exponent after rounding to four digits: 0.0000099999 is 1.000e-05.
    char scientific[32];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific, 3);
    const char* exponent = std::find(scientific, written.ptr, 'e') + 1;
    if (*exponent == '+')
        ++exponent;
    int power = 0;
    std::from_chars(exponent, written.ptr, power);
    return std::max(4, 3 - power);
}

std::string WithMeasure(const char* label, double value, bool significant)
{
    if (!(value > 0.0))
        return std::string(label) + "N/A";
    // The smallest double needs 327 decimals for four significant digits.
    char digits[400];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, DecimalsFor(value, significant));
    return std::string(label).append(digits, result.ptr);
}

}  // namespace

bool FillSurfaceInfo(const GeometryItem& item, SurfaceInfo& info, const ModelAnalysis* analysis, double scale)
{
    const Surface* surface = item.SurfaceOrNull();
    if (!surface)
        return false;
    // The post-load analysis measured a large surface beside its edge set.
    const ShapeMeasures* kept = analysis ? analysis->ShapeOf(*surface) : nullptr;
    const ShapeMeasures shape = kept ? *kept : MeasureShape(*surface, WorthTwoThreads(surface->triangles.Size()));
    info.closed = shape.closed;
    info.volume = shape.volume;
    info.area = shape.area;
    info.atScale = scale != 1.0;
    if (info.atScale) {
        // An open surface keeps its -1.0: it has no volume in any units.
        if (shape.closed)
            info.volume = shape.volume / (scale * scale * scale);
        info.area = shape.area / (scale * scale);
    }
    info.triangleCount = surface->TriangleCount();
    info.pointCount = surface->VertexCount();
    info.edgeCount = surface->EdgeCount();
    return true;
}

std::array<std::string, 7> SurfaceInfoLines(const SurfaceInfo& info)
{
    return {std::string("Type: ") + info.typeName,
            WithInteger("No Triangles: ", info.triangleCount),
            WithInteger("No Points: ", info.pointCount),
            WithInteger("No Edges: ", info.edgeCount),
            std::string("Closed: ") + (info.closed ? "Yes" : "No"),
            WithMeasure("Volume: ", info.volume, info.atScale),
            WithMeasure("Surface Area: ", info.area, info.atScale)};
}

}  // namespace tarvelle
