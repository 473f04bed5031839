// tarvelle-window: the window and the screenshot, which tarvelle starts in
// its place for those arguments (see app/window_launch.h).

#include <cstdio>

#include "app/window/screenshot/screenshot.h"
#include "app/window/window_main.h"
#include "app/window_launch.h"
#include "core/memory/free_memory.h"

int main(int argc, char** argv)
{
    using namespace tarvelle;
    LargeBlocks::Map(true);
    if (WantsWindowCommand(argc, argv))
        return RunScreenshot(argc, argv);
    if (WantsWindow(argc, argv))
        return RunWindow(argc, argv);
    std::fprintf(stderr, "tarvelle-window: opens the window or takes a screenshot; tarvelle --help lists the commands\n");
    return 2;
}
