#pragma once
// The screenshot's load of a model. The analysis is the picture's own
// unless the edges asked for need the triangle edge sets; warnings are
// printed as they come, those of the textures that cannot be opened or
// decoded after the load, in the words of the window's list.

#include <optional>
#include <string>
#include <vector>

#include "app/commands/scale_search.h"
#include "app/window/screenshot/picture_look.h"
#include "formats/files/disk_file_source.h"
#include "formats/files/replay_file_source.h"
#include "formats/load_worker.h"

namespace tarvelle {

class TextureDecoder;

// How the picture's scale is had: given, searched, or the window's rule for
// a model drawn in small units.
struct PictureScale {
    double scale = 1.0;
    ScaleRule rule = ScaleRule::SmallUnits;
};

// The texts of the warnings of textures that could not be opened or decoded.
using TextureWarnings = std::vector<std::string>;

// The request of a picture's load of path; the warnings of textures are
// gathered in textureWarnings, others printed.
LoadRequest PictureRequest(const std::string& path, const PictureLook& look, const PictureScale& scale,
                           const TextureDecoder& decoder, TextureWarnings& textureWarnings);
// Settles the scale after the first load, on the load's thread, as the
// window does (see FollowScaleRule).
AfterLoad FollowScale(const PictureScale& scale, const LoadRequest& request, RuleOutcome& outcome);
// The model analysed and centred, after telling the scale chosen, the
// refused triangles, a model with no faces and textureWarnings; or, after
// saying why the load failed, nothing.
std::optional<LoadResult> EndPictureLoad(LoadResult loaded, const std::string& path, const PictureScale& scale,
                                         const RuleOutcome& outcome, const TextureWarnings& textureWarnings);

// One model loaded on a worker, for a caller that waits until the load's
// memory has passed its peak before it takes memory of its own.
class PictureLoad {
public:
    // Starts at once.
    PictureLoad(const std::string& path, const PictureLook& look, const PictureScale& scale,
                const TextureDecoder& decoder);
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;

    // See LoadWorker::WaitPastPeak.
    void WaitPastPeak() { worker_->WaitPastPeak(); }
    // True when the load has ended in a failure: nothing is to be drawn.
    bool Failed();
    // Waits for the end; the model analysed and centred, or, after saying
    // why on stderr, nothing. Once only.
    std::optional<LoadResult> Finish();

private:
    std::string path_;
    PictureScale scale_;
    TextureWarnings textureWarnings_;
    RuleOutcome outcome_;  // the worker's until the result is taken
    std::optional<LoadResult> ended_;
    // A model given as a pipe is loaded again at its scale from what the
    // first load read.
    DiskFileSource disk_;
    ReplayFileSource files_{disk_};
    // Last: it runs while the members above are in use.
    std::optional<LoadWorker> worker_;
};

}  // namespace tarvelle
