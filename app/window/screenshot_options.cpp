/*
 * Parses the screenshot command's arguments into ScreenshotOptions in one pass. The output flag
 * and --size take the next argument. --scale takes its number after '=' or as the next argument.
 * The first argument not starting with '-' is the single model. Any error returns at once with ok
 * false; after the loop both the output and the model must be present.
 */
#include "app/window/screenshot_options.h"

#include <charconv>

#include "app/cli_options.h"
#include "app/command_table.h"

namespace tarvelle {

namespace {

bool ParseSide(std::string_view text, int& side)
{
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, side);
    // Wider than any screen or texture limit is surely a typing slip.
    return ec == std::errc() && at == end && side >= 1 && side <= 16384;
}

}  // namespace

ScreenshotParse ParseScreenshotOptions(const std::vector<std::string_view>& args)
{
    ScreenshotParse parsed;
    ScreenshotOptions& o = parsed.options;
    const CommandRow& row = RowOf(CliCommand::Screenshot);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Both options take the next argument, so one bounds check before args[++i] serves them.
        if (arg == row.option || arg == "--size") {
            if (i + 1 >= args.size()) {
                parsed.error = std::string(arg) + " needs a value";
                return parsed;
            }
            const std::string_view value = args[++i];
            if (arg == row.option) {
                o.output = value;
                continue;
            }
            // The value splits at its first 'x': "1024x768" gives width 1024 and height 768.
            const std::size_t x = value.find('x');
            if (x == std::string_view::npos || !ParseSide(value.substr(0, x), o.width) ||
                !ParseSide(value.substr(x + 1), o.height)) {
                parsed.error = "--size takes WIDTHxHEIGHT, each 1 to 16384, not '" + std::string(value) + "'";
                return parsed;
            }
        } else if (arg == "--no-fit") {
            o.fit = false;
        } else if (arg == "--scale" || arg.starts_with("--scale=")) {
            // Cutting off "--scale" leaves "" for the spaced form or "=F" for the joined one:
            // "--scale=2" leaves "=2", and then "2".
            std::string_view value = arg.substr(std::string_view("--scale").size());
            if (value.empty()) {
                if (i + 1 >= args.size()) {
                    parsed.error = "--scale needs a number";
                    return parsed;
                }
                value = args[++i];
            } else {
                value.remove_prefix(1);  // the "="
            }
            o.scaleGiven = true;
            // Each --scale sets all three scale fields, so the last one given wins; "auto" skips
            // the number.
            o.autoScale = value == "auto";
            o.scale = 1.0;
            if (!o.autoScale && !ParseScaleValue(value, o.scale)) {
                parsed.error = "--scale needs a finite, non-zero number or \"auto\", not '" + std::string(value) + "'";
                return parsed;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            parsed.error = "unknown option '" + std::string(arg) + "' for " + std::string(row.option);
            return parsed;
        } else if (o.input.empty()) {
            o.input = arg;
        } else {
            parsed.error = std::string(row.wrongOperands);
            return parsed;
        }
    }
    if (o.output.empty() || o.input.empty()) {
        parsed.error = "usage: tarvelle " + std::string(row.synopsis);
        return parsed;
    }
    parsed.ok = true;
    return parsed;
}

}  // namespace tarvelle
