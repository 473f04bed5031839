#pragma once
// How much of a picture a view decodes, decided from the size its header
// declares before anything is allocated: a picture past the view's side or
// byte budget is decoded smaller where the decoder can scale while decoding
// (JPEG, by eighths), shrunk after decoding when the whole still fits the
// budget, and refused otherwise.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvelle {

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Qt decodes most pictures at 4 bytes a pixel.
inline constexpr std::int64_t DecodedPixelBytes = 4;
// One decoded picture may take 256 MB: 8192 x 8192 pixels, as fine a texture
// as a view of a few hundred pixels can show, twice the 6000 x 6000 pictures
// people use, and small enough that the decode, its copy in the model and
// the GL's own copy stay well under a gigabyte together.
inline constexpr std::int64_t PictureByteBudget = std::int64_t{256} << 20;
// The side of the square the budget holds.
inline constexpr int BudgetSide = 8192;

struct PictureLimits {
    int side = BudgetSide;  // no side past this, the smaller of the budget's and the GL's
    std::int64_t bytes = PictureByteBudget;

    // The rule that sizes a texture: the budget's limits, or base, with the
    // side narrowed to a GL texture limit when one is known (> 0).
    static PictureLimits ForTextureLimit(int glLimit);
    static PictureLimits ForTextureLimit(int glLimit, PictureLimits base);
    // The side alone, for a block already decoded: its bytes are spent.
    PictureLimits WithoutByteBudget() const;
};

struct DecodePlan {
    enum class Way {
        Whole,          // decoded as it is
        WhileDecoding,  // decoded at `decode` by the decoder itself
        ShrunkAfter,    // decoded whole, then shrunk to `fit`
        Refused,        // too large to decode within the budget
    };
    Way way = Way::Refused;
    PictureSize decode;  // the size asked of the decoder
    PictureSize fit;     // the size it ends at: within limits.side
};

DecodePlan PlanDecode(PictureSize picture, const PictureLimits& limits, bool scalesWhileDecoding);

// "is W x H pixels, larger than the N x N this view can hold".
std::string TooLargeText(PictureSize picture, const PictureLimits& limits);

}  // namespace tarvelle
