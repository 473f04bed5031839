/*
 * Reads files through the session's file source and remembers each path that read successfully,
 * once, in first-read order. TextureAt caches each texture by path and decoder kind, whether it
 * decoded, was refused or could not be read, so repeat lookups read nothing. Without a decoder
 * only the header is read. Warn forwards each warning once.
 */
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
    // insert succeeds only for a new path, so filesRead_ never holds duplicates.
    if (known_.insert(path).second)
        filesRead_.push_back(path);
}

FileReadResult LoadSession::ReadHeader(const std::string& path, PictureHeader& header) const
{
    // Most headers lie in the first few hundred bytes; a JPEG's frame header
    // may follow long metadata, so a cut header is read again, longer.
    std::size_t limit = 4096;
    std::string bytes;
    while (true) {
        FileReadResult read = files_->ReadHead(path, FileUse::RegularOnly, limit, bytes);
        if (!read.Ok())
            return read;
        header = ReadPictureHeader(bytes);
        // Stops when the header is complete or the file ended before the limit; otherwise it
        // retries with 4096, then 65536, then 1048576 bytes, and so on.
        if (header.state != HeaderState::Short || bytes.size() < limit)
            return read;
        limit *= 16;
    }
}

const LoadSession::Texture& LoadSession::TextureAt(const std::string& path, bool bitmap)
{
    std::string key = path;
    // The NUL separates the path from the decoder letter, so one file read both ways has two
    // entries.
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
            if (!texture.image) {
                TextureRefusal refusal = decoder_->WhyNotDecoded(bytes, bitmap);
                texture.undecodable = std::move(refusal.reason);
                texture.tooLarge = refusal.tooLarge;
            }
        }
    } else {
        // Nothing will decode it: its header tells whether the user must hear of it.
        PictureHeader header;
        texture.read = ReadHeader(path, header);
        if (texture.read.Ok())
            texture.undecodable = HeaderProblemText(header);
    }
    // A failed read is cached too, so it is not retried.
    if (texture.read.Ok())
        NoteRead(path);
    return textures_.emplace(std::move(key), std::move(texture)).first->second;
}

void LoadSession::Warn(const WarningCallback& warnings, const LoadWarning& warning)
{
    // With no callback, First is never called, so the warning is not marked as given.
    if (warnings && warned_.First(warning))
        warnings(warning);
}

}  // namespace tarvelle
