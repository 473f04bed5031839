#pragma once
// Camera: the view's translation and rotation, and how one poll of the
// keyboard and mouse moves them.

#include "geom/vector3d.h"
#include "view/camera/input_devices.h"

namespace tarvelle {

// The perspective's field of view in y, in degrees.
inline constexpr double FieldOfViewDegrees = 45.0;
// How far in front of the eye the view begins: nearer, a face is cut away.
inline constexpr float NearPlaneDistance = 0.1f;
// An arrow key's step: this share of the view's height at the depth of the
// pivot.
inline constexpr double ArrowStepShare = 0.02;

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
    // The model point the camera turns about, in model units: the centre of
    // what was last framed (the origin, the model's centre after a load,
    // unless groups were hidden). Distance and pan are measured from it.
    Vector3D pivot;

    // Distance, pan and rotation as at start; the view scale and the pivot
    // stay.
    void ResetView();
    void AddRotation(float dx, float dy, float dz);
    // Left drag turns; right drag pans so that the point under the cursor
    // at the depth of the pivot stays under it; the wheel zooms as
    // ApplyWheel does; held arrow keys pan by ArrowStepShare of the view.
    // viewHeight: the view's height in the units of the mouse movement.
    // True when anything moved.
    bool ApplyInput(const KeyState& keys, const MouseState& mouse, int viewHeight);
    // View units a pixel of a view viewHeight pixels high spans at the
    // depth of the pivot (at least one view unit away).
    double PanPerPixel(int viewHeight) const;
    // The idle-time wheel zoom: a fixed step near the model, a step
    // proportional to the distance from 30 on. True when dz moved.
    bool ApplyWheel(int dz);
};

}  // namespace tarvelle
