#include "app/cli_options.h"

#include <charconv>
#include <cmath>

namespace tarvelle {

namespace {

// from_chars, not strtod: the scale must not depend on the locale.
bool ParseScale(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(value) && value != 0.0;
}

}  // namespace

std::string UsageText()
{
    return "usage: tarvelle [FILE]\n"
           "       tarvelle --screenshot OUT.png [--size WxH] [--no-fit] FILE\n"
           "       tarvelle [--scale F|auto] --info FILE\n"
           "       tarvelle [--scale F|auto] --json FILE\n"
           "       tarvelle [--scale F|auto] [--force] --export-obj OUT FILE\n"
           "       tarvelle [--scale F|auto] [--force] --export-points OUT FILE\n"
           "       tarvelle --help | --version\n"
           "\n"
           "  FILE                      open the window and load FILE in it; without\n"
           "                            FILE, open the window empty\n"
           "  --screenshot OUT.png      load FILE as the window does and write one frame\n"
           "                            of the view to OUT.png (--size WxH, 800x600 if\n"
           "                            not given), the model framed as the window\n"
           "                            frames it (--no-fit: the fixed camera); needs a\n"
           "                            display, such as xvfb-run\n"
           "  --info FILE               load FILE and print its object tree with the\n"
           "                            measurements of every surface\n"
           "  --json FILE               the same tree and how the load went, as JSON\n"
           "  --export-obj OUT FILE     load FILE and write it to OUT as OBJ, with its\n"
           "                            material library beside OUT\n"
           "  --export-points OUT FILE  load FILE and write its vertices to OUT, one\n"
           "                            \"x y z\" line each\n"
           "  --scale F                 multiply every coordinate by F while reading;\n"
           "                            points closer than 0.0001 are welded into one,\n"
           "                            so enlarge models drawn in small units\n"
           "  --scale auto              load at the smallest power of ten from 1 to\n"
           "                            1000000 at which no more triangles are refused\n"
           "                            as smaller than that tolerance\n"
           "  --force                   let an export write over the model, its\n"
           "                            libraries or its textures\n"
           "  --help                    show this text\n"
           "  --version                 show the version\n"
           "\n"
           "Exit status: 0 on success, 1 when the model cannot be loaded or written,\n"
           "2 on wrong usage.\n";
}

CliParseResult ParseCliOptions(const std::vector<std::string_view>& args)
{
    CliParseResult result;
    CliOptions& options = result.options;
    bool haveCommand = false;
    std::vector<std::string_view> operands;
    bool optionsEnded = false;

    auto fail = [&result](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        return result;
    };
    auto setCommand = [&](CliCommand command) {
        if (haveCommand)
            return false;
        options.command = command;
        haveCommand = true;
        return true;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // Help wins over anything else on the line.
            options.command = CliCommand::Help;
            result.ok = true;
            return result;
        }
        if (arg == "--version") {
            if (!setCommand(CliCommand::Version))
                return fail("more than one command given");
            continue;
        }
        if (arg == "--info" || arg == "--json" || arg == "--export-obj" || arg == "--export-points") {
            const CliCommand command = arg == "--info"         ? CliCommand::Info
                                       : arg == "--json"       ? CliCommand::Json
                                       : arg == "--export-obj" ? CliCommand::ExportObj
                                                               : CliCommand::ExportPoints;
            if (!setCommand(command))
                return fail("more than one command given");
            continue;
        }
        if (arg == "--force") {
            options.force = true;
            continue;
        }
        if (arg == "--scale" || arg.starts_with("--scale=")) {
            std::string_view value;
            if (arg == "--scale") {
                if (i + 1 == args.size())
                    return fail("--scale needs a number");
                value = args[++i];
            } else {
                value = arg.substr(8);
            }
            options.autoScale = value == "auto";
            if (!options.autoScale && !ParseScale(value, options.scale))
                return fail("--scale needs a finite, non-zero number or \"auto\", not '" + std::string(value) + "'");
            if (options.autoScale)
                options.scale = 1.0;
            continue;
        }
        return fail("unknown option '" + std::string(arg) + "'");
    }

    if (!haveCommand)
        return fail("no command given");
    const bool oneFile = options.command == CliCommand::Info || options.command == CliCommand::Json;
    const std::size_t wanted = options.command == CliCommand::Version ? 0 : oneFile ? 1 : 2;
    if (operands.size() != wanted) {
        if (options.command == CliCommand::Version)
            return fail("--version takes no file");
        if (oneFile)
            return fail(std::string(options.command == CliCommand::Info ? "--info" : "--json") +
                        " needs exactly one FILE");
        return fail("--export-obj and --export-points need OUT and FILE");
    }
    if (wanted == 1) {
        options.input = operands[0];
    } else if (wanted == 2) {
        options.output = operands[0];
        options.input = operands[1];
    }
    result.ok = true;
    return result;
}

}  // namespace tarvelle
