/*
 * Checks the seven information lines built for a model with one surface: type, triangle, point and
 * edge counts, closedness, volume and area. Each check builds the surface, runs the post-load
 * steps, then fills a SurfaceInfo from the item and formats it. The tests cover closed, open and
 * reversed meshes, empty and released items, a centred model and scaled loads. They also check
 * that numbers match printf in the C locale and use a decimal point whatever the locale.
 */
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "model/analysis/measures.h"
#include "model/analysis/post_load.h"
#include "model/geometry_item.h"
#include "model/model.h"
#include "model/tree/surface_info.h"
#include "../test_meshes.h"

namespace tarvelle {
namespace {

using Lines = std::array<std::string, 7>;

// The information lines of a model holding one surface, after the post-load
// steps, as the object tree shows them.
struct OneSurfaceModel {
    Model model;
    // `model` is declared first, so it exists before this reference into its first group's first
    // surface item is made.
    Surface& surface = *model.AddGroup("g")->AddSurfaceItem()->geometry;

    // Walks to the first group's first item, which is the item that owns `surface`.
    GeometryItem& Item() { return *model.children.Head()->element->items.Head()->element; }

    Lines InfoLines()
    {
        // The post-load steps run on every call, so the edge and orientation data exist before the
        // info is filled.
        RunPostLoadSteps(model);
        SurfaceInfo info;
        EXPECT_TRUE(FillSurfaceInfo(Item(), info));
        return SurfaceInfoLines(info);
    }
};

TEST(SurfaceInfo, UnitCube)
{
    OneSurfaceModel m;
    testing::AddCube(m.surface);
    EXPECT_EQ(m.InfoLines(), (Lines{"Type: surface3d", "No Triangles: 12", "No Points: 8", "No Edges: 18",
                                    "Closed: Yes", "Volume: 1.0000", "Surface Area: 6.0000"}));
}

TEST(SurfaceInfo, ReversedCubeIsTurnedOutward)
{
    OneSurfaceModel m;
    // The final true builds the cube inside out; the post-load orientation turns it outward, so
    // its volume reads +1 rather than -1.
    testing::AddCube(m.surface, {}, 1.0, true);
    EXPECT_EQ(m.InfoLines()[5], "Volume: 1.0000");
}

TEST(SurfaceInfo, TetrahedronWholeAndOpen)
{
    OneSurfaceModel whole;
    testing::AddTetrahedron(whole.surface);
    const Lines wholeLines = whole.InfoLines();
    EXPECT_EQ(wholeLines[4], "Closed: Yes");
    // 0.1667 is one sixth, rounded to four decimals.
    EXPECT_EQ(wholeLines[5], "Volume: 0.1667");

    OneSurfaceModel open;
    // Only three faces are built, so the tetrahedron is open; its area of 1.5 is three faces of
    // 0.5 each.
    testing::AddTetrahedron(open.surface, {}, false, 3);
    EXPECT_EQ(open.InfoLines(), (Lines{"Type: surface3d", "No Triangles: 3", "No Points: 4", "No Edges: 6",
                                       "Closed: No", "Volume: N/A", "Surface Area: 1.5000"}));
    // Three triangles are too few for a volume, whatever their shape.
    EXPECT_EQ(SignedVolume(open.surface), 0.0);
}

TEST(SurfaceInfo, RightTriangle)
{
    OneSurfaceModel m;
    m.surface.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const Lines lines = m.InfoLines();
    EXPECT_EQ(lines[4], "Closed: No");
    EXPECT_EQ(lines[5], "Volume: N/A");
    EXPECT_EQ(lines[6], "Surface Area: 0.5000");
}

TEST(SurfaceInfo, TwoDisjointInwardTetrahedraShowNoVolume)
{
    OneSurfaceModel m;
    testing::AddTetrahedron(m.surface, {}, true);
    // Both tetrahedra are closed but inward, and their signed volume stays negative after the
    // post-load steps; a closed surface with a negative volume still shows N/A.
    testing::AddTetrahedron(m.surface, {3, 3, 3}, true);
    const Lines lines = m.InfoLines();
    EXPECT_EQ(lines[4], "Closed: Yes");
    EXPECT_EQ(lines[5], "Volume: N/A");
    EXPECT_LT(SignedVolume(m.surface), 0.0);
}

TEST(SurfaceInfo, EmptySurfaceAndOtherKinds)
{
    OneSurfaceModel m;
    EXPECT_EQ(m.InfoLines(), (Lines{"Type: surface3d", "No Triangles: 0", "No Points: 0", "No Edges: 0",
                                    "Closed: No", "Volume: N/A", "Surface Area: N/A"}));
    // A default-constructed item has no surface: FillSurfaceInfo fails and leaves the info as it
    // found it, so 42 survives.
    GeometryItem released;
    SurfaceInfo info;
    info.triangleCount = 42;
    EXPECT_FALSE(FillSurfaceInfo(released, info));
    EXPECT_EQ(info.triangleCount, 42);
}

TEST(SurfaceInfo, MeasuresDoNotMoveWithTheModel)
{
    OneSurfaceModel m;
    testing::AddCube(m.surface, {1, 1, 1}, 2.0);
    const Lines before = m.InfoLines();
    // Centring moves the cube from the box 1..3 to -1..1; a side of 2 still gives a volume of 8
    // and an area of 24.
    CentreModel(m.model);
    SurfaceInfo info;
    ASSERT_TRUE(FillSurfaceInfo(m.Item(), info));
    EXPECT_EQ(SurfaceInfoLines(info), before);
    EXPECT_EQ(before[5], "Volume: 8.0000");
    EXPECT_EQ(before[6], "Surface Area: 24.0000");
}

// A model loaded at a scale is measured in the file's units: a cube of side
// 2 loaded at scale 1000 is one of side 0.002 in the file. Four decimals
// would print its measures as 0.0000: they keep at least four significant
// digits.
TEST(SurfaceInfo, MeasuresAtAScaleAreInTheFilesUnits)
{
    // Lengths are divided by the scale. At scale 10 the side of 2 becomes 0.2, giving a volume of
    // 0.008 and an area of 6 × 0.04 = 0.24. At scale 0.5 the side becomes 4, giving 64 and 96.
    const struct {
        double scale;
        const char* volume;
        const char* area;
    } cases[] = {
        {1.0, "Volume: 8.0000", "Surface Area: 24.0000"},
        {10.0, "Volume: 0.008000", "Surface Area: 0.2400"},
        {1000.0, "Volume: 0.000000008000", "Surface Area: 0.00002400"},
        {0.5, "Volume: 64.0000", "Surface Area: 96.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        OneSurfaceModel m;
        testing::AddCube(m.surface, {}, 2.0);
        RunPostLoadSteps(m.model);
        SurfaceInfo info;
        // The third argument is left null and the fourth is the load scale.
        ASSERT_TRUE(FillSurfaceInfo(m.Item(), info, nullptr, c.scale));
        const Lines lines = SurfaceInfoLines(info);
        EXPECT_EQ(lines[5], c.volume);
        EXPECT_EQ(lines[6], c.area);
    }
    // An open surface has no volume at any scale.
    OneSurfaceModel open;
    testing::AddTetrahedron(open.surface, {}, false, 3);
    RunPostLoadSteps(open.model);
    SurfaceInfo info;
    ASSERT_TRUE(FillSurfaceInfo(open.Item(), info, nullptr, 10.0));
    // A volume of -1 is how an absent volume is stored.
    EXPECT_EQ(info.volume, -1.0);
    EXPECT_EQ(SurfaceInfoLines(info)[5], "Volume: N/A");
    // The open tetrahedron's area of 1.5 at scale 10 is 1.5 / 100 = 0.015, printed as 0.01500.
    EXPECT_EQ(SurfaceInfoLines(info)[6], "Surface Area: 0.01500");
}

// Only measures taken at a scale get significant digits: at scale 1 the
// four decimals stay, 0.0000 included.
TEST(SurfaceInfo, MeasuresAtAScaleKeepFourSignificantDigits)
{
    // At a scale, small values are rounded to four significant digits; for example 0.000049999
    // rounds up to 0.00005000. Values of 1 or more still keep four decimals, as 12.5000 shows, and
    // a zero prints N/A in both modes.
    const struct {
        double value;
        const char* atScale;
        const char* atOne;
    } cases[] = {
        {0.00004, "0.00004000", "0.0000"},
        {0.000049999, "0.00005000", "0.0000"},
        {0.0000099999, "0.00001000", "0.0000"},
        {0.00005001, "0.00005001", "0.0001"},
        {0.0005236, "0.0005236", "0.0005"},
        {0.05, "0.05000", "0.0500"},
        {0.12345, "0.1235", "0.1235"},
        {0.99996, "1.0000", "1.0000"},
        {12.5, "12.5000", "12.5000"},
        {1.234567e-9, "0.000000001235", "0.0000"},
        {0.0, "N/A", "N/A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SurfaceInfo info;
        info.area = c.value;
        EXPECT_EQ(SurfaceInfoLines(info)[6], std::string("Surface Area: ") + c.atOne);
        info.atScale = true;
        EXPECT_EQ(SurfaceInfoLines(info)[6], std::string("Surface Area: ") + c.atScale);
    }
    // The smallest measure still prints whole.
    SurfaceInfo info;
    info.atScale = true;
    // The smallest positive subnormal double; the line must hold every leading zero down to its
    // significant digits.
    info.volume = 4.9e-324;
    const std::string volume = SurfaceInfoLines(info)[5];
    EXPECT_EQ(volume.substr(0, 11), "Volume: 0.0");
    EXPECT_EQ(volume.substr(volume.size() - 4), "4941");
}

TEST(SurfaceInfo, NumbersAreWrittenAsPrintfDoesInTheCLocale)
{
    // The fixed seed makes the run repeatable. Exponents up to 25 give volumes with long integer
    // parts, which is why the buffers are large.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> mantissa(0.0, 10.0);
    std::uniform_int_distribution<int> exponent(-6, 25);
    SurfaceInfo info;
    for (int i = 0; i < 2000; ++i) {
        info.volume = mantissa(rng) * std::pow(10.0, exponent(rng));
        // Eighths are exact in binary, so adding 0.00005 puts each area on or near the rounding
        // edge of the fourth decimal, where any difference from printf would show.
        info.area = static_cast<double>(i) / 8.0 + 0.00005;
        // Raw 64-bit draws truncated to 32 bits, so negative counts occur as well.
        info.triangleCount = static_cast<std::int32_t>(rng());
        char volume[512], area[512], count[64];
        std::snprintf(volume, sizeof volume, "Volume: %0.4f", info.volume);
        std::snprintf(area, sizeof area, "Surface Area: %0.4f", info.area);
        std::snprintf(count, sizeof count, "No Triangles: %d", info.triangleCount);
        const Lines lines = SurfaceInfoLines(info);
        ASSERT_EQ(lines[5], volume);
        ASSERT_EQ(lines[6], area);
        ASSERT_EQ(lines[1], count);
    }
}

TEST(SurfaceInfo, DecimalPointWhateverTheLocale)
{
    // The locale name is copied to a string, because the text setlocale returns may be overwritten
    // by the next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    SurfaceInfo info;
    info.volume = 1.5;
    info.area = 2.25;
    const Lines lines = SurfaceInfoLines(info);
    // The previous locale is restored before any expectation, so a failure cannot leave a comma
    // locale in place for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(lines[5], "Volume: 1.5000");
    EXPECT_EQ(lines[6], "Surface Area: 2.2500");
}

}  // namespace
}  // namespace tarvelle
