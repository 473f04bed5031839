#pragma once
// LoadReport: how one load went, in the form the command line prints and the
// window shows: the reader's status with its reason and line, the warnings,
// the triangles refused as degenerate, and how long each stage took.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/load_warning.h"
#include "formats/reader_status.h"
#include "geom/vector3d.h"
#include "model/analysis/load_stage.h"

namespace tarvelle {

struct LoadReport {
    ObjStatus status = ObjStatus::CannotOpen;
    long long line = 0;  // the line (from 1) at which a failed load stopped; 0 otherwise
    std::string reason;  // plain words for a failure; empty on success
    std::vector<LoadWarning> warnings;  // in the order they arose, each once
    long long refusedTriangles = 0;
    // Of refusedTriangles, those refused only for being small, and the
    // smallest power of ten by which the scale must grow to keep them all
    // (1 when none is).
    long long refusedForSize = 0;
    double keepingGrowth = 1.0;
    // The "v" lines read, and when some were but no triangle was kept, the
    // box of their positions at the load's scale.
    long long pointsRead = 0;
    std::optional<ModelBounds> pointBox;
    // The model, its libraries and their textures, as resolved, each once.
    std::vector<std::string> filesRead;
    std::uintmax_t modelBytes = 0;  // the bytes of the model's file that were read (see ObjReadResult)
    std::array<double, LoadStageCount> stageSeconds{};  // indexed by LoadStage

    bool Succeeded() const { return status == ObjStatus::Ok; }
    // How a failed load of path is told: "PATH: REASON (status 0)" when the
    // file could not be opened, "PATH:LINE: REASON (status N)" otherwise.
    std::string FailureText(const std::string& path) const;
    double& SecondsOf(LoadStage stage) { return stageSeconds[static_cast<std::size_t>(stage)]; }
    double SecondsOf(LoadStage stage) const { return stageSeconds[static_cast<std::size_t>(stage)]; }
};

}  // namespace tarvelle
