/*
 * Builds the usage text and parses the command line, both from the rows of the command table.
 * UsageText prints the synopses as usage lines, then each term with its description in a column,
 * then the exit statuses. ParseCliOptions sorts each argument into a command, a shared option,
 * --inspect or an operand. It then checks the chosen command's row for the operand count and for
 * which options go with that command.
 */
#include "app/cli_options.h"

namespace tarvelle {

std::string UsageText()
{
    std::string text;
    for (const CommandRow& row : CommandTable()) {
        // Rows with an empty synopsis share the line before. The first line gets "usage: tarvelle
        // " and the rest an indent of the same width, so the synopses line up.
        if (!row.synopsis.empty())
            text.append(text.empty() ? "usage: tarvelle " : "       tarvelle ").append(row.synopsis).append("\n");
    }
    text += "\n";
    // The descriptions start in one column, after the longest term.
    constexpr std::size_t TermWidth = 26;
    for (const CommandRow& row : CommandTable()) {
        std::string_view description = row.description;
        std::string term = "  " + std::string(row.term);
        // Padding every term to column 28 aligns the descriptions. resize would cut a term longer
        // than TermWidth, so every term in the table stays within 26 characters.
        term.resize(2 + TermWidth, ' ');
        while (!description.empty()) {
            const std::size_t end = description.find('\n');
            text.append(term).append(description.substr(0, end)).append("\n");
            description = end == std::string_view::npos ? std::string_view() : description.substr(end + 1);
            // Later lines of a description get a blank term, so they continue under the first.
            term.assign(2 + TermWidth, ' ');
        }
        // The words a value is one of, under its name in the term.
        if (!row.choices.empty()) {
            // The value's name follows the term's first space, so "--view SIDE" prints "SIDE:
            // front|back|..." in the description column.
            const std::string_view value = row.term.substr(row.term.find(' ') + 1);
            text.append(term).append(value).append(": ").append(row.choices).append("\n");
        }
    }
    return text + "\n"
                  "Exit status: 0 on success, 1 when a model cannot be loaded or written,\n"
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
    auto badValue = [&fail, &result](std::string message) {
        result.badValue = true;
        return fail(std::move(message));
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
        // A lone "-", any word not starting with '-', and everything after "--" are operands.
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The commands of the window program never reach here.
        if (const CommandRow* row = CommandSelectedBy(arg); row && !row->inWindowProgram) {
            // Help returns at once and leaves the rest of the line unread, but errors earlier on
            // the line have already returned.
            if (*row->command == CliCommand::Help) {
                // Help wins over anything else on the line.
                options.command = CliCommand::Help;
                result.ok = true;
                return result;
            }
            // A second command fails, even when it is the same one repeated.
            if (!setCommand(*row->command))
                return fail("more than one command given");
            continue;
        }
        const SharedOptionRead shared = ReadSharedOption(args, i, options);
        if (shared.status == SharedOptionStatus::MissingValue)
            return fail(shared.error);
        if (shared.status == SharedOptionStatus::BadValue)
            return badValue(shared.error);
        if (shared.status == SharedOptionStatus::Taken)
            continue;
        if (arg == "--inspect" || arg == "--inspect=places") {
            options.inspect = true;
            options.inspectPlaces = options.inspectPlaces || arg == "--inspect=places";
            continue;
        }
        return fail("unknown option '" + std::string(arg) + "'");
    }

    if (!haveCommand)
        return fail("no command given");
    const CommandRow& row = RowOf(options.command);
    const auto needed = static_cast<std::size_t>(row.operands);
    // With moreOperands set, the needed count or more is allowed: --json takes one or more paths,
    // --info exactly one, and the exports exactly two.
    if (operands.size() != needed && !(row.moreOperands && operands.size() > needed))
        return fail(std::string(row.wrongOperands));
    // Of the commands that can reach here, only --json has moreOperands.
    if (options.jobs != 0 && !row.moreOperands)
        return fail("--jobs goes with --json");
    if (options.inspectPlaces && options.command != CliCommand::Json)
        return fail("--inspect=places goes with --json");
    if (options.inspect && options.command != CliCommand::Json && options.command != CliCommand::Info)
        return fail("--inspect goes with --info or --json");
    if (row.operands == 1) {
        options.input = operands[0];
        options.inputs.assign(operands.begin(), operands.end());
    } else if (row.operands == 2) {
        // The exports take OUT before FILE: "--export-obj a.obj b.obj" loads b.obj and writes
        // a.obj, and inputs stays empty for them.
        options.output = operands[0];
        options.input = operands[1];
    }
    result.ok = true;
    return result;
}

}  // namespace tarvelle
