/*
 * Tests the screenshot command in two layers. First, ParseScreenshotOptions is called directly to
 * check its defaults, the values it accepts and the argument lists it refuses, and it is compared
 * with ParseCliOptions on the options both parsers share. Then the built program, named by
 * TARVELLE_BINARY, is run through the shell, and its PNGs are read back with QImage to check size
 * and pixels, along with its exit status and its own stderr lines. Environment prefixes remove the
 * display or hide the EGL vendor list, so each drawing path, and the case with neither, is
 * exercised. ExitStatus and ProgramErrors each run the command they are given, so a test that
 * needs both the status and the messages runs the program twice.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QColor>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cli_options.h"
#include "app/window/screenshot/screenshot_options.h"

namespace tarvelle {
namespace {

TEST(ScreenshotOptions, DefaultsValuesAndErrors)
{
    // The shortest complete line: one output, one model, and every other field at its default.
    // "out.png" has no trailing slash, so ToFolder is false.
    const ScreenshotParse plain = ParseScreenshotOptions({"--screenshot", "out.png", "model.obj"});
    ASSERT_TRUE(plain.ok) << plain.error;
    const ScreenshotOptions& o = plain.options;
    EXPECT_EQ(o.output, "out.png");
    EXPECT_EQ(o.inputs, std::vector<std::string>{"model.obj"});
    EXPECT_FALSE(o.ToFolder());
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fit);
    EXPECT_EQ(o.look.edges, EdgeChoice::Face);
    EXPECT_TRUE(o.look.lightsOn);
    EXPECT_TRUE(o.look.vertexColours);
    EXPECT_FALSE(o.look.smoothShading);
    EXPECT_FALSE(o.look.normals);
    EXPECT_FALSE(o.look.openEdges);
    EXPECT_EQ(o.look.side, ViewSide::Front);
    EXPECT_FALSE(o.look.background.has_value());

    // Options are collected wherever they sit, before or after --screenshot, and models are
    // gathered from both sides of it. The output "pics/" ends in a slash, so ToFolder is true,
    // which is what lets two models through here while two models into one file are refused below.
    const ScreenshotParse set = ParseScreenshotOptions(
        {"a.obj", "--size", "320x200", "--no-fit", "--edges", "both", "--lights", "off", "--vertex-colours", "off", "--smooth-shading", "on", "--normals", "--open-edges",
         "--view", "iso", "--background", "#ff8000", "--screenshot", "pics/", "b.obj"});
    ASSERT_TRUE(set.ok) << set.error;
    const ScreenshotOptions& s = set.options;
    EXPECT_TRUE(s.ToFolder());
    EXPECT_EQ(s.inputs, (std::vector<std::string>{"a.obj", "b.obj"}));
    EXPECT_EQ(s.width, 320);
    EXPECT_EQ(s.height, 200);
    EXPECT_FALSE(s.fit);
    EXPECT_EQ(s.look.edges, EdgeChoice::Both);
    EXPECT_FALSE(s.look.lightsOn);
    EXPECT_FALSE(s.look.vertexColours);
    EXPECT_TRUE(s.look.smoothShading);
    EXPECT_TRUE(s.look.normals);
    EXPECT_TRUE(s.look.openEdges);
    EXPECT_EQ(s.look.side, ViewSide::Iso);
    ASSERT_TRUE(s.look.background.has_value());
    // "#ff8000" is read channel by channel as a fraction of 255: ff gives 1.0, 80 gives 128/255
    // and 00 gives 0.0.
    EXPECT_EQ(*s.look.background, (std::array<float, 3>{1.0f, 128.0f / 255.0f, 0.0f}));

    // Every choice the table lists is taken, in the table's order.
    const std::pair<const char*, EdgeChoice> edges[] = {
        {"face", EdgeChoice::Face}, {"triangle", EdgeChoice::Triangle}, {"none", EdgeChoice::None}};
    // Each call builds a whole valid line, so only the word under test varies from one call to the
    // next.
    for (const auto& [word, choice] : edges)
        EXPECT_EQ(ParseScreenshotOptions({"--edges", word, "--screenshot", "o.png", "m.obj"}).options.look.edges, choice);
    const std::pair<const char*, ViewSide> sides[] = {{"front", ViewSide::Front}, {"back", ViewSide::Back},
                                                      {"left", ViewSide::Left},   {"right", ViewSide::Right},
                                                      {"top", ViewSide::Top},     {"bottom", ViewSide::Bottom}};
    for (const auto& [word, side] : sides)
        EXPECT_EQ(ParseScreenshotOptions({"--view", word, "--screenshot", "o.png", "m.obj"}).options.look.side, side);

    // Each list is refused for a single reason: no model; no output; a size without "x"; a zero
    // side; a side that is too large; two models into one file; an unknown option; edge words not
    // in the table (even the prefix "fac"); a lights word other than on or off; an empty view; a
    // colour with five hex digits or with no "#"; and an option left without its value at the end.
    for (const auto& bad : std::vector<std::vector<std::string_view>>{
             {"--screenshot", "o.png"},
             {"--screenshot"},
             {"--screenshot", "o.png", "--size", "320", "m.obj"},
             {"--screenshot", "o.png", "--size", "0x10", "m.obj"},
             {"--screenshot", "o.png", "--size", "10x99999", "m.obj"},
             {"--screenshot", "o.png", "a.obj", "b.obj"},
             {"--screenshot", "o.png", "--frobnicate", "m.obj"},
             {"--screenshot", "o.png", "--edges", "some", "m.obj"},
             {"--screenshot", "o.png", "--edges", "fac", "m.obj"},
             {"--screenshot", "o.png", "--lights", "dim", "m.obj"},
             {"--screenshot", "o.png", "--view", "", "m.obj"},
             {"--screenshot", "o.png", "--background", "#12345", "m.obj"},
             {"--screenshot", "o.png", "--background", "notacolour", "m.obj"},
             {"--screenshot", "o.png", "m.obj", "--view"}}) {
        const ScreenshotParse parsed = ParseScreenshotOptions(bad);
        // bad.back() names the last argument so a failing case can be told apart in the output.
        EXPECT_FALSE(parsed.ok) << bad.back();
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(ScreenshotOptions, ScaleGivenOrSearched)
{
    // Each row gives the arguments and the expected ok, scaleGiven, autoScale and scale. The loop
    // skips the other fields of refused rows, so only their ok value and error text matter.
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
        if (!c.ok) {
            // Every refused scale must name the option in its message, whether its value is zero,
            // not a number, or missing.
            EXPECT_NE(parsed.error.find("--scale"), std::string::npos) << parsed.error;
            continue;
        }
        EXPECT_EQ(parsed.options.scaleGiven, c.given);
        EXPECT_EQ(parsed.options.autoScale, c.automatic);
        // "auto" sets both scaleGiven and autoScale but leaves scale at 1.0, the same value as
        // when --scale is not given at all.
        EXPECT_EQ(parsed.options.scale, c.scale);
        EXPECT_EQ(parsed.options.inputs, std::vector<std::string>{"m.obj"});
    }
}

// The options both commands take are read alike: what one accepts the other
// does, and a value one refuses the other refuses in the same words.
TEST(ScreenshotOptions, SharedOptionsAsTheCommandLineReadsThem)
{
    // Each option is tried on two lines that differ only in their tail: "--json m.obj" for the
    // general parser and "--screenshot o/ m.obj" for the screenshot one.
    const struct {
        std::vector<std::string_view> option;
        bool ok;
    } cases[] = {
        {{"--jobs", "3"}, true},      {{"--jobs=256"}, true},      {{"--force"}, true},
        {{"--scale=+2.5e1"}, true},   {{"--jobs", "0"}, false},    {{"--jobs=257"}, false},
        {{"--jobs=2x"}, false},       {{"--scale", "-1"}, false},  {{"--scale="}, false},
        {{"--force=yes"}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> cli = c.option;
        cli.insert(cli.end(), {"--json", "m.obj"});
        std::vector<std::string_view> picture = c.option;
        picture.insert(picture.end(), {"--screenshot", "o/", "m.obj"});
        const CliParseResult line = ParseCliOptions(cli);
        const ScreenshotParse shot = ParseScreenshotOptions(picture);
        SCOPED_TRACE(c.option.front());
        ASSERT_EQ(line.ok, c.ok) << line.error;
        ASSERT_EQ(shot.ok, c.ok) << shot.error;
        // "--force=yes" is refused by both parsers but is left out of the message comparison and
        // the badValue check. Every other refused case must give identical messages and set
        // badValue on the general parser's result.
        if (!c.ok && c.option.front() != "--force=yes") {
            EXPECT_EQ(shot.error, line.error);
            EXPECT_TRUE(line.badValue);
            continue;
        }
        if (c.ok) {
            EXPECT_EQ(shot.options.jobs, line.options.jobs);
            EXPECT_EQ(shot.options.scale, line.options.scale);
            EXPECT_EQ(shot.options.force, line.options.force);
        }
    }
    // A value missing at the end of the line is named the same way.
    EXPECT_EQ(ParseScreenshotOptions({"--screenshot", "o/", "m.obj", "--jobs"}).error,
              ParseCliOptions({"--json", "m.obj", "--jobs"}).error);
}

// Runs the command through the shell with stderr discarded, and takes the exit code from the wait
// status that std::system returns.
int ExitStatus(const std::string& command) { return WEXITSTATUS(std::system((command + " 2>/dev/null").c_str())); }

// The lines of a command's stderr that the program wrote (Qt may add its own).
std::string ProgramErrors(const std::string& command)
{
    std::string err;
    // The redirections apply in order: stderr is joined to the pipe first, then stdout goes to
    // /dev/null, so only what was stderr is read.
    FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    char buffer[1024];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        // Each kept line keeps its newline, which lets callers count program lines by counting
        // '\n'.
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
    // The old picture is removed first, so reading it back shows that this run wrote it.
    std::remove(out.c_str());
    const std::string model = std::string(TARVELLE_SAMPLES_DIR) + "/textured_cube.obj";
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
    // A model that cannot be loaded ends with status 1, while a size refused during parsing ends
    // with status 2.
    EXPECT_EQ(ExitStatus(std::string(TARVELLE_BINARY) + " --screenshot " + out + " /no/such/model.obj"), 1);
    EXPECT_EQ(ExitStatus(std::string(TARVELLE_BINARY) + " --screenshot " + out + " --size 3 " + model), 2);
}

// The EGL vendor list hidden, EGL has no driver to offer.
const std::string NoEgl = "env __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent ";
// Unsets every variable Qt could use to find a display, so the program must draw without one.
const std::string NoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";

// Without a display the picture is drawn through EGL; without EGL through
// the display; both give the same pixels. With neither: one line, status 1.
TEST(ScreenshotCommand, DrawsWithoutADisplayAsWithOne)
{
    const std::string model = std::string(TARVELLE_SAMPLES_DIR) + "/textured_cube.obj";
    const std::string headless = testing::TempDir() + "tarvelle_screenshot_headless.png";
    const std::string onDisplay = testing::TempDir() + "tarvelle_screenshot_on_display.png";
    const std::string args = " --size 240x180 --view iso --open-edges " + model;
    ASSERT_EQ(ExitStatus(NoDisplay + TARVELLE_BINARY + " --screenshot " + headless + args), 0);
    ASSERT_EQ(ExitStatus(NoEgl + TARVELLE_BINARY + " --screenshot " + onDisplay + args), 0);
    const QImage a(QString::fromStdString(headless));
    const QImage b(QString::fromStdString(onDisplay));
    ASSERT_EQ(a.size(), QSize(240, 180));
    // QImage equality compares pixels, so both drawing paths must give identical bytes, not merely
    // similar pictures.
    EXPECT_EQ(a, b);

    const std::string none = testing::TempDir() + "tarvelle_screenshot_none.png";
    std::remove(none.c_str());
    // NoDisplay ends with a space after its unset options, so the EGL variable is added to the
    // same env call and both ways of drawing are removed at once.
    const std::string neither = NoDisplay + "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent " + TARVELLE_BINARY +
                                " --screenshot " + none + " " + model;
    EXPECT_EQ(ExitStatus(neither), 1);
    const std::string told = ProgramErrors(neither);
    // Exactly one program line is allowed, since ProgramErrors has already filtered out Qt's own
    // messages.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("no display"), std::string::npos) << told;
    // A run that cannot draw must leave no file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(none)));
}

// Each side asked for faces the camera: the cube's sides are coloured, and
// unlit they show their material's colour at the picture's centre.
TEST(ScreenshotCommand, ViewsFaceTheSideAskedFor)
{
    const std::string model = std::string(TARVELLE_TEST_DATA_DIR) + "/view/six_sides.obj";
    const std::pair<const char*, QColor> sides[] = {
        {"front", Qt::red},     {"back", Qt::green},      {"right", Qt::blue},
        {"left", Qt::yellow},   {"top", Qt::magenta},     {"bottom", Qt::cyan}};
    for (const auto& [side, colour] : sides) {
        const std::string out = testing::TempDir() + "tarvelle_side_" + side + ".png";
        // Lights off and no edges make the centre pixel exactly the material's colour. At 64x48
        // that centre is (32, 24).
        ASSERT_EQ(ExitStatus(NoDisplay + TARVELLE_BINARY + " --screenshot " + out + " --size 64x48 --lights off " +
                             "--edges none --view " + side + " " + model),
                  0);
        const QImage image(QString::fromStdString(out));
        EXPECT_EQ(image.pixelColor(32, 24), colour) << side;
    }
    // From the corner: front, right and top alike, in thirds of the middle.
    const std::string iso = testing::TempDir() + "tarvelle_side_iso.png";
    ASSERT_EQ(ExitStatus(NoDisplay + TARVELLE_BINARY + " --screenshot " + iso + " --size 120x120 --lights off " +
                         "--edges none --view iso " + model),
              0);
    const QImage image(QString::fromStdString(iso));
    // In the 120x120 iso picture the top face lies above the middle, with front and right below it
    // on either side of x = 60. So (60, 40) falls on the top, (50, 70) on the front and (70, 70)
    // on the right.
    EXPECT_EQ(image.pixelColor(60, 40), QColor(Qt::magenta));
    EXPECT_EQ(image.pixelColor(50, 70), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(70, 70), QColor(Qt::blue));
}

// The options change the picture; the defaults are the window's (the
// background after a load, face edges, lights on).
TEST(ScreenshotCommand, PictureOptionsChangeThePicture)
{
    const std::string model = std::string(TARVELLE_SAMPLES_DIR) + "/groups_and_materials.obj";
    // Draws the model at 160x120 with extra options. A failed run is marked by the EXPECT but
    // still returns an image, which is then null and fails the comparisons that follow.
    const auto take = [&model](const std::string& name, const std::string& options) {
        const std::string out = testing::TempDir() + "tarvelle_options_" + name + ".png";
        EXPECT_EQ(ExitStatus(NoDisplay + TARVELLE_BINARY + " --screenshot " + out + " --size 160x120 " + options +
                             " " + model),
                  0)
            << options;
        return QImage(QString::fromStdString(out));
    };
    const QImage plain = take("plain", "");
    // Spelling out each default must give the very same pixels as giving no options.
    EXPECT_EQ(take("defaults", "--edges face --lights on --smooth-shading off --view front"), plain);
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(191, 217, 242));
    EXPECT_EQ(take("red", "--background red").pixelColor(0, 0), QColor(Qt::red));
    const QImage triangles = take("triangles", "--edges triangle");
    EXPECT_NE(triangles, plain);
    // Triangle edges change the picture, and on this model adding face edges to them ("both")
    // gives the same pixels as triangle edges alone.
    EXPECT_EQ(take("both", "--edges both"), triangles);
    // The counter gives each of the six runs its own file name, so none overwrites another's
    // output.
    int changed = 0;
    for (const char* options :
         {"--edges none", "--lights off", "--smooth-shading on", "--normals", "--open-edges", "--no-fit"})
        EXPECT_NE(take("changed" + std::to_string(++changed), options), plain) << options;

    // A model without vertex colours looks the same either way; one with them
    // is drawn in its materials' colours when they are off.
    EXPECT_EQ(take("no_colours_off", "--vertex-colours off"), plain);
    const std::string pyramid = std::string(TARVELLE_TEST_DATA_DIR) + "/view/coloured_pyramid.obj";
    const auto takePyramid = [&pyramid](const std::string& name, const std::string& options) {
        const std::string out = testing::TempDir() + "tarvelle_options_" + name + ".png";
        EXPECT_EQ(ExitStatus(NoDisplay + TARVELLE_BINARY + " --screenshot " + out + " --size 160x120 --view iso " +
                             options + " " + pyramid),
                  0)
            << options;
        return QImage(QString::fromStdString(out));
    };
    // Seen from the iso view, the pyramid's default matches "--vertex-colours on", while turning
    // them off must change it.
    const QImage coloured = takePyramid("pyramid", "");
    EXPECT_EQ(takePyramid("pyramid_on", "--vertex-colours on"), coloured);
    EXPECT_NE(takePyramid("pyramid_off", "--vertex-colours off"), coloured);
}

// A fresh X server whose only client leaves resets, refusing connections
// meanwhile: the display check must not be that client, or Qt finds no
// display.
TEST(ScreenshotCommand, DrawsOnAServerOfItsOwn)
{
    const std::string out = testing::TempDir() + "tarvelle_screenshot_own_server.png";
    const std::string model = std::string(TARVELLE_SAMPLES_DIR) + "/unit_cube.obj";
    // Each run starts a fresh server through xvfb-run, with -a picking a free display number, and
    // each must still end with status 0.
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(ExitStatus("xvfb-run -a -s '-screen 0 320x240x24' " + std::string(TARVELLE_BINARY) +
                             " --screenshot " + out + " --size 160x120 " + model),
                  0)
            << "run " << run;
    }
}

// A folder of pictures: one PNG per model, named after its path below the
// folder given, each the picture a run of its own draws; a model that
// fails, or whose picture another model took, is told and the rest go on.
TEST(ScreenshotCommand, AFolderOfPicturesFromFilesAndFolders)
{
    namespace fs = std::filesystem;
    // The tree starts empty, so files left by an earlier run cannot be counted among the pictures
    // written.
    const fs::path root = fs::path(testing::TempDir()) / "tarvelle_collection";
    fs::remove_all(root);
    const fs::path models = root / "models";
    fs::create_directories(models / "sub");
    const fs::path samples(TARVELLE_SAMPLES_DIR);
    fs::copy_file(samples / "groups_and_materials.obj", models / "groups_and_materials.obj");
    fs::copy_file(samples / "groups_and_materials.mtl", models / "groups_and_materials.mtl");
    // An upper-case ".OBJ" in a subfolder is still found when the folder is searched. Its picture
    // keeps the path below the folder with ".png" in place of the extension: "sub/cube.png".
    fs::copy_file(samples / "unit_cube.obj", models / "sub" / "cube.OBJ");
    fs::copy_file(fs::path(TARVELLE_TEST_DATA_DIR) / "face_corner_fault_on_line_5.obj", models / "broken.obj");
    fs::copy_file(samples / "unit_cube.obj", models / "polygons.obj");
    const std::string out = (root / "pictures").string() + "/";
    const std::string run = NoDisplay + TARVELLE_BINARY + " --screenshot " + out + " --size 120x90 --jobs 2 " +
                            models.string() + " " + (samples / "polygons.obj").string();
    // One failed model is enough to end the whole run with status 1, yet the pictures of the
    // others are still written.
    EXPECT_EQ(ExitStatus(run), 1);
    const std::string told = ProgramErrors(run);
    EXPECT_NE(told.find((models / "broken.obj").string() + ":5: "), std::string::npos) << told;
    EXPECT_NE(told.find((samples / "polygons.obj").string() + ": its picture"), std::string::npos) << told;

    std::vector<std::string> written;
    // Gathers every file under the output folder as a relative path, then sorts them so the
    // comparison does not depend on the order the two jobs finished.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
        if (entry.is_regular_file())
            written.push_back(fs::relative(entry.path(), out).string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"groups_and_materials.png", "polygons.png", "sub/cube.png"}));

    // Drawn after the town in the same context, the cube is as drawn alone.
    const std::string alone = (root / "alone.png").string();
    ASSERT_EQ(ExitStatus(NoDisplay + TARVELLE_BINARY + " --screenshot " + alone + " --size 120x90 " +
                         (samples / "unit_cube.obj").string()),
              0);
    // The cube drawn late in the batch must match, pixel for pixel, a run that drew it alone, so
    // earlier models in the same run must not change later pictures.
    EXPECT_EQ(QImage(QString::fromStdString(out + "sub/cube.png")), QImage(QString::fromStdString(alone)));
    EXPECT_EQ(QImage(QString::fromStdString(out + "polygons.png")), QImage(QString::fromStdString(alone)));
}

// A failed load is told as the other commands tell it, line number included.
TEST(ScreenshotCommand, FailedLoadIsToldWithItsLine)
{
    const std::string out = testing::TempDir() + "tarvelle_screenshot_fault.png";
    const std::string model = std::string(TARVELLE_TEST_DATA_DIR) + "/face_corner_fault_on_line_5.obj";
    const std::string told = ProgramErrors(std::string(TARVELLE_BINARY) + " --screenshot " + out + " " + model);
    // The screenshot and --info commands must write the same program lines for the same broken
    // model.
    EXPECT_EQ(told, ProgramErrors(std::string(TARVELLE_BINARY) + " --info " + model));
    EXPECT_NE(told.find(model + ":5: "), std::string::npos) << told;
}

// Colours of the picture other than the background's.
bool DrewSomething(const std::string& path)
{
    // An unreadable file counts as nothing drawn. Otherwise pixel (0, 0) is taken as the
    // background, and the first pixel that differs from it returns true.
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
    // With no --scale, the program reloads the model at a scale it picks itself and says so in a
    // single line, here that all 12 triangles are too small at scale 1 and the model was loaded at
    // 10.
    const std::string chosen =
        ProgramErrors(program + " --screenshot " + out + " --size 160x120 " + model);
    EXPECT_EQ(chosen, "tarvelle: " + model + ": 12 of the 12 triangles read are smaller than the tolerance of "
                          "0.0001 at scale 1: loaded at scale 10, measures in the file's units (--scale 1 loads "
                          "it as written)\n");
    EXPECT_TRUE(DrewSomething(out));

    std::remove(out.c_str());
    // --scale auto reports only the value it chose, as one line.
    EXPECT_EQ(ProgramErrors(program + " --scale auto --screenshot " + out + " --size 160x120 " + model),
              "tarvelle: --scale auto chose 10\n");
    EXPECT_TRUE(DrewSomething(out));

    std::remove(out.c_str());
    // --scale 1 keeps the file's units, so every triangle is refused. The run still ends with
    // status 0, writes two warnings, and leaves a picture that is only background.
    const std::string command = program + " --scale 1 --screenshot " + out + " --size 160x120 " + model;
    EXPECT_EQ(ExitStatus(command), 0);
    EXPECT_EQ(ProgramErrors(command),
              "tarvelle: warning: " + model + ": 12 degenerate triangles refused, 12 of them only for being small: "
                  "the tolerance of 0.0001 is absolute (--scale auto finds a scale that keeps them)\n"
                  "tarvelle: warning: " + model + ": nothing to draw: all 12 triangles read were refused, so the "
                  "picture shows only the background\n");
    EXPECT_FALSE(DrewSomething(out));
}

// A model given as a pipe is read once: the load at the scale chosen after
// the first one, as the window would choose it or as --scale auto searches
// it, draws the model from the bytes already read, not from a pipe now
// empty.
TEST(ScreenshotCommand, PipedModelInSmallUnitsIsDrawnAtItsScale)
{
    const std::string model = std::string(TARVELLE_TEST_DATA_DIR) + "/piped_model_in_small_units.obj";
    const std::string program = std::string(TARVELLE_BINARY);
    const std::string folder = testing::TempDir() + "tarvelle_screenshot_piped/";
    const std::string out = testing::TempDir() + "tarvelle_screenshot_piped.png";
    struct Case {
        std::string options;
        std::string picture;
        std::string told;
    };
    const std::string rescaled = ": 4 of the 4 triangles read are smaller than the tolerance of 0.0001 at scale 1: "
                                 "loaded at scale 10, measures in the file's units (--scale 1 loads it as written)\n";
    // Three cases: a file output with the scale chosen as the window would, --scale auto, and a
    // folder output, where the picture is named "stdin.png" after /dev/stdin.
    const Case cases[] = {
        {" --screenshot " + out, out, "tarvelle: /dev/stdin" + rescaled},
        {" --scale auto --screenshot " + out, out, "tarvelle: --scale auto chose 10\n"},
        {" --screenshot " + folder, folder + "stdin.png", "tarvelle: /dev/stdin" + rescaled},
    };
    for (const Case& c : cases) {
        // Both outputs are cleared before each case, so DrewSomething reads only what this case
        // wrote.
        std::filesystem::remove_all(folder);
        std::remove(out.c_str());
        // cat feeds the model through a pipe, so /dev/stdin can be read only once per run.
        const std::string command = "cat " + model + " | " + program + c.options + " --size 160x120 /dev/stdin";
        EXPECT_EQ(ProgramErrors(command), c.told) << c.options;
        EXPECT_TRUE(DrewSomething(c.picture)) << c.options;
    }
}

}  // namespace
}  // namespace tarvelle
