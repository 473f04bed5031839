/*
 * Gathers mouse movement and wheel between reads and holds the button and key bytes the camera
 * polls. Acquiring gates accumulation, and each ReadMouse hands over and clears the movement.
 */
#include "view/camera/input_devices.h"

namespace tarvelle {

void InputDevices::UnacquireMouse()
{
    mouseAcquired_ = false;
    pending_.dx = pending_.dy = pending_.dz = 0;
}

void InputDevices::MoveTo(int x, int y)
{
    // The first position only records a starting point. While unacquired, the position still
    // updates, so acquiring later causes no jump from a stale position.
    if (havePosition_ && mouseAcquired_) {
        pending_.dx += x - lastX_;
        pending_.dy += y - lastY_;
    }
    havePosition_ = true;
    lastX_ = x;
    lastY_ = y;
}

void InputDevices::SetButton(int button, bool held)
{
    // Button indices outside 0 to 3 are ignored.
    if (button >= 0 && button < 4)
        pending_.buttons[static_cast<std::size_t>(button)] = held ? KeyHeld : 0;
}

MouseState InputDevices::ReadMouse()
{
    if (!mouseAcquired_)
        return {};
    MouseState read = pending_;
    // Buttons are not cleared, so a held button still reads as held at the next poll.
    pending_.dx = pending_.dy = pending_.dz = 0;
    return read;
}

}  // namespace tarvelle
