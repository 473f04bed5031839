#pragma once
// The flaw tour: N and Shift+N, or a kind chosen in the inspector, step
// through the flaws of the shown surfaces in a fixed order: the items as
// the model lists the visible ones, within an item the kinds in FlawKind
// order, within a kind the flaws in the inspection's order; past the last
// comes the first again.

#include <optional>

#include "model/inspection/model_inspection.h"
#include "view/flaws/flaw_kinds.h"

namespace tarvelle {

class Model;

// The flaw after current (before it when backward), of kind only when
// given, among the visible items whose inspection kept places. A current
// not among them gives the first such flaw (the last when backward); none
// when there is no such flaw.
std::optional<FlawRef> StepFlaw(const Model& model, const ModelInspection& inspection,
                                const std::optional<FlawRef>& current, std::optional<FlawKind> only, bool backward);

}  // namespace tarvelle
