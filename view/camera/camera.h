#pragma once
// Camera: the view's translation and rotation, and how one poll of the
// keyboard and mouse moves them.

#include "view/camera/input_devices.h"

namespace tarvelle {

struct Camera {
    float distance = -15.0f;
    float panX = 0.0f;
    float panY = 0.0f;
    float rotX = 0.0f;
    float rotY = 0.0f;
    float rotZ = 0.0f;
    bool rotationEnabled = true;
    // View units per model unit: the model is drawn scaled by this, so the
    // numbers above, the lights, the clip planes and every step of the
    // input are in view units whatever the model's own units.
    float viewScale = 1.0f;

    // Distance, pan and rotation as at start; the view scale stays.
    void ResetView();
    void AddRotation(float dx, float dy, float dz);
    // Left drag turns, right drag pans (faster the farther the camera), the
    // wheel zooms as ApplyWheel does, held arrow keys pan; true when
    // anything moved.
    bool ApplyInput(const KeyState& keys, const MouseState& mouse);
    // The idle-time wheel zoom: a fixed step near the model, a step
    // proportional to the distance from 30 on. True when dz moved.
    bool ApplyWheel(int dz);
};

}  // namespace tarvelle
