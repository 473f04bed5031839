/*
 * Turns the screenshot command's arguments into ScreenshotOptions, one argument at a time.
 * ReadSharedOption sees each argument first; then come the command's own output flag, then the
 * picture options the command table names, and anything else not starting with '-' becomes a model
 * path. TakePictureOption sets a flag or parses a value; an option with choices maps the chosen
 * word to its place in the row's bar-separated list. The first error stops the parse and returns
 * it with ok false; after the loop the output, the inputs and their count are checked.
 */
#include "app/window/screenshot/screenshot_options.h"

#include <QColor>
#include <QString>

#include <charconv>

#include "app/command_table.h"

namespace tarvelle {

namespace {

bool ParseSide(std::string_view text, int& side)
{
    const char* end = text.data() + text.size();
    // The whole text must be consumed, so "80a" or "" fails while "1920" gives 1920.
    const auto [at, ec] = std::from_chars(text.data(), end, side);
    // Wider than any screen or texture limit is surely a typing slip.
    return ec == std::errc() && at == end && side >= 1 && side <= 16384;
}

// The place of value among the row's choices, or -1.
int ChoiceIndex(const CommandRow& row, std::string_view value)
{
    std::string_view choices = row.choices;
    // Each pass tests the piece before the next bar and then cuts it off with its bar: for choices
    // "on|off" and value "off", "on" is tested at 0, then "off" at 1, which returns 1.
    for (int index = 0; !choices.empty(); ++index) {
        const std::size_t bar = choices.find('|');
        if (choices.substr(0, bar) == value)
            return index;
        // With no bar left, the piece just tested was the last one, so the view empties and the
        // loop ends.
        choices = bar == std::string_view::npos ? std::string_view() : choices.substr(bar + 1);
    }
    return -1;
}

// Sets what option row says, from value when it takes one; the error
// otherwise.
std::string TakePictureOption(const CommandRow& row, std::string_view value, ScreenshotOptions& o)
{
    const std::string_view name = row.option;
    if (name == "--no-fit") {
        o.fit = false;
    } else if (name == "--normals") {
        o.look.normals = true;
    } else if (name == "--open-edges") {
        o.look.openEdges = true;
    } else if (name == "--size") {
        // The value splits at its first 'x': "1024x768" gives width 1024 and height 768, while
        // "1024" or "1024x" is refused.
        const std::size_t x = value.find('x');
        if (x == std::string_view::npos || !ParseSide(value.substr(0, x), o.width) ||
            !ParseSide(value.substr(x + 1), o.height))
            return "--size takes WIDTHxHEIGHT, each 1 to 16384, not '" + std::string(value) + "'";
    } else if (name == "--background") {
        // QColor::fromString reads "#rrggbb" and named colours; the channels are kept as floats
        // from 0 to 1.
        const QColor colour = QColor::fromString(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
        if (!colour.isValid())
            return "--background takes #rrggbb or a colour's name, not '" + std::string(value) + "'";
        o.look.background = std::array<float, 3>{static_cast<float>(colour.redF()),
                                                 static_cast<float>(colour.greenF()),
                                                 static_cast<float>(colour.blueF())};
    } else {
        // The options with choices: their order is the table's.
        const int index = ChoiceIndex(row, value);
        if (index < 0)
            return std::string(name) + " takes " + std::string(row.choices) + ", not '" + std::string(value) + "'";
        // For --edges and the view side, the index becomes the enum value directly, so the table's
        // choice order must follow EdgeChoice and ViewSide. For the other options, only the first
        // choice sets the flag true.
        if (name == "--edges")
            o.look.edges = static_cast<EdgeChoice>(index);
        else if (name == "--lights")
            o.look.lightsOn = index == 0;
        else if (name == "--vertex-colours")
            o.look.vertexColours = index == 0;
        else if (name == "--smooth-shading")
            o.look.smoothShading = index == 0;
        else
            o.look.side = static_cast<ViewSide>(index);
    }
    // An empty string means success; the caller treats any other string as the error.
    return {};
}

}  // namespace

ScreenshotParse ParseScreenshotOptions(const std::vector<std::string_view>& args)
{
    ScreenshotParse parsed;
    ScreenshotOptions& o = parsed.options;
    const CommandRow& command = RowOf(CliCommand::Screenshot);
    // fail stores the message and returns a copy of parsed, so each early return carries ok false
    // and the error.
    const auto fail = [&parsed](std::string error) {
        parsed.error = std::move(error);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Shared options are tried first; any status other than Taken or NotShared is an error.
        const SharedOptionRead shared = ReadSharedOption(args, i, o);
        if (shared.status == SharedOptionStatus::Taken)
            continue;
        if (shared.status != SharedOptionStatus::NotShared)
            return fail(shared.error);
        const std::string_view arg = args[i];
        const CommandRow* option = PictureOptionNamed(arg);
        // The output flag always takes a value; a picture option takes one only when its row has
        // exactly one operand.
        const bool takesValue = arg == command.option || (option && option->operands == 1);
        // Checked before args[++i] below, so that read stays in range.
        if (takesValue && i + 1 >= args.size())
            return fail(std::string(arg) + " needs a value");
        if (arg == command.option) {
            o.output = args[++i];
        } else if (option) {
            const std::string error = TakePictureOption(*option, takesValue ? args[++i] : std::string_view(), o);
            if (!error.empty())
                return fail(error);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return fail("unknown option '" + std::string(arg) + "' for " + std::string(command.option));
        } else {
            o.inputs.emplace_back(arg);
        }
    }
    // Both an output and at least one model are required, in whatever order they came.
    if (o.output.empty() || o.inputs.empty())
        return fail("usage: tarvelle " + std::string(command.synopsis));
    // Many models need a folder for their pictures.
    if (!o.ToFolder() && o.inputs.size() > 1)
        return fail(std::string(command.wrongOperands));
    // ok is set only here, after every check has passed.
    parsed.ok = true;
    return parsed;
}

}  // namespace tarvelle
