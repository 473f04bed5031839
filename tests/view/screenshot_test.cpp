/*
 * Tests the screenshot mode in two ways. First, the option parser is called directly with argument
 * lists, and the fields of its result are checked. Second, the built program is run as a child
 * process through the shell and judged by three things: its exit status, the stderr lines that
 * begin with "tarvelle: ", and the PNG it writes, which is read back with QImage. ExitStatus and
 * ProgramErrors wrap std::system and popen for those runs. Outputs go under testing::TempDir() and
 * are removed before runs whose checks depend on a fresh file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/screenshot_options.h"

namespace tarvelle {
namespace {

TEST(ScreenshotOptions, SizeDefaultsAndErrors)
{
    // With only an output and an input, the size is 800x600 and fit is on; options and the input
    // may come in any order, as the sized case below puts the input first.
    const ScreenshotParse plain = ParseScreenshotOptions({"--screenshot", "out.png", "model.obj"});
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_EQ(plain.options.output, "out.png");
    EXPECT_EQ(plain.options.input, "model.obj");
    EXPECT_EQ(plain.options.width, 800);
    EXPECT_EQ(plain.options.height, 600);
    EXPECT_TRUE(plain.options.fit);
    // --no-fit, even before --screenshot, turns fit off.
    const ScreenshotParse fixed = ParseScreenshotOptions({"--no-fit", "--screenshot", "out.png", "model.obj"});
    ASSERT_TRUE(fixed.ok) << fixed.error;
    EXPECT_FALSE(fixed.options.fit);

    const ScreenshotParse sized = ParseScreenshotOptions({"model.obj", "--size", "320x200", "--screenshot", "o.png"});
    ASSERT_TRUE(sized.ok) << sized.error;
    EXPECT_EQ(sized.options.width, 320);
    EXPECT_EQ(sized.options.height, 200);

    // Each list must be refused with a non-empty message: no input, no output name, a size without
    // an x, a zero side, a side of 99999, two inputs, and an unknown option.
    for (const auto& bad : std::vector<std::vector<std::string_view>>{
             {"--screenshot", "o.png"},
             {"--screenshot"},
             {"--screenshot", "o.png", "--size", "320", "m.obj"},
             {"--screenshot", "o.png", "--size", "0x10", "m.obj"},
             {"--screenshot", "o.png", "--size", "10x99999", "m.obj"},
             {"--screenshot", "o.png", "a.obj", "b.obj"},
             {"--screenshot", "o.png", "--frobnicate", "m.obj"}}) {
        const ScreenshotParse parsed = ParseScreenshotOptions(bad);
        EXPECT_FALSE(parsed.ok);
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(ScreenshotOptions, ScaleGivenOrSearched)
{
    // Each case gives the arguments, whether they parse and, if they do, the expected scaleGiven,
    // autoScale and scale. Both "--scale 100" and "--scale=0.5" are accepted. "auto" sets both
    // flags but leaves scale at 1.0. A trailing --scale with no value is refused.
    const struct {
        std::vector<std::string_view> args;
        bool ok, given, automatic;
        double scale;
    } cases[] = {
        {{"--screenshot", "o.png", "m.obj"}, true, false, false, 1.0},
        {{"--scale", "100", "--screenshot", "o.png", "m.obj"}, true, true, false, 100.0},
        {{"--screenshot", "o.png", "--scale=0.5", "m.obj"}, true, true, false, 0.5},
        {{"--scale", "auto", "--screenshot", "o.png", "m.obj"}, true, true, true, 1.0},
        {{"--scale", "0", "--screenshot", "o.png", "m.obj"}, false, false, false, 0.0},
        {{"--scale", "ten", "--screenshot", "o.png", "m.obj"}, false, false, false, 0.0},
        {{"--screenshot", "o.png", "m.obj", "--scale"}, false, false, false, 0.0},
    };
    for (const auto& c : cases) {
        const ScreenshotParse parsed = ParseScreenshotOptions(c.args);
        ASSERT_EQ(parsed.ok, c.ok) << c.args.size() << " " << parsed.error;
        // A refused scale must name --scale in its message; the option fields are not checked
        // then.
        if (!c.ok) {
            EXPECT_NE(parsed.error.find("--scale"), std::string::npos) << parsed.error;
            continue;
        }
        EXPECT_EQ(parsed.options.scaleGiven, c.given);
        EXPECT_EQ(parsed.options.autoScale, c.automatic);
        EXPECT_EQ(parsed.options.scale, c.scale);
        EXPECT_EQ(parsed.options.input, "m.obj");
    }
}

// Stderr is discarded so only the status matters; WEXITSTATUS takes the child's exit code from
// what std::system returns, so a run ending with exit(2) gives 2.
int ExitStatus(const std::string& command) { return WEXITSTATUS(std::system((command + " 2>/dev/null").c_str())); }

// The lines of a command's stderr that the program wrote (Qt may add its own).
std::string ProgramErrors(const std::string& command)
{
    std::string err;
    // The order of the redirections matters: 2>&1 first points stderr at the pipe, then >/dev/null
    // moves stdout alone, so only stderr is read.
    FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    char buffer[1024];
    // Only lines starting with "tarvelle: " are kept, which drops Qt's own messages; if popen
    // fails the result is an empty string.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        if (std::string_view(buffer).starts_with("tarvelle: "))
            err += buffer;
    }
    if (pipe)
        pclose(pipe);
    return err;
}

TEST(ScreenshotCommand, WritesAPngOfTheAskedSize)
{
    const std::string out = testing::TempDir() + "tarvelle_screenshot.png";
    // Removed first so that a file left by an earlier run cannot pass the checks.
    std::remove(out.c_str());
    const std::string model = std::string(TARVELLE_SAMPLES_DIR) + "/textured_cube.obj";
    // The image read back must be exactly the 320x200 asked for.
    ASSERT_EQ(ExitStatus(std::string(TARVELLE_BINARY) + " --screenshot " + out + " --size 320x200 " + model), 0);
    const QImage image(QString::fromStdString(out));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(320, 200));
    // The light background after a load, at a corner.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(191, 217, 242));
}

TEST(ScreenshotCommand, FailuresExitWithStatus)
{
    const std::string out = testing::TempDir() + "tarvelle_screenshot_fail.png";
    const std::string model = std::string(TARVELLE_SAMPLES_DIR) + "/unit_cube.obj";
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset there is nothing to draw on and the
    // run must exit 1; a missing model also exits 1, while a --size without an x is a usage error
    // and exits 2.
    EXPECT_EQ(ExitStatus("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(TARVELLE_BINARY) +
                  " --screenshot " + out + " " + model),
              1);
    EXPECT_EQ(ExitStatus(std::string(TARVELLE_BINARY) + " --screenshot " + out + " /no/such/model.obj"), 1);
    EXPECT_EQ(ExitStatus(std::string(TARVELLE_BINARY) + " --screenshot " + out + " --size 3 " + model), 2);
}

// A fresh X server whose only client leaves resets, refusing connections
// meanwhile: the display check must not be that client, or Qt finds no
// display.
TEST(ScreenshotCommand, DrawsOnAServerOfItsOwn)
{
    const std::string out = testing::TempDir() + "tarvelle_screenshot_own_server.png";
    const std::string model = std::string(TARVELLE_SAMPLES_DIR) + "/unit_cube.obj";
    // Three runs, each under a new server from xvfb-run -a, so a reset between the display check
    // and Qt's connection would show as a nonzero status in some run.
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(ExitStatus("xvfb-run -a -s '-screen 0 320x240x24' " + std::string(TARVELLE_BINARY) +
                             " --screenshot " + out + " --size 160x120 " + model),
                  0)
            << "run " << run;
    }
}

// A failed load is told as the other commands tell it, line number included.
TEST(ScreenshotCommand, FailedLoadIsToldWithItsLine)
{
    const std::string out = testing::TempDir() + "tarvelle_screenshot_fault.png";
    const std::string model = std::string(TARVELLE_TEST_DATA_DIR) + "/face_corner_fault_on_line_5.obj";
    // The prefixed stderr of --screenshot must equal that of --info for the same file, and must
    // hold the model path followed by ":5: ".
    const std::string told = ProgramErrors(std::string(TARVELLE_BINARY) + " --screenshot " + out + " " + model);
    EXPECT_EQ(told, ProgramErrors(std::string(TARVELLE_BINARY) + " --info " + model));
    EXPECT_NE(told.find(model + ":5: "), std::string::npos) << told;
}

}  // namespace
}  // namespace tarvelle

namespace tarvelle {
namespace {

// Colours of the picture other than the background's.
bool DrewSomething(const std::string& path)
{
    // The top-left pixel is taken as the background, and any pixel that differs means something
    // was drawn; an unreadable file counts as nothing drawn.
    const QImage image(QString::fromStdString(path));
    if (image.isNull())
        return false;
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

// A model drawn in small units is drawn whole at the scale the window
// chooses (the one its bar would offer, which keeps every triangle with room
// to spare); at a scale given, a picture left empty is said to be.
TEST(ScreenshotCommand, SmallUnitsModelIsDrawnAtItsScale)
{
    const std::string out = testing::TempDir() + "tarvelle_screenshot_small.png";
    const std::string model = std::string(TARVELLE_SAMPLES_DIR) + "/small_cube.obj";
    const std::string program = std::string(TARVELLE_BINARY);
    // With no --scale, all 12 triangles are under the tolerance of 0.0001 at scale 1, so the
    // program loads at scale 100, says so in a single line, and the picture must not be blank.
    const std::string chosen =
        ProgramErrors(program + " --screenshot " + out + " --size 160x120 " + model);
    EXPECT_EQ(chosen, "tarvelle: " + model + ": 12 of the 12 triangles read are smaller than the tolerance of "
                          "0.0001 at scale 1: loaded at scale 100, measures in the file's units (--scale 1 loads "
                          "it as written)\n");
    EXPECT_TRUE(DrewSomething(out));

    std::remove(out.c_str());
    // --scale auto reports its own choice, 10 here, which differs from the 100 chosen with no
    // option.
    EXPECT_EQ(ProgramErrors(program + " --scale auto --screenshot " + out + " --size 160x120 " + model),
              "tarvelle: --scale auto chose 10\n");
    EXPECT_TRUE(DrewSomething(out));

    std::remove(out.c_str());
    // At --scale 1 every triangle is refused, yet the run still exits 0, only warns twice, and
    // leaves a picture of the background alone.
    const std::string command = program + " --scale 1 --screenshot " + out + " --size 160x120 " + model;
    EXPECT_EQ(ExitStatus(command), 0);
    EXPECT_EQ(ProgramErrors(command),
              "tarvelle: warning: " + model + ": 12 degenerate triangles refused, 12 of them only for being small: "
                  "the tolerance of 0.0001 is absolute (--scale auto finds a scale that keeps them)\n"
                  "tarvelle: warning: " + model + ": nothing to draw: all 12 triangles read were refused, so the "
                  "picture shows only the background\n");
    EXPECT_FALSE(DrewSomething(out));
}

}  // namespace
}  // namespace tarvelle
