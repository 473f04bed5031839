#pragma once
// The options that the command line and the screenshot both take: read in
// one place, so that each is spelt, bounded and refused alike for every
// command.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelle {

struct SharedOptions {
    double scale = 1.0;       // multiplies every coordinate as "v" lines are read
    bool scaleGiven = false;  // "--scale" was given, as a number or "auto"
    bool autoScale = false;   // "--scale auto": the scale is searched for
    int jobs = 0;             // models loaded at once; 0: one per core
    bool force = false;       // a command may write over the files it read
};

enum class SharedOptionStatus {
    NotShared,     // args[i] is none of these options
    Taken,         // read; i is on its last argument
    MissingValue,  // the option ends the line without its value
    BadValue,      // its value is not one it can take
};

struct SharedOptionRead {
    SharedOptionStatus status = SharedOptionStatus::NotShared;
    std::string error;  // what was wrong, when missing or bad
};

// Reads the shared option at args[i] into options, as "--name VALUE" or
// "--name=VALUE"; i moves onto the value it took.
SharedOptionRead ReadSharedOption(const std::vector<std::string_view>& args, std::size_t& i, SharedOptions& options);

}  // namespace tarvelle
