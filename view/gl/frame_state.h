#pragma once
// The GL state every frame of a view relies on, and the steps of a frame
// before the model is drawn: shared by the window's view and the headless
// one, so that both draw the same pixels. The context must be current.

#include <array>

#include "view/camera/camera.h"

namespace tarvelle {

// The colour a frame is cleared to.
struct ClearRgb {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};

struct ViewLights {
    std::array<float, 4> ambient{0.2f, 0.2f, 0.2f, 1.0f};
    std::array<float, 4> diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> position1{0.0f, 10.0f, 2.0f, 1.0f};
    std::array<float, 4> position2{0.0f, 0.0f, -2.0f, 1.0f};
};

// Depth test, smooth shading, multisampling, the polygon offset of the faces.
void SetFixedState(ClearRgb clear);
// Lights 1 and 2 with their colours and places, lighting enabled.
void SetupLights(const ViewLights& lights);
// The viewport and the perspective for w by h pixels (a height of 0 counts
// as 1).
void SetPerspective(int w, int h);
// Clears to clear and sets the model-view matrix of camera, without its
// view scale.
void ClearAndPlaceCamera(const Camera& camera, ClearRgb clear);
// The matrix alone: where a frame drawn in slices goes on.
void PlaceCamera(const Camera& camera);
// Lighting on with the lights sent again (they turn with the model), or
// off; then the camera's view scale and pivot.
void PlaceLightsAndScale(bool lightsOn, const ViewLights& lights, const Camera& camera);

}  // namespace tarvelle
