#pragma once
// TextureNames: the GL texture names the view made for a model's decoded
// textures. Only the view's context owns GL objects, so the model keeps
// pixels and the view keeps this map, rebuilt whenever the model is replaced
// or the context is re-created.

#include <cstdint>
#include <unordered_map>

#include "model/materials/material.h"

namespace tarvelle {

class Model;

class TextureNames {
public:
    // Uploads every material's pixels once (mode 0); the context must be
    // current. A texture shared by several materials gets one name.
    void UploadModel(const Model& model);
    // Deletes every name; the context must be current.
    void Release();
    // Forgets the names without deleting them, for a context already gone.
    void Forget() { names_.clear(); }
    // The GL's largest texture side as the view recorded it, 0 before: each
    // texture then asks the context.
    void SetTextureLimit(int glLimit) { glLimit_ = glLimit; }
    int TextureLimit() const { return glLimit_; }

    // 0 when the material has no texture or it could not be uploaded.
    std::uint32_t NameOf(const Material* material) const;
    std::size_t Count() const { return names_.size(); }

private:
    std::unordered_map<const TextureImage*, std::uint32_t> names_;
    int glLimit_ = 0;
};

}  // namespace tarvelle
