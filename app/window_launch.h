#pragma once
// The window and the screenshot run in a program of their own,
// tarvelle-window, installed beside tarvelle: the commands that need no
// window then never load the GUI libraries, which would take longer to start
// than a small model takes to load, and memory besides.

namespace tarvelle {

// The name of the window program, in the folder of this one.
inline constexpr const char* WindowProgramName = "tarvelle-window";

// True for no arguments or one that is not an option.
bool WantsWindow(int argc, char** argv);
// True when an argument selects a command that the window program runs
// (the screenshot).
bool WantsWindowCommand(int argc, char** argv);

// Replaces this process with the window program, given the same arguments.
// Returns only when that program could not be started, after saying why on
// stderr, with the exit status to end with.
int RunWindowProgram(char** argv);

}  // namespace tarvelle
