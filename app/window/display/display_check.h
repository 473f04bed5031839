#pragma once
// Qt aborts when it cannot reach the display; asking first lets a command
// fail, or fall back, with a plain message.

struct xcb_connection_t;

namespace tarvelle {

// Asks once, when made. An X server with no other client resets when its
// last client leaves and refuses connections while it does (a fresh
// xvfb-run server is one), so the check's own connection stays open until
// the check goes: keep it alive until Qt has connected.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool Reachable() const { return reachable_; }

private:
    bool X11Reachable();

    xcb_connection_t* x11_ = nullptr;
    bool reachable_ = false;
};

}  // namespace tarvelle
