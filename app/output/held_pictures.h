#pragma once
// Pictures of a run that would replace a file already there, held back until
// every model of the run has loaded: only then is the set of files the run
// read complete, so only then can it be told whether that file was one of
// them (a texture of a model later in the run, say). Their encoded bytes are
// held in memory up to a bound; past it, only the model is noted, to be
// drawn again at the end. Nothing held ever reaches the disk before it is
// cleared, so an interrupted run leaves no piece of it.

#include <cstddef>
#include <string>
#include <vector>

namespace tarvelle {

struct HeldPicture {
    std::size_t model = 0;  // its index in the run
    std::string shown;      // the picture's path as told
    std::string below;      // within the folder of pictures
    std::string bytes;      // empty when the model is to be drawn again
};

class HeldPictures {
public:
    explicit HeldPictures(std::size_t byteBound) : byteBound_(byteBound) {}

    // Holds the picture; its bytes only while the bound allows.
    void Hold(HeldPicture picture);
    const std::vector<HeldPicture>& All() const { return held_; }

private:
    std::size_t byteBound_;
    std::size_t bytes_ = 0;
    std::vector<HeldPicture> held_;
};

}  // namespace tarvelle
