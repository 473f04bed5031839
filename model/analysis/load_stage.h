#pragma once
// The stages of a load, in the order they run: reading the file's lines,
// the analysis that follows, and what the window does after a success.
// Reading reports through the reader's percentage; the later stages through
// a StageCallback, so that a progress display reaches its end only when the
// work has.

#include <cstddef>
#include <functional>

namespace tarvelle {

enum class LoadStage {
    Reading,      // the file's lines, faces welded and triangulated
    ShownItems,   // the list of shown geometry items
    EdgeSets,     // each shown surface's triangle edge set
    Orientation,  // each shown surface oriented consistently and outward
    Bounds,       // the model's box and centre
    ObjectTree,   // the measurement lines of every surface
    Centring,     // the model moved so that its centre is the origin
};

inline constexpr int LoadStageCount = 7;

// A lower-case name for a display or a report, e.g. "edge sets".
const char* LoadStageText(LoadStage stage);

// Called after each piece of a stage is done: done of total pieces (the
// surfaces of a per-surface stage; 1 of 1 for the others).
using StageCallback = std::function<void(LoadStage stage, std::size_t done, std::size_t total)>;

// Called while reading with the percentage of lines read, each time its
// whole part grows.
using ProgressCallback = std::function<void(float percent)>;

}  // namespace tarvelle
