/*
 * Checks PlanDecode, which takes a picture's size, a GL texture limit and whether the format can
 * scale while decoding. From these it chooses to decode whole, shrink after decoding, decode
 * scaled or refuse, along with the sizes to decode at and to fit to. The limits come from
 * ForTextureLimit, whose side is the GL limit capped at 8192, with 0 taken as 8192. The pixel
 * budget stays 8192 x 8192 whatever the side.
 */
#include "formats/decode/picture_sizing.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvelle {
namespace {

using Way = DecodePlan::Way;

struct PlanCase {
    const char* what;
    PictureSize picture;
    int glLimit;
    bool scalesWhileDecoding;
    Way way;
    PictureSize decode;
    PictureSize fit;
};

TEST(PictureSizing, DecodesWholeScaledShrunkOrNotAtAll)
{
    // Eighths are rounded down. 17000 needs three eighths, 6375, since four give 8500; 65535 / 8
    // gives 8191. With side 2048, even one eighth of 30000 is 3750, so the plan decodes straight
    // to 2048.
    const std::vector<PlanCase> cases = {
        {"today's large picture", {6000, 6000}, 16384, false, Way::Whole, {6000, 6000}, {6000, 6000}},
        {"the budget's square", {8192, 8192}, 16384, false, Way::Whole, {8192, 8192}, {8192, 8192}},
        {"a strip past the side", {16385, 1}, 16384, false, Way::ShrunkAfter, {16385, 1}, {8192, 1}},
        {"past the budget", {17000, 17000}, 16384, false, Way::Refused, {}, {}},
        {"the bomb", {30000, 30000}, 16384, false, Way::Refused, {}, {}},
        {"one pixel past the budget", {8193, 8192}, 0, false, Way::Refused, {}, {}},
        // A JPEG is decoded at the largest eighth that fits.
        {"JPEG bomb", {30000, 30000}, 16384, true, Way::WhileDecoding, {7500, 7500}, {7500, 7500}},
        {"JPEG past the budget", {17000, 17000}, 16384, true, Way::WhileDecoding, {6375, 6375}, {6375, 6375}},
        {"largest JPEG", {65535, 65535}, 16384, true, Way::WhileDecoding, {8191, 8191}, {8191, 8191}},
        {"JPEG strip", {16385, 1}, 16384, true, Way::WhileDecoding, {8192, 1}, {8192, 1}},
        {"JPEG within limits", {640, 480}, 16384, true, Way::Whole, {640, 480}, {640, 480}},
        // A smaller GL limit narrows the side, not the budget.
        {"small GL", {6000, 6000}, 2048, false, Way::ShrunkAfter, {6000, 6000}, {2048, 2048}},
        {"small GL, JPEG", {30000, 30000}, 2048, true, Way::WhileDecoding, {2048, 2048}, {2048, 2048}},
        {"no size", {0, 5}, 16384, true, Way::Refused, {}, {}},
        // Four bytes a pixel of this overflow 64 bits.
        {"largest BMP", {2147483647, 2147483647}, 16384, false, Way::Refused, {}, {}},
        {"largest BMP as JPEG", {2147483647, 2147483647}, 16384, true, Way::Refused, {}, {}},
    };
    for (const PlanCase& c : cases) {
        const DecodePlan plan = PlanDecode(c.picture, PictureLimits::ForTextureLimit(c.glLimit), c.scalesWhileDecoding);
        EXPECT_EQ(plan.way, c.way) << c.what;
        // Refused plans carry no decode or fit size, so only the way is checked.
        if (c.way == Way::Refused)
            continue;
        EXPECT_EQ(plan.decode.width, c.decode.width) << c.what;
        EXPECT_EQ(plan.decode.height, c.decode.height) << c.what;
        EXPECT_EQ(plan.fit.width, c.fit.width) << c.what;
        EXPECT_EQ(plan.fit.height, c.fit.height) << c.what;
    }
}

TEST(PictureSizing, RefusalNamesTheSizeAndTheLimit)
{
    // A default PictureLimits names the 8192 side in the refusal.
    EXPECT_EQ(TooLargeText({30000, 17000}, PictureLimits{}),
              "is 30000 x 17000 pixels, larger than the 8192 x 8192 this view can hold");
    EXPECT_EQ(PictureLimits::ForTextureLimit(4096).side, 4096);
    EXPECT_EQ(PictureLimits::ForTextureLimit(16384).side, 8192);
    EXPECT_EQ(PictureLimits::ForTextureLimit(0).side, 8192);
}

}  // namespace
}  // namespace tarvelle
