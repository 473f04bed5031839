#pragma once
// tarvelle --screenshot OUT.png [--size WxH] FILE: loads FILE as the window
// does and writes one frame of the view after the load as a PNG.

namespace tarvelle {

// The exit status: 0 written, 1 no display, load or write failure, 2 bad
// arguments.
int RunScreenshot(int argc, char** argv);

}  // namespace tarvelle
