#pragma once
// Show Flaws: each kind of flaw of the shown surfaces drawn in its colour
// over the model (flawed triangles filled, edges as thick lines, vertices as
// large points), and one flaw highlighted. Drawn after the model's passes
// with the camera set; the context must be current.

#include <array>
#include <cstddef>

#include "model/inspection/model_inspection.h"
#include "view/flaws/flaw_kinds.h"

namespace tarvelle {

class Model;

// How many flaws of each kind the shown surfaces have, and how many of
// them are drawn (at most MaxDrawnFlaws).
struct FlawTally {
    std::array<std::size_t, FlawKindCount> found{};
    std::array<std::size_t, FlawKindCount> drawn{};
};
FlawTally TallyShownFlaws(const Model& model, const ModelInspection& inspection);

// Draws the flaws of the visible items whose inspection kept places; a
// highlight not among them is not drawn.
void DrawFlaws(const Model& model, const ModelInspection& inspection, const FlawRef* highlight);

}  // namespace tarvelle
