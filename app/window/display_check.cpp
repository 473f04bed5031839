/*
 * Answers whether a display server can be reached, judging from QT_QPA_PLATFORM, DISPLAY,
 * WAYLAND_DISPLAY and XDG_RUNTIME_DIR and trying to connect. Each call probes afresh and closes
 * every connection it opens before returning, the X one included.
 */
#include "app/window/display_check.h"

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

bool X11Reachable()
{
    if (Env("DISPLAY").empty())
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    // The connection is dropped at once, also when it failed; the answer is only whether xcb
    // reported an error.
    xcb_disconnect(connection);
    return ok;
}

bool WaylandReachable()
{
    const std::string_view name = Env("WAYLAND_DISPLAY");
    if (name.empty())
        return false;
    std::string path(name);
    // A relative name is joined to XDG_RUNTIME_DIR; without that directory the socket cannot be
    // found, so the answer is no.
    if (!name.starts_with('/')) {
        if (Env("XDG_RUNTIME_DIR").empty())
            return false;
        path = std::string(Env("XDG_RUNTIME_DIR")) + "/" + path;
    }
    sockaddr_un address{};
    // A path that does not fit sun_path with its terminating zero is refused rather than cut.
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool ok = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return ok;
}

}  // namespace

bool DisplayReachable()
{
    // A platform named outright is the one Qt uses; the others need no
    // display server (offscreen, minimal, ...) and are taken at their word.
    const std::string_view platform = Env("QT_QPA_PLATFORM");
    if (platform.starts_with("xcb"))
        return X11Reachable();
    if (platform.starts_with("wayland"))
        return WaylandReachable();
    if (!platform.empty())
        return true;
    // With no platform named, either server will do; Wayland is tried first, so X is not probed
    // when Wayland answers.
    return WaylandReachable() || X11Reachable();
}

}  // namespace tarvelle
