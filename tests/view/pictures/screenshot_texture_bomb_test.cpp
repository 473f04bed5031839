// The program itself, given models textured with picture bombs: it ends
// with status 0 and a picture, the bomb warned of or scaled, never a crash.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/picture_bombs.h"

namespace tarvelle {
namespace {

// Holds one run's exit status and its program lines. The status stays -1 when the pipe cannot be
// opened or the program does not exit normally.
struct ProgramRun {
    int status = -1;
    std::string errors;  // the program's own lines of stderr
};

// Runs the program at 64x48 with stdout discarded and stderr piped in, keeping the lines that
// start with "tarvelle: ". pclose returns the wait status, which is then decoded with WIFEXITED
// and WEXITSTATUS.
ProgramRun Screenshot(const std::string& out, const std::string& model)
{
    ProgramRun run;
    const std::string command = std::string(TARVELLE_BINARY) + " --screenshot " + out + " --size 64x48 " + model;
    FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    char buffer[1024];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        if (std::string(buffer).starts_with("tarvelle: "))
            run.errors += buffer;
    }
    const int status = pipe ? pclose(pipe) : -1;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ScreenshotBombs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the six X characters in place, so the string's own buffer is passed to
        // it. A null return stops SetUp.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvelle-bombs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
    }
    // Removes the folder together with every file Model wrote into it.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A square facing the camera, textured with the picture `name`.
    std::string Model(const std::string& name, const std::string& picture)
    {
        // Writes three files: the picture bytes under name, a material file whose map_Kd names
        // them, and an OBJ holding one quad with texture coordinates from 0 to 1, so the picture
        // covers the whole square. Each temporary stream is flushed and closed at the end of its
        // statement.
        std::ofstream(folder_ + name, std::ios::binary) << picture;
        std::ofstream(folder_ + name + ".mtl") << "newmtl picture\nKd 1 1 1\nmap_Kd " << name << "\n";
        std::ofstream(folder_ + name + ".obj")
            << "mtllib " << name << ".mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
            << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl picture\nf 1/1 2/2 3/3 4/4\n";
        return folder_ + name + ".obj";
    }

    std::string folder_;
};

TEST_F(ScreenshotBombs, EndWithAPictureAndTheBombWarnedOfOrScaled)
{
    // Only the two square PNGs are expected to warn about the limit. The 30000 JPEG and the 16385
    // by 1 strip are expected to write no line at all, yet every bomb must still end with status 0
    // and a readable picture.
    const std::string limit = " pixels, larger than the 8192 x 8192 this view can hold\n";
    struct Bomb {
        std::string name;
        std::string picture;
        std::string errors;
    };
    const std::vector<Bomb> bombs = {
        {"png_30000.png", picture_bombs::BlackPng(30000, 30000),
         "tarvelle: warning: texture " + folder_ + "png_30000.png is 30000 x 30000" + limit},
        {"png_17000.png", picture_bombs::BlackPng(17000, 17000),
         "tarvelle: warning: texture " + folder_ + "png_17000.png is 17000 x 17000" + limit},
        {"jpeg_30000.jpg", picture_bombs::GreyJpeg(30000, 30000), ""},
        {"strip_16385.png", picture_bombs::BlackPng(16385, 1), ""},
    };
    for (const Bomb& bomb : bombs) {
        const std::string out = folder_ + bomb.name + ".shot.png";
        const ProgramRun run = Screenshot(out, Model(bomb.name, bomb.picture));
        EXPECT_EQ(run.status, 0) << bomb.name << "\n" << run.errors;
        EXPECT_EQ(run.errors, bomb.errors) << bomb.name;
        EXPECT_FALSE(QImage(QString::fromStdString(out)).isNull()) << bomb.name;
    }
}

// The large picture of earlier tests still reaches the view: the square
// shows its colour, not the untextured white.
TEST_F(ScreenshotBombs, ALargePictureWithinTheLimitsStillShows)
{
    std::ifstream in(std::string(TARVELLE_TEST_DATA_DIR) + "/view/picture_6000_square.png", std::ios::binary);
    const std::string picture{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(picture.empty());
    const std::string out = folder_ + "large.shot.png";
    const ProgramRun textured = Screenshot(out, Model("large.png", picture));
    ASSERT_EQ(textured.status, 0) << textured.errors;
    EXPECT_EQ(textured.errors, "");
    const QImage shot(QString::fromStdString(out));
    ASSERT_FALSE(shot.isNull());
    // The centre must have red below 100 and blue above red, which the untextured white square,
    // full in every channel, would fail.
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_LT(centre.red(), 100) << centre.name().toStdString();
    EXPECT_GT(centre.blue(), centre.red()) << centre.name().toStdString();
}

}  // namespace
}  // namespace tarvelle
