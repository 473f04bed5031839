#pragma once
// tarvelle --screenshot OUT.png [picture options] FILE, or
// --screenshot OUTDIR/ [picture options] PATH...: loads each model as the
// window does and writes one frame of it as a PNG, drawn with no display
// when EGL can be had. One picture and a folder of them run the same steps:
// parse, then for each model load, draw and save, in one GL context.

namespace tarvelle {

// The exit status: 0 all written, 1 a load, a draw or a write failed or
// nothing could draw, 2 bad arguments.
int RunScreenshot(int argc, char** argv);

}  // namespace tarvelle
