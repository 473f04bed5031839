#pragma once
// A smaller light picture made from a larger one rather than from the
// model: the model's simplification holds copies of every index and
// position of a surface (hundreds of MB for millions of triangles), the
// light picture's a few MB. Its corners are welded back into vertices by
// position, texture coordinate and colour, so every run keeps its
// material, texturing and colours exactly as the larger one has them.
// Owned by LightPictureDrawing (FrameSettings::shrinkFromLightPicture turns it off); justified by
// bench/window_motion.cpp (peak_mb while dragging the 4M torus).

#include <atomic>
#include <cstddef>

#include "view/drawing/draw_data.h"

namespace tarvelle {

// light picture cut to about triangleBudget, each surface to its share of the
// light picture's triangles; every surface of the light picture stays. Stops early,
// answering what it made, when cancel is set.
DrawData ShrinkLightPictureData(const DrawData& lightPicture, std::size_t triangleBudget,
                         const std::atomic<bool>* cancel = nullptr);

}  // namespace tarvelle
