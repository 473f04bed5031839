#pragma once
// The analysis that follows every successful load, and the model's bounds.

#include <atomic>
#include <functional>
#include <optional>

#include "model/analysis/load_stage.h"
#include "model/analysis/model_analysis.h"

namespace tarvelle {

class Model;

// Told once, when the last shown surface is oriented: the largest tables
// of the analysis are gone then, and what it still makes is small beside
// them. A caller that needs memory of its own (a GL context) takes it from
// then on without adding to the load's peak.
using PeakPassed = std::function<void()>;

// In order: RebuildShownItems; each shown surface's triangle edge set; each
// shown surface oriented consistently and outward; ComputeBounds. Outline
// edges recorded while reading are committed to their sets as well. steps,
// when set, hears of each piece as it ends. Answers what was measured on the
// way, and with keepGroups each surface's edge groups as read, for an
// inspection to follow (at the cost of their memory meanwhile). A raised
// cancel flag stops the work between steps and between surfaces: the result
// is then empty and the model must not be shown.
std::optional<ModelAnalysis> RunPostLoadSteps(Model& model, const StageCallback& steps = {},
                                              const std::atomic<bool>* cancel = nullptr,
                                              const PeakPassed& peakPassed = {}, bool keepGroups = false);

// The same steps for a caller that draws the model once with the default
// edges and reports nothing of it (the screenshot): the orientation, the
// committed outline edges and the bounds, with the triangle edge sets left
// empty and no measurements taken. The 4M-triangle torus of
// bench/f3d_compare/run then holds 420 MB once loaded instead of 633 MB,
// and its analysis takes half the time. False when cancelled.
bool AnalyseForPicture(Model& model, const StageCallback& steps = {}, const std::atomic<bool>* cancel = nullptr,
                       const PeakPassed& peakPassed = {});

// The box of the shown surfaces' vertices and its midpoint, into bounds and
// centre. The first shown item seeds the box with its vertices when it has
// any; otherwise the box starts at the origin. Only surfaces with triangles
// widen it.
void ComputeBounds(Model& model);

// Moves the shown surfaces so that the centre lies at the origin, then
// recomputes the bounds and adds the move to readOffset; nothing when the
// centre is exactly the origin.
void CentreModel(Model& model);

}  // namespace tarvelle
