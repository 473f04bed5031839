#include "formats/decode/picture_sizing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvelle {

namespace {

// Sides reach 2^31 - 1, so their product fits 64 bits but four times it may not.
bool FitsBytes(PictureSize size, std::int64_t bytes) { return size.width * size.height <= bytes / DecodedPixelBytes; }

bool Within(PictureSize size, int side) { return size.width <= side && size.height <= side; }

PictureSize Clamped(PictureSize size, int side)
{
    return {std::min<std::int64_t>(size.width, side), std::min<std::int64_t>(size.height, side)};
}

// A JPEG decoder gives ceil(side * m / 8) for a scale of m/8.
std::int64_t EighthsUp(std::int64_t side, int m) { return (side * m + 7) / 8; }

// m eighths of the picture rounded down, less `less` pixels, at least 1.
PictureSize EighthsDown(PictureSize picture, int m, std::int64_t less)
{
    return {std::max<std::int64_t>(1, (picture.width * m - less) / 8),
            std::max<std::int64_t>(1, (picture.height * m - less) / 8)};
}

// The eighths a JPEG decoder asked for `asked` decodes at before it scales
// the rest: from the smaller of the two ratios, so a strip one pixel high
// may be decoded whole.
int DecoderEighths(PictureSize picture, PictureSize asked)
{
    const double ratio = std::min(static_cast<double>(picture.width) / static_cast<double>(asked.width),
                                  static_cast<double>(picture.height) / static_cast<double>(asked.height));
    return std::clamp(static_cast<int>(std::ceil(8.0 / ratio)), 1, 8);
}

}  // namespace

PictureLimits PictureLimits::ForTextureLimit(int glLimit) { return ForTextureLimit(glLimit, PictureLimits{}); }

PictureLimits PictureLimits::ForTextureLimit(int glLimit, PictureLimits limits)
{
    if (glLimit > 0)
        limits.side = std::min(limits.side, glLimit);
    return limits;
}

PictureLimits PictureLimits::WithoutByteBudget() const
{
    return {side, std::numeric_limits<std::int64_t>::max()};
}

DecodePlan PlanDecode(PictureSize picture, const PictureLimits& limits, bool scalesWhileDecoding)
{
    DecodePlan plan;
    if (picture.width <= 0 || picture.height <= 0)
        return plan;
    if (Within(picture, limits.side) && FitsBytes(picture, limits.bytes)) {
        plan.way = DecodePlan::Way::Whole;
        plan.decode = plan.fit = picture;
        return plan;
    }
    if (scalesWhileDecoding) {
        // The largest eighth that fits: asking for its size rounded down
        // makes the decoder pick that very eighth, so little is scaled twice.
        for (int m = 7; m >= 1; --m) {
            PictureSize asked = EighthsDown(picture, m, 0);
            // Rounding may tip the decoder's ratio past m: a pixel less tips it back.
            if (DecoderEighths(picture, asked) > m)
                asked = EighthsDown(picture, m, 1);
            const int made = DecoderEighths(picture, asked);
            if (Within(asked, limits.side) &&
                FitsBytes({EighthsUp(picture.width, made), EighthsUp(picture.height, made)}, limits.bytes)) {
                plan.way = DecodePlan::Way::WhileDecoding;
                plan.decode = plan.fit = asked;
                return plan;
            }
        }
        // Past eight times the side: the decoder's smallest eighth, then
        // shrunk by it to the side.
        const PictureSize asked = Clamped(picture, limits.side);
        const int made = DecoderEighths(picture, asked);
        if (FitsBytes({EighthsUp(picture.width, made), EighthsUp(picture.height, made)}, limits.bytes)) {
            plan.way = DecodePlan::Way::WhileDecoding;
            plan.decode = plan.fit = asked;
        }
        return plan;
    }
    if (FitsBytes(picture, limits.bytes)) {
        plan.way = DecodePlan::Way::ShrunkAfter;
        plan.decode = picture;
        plan.fit = Clamped(picture, limits.side);
    }
    return plan;
}

std::string TooLargeText(PictureSize picture, const PictureLimits& limits)
{
    const std::string side = std::to_string(limits.side);
    return "is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels, larger than the " +
           side + " x " + side + " this view can hold";
}

}  // namespace tarvelle
