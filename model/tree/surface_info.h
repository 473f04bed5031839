#pragma once
// SurfaceInfo: what the object tree shows about one geometry item, and the
// seven lines it shows them in (the window and the command line print the
// same text).

#include <array>
#include <cstdint>
#include <string>

namespace tarvelle {

struct GeometryItem;
struct ModelAnalysis;

struct SurfaceInfo {
    // Closedness is taken afresh at every fill, unless the analysis measured it.
    bool closed = false;
    std::int32_t triangleCount = 0;
    std::int32_t pointCount = 0;
    // Keys of triangleEdges as the last BuildTriangleEdges left them.
    std::int32_t edgeCount = 0;
    // Info is only filled for surfaces, the one kind of geometry, so every
    // filled info names the same type; the object tree holds an info per
    // surface, and a model may have millions.
    static constexpr const char* typeName = "surface3d";
    // Measured on a model loaded at a scale other than 1: volume and area
    // are given back in the file's own units, where a tiny measure is common.
    bool atScale = false;
    // SignedVolume when closed, else -1.0.
    double volume = -1.0;
    double area = 0.0;
};

// False, with info untouched, unless the item holds a surface. analysis:
// what the post-load analysis measured, when nothing has changed since.
// scale: the one the model was loaded at; the volume is divided by its cube
// and the area by its square.
bool FillSurfaceInfo(const GeometryItem& item, SurfaceInfo& info, const ModelAnalysis* analysis = nullptr,
                     double scale = 1.0);

// "Type: ", "No Triangles: ", "No Points: ", "No Edges: ", "Closed: Yes/No",
// "Volume: " and "Surface Area: " lines; a volume or area that is not
// greater than 0 shows as "N/A". Measures show with four decimals; one
// taken at a scale shows with at least four significant digits (0.0005236). Numbers use the C conventions whatever the
// process locale.
std::array<std::string, 7> SurfaceInfoLines(const SurfaceInfo& info);

}  // namespace tarvelle
