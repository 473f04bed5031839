/*
 * Decides once, at construction, whether a display server can be reached, by connecting to the
 * Wayland socket or the X server that the environment names. The Wayland probe connects and closes
 * at once. The X connection is kept in x11_ and dropped only in the destructor.
 */
#include "app/window/display/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace tarvelle {

namespace {

std::string_view Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

bool WaylandReachable()
{
    const std::string_view name = Env("WAYLAND_DISPLAY");
    if (name.empty())
        return false;
    std::string path(name);
    // A relative WAYLAND_DISPLAY such as "wayland-0" names a socket in XDG_RUNTIME_DIR; an
    // absolute one is used as it is.
    if (!name.starts_with('/')) {
        if (Env("XDG_RUNTIME_DIR").empty())
            return false;
        path = std::string(Env("XDG_RUNTIME_DIR")) + "/" + path;
    }
    sockaddr_un address{};
    // sun_path must hold the path and its terminating zero, so a path as long as the array is
    // refused rather than cut.
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // Only whether connect succeeds matters; the socket is closed either way.
    const bool ok = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return ok;
}

}  // namespace

DisplayCheck::DisplayCheck()
{
    // A platform named outright is the one Qt uses; the others need no
    // display server (offscreen, minimal, ...) and are taken at their word.
    const std::string_view platform = Env("QT_QPA_PLATFORM");
    // Prefixes are matched, so a value with options after the platform's name still picks its
    // server; when the variable is unset, Wayland is tried first, then X.
    if (platform.starts_with("xcb"))
        reachable_ = X11Reachable();
    else if (platform.starts_with("wayland"))
        reachable_ = WaylandReachable();
    else if (!platform.empty())
        reachable_ = true;
    else
        reachable_ = WaylandReachable() || X11Reachable();
}

DisplayCheck::~DisplayCheck()
{
    // x11_ is set only if X was tried; xcb_connect returns a connection object even on error, and
    // that object must still be disconnected.
    if (x11_)
        xcb_disconnect(x11_);
}

bool DisplayCheck::X11Reachable()
{
    if (Env("DISPLAY").empty())
        return false;
    // Null arguments make xcb read DISPLAY and choose the screen itself.
    x11_ = xcb_connect(nullptr, nullptr);
    return xcb_connection_has_error(x11_) == 0;
}

}  // namespace tarvelle
