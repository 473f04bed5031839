#include "app/cli_options.h"

#include <gtest/gtest.h>

namespace tarvelle {
namespace {

struct GoodCase {
    std::vector<std::string_view> args;
    CliCommand command;
    std::string input;
    std::string output;
    double scale;
};

TEST(CliOptions, AcceptsEveryCommandWithItsOperands)
{
    const GoodCase cases[] = {
        {{"--info", "m.obj"}, CliCommand::Info, "m.obj", "", 1.0},
        {{"--export-obj", "out.obj", "m.obj"}, CliCommand::ExportObj, "m.obj", "out.obj", 1.0},
        {{"--export-points", "p.txt", "m.obj"}, CliCommand::ExportPoints, "m.obj", "p.txt", 1.0},
        {{"--scale", "1000", "--info", "m.obj"}, CliCommand::Info, "m.obj", "", 1000.0},
        {{"--info", "m.obj", "--scale=0.5"}, CliCommand::Info, "m.obj", "", 0.5},
        {{"--scale", "-2.5e1", "--export-obj", "o", "i"}, CliCommand::ExportObj, "i", "o", -25.0},
        {{"--info", "--", "-odd.obj"}, CliCommand::Info, "-odd.obj", "", 1.0},
        {{"--version"}, CliCommand::Version, "", "", 1.0},
        {{"--help"}, CliCommand::Help, "", "", 1.0},
        {{"--info", "--help"}, CliCommand::Help, "", "", 1.0},
        {{"-h"}, CliCommand::Help, "", "", 1.0},
    };
    for (const GoodCase& c : cases) {
        const CliParseResult result = ParseCliOptions(c.args);
        SCOPED_TRACE(c.args.empty() ? "" : std::string(c.args.front()));
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.options.command, c.command);
        EXPECT_EQ(result.options.input, c.input);
        EXPECT_EQ(result.options.output, c.output);
        EXPECT_EQ(result.options.scale, c.scale);
    }
}

TEST(CliOptions, RefusesWrongUsageWithAReason)
{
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
        {"--scale", "abc", "--info", "m.obj"},
        {"--scale", "1,5", "--info", "m.obj"},
        {"--scale", "inf", "--info", "m.obj"},
        {"--scale", "1e999", "--info", "m.obj"},
        {"--scale=", "--info", "m.obj"},
    };
    for (const auto& args : cases) {
        const CliParseResult result = ParseCliOptions(args);
        EXPECT_FALSE(result.ok) << (args.empty() ? "(no arguments)" : std::string(args.back()));
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(CliOptions, UsageNamesEveryCommand)
{
    const std::string usage = UsageText();
    for (const char* word : {"tarvelle [FILE]", "--screenshot OUT.png", "--info FILE", "--export-obj OUT FILE",
                             "--export-points OUT FILE", "--scale F", "--help", "--version"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace tarvelle
