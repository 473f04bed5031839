// Fuzzes what a texture goes through before the GL sees it: the header
// reading of the headless check, the size plan, the view's sized decoding
// and the guard of GLU's scaler. Small limits keep every input cheap while
// still reaching the paths of pictures past them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/decode/picture_header.h"
#include "formats/decode/picture_sizing.h"
#include "view/textures/picture_decoder.h"
#include "view/textures/texture_upload.h"

namespace {

using namespace tarvelle;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void CheckPlan(PictureSize size, const PictureLimits& limits, bool scales)
{
    const DecodePlan plan = PlanDecode(size, limits, scales);
    if (plan.way == DecodePlan::Way::Refused)
        return;
    Check(plan.fit.width >= 1 && plan.fit.height >= 1);
    Check(plan.fit.width <= limits.side && plan.fit.height <= limits.side);
    Check(plan.decode.width * plan.decode.height * DecodedPixelBytes <= limits.bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PictureHeader header = ReadPictureHeader(bytes);
    Check(HeaderProblemText(header).empty() == (header.state == HeaderState::Read));
    if (header.state == HeaderState::Read) {
        Check(header.width > 0 && header.height > 0);
        static_cast<void>(GluScaleHolds(header.width, header.height));
    }

    PictureLimits limits;
    limits.side = 48;
    limits.bytes = std::int64_t{64} * 64 * DecodedPixelBytes;
    CheckPlan({header.width, header.height}, limits, false);
    CheckPlan({header.width, header.height}, limits, true);

    for (const bool bitmap : {false, true}) {
        const PictureDecoding decoding = DecodeSizedPicture(bytes, bitmap, limits);
        if (!decoding.image) {
            Check(!decoding.refusal.reason.empty());
            continue;
        }
        const TextureImage& image = *decoding.image;
        Check(image.width >= 1 && image.height >= 1 && image.width <= limits.side && image.height <= limits.side);
        Check(image.pixels.size() == image.RowBytes() * static_cast<std::size_t>(image.height));
    }
    return 0;
}
