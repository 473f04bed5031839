#include "app/report/json_report.h"

#include <nlohmann/json.hpp>

#include "model/geometry_item.h"
#include "model/model_group.h"
#include "model/surface/surface.h"

namespace tarvelle {

namespace {

using nlohmann::ordered_json;

const char* WarningKindName(LoadWarning::Kind kind)
{
    switch (kind) {
    case LoadWarning::Kind::LibraryNotOpened:
        return "library not opened";
    case LoadWarning::Kind::LibraryFailed:
        return "library failed";
    case LoadWarning::Kind::TextureNotOpened:
        return "texture not opened";
    case LoadWarning::Kind::TextureNotDecoded:
        return "texture not decoded";
    case LoadWarning::Kind::TextureTooLarge:
        return "texture too large";
    case LoadWarning::Kind::TextureUnnamed:
        return "texture unnamed";
    case LoadWarning::Kind::MeasureOverflow:
        return "measure overflow";
    }
    return "unknown";
}

ordered_json SurfaceJson(const SurfaceEntry& surface)
{
    ordered_json json;
    json["name"] = surface.item->name.CStr();
    json["type"] = surface.info.typeName;
    json["triangles"] = surface.info.triangleCount;
    json["points"] = surface.info.pointCount;
    json["edges"] = surface.info.edgeCount;
    json["closed"] = surface.info.closed;
    json["volume"] = surface.info.volume;
    json["area"] = surface.info.area;
    json["lines"] = surface.Lines();
    // Only where there are some, so that the report of any other model
    // stays as it was.
    const Surface* mesh = surface.item->SurfaceOrNull();
    if (mesh && mesh->HasVertexColours())
        json["vertexColours"] = true;
    return json;
}

ordered_json GroupJson(const GroupEntry& group)
{
    ordered_json json;
    json["name"] = group.Name();
    json["visible"] = group.group->visible != 0;
    json["surfaces"] = ordered_json::array();
    for (const SurfaceEntry& surface : group.surfaces)
        json["surfaces"].push_back(SurfaceJson(surface));
    json["groups"] = ordered_json::array();
    for (const GroupEntry& child : group.children)
        json["groups"].push_back(GroupJson(child));
    return json;
}

ordered_json LoadJson(const LoadReport& report)
{
    ordered_json json;
    json["status"] = Code(report.status);
    json["reason"] = report.reason;
    json["line"] = report.line;
    json["refusedTriangles"] = report.refusedTriangles;
    json["warnings"] = ordered_json::array();
    for (const LoadWarning& warning : report.warnings) {
        ordered_json entry;
        entry["kind"] = WarningKindName(warning.kind);
        entry["path"] = warning.path;
        entry["line"] = warning.line;
        entry["status"] = Code(warning.status);
        entry["text"] = warning.Text();
        json["warnings"].push_back(std::move(entry));
    }
    ordered_json seconds = ordered_json::object();
    for (int i = 0; i < LoadStageCount; ++i) {
        const auto stage = static_cast<LoadStage>(i);
        seconds[LoadStageText(stage)] = report.SecondsOf(stage);
    }
    json["stageSeconds"] = std::move(seconds);
    return json;
}

// The document of one load; a record of a collection adds its file's size
// and the load's time.
ordered_json LoadDocument(const std::string& path, double scale, const LoadReport& report, const GroupEntry* tree,
                          const CollectionFacts* facts)
{
    ordered_json json;
    json["file"] = path;
    if (facts) {
        json["bytes"] = facts->bytes;
        json["seconds"] = facts->seconds;
    }
    json["scale"] = scale;
    json["load"] = LoadJson(report);
    json["tree"] = tree ? GroupJson(*tree) : ordered_json(nullptr);
    return json;
}

}  // namespace

std::string JsonReport(const std::string& path, double scale, const LoadReport& report, const GroupEntry* tree)
{
    return LoadDocument(path, scale, report, tree, nullptr).dump(2, ' ', false, ordered_json::error_handler_t::replace) +
           "\n";
}

std::string JsonLinesRecord(const std::string& path, double scale, const LoadReport& report, const GroupEntry* tree,
                            const CollectionFacts& facts)
{
    return LoadDocument(path, scale, report, tree, &facts).dump(-1, ' ', false, ordered_json::error_handler_t::replace) +
           "\n";
}

}  // namespace tarvelle
