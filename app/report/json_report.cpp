#include "app/report/json_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string_view>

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
    case LoadWarning::Kind::ModelChangedSize:
        return "model changed size";
    case LoadWarning::Kind::MeasureOverflow:
        return "measure overflow";
    }
    return "unknown";
}

// Well-formed UTF-8 as JSON text needs it: no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int follow = 0;
        unsigned low = 0x80, high = 0xbf;  // the bounds of the first follower
        if (byte < 0x80) {
            follow = 0;
        } else if (byte >= 0xc2 && byte <= 0xdf) {
            follow = 1;
        } else if (byte >= 0xe0 && byte <= 0xef) {
            follow = 2;
            low = byte == 0xe0 ? 0xa0 : 0x80;
            high = byte == 0xed ? 0x9f : 0xbf;
        } else if (byte >= 0xf0 && byte <= 0xf4) {
            follow = 3;
            low = byte == 0xf0 ? 0x90 : 0x80;
            high = byte == 0xf4 ? 0x8f : 0xbf;
        } else {
            return false;
        }
        if (text.size() - i - 1 < static_cast<std::size_t>(follow))
            return false;
        for (int k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf))
                return false;
        }
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

std::string Base64(std::string_view bytes)
{
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= n ? Digits[(group >> (18 - 6 * k)) & 63u] : '=';
    }
    return text;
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
    // The readable name has U+FFFD for its bad bytes, so that two names can
    // read alike: the exact bytes go beside it, only then.
    if (!IsUtf8(path))
        json["fileBytes"] = Base64(path);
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
