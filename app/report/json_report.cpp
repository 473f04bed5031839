/*
 * Builds the JSON of a load with nlohmann's ordered_json, so keys keep the order they are set in.
 * LoadDocument assembles the file, the optional collection facts, the scale, the load summary from
 * LoadJson and the tree from GroupJson, which recurses through child groups and attaches each
 * surface's measurements and inspection. JsonReport dumps it indented, JsonLinesRecord on one
 * line, and both end with a newline.
 */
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

// Gives the fixed names written as each warning's "kind". The return after the switch covers a
// value that matches no enumerator.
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
    // Takes one encoded character at a time. The lead byte fixes how many continuation bytes
    // follow and the allowed range of the first of them, and every later one must lie in
    // 0x80..0xbf.
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int follow = 0;
        unsigned low = 0x80, high = 0xbf;  // the bounds of the first follower
        if (byte < 0x80) {
            follow = 0;
        } else if (byte >= 0xc2 && byte <= 0xdf) {
            // 0xc0 and 0xc1 are left out because they could only start overlong two-byte forms.
            follow = 1;
        } else if (byte >= 0xe0 && byte <= 0xef) {
            follow = 2;
            // After 0xe0 the first follower must be at least 0xa0, which rules out overlong
            // three-byte forms. After 0xed it must be at most 0x9f, which keeps out the surrogates
            // U+D800..U+DFFF.
            low = byte == 0xe0 ? 0xa0 : 0x80;
            high = byte == 0xed ? 0x9f : 0xbf;
        } else if (byte >= 0xf0 && byte <= 0xf4) {
            follow = 3;
            // After 0xf0 the first follower starts at 0x90, so there is no overlong four-byte
            // form. After 0xf4 it stops at 0x8f, so nothing passes U+10FFFF.
            low = byte == 0xf0 ? 0x90 : 0x80;
            high = byte == 0xf4 ? 0x8f : 0xbf;
        } else {
            // Continuation bytes 0x80..0xbf and the bytes 0xf5..0xff cannot start a character.
            return false;
        }
        // Rejects a sequence cut off by the end of the text. Because i < size, the subtraction
        // cannot wrap.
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

// Padded base64 built one group at a time: up to three bytes are packed big-endian into 24 bits
// and written as four 6-bit digits.
std::string Base64(std::string_view bytes)
{
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        // Missing bytes of a short last group count as zero, so the shifts stay aligned.
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n input bytes fill n + 1 digits and the rest become '='. E.g. a last group of one byte
        // gives n = 1: digits k = 0 and 1 are written, then two '='.
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= n ? Digits[(group >> (18 - 6 * k)) & 63u] : '=';
    }
    return text;
}

// Up to MaxPlacesShown places of one kind, each given by `width` numbers
// (a pair for an edge), and how many more there are.
ordered_json PlacesJson(const std::vector<std::uint32_t>& numbers, std::size_t width)
{
    // Numbers come flat, width per place, so count is the number of places. E.g. 6 numbers of
    // width 2 are 3 edges.
    const std::size_t count = numbers.size() / width;
    const std::size_t shown = std::min(count, MaxPlacesShown);
    ordered_json items = ordered_json::array();
    for (std::size_t i = 0; i < shown; ++i) {
        if (width == 1) {
            items.push_back(numbers[i]);
        } else {
            // An edge is written as a two-element array of its pair of numbers.
            items.push_back(ordered_json::array({numbers[i * 2], numbers[i * 2 + 1]}));
        }
    }
    ordered_json json;
    json["items"] = std::move(items);
    // Tells a reader how many places the MaxPlacesShown cap left out; it is 0 when all fit.
    json["more"] = count - shown;
    return json;
}

ordered_json InspectionJson(const SurfaceInspection& inspection)
{
    ordered_json json;
    json["shells"] = inspection.shells;
    json["holes"] = inspection.holes;
    json["openEdges"] = inspection.openEdges;
    json["nonManifoldEdges"] = inspection.nonManifoldEdges;
    json["nonManifoldVertices"] = inspection.nonManifoldVertices;
    json["duplicateTriangles"] = inspection.duplicateTriangles;
    json["turnedTriangles"] = inspection.turnedTriangles;
    json["orientable"] = inspection.orientable;
    json["selfIntersectingTriangles"] = inspection.selfIntersectingTriangles;
    // An absent Euler characteristic becomes JSON null, so the key is present either way.
    json["eulerCharacteristic"] =
        inspection.eulerCharacteristic ? ordered_json(*inspection.eulerCharacteristic) : ordered_json(nullptr);
    json["solid"] = inspection.solid;
    // "places" is written only when they were kept, with each kind capped by PlacesJson.
    if (const std::optional<FlawPlaces>& places = inspection.places) {
        ordered_json where;
        where["openEdges"] = PlacesJson(places->openEdges, 2);
        where["nonManifoldEdges"] = PlacesJson(places->nonManifoldEdges, 2);
        where["nonManifoldVertices"] = PlacesJson(places->nonManifoldVertices, 1);
        where["duplicateTriangles"] = PlacesJson(places->duplicateTriangles, 1);
        where["turnedTriangles"] = PlacesJson(places->turnedTriangles, 1);
        where["selfIntersectingTriangles"] = PlacesJson(places->selfIntersectingTriangles, 1);
        json["places"] = std::move(where);
    }
    return json;
}

ordered_json SurfaceJson(const SurfaceEntry& surface, const ModelInspection* inspection)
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
    // The surface's tree lines, as the text report shows them, become an array of strings.
    json["lines"] = surface.Lines();
    // Only where there are some, so that the report of any other model
    // stays as it was.
    const Surface* mesh = surface.item->SurfaceOrNull();
    if (mesh && mesh->HasVertexColours())
        json["vertexColours"] = true;
    // A surface for which InspectionOf yields nothing gets no "inspection" key.
    if (const SurfaceInspection* found = InspectionOf(inspection, surface.item))
        json["inspection"] = InspectionJson(*found);
    return json;
}

ordered_json GroupJson(const GroupEntry& group, const ModelInspection* inspection)
{
    ordered_json json;
    json["name"] = group.Name();
    // The group's visible field is compared with zero and written as a boolean.
    json["visible"] = group.group->visible != 0;
    json["surfaces"] = ordered_json::array();
    for (const SurfaceEntry& surface : group.surfaces)
        json["surfaces"].push_back(SurfaceJson(surface, inspection));
    json["groups"] = ordered_json::array();
    // Child groups recurse with the same inspection, so the JSON nests exactly as the object tree
    // does.
    for (const GroupEntry& child : group.children)
        json["groups"].push_back(GroupJson(child, inspection));
    return json;
}

ordered_json LoadJson(const LoadReport& report)
{
    ordered_json json;
    // The load status and each warning's status both go through Code, so they appear in one form.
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
    // Each stage from 0 to LoadStageCount - 1 gets a key named by LoadStageText, in enumeration
    // order.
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
                          const CollectionFacts* facts, const ModelInspection* inspection)
{
    ordered_json json;
    json["file"] = path;
    // The readable name has U+FFFD for its bad bytes, so that two names can
    // read alike: the exact bytes go beside it, only then.
    if (!IsUtf8(path))
        json["fileBytes"] = Base64(path);
    // Only a collection record passes facts; the single-file report passes null and so has no
    // "bytes" or "seconds".
    if (facts) {
        json["bytes"] = facts->bytes;
        json["seconds"] = facts->seconds;
    }
    json["scale"] = scale;
    json["load"] = LoadJson(report);
    // A failed load passes no tree, which is written as null so the key is still present.
    json["tree"] = tree ? GroupJson(*tree, inspection) : ordered_json(nullptr);
    return json;
}

}  // namespace

std::string JsonReport(const std::string& path, double scale, const LoadReport& report, const GroupEntry* tree,
                       const ModelInspection* inspection)
{
    // dump(2, ...) pretty-prints with two-space indents. The replace handler turns invalid UTF-8
    // in any string into U+FFFD instead of throwing.
    return LoadDocument(path, scale, report, tree, nullptr, inspection).dump(2, ' ', false, ordered_json::error_handler_t::replace) +
           "\n";
}

std::string JsonLinesRecord(const std::string& path, double scale, const LoadReport& report, const GroupEntry* tree,
                            const CollectionFacts& facts, const ModelInspection* inspection)
{
    // An indent of -1 gives one line with no line feeds inside, so the appended newline ends the
    // record as JSON Lines needs.
    return LoadDocument(path, scale, report, tree, &facts, inspection).dump(-1, ' ', false, ordered_json::error_handler_t::replace) +
           "\n";
}

}  // namespace tarvelle
