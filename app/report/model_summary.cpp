/*
 * Derives what a status line says of a model and the texts around a load without faces. Triangles
 * are summed recursively from the tree's measurements, points come from the load report, and the
 * box size has the load scale divided back out.
 */
#include "app/report/model_summary.h"

#include <cstdio>

#include "model/model.h"

namespace tarvelle {

namespace {

long long CountTriangles(const GroupEntry& entry)
{
    long long count = 0;
    for (const SurfaceEntry& surface : entry.surfaces)
        count += surface.info.triangleCount;
    for (const GroupEntry& child : entry.children)
        count += CountTriangles(child);
    return count;
}

std::string Number(double value)
{
    // %g follows the C locale only when the process runs in it; the window
    // runs in the user's, so the point is put back by hand.
    char text[32];
    // %.4g keeps four significant digits; e.g. 1234.56 gives 1235 and 2.5 gives 2.5.
    std::snprintf(text, sizeof text, "%.4g", value);
    std::string result(text);
    // %g writes no digit grouping, so a comma here can only be a decimal separator.
    for (char& c : result) {
        if (c == ',')
            c = '.';
    }
    return result;
}

}  // namespace

ModelSummary SummarizeModel(const Model& model, const GroupEntry& tree, const LoadReport& report, double scale)
{
    ModelSummary summary;
    summary.triangles = CountTriangles(tree);
    summary.points = report.pointsRead;
    // When the report holds pointBox it is used instead of model.bounds.
    const ModelBounds& box = report.pointBox ? *report.pointBox : model.bounds;
    // E.g. a box 20 units wide loaded at scale 10 is reported as 2.
    summary.size = Vector3D((box.max.x - box.min.x) / scale, (box.max.y - box.min.y) / scale,
                            (box.max.z - box.min.z) / scale);
    return summary;
}

bool NoFacesRead(const LoadReport& report, const ModelSummary& summary)
{
    return report.Succeeded() && summary.triangles == 0 && report.refusedTriangles == 0;
}

std::string NoFacesText(const std::string& path, long long points)
{
    if (points > 0)
        return std::to_string(points) + (points == 1 ? " point" : " points") + " and no faces were read from " + path;
    return "no faces were read from " + path + ": is it an OBJ file?";
}

std::string SizeText(const Vector3D& size)
{
    return Number(size.x) + " x " + Number(size.y) + " x " + Number(size.z);
}

}  // namespace tarvelle
