#pragma once
// tarvelle [FILE]: the window, opening FILE at start when one is given.

namespace tarvelle {

// The exit status: 0 when the window was closed, 1 without a display.
int RunWindow(int argc, char** argv);

}  // namespace tarvelle
