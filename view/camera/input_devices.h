#pragma once
// InputDevices: the keyboard and mouse as the camera code polls them. The
// widget feeds Qt's events in; a poll reads a 256-byte key state indexed by
// scan code (a held key reads exactly 0x80) and the mouse movement since the
// previous read, with four button bytes (bit 0x80 while held).

#include <array>
#include <cstdint>

namespace tarvelle {

// Scan codes of the keys the camera reads.
inline constexpr std::uint8_t ScanUp = 0xC8;
inline constexpr std::uint8_t ScanDown = 0xD0;
inline constexpr std::uint8_t ScanLeft = 0xCB;
inline constexpr std::uint8_t ScanRight = 0xCD;
inline constexpr std::uint8_t KeyHeld = 0x80;

using KeyState = std::array<std::uint8_t, 256>;

struct MouseState {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    // Wheel movement, 120 per notch, positive away from the user.
    std::int32_t dz = 0;
    std::array<std::uint8_t, 4> buttons{};
};

class InputDevices {
public:
    // A mouse that is not acquired gathers no movement and reads no buttons,
    // and releasing it drops the movement not yet read.
    void AcquireMouse() { mouseAcquired_ = true; }
    void UnacquireMouse();
    bool MouseAcquired() const { return mouseAcquired_; }

    void MoveTo(int x, int y);
    void AddWheel(int delta)
    {
        if (mouseAcquired_)
            pending_.dz += delta;
    }
    void SetButton(int button, bool held);
    void SetKey(std::uint8_t scanCode, bool held) { keys_[scanCode] = held ? KeyHeld : 0; }
    // Every key up: the window that had them lost the keyboard, and their
    // releases go elsewhere.
    void ReleaseKeys() { keys_.fill(0); }

    const KeyState& ReadKeyboard() const { return keys_; }
    // The movement since the previous read, and the buttons now.
    MouseState ReadMouse();

private:
    KeyState keys_{};
    MouseState pending_;
    bool mouseAcquired_ = false;
    bool havePosition_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
};

}  // namespace tarvelle
