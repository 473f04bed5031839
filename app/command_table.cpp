/*
 * Holds the one table of commands and options and answers lookups into it. Each lookup is a linear
 * scan in listed order, so the first matching row wins, and a row's position is also where the
 * usage text lists it. Which lookup finds a row depends only on its fields. A row with a command
 * and an option selects a command; a row without a command but in the window program is a picture
 * option; a row marked shared is a shared option. Rows with an empty option are read only by the
 * usage text.
 */
#include "app/command_table.h"

#include <array>

namespace tarvelle {

namespace {

// Fields follow CommandRow's order, and a row may leave off its trailing fields, which then take
// their defaults. The picture options have inWindowProgram set but no command, so
// PictureOptionNamed finds them and CommandSelectedBy never does. --jobs, --scale and --force are
// the rows marked shared. Rows such as "--json PATH...", "--inspect" and "--scale auto" have an
// empty option, so no lookup returns them and they only add lines to the usage text. Each term
// stays within the 26 characters UsageText pads to.
constexpr std::array Rows{
    CommandRow{CliCommand::Window, "", "", 1, true, "[FILE]", "FILE",
               "open the window and load FILE in it; without\n"
               "FILE, open the window empty",
               ""},
    CommandRow{CliCommand::Screenshot, "--screenshot", "", 1, true,
               "[--scale F|auto] [--force] --screenshot OUT.png|OUTDIR/ [picture options] PATH...",
               "--screenshot OUT.png",
               "load PATH as the window does and write one\n"
               "frame of the view to OUT.png, no display needed;\n"
               "to a folder OUTDIR/ (its name ending in /), one\n"
               "PNG per model of the files and folders PATH...",
               "--screenshot OUT.png takes one model file; give a folder OUTDIR/ for more", true},
    // The picture options: the screenshot's parser reads them here.
    CommandRow{std::nullopt, "--size", "", 1, true, "", "--size WxH", "the picture's size (800x600)", ""},
    CommandRow{std::nullopt, "--no-fit", "", 0, true, "", "--no-fit",
               "the fixed camera, not the model framed as the\n"
               "window frames it",
               ""},
    CommandRow{std::nullopt, "--view", "", 1, true, "", "--view SIDE", "the side the model is seen from (front)", "",
               false, "front|back|left|right|top|bottom|iso"},
    CommandRow{std::nullopt, "--edges", "", 1, true, "", "--edges WHICH",
               "the edges drawn: of the faces as read (face),\n"
               "of every triangle (both draws these too), or\n"
               "none",
               "", false, "face|triangle|both|none"},
    CommandRow{std::nullopt, "--lights", "", 1, true, "", "--lights STATE", "lighting (on)", "", false,
               "on|off"},
    CommandRow{std::nullopt, "--vertex-colours", "", 1, true, "", "--vertex-colours STATE",
               "faces in the colours of their corners where\n"
               "the model gives them (on), or in their materials'",
               "", false, "on|off"},
    CommandRow{std::nullopt, "--smooth-shading", "", 1, true, "", "--smooth-shading STATE",
               "faces lit with their vertices' normals, averaged\n"
               "over the triangles at each vertex, or each\n"
               "triangle with its own (off)",
               "", false, "on|off"},
    CommandRow{std::nullopt, "--normals", "", 0, true, "", "--normals", "a short blue line from every triangle", ""},
    CommandRow{std::nullopt, "--open-edges", "", 0, true, "", "--open-edges",
               "in red, the edges of one triangle only or of\n"
               "more than two",
               ""},
    CommandRow{std::nullopt, "--background", "", 1, true, "", "--background COLOUR",
               "#rrggbb or a colour's name (the light blue of\n"
               "the window after a load)",
               ""},
    CommandRow{CliCommand::Info, "--info", "", 1, false, "[--scale F|auto] [--inspect] --info FILE", "--info FILE",
               "load FILE and print its object tree with the\n"
               "measurements of every surface",
               "--info needs exactly one FILE"},
    CommandRow{CliCommand::Json, "--json", "", 1, false,
               "[--scale F|auto] [--jobs N] [--inspect[=places]] --json PATH...", "--json FILE",
               "the same tree and how the load went, as JSON",
               "--json needs a FILE, or files and folders", true},
    CommandRow{std::nullopt, "", "", 0, false, "", "--json PATH...",
               "given more than one file, or folders (searched\n"
               "for *.obj files at any depth, in sorted order):\n"
               "one line of JSON per model, with its file's\n"
               "size and the load's time; a model that fails is\n"
               "a line too, and the exit status is then 1",
               ""},
    CommandRow{std::nullopt, "--jobs", "", 1, false, "", "--jobs N",
               "with --json PATH... or --screenshot OUTDIR/:\n"
               "load N models at once (default: the number of\n"
               "cores), as many as the free memory allows;\n"
               "lines and pictures come in the same order",
               "", false, "", true},
    CommandRow{std::nullopt, "", "", 0, false, "", "--inspect",
               "with --info or --json: each surface's flaws too:\n"
               "shells, holes and open edges, non-manifold\n"
               "edges and vertices, duplicate, turned and\n"
               "self-intersecting triangles, Euler\n"
               "characteristic, and whether it bounds a solid",
               ""},
    CommandRow{std::nullopt, "", "", 0, false, "", "--inspect=places",
               "with --json: also where the flaws lie, up to\n"
               "100 of each kind per surface",
               ""},
    CommandRow{CliCommand::ExportObj, "--export-obj", "", 2, false, "[--scale F|auto] [--force] --export-obj OUT FILE",
               "--export-obj OUT FILE",
               "load FILE and write it to OUT as OBJ, with its\n"
               "material library beside OUT: the file's values,\n"
               "places and group names; texture coordinates\n"
               "and textures are kept, normals are never read",
               "--export-obj and --export-points need OUT and FILE"},
    CommandRow{CliCommand::ExportPoints, "--export-points", "", 2, false,
               "[--scale F|auto] [--force] --export-points OUT FILE", "--export-points OUT FILE",
               "load FILE and write its vertices to OUT, one\n"
               "\"x y z\" line each",
               "--export-obj and --export-points need OUT and FILE"},
    CommandRow{std::nullopt, "--scale", "", 1, false, "", "--scale F",
               "multiply every coordinate by F (above 0) while\n"
               "reading; points closer than 0.0001 are welded\n"
               "into one, so enlarge models drawn in units that\n"
               "small; the measures printed and the exports stay\n"
               "in the file's own units",
               "", false, "", true},
    CommandRow{std::nullopt, "", "", 0, false, "", "--scale auto",
               "load at the smallest power of ten from 1 to\n"
               "1000000 at which no more triangles are refused\n"
               "as smaller than that tolerance",
               ""},
    CommandRow{std::nullopt, "--force", "", 0, false, "", "--force",
               "let an export or a picture write over the\n"
               "model, its libraries or its textures",
               "", false, "", true},
    CommandRow{CliCommand::Help, "--help", "-h", 0, false, "--help | --version", "--help", "show this text", ""},
    CommandRow{CliCommand::Version, "--version", "", 0, false, "", "--version", "show the version",
               "--version takes no file"},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const CommandRow> CommandTable() { return Rows; }

const CommandRow& RowOf(CliCommand command)
{
    for (const CommandRow& row : Rows) {
        // Only a row carrying this command matches; the options' rows carry none and never match.
        if (row.command == command)
            return row;
    }
    // Every CliCommand value has a row, so the scan returns before reaching this line; otherwise
    // the window's row, listed first, would come back.
    return Rows.front();
}

const CommandRow* PictureOptionNamed(std::string_view arg)
{
    for (const CommandRow& row : Rows) {
        // A row matches only when it has no command and has inWindowProgram set, which holds for
        // the ten picture options from --size to --background. The screenshot row carries a
        // command and is left out.
        if (!row.command && row.inWindowProgram && arg == row.option)
            return &row;
    }
    return nullptr;
}

const CommandRow* SharedOptionNamed(std::string_view name)
{
    for (const CommandRow& row : Rows) {
        // The shared flag alone decides, so only --jobs, --scale and --force match. The name must
        // equal option exactly, so "--scale=2" finds no row here.
        if (row.shared && name == row.option)
            return &row;
    }
    return nullptr;
}

const CommandRow* CommandSelectedBy(std::string_view arg)
{
    for (const CommandRow& row : Rows) {
        // The empty-option test keeps the window's row out, so a lone FILE never selects through
        // this scan. The alias lets "-h" select help. The screenshot row is found too, and the
        // caller decides whether its program takes it.
        if (row.command && !row.option.empty() && (arg == row.option || (!row.alias.empty() && arg == row.alias)))
            return &row;
    }
    return nullptr;
}

}  // namespace tarvelle
