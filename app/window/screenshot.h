#pragma once
// tarvelle [--scale F|auto] --screenshot OUT.png [--size WxH] [--no-fit]
// FILE: loads FILE as the window does (a model drawn in small units at the
// larger scale the window chooses, unless --scale is given) and writes one
// frame of the view after the load as a PNG, framed as the window frames a
// model, or with --no-fit from the fixed camera. A picture left empty by
// refused triangles is written, and said so on stderr.

namespace tarvelle {

// The exit status: 0 written, 1 no display, load or write failure, 2 bad
// arguments.
int RunScreenshot(int argc, char** argv);

}  // namespace tarvelle
