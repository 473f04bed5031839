#pragma once
// Loading a model the way the window does: clear the model, read the file
// (with its post-load analysis), take the object tree's lines, then centre
// the model on the origin.

#include <string>

#include "formats/load_warning.h"
#include "formats/obj_reader.h"

namespace tarvelle {

class Model;

struct LoadSettings {
    double scale = 1.0;
    ProgressCallback progress;
    WarningCallback warnings;
};

struct LoadOutcome {
    int status = 0;                 // LoadObj's status; success above 0
    int line = 0;                   // the line at which a failed load stopped
    std::string reason;             // why it failed, in plain words
    long long refusedTriangles = 0; // refused as degenerate
    std::string report;             // the object tree, on success
};

LoadOutcome LoadModel(const std::string& path, Model& model, const LoadSettings& settings);

}  // namespace tarvelle
