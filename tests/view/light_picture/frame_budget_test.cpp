#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "view/light_picture/frame_budget.h"
#include "view/light_picture/light_picture_data.h"

namespace tarvelle {
namespace {

// A GL whose light frame costs a fixed part and a part per triangle, or
// as measured at a few sizes (triangles, seconds) and straight between
// them; each frame stretched by the next factor of noise (the machine's
// other work).
struct SimulatedGl {
    const char* name;
    double fixedSeconds;
    double triangleSeconds;
    std::vector<double> noise;
    int mostChanges = 2;
    std::vector<std::pair<double, double>> measured;

    double Seconds(std::size_t triangles) const
    {
        const auto n = static_cast<double>(triangles);
        if (measured.empty())
            return fixedSeconds + triangleSeconds * n;
        std::size_t i = 1;
        while (i + 1 < measured.size() && measured[i].first < n)
            ++i;
        const auto [n0, t0] = measured[i - 1];
        const auto [n1, t1] = measured[i];
        return t0 + (t1 - t0) * (n - n0) / (n1 - n0);
    }
};

// Lines of "triangles seconds" from tests/data/view, past # comments.
std::vector<std::pair<double, double>> ReadFrames(const char* name)
{
    std::ifstream file(std::string(TARVELLE_TEST_DATA_DIR) + "/view/" + name);
    EXPECT_TRUE(file) << name;
    std::vector<std::pair<double, double>> frames;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        double triangles = 0.0;
        double seconds = 0.0;
        if (line.starts_with('#') || !(fields >> triangles >> seconds))
            continue;
        frames.emplace_back(triangles, seconds);
    }
    EXPECT_GE(frames.size(), 2u) << name;
    return frames;
}

struct Drag {
    int changes = 0;
    int lateChanges = 0;  // in the second half of the frames
    std::size_t size = 0;
};

// Draws `frames` light frames of a 1M model starting from the first light picture,
// made again at once whenever the budget finds it far off, as the view
// does between frames.
Drag Simulate(const SimulatedGl& gl, int frames)
{
    constexpr std::size_t Model = 1000000;
    FrameBudget budget;
    Drag drag;
    drag.size = FirstLightPictureTriangles;
    for (int frame = 0; frame < frames; ++frame) {
        const double noise = gl.noise[static_cast<std::size_t>(frame) % gl.noise.size()];
        budget.LightPictureFrame(gl.Seconds(drag.size) * noise, drag.size);
        if (budget.FarOff(drag.size, Model)) {
            drag.size = budget.LightPictureTriangles(Model);
            ++drag.changes;
            drag.lateChanges += frame >= frames / 2 ? 1 : 0;
        }
    }
    return drag;
}

TEST(FrameBudget, TheChosenSizeSettlesWithinAChangeOrTwo)
{
    const double aim = FrameBudget::DefaultSeconds * 0.75;
    const std::vector<SimulatedGl> gls = {
        // The 1M torus on Mesa's software GL: 150000 triangles in 0.1 s.
        {"software GL", 0.010, 0.6e-6, {1.0}, 2, {}},
        {"software GL, busy machine", 0.010, 0.6e-6, {1.0, 1.3, 0.9, 2.5, 1.1, 1.0, 1.7}, 2, {}},
        {"large fixed part", 0.018, 0.4e-6, {1.0, 1.2, 0.95}, 2, {}},
        {"no fixed part", 0.0, 0.5e-6, {1.0, 1.4, 1.0, 0.8}, 2, {}},
        // Noise that once made 150000 -> 35727 -> 13224 -> 34714.
        {"bursts", 0.008, 0.55e-6, {1.0, 1.0, 3.0, 1.0, 0.6, 2.2}, 2, {}},
        // Nothing fits: the fewest triangles, by damped steps.
        {"fixed part past the budget", 0.040, 0.3e-6, {1.0, 1.1}, 4, {}},
        {"fast GL", 0.002, 0.05e-6, {1.0, 1.5}, 2, {}},
        // Measured on a loaded machine: the cost is no line.
        {"4M torus, loaded machine", 0, 0, {1.0, 1.2}, 2, ReadFrames("light_frames_that_overshot.txt")},
    };
    for (const SimulatedGl& gl : gls) {
        SCOPED_TRACE(gl.name);
        const Drag drag = Simulate(gl, 120);
        EXPECT_LE(drag.changes, gl.mostChanges);
        EXPECT_EQ(drag.lateChanges, 0);
        EXPECT_GE(drag.size, FrameBudget::FewestTriangles);
        EXPECT_LE(drag.size, FirstLightPictureTriangles);
        // The size's best frame, as the budget sees it.
        const double best = gl.Seconds(drag.size) * *std::min_element(gl.noise.begin(), gl.noise.end());
        if (gl.fixedSeconds < aim) {
            // Within the aim but for a quarter, and not far below it unless
            // the first light picture fits.
            EXPECT_LE(best, aim * 1.25);
            EXPECT_TRUE(drag.size == FirstLightPictureTriangles || best >= aim / 2.5) << drag.size;
        } else {
            // Nothing fits: the fewest triangles give what can be had.
            EXPECT_EQ(drag.size, FrameBudget::FewestTriangles);
        }
    }
}

TEST(FrameBudget, GrowsOnlyBelowASizeThatMissedTheAim)
{
    constexpr std::size_t Model = 1000000;
    FrameBudget budget;
    // 40000 triangles miss the aim even at their best frame; 10000 then
    // seem nearly free.
    for (const double seconds : {0.040, 0.035, 0.036})
        budget.LightPictureFrame(seconds, 40000);
    for (int frame = 0; frame < 3; ++frame)
        budget.LightPictureFrame(0.004, 10000);
    const std::size_t grown = budget.LightPictureTriangles(Model);
    EXPECT_GT(grown, 10000u);
    EXPECT_LE(grown * 16, 40000u * 10);
    // A size within the aim is not asked to shrink, whatever its frames.
    FrameBudget within;
    for (const double seconds : {0.030, 0.020, 0.045})
        within.LightPictureFrame(seconds, 20000);
    EXPECT_FALSE(within.FarOff(20000, Model));
    EXPECT_GE(within.LightPictureTriangles(Model), 20000u);
    // A size that missed shrinks as far as its time asks, not to below the
    // cap its miss puts on growth.
    FrameBudget missed;
    for (int frame = 0; frame < 3; ++frame)
        missed.LightPictureFrame(0.038, 20000);
    EXPECT_TRUE(missed.FarOff(20000, Model));
    EXPECT_GT(missed.LightPictureTriangles(Model) * 16, 20000u * 10);
    EXPECT_LT(missed.LightPictureTriangles(Model) * 5, 20000u * 4);
}

TEST(FrameBudget, AMissCountsAfterThreeFramesOrTwoWhenFar)
{
    constexpr std::size_t Model = 1000000;
    FrameBudget near;
    near.LightPictureFrame(0.040, 150000);
    near.LightPictureFrame(0.045, 150000);
    EXPECT_FALSE(near.FarOff(150000, Model));
    near.LightPictureFrame(0.050, 150000);
    EXPECT_TRUE(near.FarOff(150000, Model));
    FrameBudget far;
    far.LightPictureFrame(1.0, 150000);
    EXPECT_FALSE(far.FarOff(150000, Model));
    far.LightPictureFrame(0.5, 150000);
    EXPECT_TRUE(far.FarOff(150000, Model));
}

TEST(FrameBudget, AViewThatCostsMoreShrinksTheLightPictureAgainButABurstDoesNot)
{
    constexpr std::size_t Model = 1000000;
    FrameBudget budget;
    for (const double seconds : {0.020, 0.019, 0.021, 0.020, 0.100, 0.020})
        budget.LightPictureFrame(seconds, 20000);
    EXPECT_FALSE(budget.FarOff(20000, Model));
    // Turned to fill more of the window, every frame costs twice.
    for (int frame = 0; frame < 3; ++frame)
        budget.LightPictureFrame(0.040, 20000);
    EXPECT_TRUE(budget.FarOff(20000, Model));
    EXPECT_LT(budget.LightPictureTriangles(Model), 16000u);
}

TEST(FrameBudget, LightPictureSizeStaysWithinTheModelAndTheFirstLightPicture)
{
    FrameBudget budget;
    EXPECT_EQ(budget.LightPictureTriangles(1000000), 0u);
    // Unmeasured light pictures take their size from the full frame's speed.
    budget.FullFrame(1.0, 1000000);
    EXPECT_NEAR(static_cast<double>(budget.LightPictureTriangles(1000000)), 25000.0, 1.0);
    budget.FullFrame(0.01, 1000000);
    EXPECT_EQ(budget.LightPictureTriangles(1000000), FirstLightPictureTriangles);
    EXPECT_EQ(budget.LightPictureTriangles(60000), 60000u);
    budget.SetSeconds(0.0);
    EXPECT_EQ(budget.LightPictureTriangles(1000000), 0u);
}

}  // namespace
}  // namespace tarvelle
