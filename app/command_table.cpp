#include "app/command_table.h"

#include <array>

namespace tarvelle {

namespace {

constexpr std::array Rows{
    CommandRow{CliCommand::Window, "", "", 1, true, "[FILE]", "FILE",
               "open the window and load FILE in it; without\n"
               "FILE, open the window empty",
               ""},
    CommandRow{CliCommand::Screenshot, "--screenshot", "", 1, true,
               "[--scale F|auto] --screenshot OUT.png [--size WxH] [--no-fit] FILE", "--screenshot OUT.png",
               "load FILE as the window does and write one frame\n"
               "of the view to OUT.png (--size WxH, 800x600 if\n"
               "not given), the model framed as the window\n"
               "frames it (--no-fit: the fixed camera); needs a\n"
               "display, such as xvfb-run",
               "--screenshot takes one model file"},
    CommandRow{CliCommand::Info, "--info", "", 1, false, "[--scale F|auto] --info FILE", "--info FILE",
               "load FILE and print its object tree with the\n"
               "measurements of every surface",
               "--info needs exactly one FILE"},
    CommandRow{CliCommand::Json, "--json", "", 1, false, "[--scale F|auto] [--jobs N] --json PATH...", "--json FILE",
               "the same tree and how the load went, as JSON",
               "--json needs a FILE, or files and folders", true},
    CommandRow{std::nullopt, "", "", 0, false, "", "--json PATH...",
               "given more than one file, or folders (searched\n"
               "for *.obj files at any depth, in sorted order):\n"
               "one line of JSON per model, with its file's\n"
               "size and the load's time; a model that fails is\n"
               "a line too, and the exit status is then 1",
               ""},
    CommandRow{std::nullopt, "", "", 0, false, "", "--jobs N",
               "with --json PATH...: load N models at once\n"
               "(default: the number of cores), as many as the\n"
               "free memory allows; lines come in the same order",
               ""},
    CommandRow{CliCommand::ExportObj, "--export-obj", "", 2, false, "[--scale F|auto] [--force] --export-obj OUT FILE",
               "--export-obj OUT FILE",
               "load FILE and write it to OUT as OBJ, with its\n"
               "material library beside OUT; texture coordinates\n"
               "and textures are kept, normals are never read",
               "--export-obj and --export-points need OUT and FILE"},
    CommandRow{CliCommand::ExportPoints, "--export-points", "", 2, false,
               "[--scale F|auto] [--force] --export-points OUT FILE", "--export-points OUT FILE",
               "load FILE and write its vertices to OUT, one\n"
               "\"x y z\" line each",
               "--export-obj and --export-points need OUT and FILE"},
    CommandRow{std::nullopt, "", "", 0, false, "", "--scale F",
               "multiply every coordinate by F while reading;\n"
               "points closer than 0.0001 are welded into one,\n"
               "so enlarge models drawn in small units; the\n"
               "measures printed stay in the file's own units",
               ""},
    CommandRow{std::nullopt, "", "", 0, false, "", "--scale auto",
               "load at the smallest power of ten from 1 to\n"
               "1000000 at which no more triangles are refused\n"
               "as smaller than that tolerance",
               ""},
    CommandRow{std::nullopt, "", "", 0, false, "", "--force",
               "let an export write over the model, its\n"
               "libraries or its textures",
               ""},
    CommandRow{CliCommand::Help, "--help", "-h", 0, false, "--help | --version", "--help", "show this text", ""},
    CommandRow{CliCommand::Version, "--version", "", 0, false, "", "--version", "show the version",
               "--version takes no file"},
};

}  // namespace

std::span<const CommandRow> CommandTable() { return Rows; }

const CommandRow& RowOf(CliCommand command)
{
    for (const CommandRow& row : Rows) {
        if (row.command == command)
            return row;
    }
    return Rows.front();
}

const CommandRow* CommandSelectedBy(std::string_view arg)
{
    for (const CommandRow& row : Rows) {
        if (row.command && !row.option.empty() && (arg == row.option || (!row.alias.empty() && arg == row.alias)))
            return &row;
    }
    return nullptr;
}

}  // namespace tarvelle
