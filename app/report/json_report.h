#pragma once
// The result of a load as one JSON document: the file, the scale, how the
// load went (status, reason, line, warnings, refused triangles, stage
// timings) and, after a success, the object tree with every surface's
// measurements and its seven tree lines.

#include <cstdint>
#include <string>

#include "formats/load_report.h"
#include "model/inspection/model_inspection.h"
#include "model/tree/object_tree.h"

namespace tarvelle {

// tree is null after a failed load. Text that is not valid UTF-8 has its
// bad bytes replaced by U+FFFD, as JSON holds only Unicode text; a path so
// changed has its exact bytes in base64 as "fileBytes" after "file".
// inspection, when given, adds an "inspection" object to each inspected
// surface (with "places" where they were kept, up to MaxPlacesShown of a
// kind).
std::string JsonReport(const std::string& path, double scale, const LoadReport& report, const GroupEntry* tree,
                       const ModelInspection* inspection = nullptr);

inline constexpr std::size_t MaxPlacesShown = 100;

// What a record of a collection tells beyond the document of one load.
struct CollectionFacts {
    std::uintmax_t bytes = 0;  // the bytes of the model's file that were read
    double seconds = 0.0;      // the whole load's wall time
};

// The same document on one line, with "bytes" and "seconds" after "file": one
// record of a JSON Lines stream.
std::string JsonLinesRecord(const std::string& path, double scale, const LoadReport& report, const GroupEntry* tree,
                            const CollectionFacts& facts, const ModelInspection* inspection = nullptr);

}  // namespace tarvelle
