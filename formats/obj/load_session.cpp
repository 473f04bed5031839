#include "formats/obj/load_session.h"

namespace tarvelle {

FileReadResult LoadSession::Read(const std::string& path, FileUse use, std::string& bytes)
{
    FileReadResult result = files_->Read(path, use, &bytes);
    if (result.Ok())
        NoteRead(path);
    return result;
}

void LoadSession::NoteRead(const std::string& path)
{
    if (known_.insert(path).second)
        filesRead_.push_back(path);
}

const LoadSession::Texture& LoadSession::TextureAt(const std::string& path, bool bitmap)
{
    std::string key = path;
    key += '\0';
    key += bitmap ? 'b' : 'p';
    const auto known = textures_.find(key);
    if (known != textures_.end())
        return known->second;

    Texture texture;
    if (decoder_) {
        std::string bytes;
        texture.read = files_->Read(path, FileUse::RegularOnly, &bytes);
        if (texture.read.Ok()) {
            texture.image = bitmap ? decoder_->DecodeBmp(bytes) : decoder_->DecodePicture(bytes);
            if (!texture.image)
                texture.undecodable = decoder_->WhyNotDecoded(bytes, bitmap);
        }
    } else {
        // Nothing will decode it: opening it tells whether the user must hear of it.
        texture.read = files_->Read(path, FileUse::RegularOnly, nullptr);
    }
    if (texture.read.Ok())
        NoteRead(path);
    return textures_.emplace(std::move(key), std::move(texture)).first->second;
}

void LoadSession::Warn(const WarningCallback& warnings, const LoadWarning& warning)
{
    if (warnings && warned_.First(warning))
        warnings(warning);
}

}  // namespace tarvelle
