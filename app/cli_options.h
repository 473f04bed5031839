#pragma once
// The command line of the `tarvelle` program: what to do, on which file.

#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.h"

namespace tarvelle {

struct CliOptions {
    CliCommand command = CliCommand::Help;
    std::string input;   // the model to load (the first path given)
    std::vector<std::string> inputs;  // every path given, for a command that takes more
    int jobs = 0;        // models loaded at once; 0: one per core
    std::string output;  // the file to write, for the export commands
    double scale = 1.0;  // multiplies every coordinate as "v" lines are read
    bool autoScale = false;  // "--scale auto": the scale is searched for
    bool force = false;  // an export may write over the files it read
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

// The number of "--scale F": finite and greater than zero, "+" allowed.
bool ParseScaleValue(std::string_view text, double& value);

// args are the arguments after the program name.
CliParseResult ParseCliOptions(const std::vector<std::string_view>& args);

std::string UsageText();

}  // namespace tarvelle
