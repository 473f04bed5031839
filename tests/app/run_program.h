#pragma once
// Runs the built `tarvelle` as a user would and captures what it prints.

#include <string>
#include <vector>

namespace tarvelle::testing {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// stdout and stderr go to files (not a terminal). program: another copy of
// the built tarvelle to run instead.
ProgramRun RunTarvelle(const std::vector<std::string>& args, const std::string& program = TARVELLE_EXE);

// stdout and stderr both go to a pseudo-terminal; what it showed is in out.
ProgramRun RunTarvelleOnTerminal(const std::vector<std::string>& args);

}  // namespace tarvelle::testing
