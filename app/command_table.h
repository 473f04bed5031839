#pragma once
// The commands and options of the `tarvelle` program, one row each: what
// selects it, what it takes, which program runs it and how the usage text
// tells it. The usage text, the parser and the window launcher read this
// table and nothing else.

#include <optional>
#include <span>
#include <string_view>

namespace tarvelle {

enum class CliCommand { Window, Screenshot, Info, Json, ExportObj, ExportPoints, Help, Version };

struct CommandRow {
    std::optional<CliCommand> command;  // none for an option that changes a command
    std::string_view option;  // what selects the command or names the option; empty for the window, which a
                              // lone FILE selects, and for the options listed only
    std::string_view alias;   // another spelling of option, or empty
    int operands = 0;         // OUT and FILE, as many as it takes; for an option, 1 when it takes a value
    bool inWindowProgram = false;  // run by tarvelle-window; for an option, one only the screenshot takes
    std::string_view synopsis;  // its usage line after "tarvelle "; empty when it shares the one before
    std::string_view term;      // its entry in the list of the usage text
    std::string_view description;  // beside term, lines parted by '\n'
    std::string_view wrongOperands;  // what is said when it is given the wrong number of operands
    bool moreOperands = false;  // takes its last operand once or more
    std::string_view choices = {};  // the words an option's value is one of, parted by '|'; empty: any value
    bool shared = false;  // an option both the command line and the screenshot take, read alike
};

// In the order the usage text lists them.
std::span<const CommandRow> CommandTable();
// The row of command.
const CommandRow& RowOf(CliCommand command);
// The row of the picture option arg names, or nullptr.
const CommandRow* PictureOptionNamed(std::string_view arg);
// The row of the shared option name names, or nullptr.
const CommandRow* SharedOptionNamed(std::string_view name);
// The row of the command selected by arg, or nullptr when arg selects none.
const CommandRow* CommandSelectedBy(std::string_view arg);

}  // namespace tarvelle
