#pragma once
// The command line of the `tarvelle` program: what to do, on which file.

#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "app/shared_options.h"

namespace tarvelle {

// The scale, jobs and force are the shared options'.
struct CliOptions : SharedOptions {
    CliCommand command = CliCommand::Help;
    std::string input;   // the model to load (the first path given)
    std::vector<std::string> inputs;  // every path given, for a command that takes more
    std::string output;  // the file to write, for the export commands
    bool inspect = false;  // --inspect: each surface's flaws too
    bool inspectPlaces = false;  // --inspect=places: and where they lie
};

struct CliParseResult {
    bool ok = false;
    CliOptions options;
    std::string error;  // what was wrong, when not ok
    // The error is a value an option cannot take: one line tells it all,
    // without the usage.
    bool badValue = false;
};

// args are the arguments after the program name.
CliParseResult ParseCliOptions(const std::vector<std::string_view>& args);

std::string UsageText();

}  // namespace tarvelle
