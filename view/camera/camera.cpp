/*
 * Camera keeps distance, pan and rotation in view units. ApplyInput turns one poll of keys and
 * mouse into rotation, pan and zoom. Its pan steps come from PanPerPixel, and its zoom comes from
 * ApplyWheel, which can also be called on its own.
 */
#include "view/camera/camera.h"

#include <algorithm>
#include <cmath>

namespace tarvelle {

void Camera::ResetView()
{
    // These are the member initialisers' values; viewScale and pivot are not touched.
    distance = -15.0f;
    panX = panY = 0.0f;
    rotX = rotY = rotZ = 0.0f;
}

void Camera::AddRotation(float dx, float dy, float dz)
{
    rotX += dx;
    rotY += dy;
    rotZ += dz;
}

double Camera::PanPerPixel(int viewHeight) const
{
    constexpr double pi = 3.14159265358979323846;
    const double depth = std::max(std::fabs(static_cast<double>(distance)), 1.0);
    // The visible height is 2·d·tan(fov/2). At distance -15 with a 45 degree field this is about
    // 12.43 view units, or about 0.0207 per pixel of a 600-pixel view.
    const double visible = 2.0 * depth * std::tan(FieldOfViewDegrees * pi / 360.0);
    return visible / std::max(viewHeight, 1);
}

bool Camera::ApplyInput(const KeyState& keys, const MouseState& mouse, int viewHeight)
{
    bool changed = false;
    // Vertical movement turns about x and horizontal movement about y, by a third per pixel.
    if (mouse.buttons[0] & 0x80) {
        AddRotation(static_cast<float>(mouse.dy * 0.3333333333333333), static_cast<float>(mouse.dx * 0.3333333333333333),
                    0.0f);
        changed = true;
    }
    const double perPixel = PanPerPixel(viewHeight);
    if (mouse.buttons[1] & 0x80) {
        panX += static_cast<float>(mouse.dx * perPixel);
        panY += static_cast<float>(-mouse.dy * perPixel);
        changed = true;
    }
    // One rule for the wheel wherever it is read: 0.4 view units a notch
    // near the model, so that a notch never jumps through a small one.
    if (ApplyWheel(mouse.dz))
        changed = true;
    // The view height cancels against perPixel, so a step is 0.02 of the visible height: about
    // 0.249 view units at distance -15.
    const auto step = static_cast<float>(ArrowStepShare * std::max(viewHeight, 1) * perPixel);
    // Holding opposite arrows at once cancels out.
    if (keys[ScanDown] == KeyHeld) {
        panY -= step;
        changed = true;
    }
    if (keys[ScanUp] == KeyHeld) {
        panY += step;
        changed = true;
    }
    if (keys[ScanLeft] == KeyHeld) {
        panX -= step;
        changed = true;
    }
    if (keys[ScanRight] == KeyHeld) {
        panX += step;
        changed = true;
    }
    return changed;
}

bool Camera::ApplyWheel(int dz)
{
    if (dz == 0)
        return false;
    // Near the model the step is dz/300, so a 120-step notch moves 0.4. From 30 on it is
    // |distance|·dz/600: a notch at distance -40 moves 8.
    if (std::fabs(distance) < 30.0f)
        distance += static_cast<float>(dz * 0.0033333333333333335);
    else
        distance += static_cast<float>(std::fabs(distance) * dz * 0.0016666666666666668);
    return true;
}

}  // namespace tarvelle
