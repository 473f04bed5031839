#include "app/shared_options.h"

#include <charconv>
#include <cmath>

#include "app/command_table.h"

namespace tarvelle {

namespace {

// The number of "--scale F": finite and greater than zero, "+" allowed.
// from_chars, not strtod: the scale must not depend on the locale.
bool ParseScaleValue(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(value) && value > 0.0;
}

// More threads than this only wait on one another and the disk.
constexpr int MaxJobs = 256;

bool ParseJobs(std::string_view text, int& jobs)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, jobs);
    return !text.empty() && ec == std::errc() && ptr == end && jobs >= 1 && jobs <= MaxJobs;
}

// Sets what the option named name says from value; the error otherwise.
std::string Take(std::string_view name, std::string_view value, SharedOptions& options)
{
    if (name == "--scale") {
        options.scaleGiven = true;
        options.autoScale = value == "auto";
        options.scale = 1.0;
        if (!options.autoScale && !ParseScaleValue(value, options.scale))
            return "--scale needs a finite number greater than zero or \"auto\", not '" + std::string(value) + "'";
        return {};
    }
    // The one other option with a value.
    if (!ParseJobs(value, options.jobs))
        return "--jobs needs a whole number from 1 to " + std::to_string(MaxJobs) + ", not '" + std::string(value) +
               "'";
    return {};
}

}  // namespace

SharedOptionRead ReadSharedOption(const std::vector<std::string_view>& args, std::size_t& i, SharedOptions& options)
{
    SharedOptionRead read;
    const std::string_view arg = args[i];
    const std::string_view name = arg.substr(0, arg.find('='));
    const CommandRow* row = SharedOptionNamed(name);
    // Only an option that takes a value may be given it after '='.
    if (!row || (name.size() != arg.size() && row->operands == 0))
        return read;
    if (row->operands == 0) {
        options.force = true;
        read.status = SharedOptionStatus::Taken;
        return read;
    }
    std::string_view value;
    if (name.size() < arg.size()) {
        value = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
        value = args[++i];
    } else {
        read.status = SharedOptionStatus::MissingValue;
        read.error = std::string(name) + " needs a number";
        return read;
    }
    read.error = Take(name, value, options);
    read.status = read.error.empty() ? SharedOptionStatus::Taken : SharedOptionStatus::BadValue;
    return read;
}

}  // namespace tarvelle
