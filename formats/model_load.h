#pragma once
// One load of a model file, as the window and the command line run it: read
// the file into a fresh Model, run its post-load analysis, take the object
// tree's measurements, then centre the model on the origin. The shown model
// is never touched: the caller swaps the result in when the load ends. It
// runs on any thread; the callbacks run on that thread.

#include <atomic>
#include <memory>
#include <string>

#include "formats/load_report.h"
#include "formats/obj_read.h"
#include "model/analysis/load_stage.h"
#include "model/tree/object_tree.h"
#include "model/analysis/post_load.h"
#include "model/inspection/model_inspection.h"

namespace tarvelle {

class Model;

struct LoadRequest {
    std::string path;
    // How the file is read. Its warnings callback hears each warning as it
    // arises (the report keeps them too); its cancel flag, raised, ends the
    // analysis too, as Cancelled.
    ObjReadOptions read;
    StageCallback stages;  // each later stage as it ends
    // The analysis after a successful read. None: the full one
    // (RunPostLoadSteps), and the object tree is taken. A caller that only
    // draws the model passes AnalyseForPicture, and the tree stays empty.
    using Analyser = bool (*)(Model&, const StageCallback&, const std::atomic<bool>*, const PeakPassed&);
    Analyser analyse = nullptr;
    // Told once when the load's memory has passed its peak (see PeakPassed).
    PeakPassed peakPassed;
    // With the full analysis: every surface inspected for flaws after the
    // tree is taken, and, with inspectPlaces, where each flaw lies.
    bool inspect = false;
    bool inspectPlaces = false;
};

struct LoadResult {
    // Out of line, so that this header needs no more of Model than its name.
    LoadResult();
    LoadResult(LoadResult&&) noexcept;
    LoadResult& operator=(LoadResult&&) noexcept;
    ~LoadResult();

    // Success: analysed and centred. Failure: what was read before it, not
    // analysed (the partial model the window may still inspect); null only
    // when the model itself could not be allocated.
    std::unique_ptr<Model> model;
    LoadReport report;
    GroupEntry tree;  // on success with the full analysis: the tree taken before centring
    // On success when asked for: each surface's flaws, taken before centring.
    ModelInspection inspection;
};

// Never throws: running out of memory ends the load as OutOfMemory.
LoadResult LoadModel(const LoadRequest& request);

// Makes a failed load's partial model showable with the steps of a
// successful load: analysed, its tree taken at scale, centred. False, and
// nothing to show, after a cancel or running out of memory (in the load or
// here), when nothing was read, or after a success (there is nothing to do).
// Never throws.
bool FinishPartialModel(LoadResult& result, double scale, const std::atomic<bool>& cancel);

}  // namespace tarvelle
