#pragma once
// How strongly a surface's face or triangle edges are drawn at the current
// camera: at full strength where their lines lie FullStrengthPixels apart on
// screen or more, not at all at NoEdgePixels or less, fading between. Lines
// 2 pixels wide over a surface whose edges crowd closer cover it entirely:
// a dense scan would show a dark moire instead of its shaded surface.

#include "view/edge_fade/edge_spread.h"

namespace tarvelle {

inline constexpr double FullStrengthPixels = 6.0;
inline constexpr double NoEdgePixels = 2.0;

// Pixels per model unit at a point of the model, from the GL's model-view
// and projection matrices and viewport; read once a frame, after the camera
// and the view scale are set.
class ScreenScale {
public:
    // The context's current matrices and viewport.
    static ScreenScale FromGL();
    // The model-view matrix (column-major), the projection's y scale (1 / tan
    // of half the field of view) and the viewport's height in pixels.
    ScreenScale(const float modelView[16], double focal, double heightPixels);

    double PixelsPerModelUnitAt(const Vector3D& point) const;

private:
    ScreenScale() = default;

    float modelView_[16]{};
    double focal_ = 0.0;
    double heightPixels_ = 0.0;
};

// 1 full strength, 0 none. A surface with no spacing (no area, no edge
// length) keeps its lines: nothing crowds them.
float EdgeStrength(const EdgeSpread& spread, const ScreenScale& screen);

}  // namespace tarvelle
