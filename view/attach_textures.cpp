/*
 * Loads and decodes the texture file of each material that names one and lacks pixels, choosing
 * the decoder by the file's extension and recording every file that fails.
 */
#include "view/attach_textures.h"

#include <fstream>
#include <iterator>
#include <string>

#include "model/model.h"
#include "view/texture_errors.h"

namespace tarvelle {

void AttachTextures(Model& model, const TextureDecoder& decoder, TextureErrors& errors)
{
    for (Material* material : model.materials) {
        const std::string& path = material->texturePath;
        // A material that failed earlier still has no texture, so a later call tries it again.
        if (path.empty() || material->texture)
            continue;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            errors.Add(path, "cannot be opened");
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // For example, "wood.BMP" goes to the bitmap decoder, while "wood.png", "wood.Bmp" or a
        // path with no dot go to the picture decoder.
        const std::size_t dot = path.find_last_of('.');
        const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
        material->texture = extension == "bmp" || extension == "BMP" ? decoder.DecodeBmp(bytes)
                                                                     : decoder.DecodePicture(bytes);
        if (!material->texture)
            errors.Add(path, "not a picture that can be decoded (bitmaps must be 24-bit)");
    }
}

}  // namespace tarvelle
