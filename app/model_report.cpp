#include "app/model_report.h"

#include "model/model.h"
#include "model/surface_info.h"

namespace tarvelle {

namespace {

void AppendLine(std::string& report, int depth, const char* text)
{
    report.append(static_cast<std::size_t>(depth) * 2, ' ');
    report.append(text);
    report.push_back('\n');
}

// The lines that go under the group's own tree item, which is at depth - 1.
void AppendGroup(std::string& report, const ModelGroup& group, int depth)
{
    for (const GeometryItem* item : group.items) {
        SurfaceInfo info;
        if (!FillSurfaceInfo(*item, info))
            continue;
        for (const std::string& line : SurfaceInfoLines(info))
            AppendLine(report, depth, line.c_str());
    }
    for (const ModelGroup* child : group.children) {
        AppendLine(report, depth, child->name);
        AppendGroup(report, *child, depth + 1);
    }
}

}  // namespace

std::string ModelReport(const Model& model)
{
    std::string report;
    AppendLine(report, 0, model.name);
    AppendGroup(report, model, 1);
    return report;
}

}  // namespace tarvelle
