/*
 * Keeps one GL texture name per decoded image pointer, filled by UploadModel and emptied by
 * Release or Forget.
 */
#include "view/textures/texture_names.h"

#include "model/model.h"
#include "view/gl/gl_headers.h"
#include "view/textures/texture_upload.h"

namespace tarvelle {

void TextureNames::UploadModel(const Model& model)
{
    for (const Material* material : model.materials) {
        const TextureImage* image = material->texture.get();
        // Keyed by image, so an image already in the map, from this model or an earlier call, is
        // not uploaded again.
        if (!image || names_.count(image))
            continue;
        names_[image] = Upload(*image, 0, glLimit_);
    }
}

void TextureNames::Release()
{
    for (const auto& [image, name] : names_) {
        const GLuint glName = name;
        glDeleteTextures(1, &glName);
    }
    names_.clear();
}

std::uint32_t TextureNames::NameOf(const Material* material) const
{
    if (!material || !material->texture)
        return 0;
    const auto found = names_.find(material->texture.get());
    return found == names_.end() ? 0 : found->second;
}

}  // namespace tarvelle
