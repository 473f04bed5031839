/*
 * Tests the command-line parser against accepted and refused argument lists, the extra fields
 * --json, --jobs and --inspect fill, the column layout of the usage text, and which window entry
 * point claims a command line. Each table runs through ParseCliOptions and is checked field by
 * field, or for a refusal that carries a message.
 */
#include "app/cli_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/window_launch.h"

namespace tarvelle {
namespace {

// One accepted argument list and the command, paths and scale its parse must give; an empty string
// marks an operand the command does not take.
struct GoodCase {
    std::vector<std::string_view> args;
    CliCommand command;
    std::string input;
    std::string output;
    double scale;
};

TEST(CliOptions, AcceptsEveryCommandWithItsOperands)
{
    // Operands and --scale may come in either order or with '=', a scale may carry a sign and
    // exponent (+2.5e1 is 25), "--" makes "-odd.obj" a path, and --help wins even after another
    // command.
    const GoodCase cases[] = {
        {{"--info", "m.obj"}, CliCommand::Info, "m.obj", "", 1.0},
        {{"--export-obj", "out.obj", "m.obj"}, CliCommand::ExportObj, "m.obj", "out.obj", 1.0},
        {{"--export-points", "p.txt", "m.obj"}, CliCommand::ExportPoints, "m.obj", "p.txt", 1.0},
        {{"--scale", "1000", "--info", "m.obj"}, CliCommand::Info, "m.obj", "", 1000.0},
        {{"--info", "m.obj", "--scale=0.5"}, CliCommand::Info, "m.obj", "", 0.5},
        {{"--scale", "+2.5e1", "--export-obj", "o", "i"}, CliCommand::ExportObj, "i", "o", 25.0},
        {{"--info", "--", "-odd.obj"}, CliCommand::Info, "-odd.obj", "", 1.0},
        {{"--version"}, CliCommand::Version, "", "", 1.0},
        {{"--help"}, CliCommand::Help, "", "", 1.0},
        {{"--info", "--help"}, CliCommand::Help, "", "", 1.0},
        {{"-h"}, CliCommand::Help, "", "", 1.0},
    };
    for (const GoodCase& c : cases) {
        const CliParseResult result = ParseCliOptions(c.args);
        // The first argument names the failing case in the test output.
        SCOPED_TRACE(c.args.empty() ? "" : std::string(c.args.front()));
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.options.command, c.command);
        EXPECT_EQ(result.options.input, c.input);
        EXPECT_EQ(result.options.output, c.output);
        // Exact comparison holds because every expected scale (1, 1000, 0.5, 25) is exactly
        // representable as a double.
        EXPECT_EQ(result.options.scale, c.scale);
    }
}

TEST(CliOptions, RefusesWrongUsageWithAReason)
{
    // Refused: missing or extra operands, two commands, an unknown option, a scale that is absent,
    // zero, negative (even -0), NaN, infinite, out of range or comma-decimal, and --jobs without
    // --json, without a value, below 1, with trailing text, or above 256.
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"m.obj"},
        {"--info"},
        {"--info", "a.obj", "b.obj"},
        {"--export-obj", "m.obj"},
        {"--export-points", "a", "b", "c"},
        {"--info", "m.obj", "--export-obj", "o", "m.obj"},
        {"--version", "m.obj"},
        {"--frobnicate", "m.obj"},
        {"--info", "m.obj", "--scale"},
        {"--scale", "0", "--info", "m.obj"},
        {"--scale", "-1", "--info", "m.obj"},
        {"--scale", "-0", "--info", "m.obj"},
        {"--scale", "nan", "--info", "m.obj"},
        {"--scale", "abc", "--info", "m.obj"},
        {"--scale", "1,5", "--info", "m.obj"},
        {"--scale", "inf", "--info", "m.obj"},
        {"--scale", "1e999", "--info", "m.obj"},
        {"--scale=", "--info", "m.obj"},
        {"--json"},
        {"--jobs", "2", "--info", "m.obj"},
        {"--json", "m.obj", "--jobs"},
        {"--jobs", "0", "--json", "m.obj"},
        {"--jobs", "-1", "--json", "m.obj"},
        {"--jobs=2x", "--json", "m.obj"},
        {"--jobs=257", "--json", "m.obj"},
    };
    for (const auto& args : cases) {
        const CliParseResult result = ParseCliOptions(args);
        EXPECT_FALSE(result.ok) << (args.empty() ? "(no arguments)" : std::string(args.back()));
        // A refusal must always carry a reason, not just ok set false.
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(CliOptions, JsonTakesManyPathsAndJobs)
{
    // --json gathers every path after it, with --jobs allowed between paths; input keeps the first
    // path and inputs keeps them all.
    const CliParseResult many = ParseCliOptions({"--json", "a.obj", "folder", "--jobs", "3", "b.obj"});
    ASSERT_TRUE(many.ok) << many.error;
    EXPECT_EQ(many.options.input, "a.obj");
    EXPECT_EQ(many.options.inputs, (std::vector<std::string>{"a.obj", "folder", "b.obj"}));
    EXPECT_EQ(many.options.jobs, 3);
    // 256 is accepted here while 257 is refused above, fixing the upper bound of --jobs.
    const CliParseResult one = ParseCliOptions({"--jobs=256", "--json", "a.obj"});
    ASSERT_TRUE(one.ok) << one.error;
    EXPECT_EQ(one.options.inputs, std::vector<std::string>{"a.obj"});
    EXPECT_EQ(one.options.jobs, 256);
    // Unless given, the jobs follow the cores.
    EXPECT_EQ(ParseCliOptions({"--json", "a.obj"}).options.jobs, 0);
}

TEST(CliOptions, InspectGoesWithInfoOrJson)
{
    const CliParseResult info = ParseCliOptions({"--info", "m.obj", "--inspect"});
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_TRUE(info.options.inspect);
    EXPECT_FALSE(info.options.inspectPlaces);
    // "=places" sets both flags, and --inspect may come before --json.
    const CliParseResult json = ParseCliOptions({"--inspect=places", "--json", "a.obj", "b.obj"});
    ASSERT_TRUE(json.ok) << json.error;
    EXPECT_TRUE(json.options.inspect);
    EXPECT_TRUE(json.options.inspectPlaces);
    EXPECT_FALSE(ParseCliOptions({"--json", "a.obj"}).options.inspect);
    // --inspect is refused with --export-obj, "=places" with --info, and an empty value; each
    // error must name the option.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--inspect", "--export-obj", "o", "m.obj"},
          std::vector<std::string_view>{"--inspect=places", "--info", "m.obj"},
          std::vector<std::string_view>{"--inspect=", "--json", "m.obj"}}) {
        const CliParseResult result = ParseCliOptions(args);
        EXPECT_FALSE(result.ok) << args[0];
        EXPECT_NE(result.error.find("--inspect"), std::string::npos) << result.error;
    }
}

TEST(CliOptions, UsageNamesEveryCommand)
{
    const std::string usage = UsageText();
    for (const char* word : {"tarvelle [FILE]", "--screenshot OUT.png", "--info FILE", "--export-obj OUT FILE",
                             "--export-points OUT FILE", "--scale F", "--json PATH...", "--jobs N", "--help",
                             "--version"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // The list's descriptions all start in one column.
    std::istringstream lines(usage.substr(usage.find("\n\n") + 2));
    // Lines are read from after the first blank line up to the next one: each starts with two
    // spaces, index 27 is a space and index 28 begins the description.
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        SCOPED_TRACE(line);
        ASSERT_GT(line.size(), 28u);
        EXPECT_EQ(line.substr(0, 2), "  ");
        EXPECT_EQ(line[27], ' ');
        EXPECT_NE(line[28], ' ');
    }
}

// The window program runs a lone FILE, no arguments and the screenshot
// wherever it stands on the line; this one runs the rest.
TEST(WindowLaunch, ChoosesTheProgramThatRunsTheCommand)
{
    // Builds argv as main receives it: the program name first and a null terminator not counted in
    // argc; the pointers reach into args, which outlives both calls.
    const auto wants = [](std::vector<std::string> args) {
        args.insert(args.begin(), "tarvelle");
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int argc = static_cast<int>(args.size());
        return std::pair(WantsWindow(argc, argv.data()), WantsWindowCommand(argc, argv.data()));
    };
    // Each pair is (WantsWindow, WantsWindowCommand): no arguments or a lone file open the plain
    // window, a screenshot line goes to the window command, and --info or --help go to neither.
    EXPECT_EQ(wants({}), std::pair(true, false));
    EXPECT_EQ(wants({"m.obj"}), std::pair(true, false));
    EXPECT_EQ(wants({"m.obj", "--size", "10x10", "--screenshot", "o.png"}), std::pair(false, true));
    EXPECT_EQ(wants({"--info", "m.obj"}), std::pair(false, false));
    EXPECT_EQ(wants({"--help"}), std::pair(false, false));
}

}  // namespace
}  // namespace tarvelle
