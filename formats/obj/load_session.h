#pragma once
// LoadSession: what one load shares between the model and its libraries:
// the file source and the name resolver, the files read so far, the
// textures decoded so far, and the warnings already given. A texture named
// by many materials is read and decoded once, and a missing file is
// reported once, however many lines name it.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/decode/picture_header.h"
#include "formats/decode/texture_decoder.h"
#include "formats/files/file_path.h"
#include "formats/files/file_source.h"
#include "formats/load_warning.h"
#include "model/materials/texture_image.h"

namespace tarvelle {

class LoadSession {
public:
    // files and decoder (null: textures are checked, never decoded) must
    // outlive the session.
    LoadSession(const FileSource& files, const TextureDecoder* decoder)
        : files_(&files), decoder_(decoder), resolver_(files)
    {
    }
    LoadSession(const LoadSession&) = delete;
    LoadSession& operator=(const LoadSession&) = delete;

    FileResolver& Resolver() { return resolver_; }

    // Reads path whole; on success it joins the files read.
    FileReadResult Read(const std::string& path, FileUse use, std::string& bytes);
    // Adds path to the files read (a file opened by other means).
    void NoteRead(const std::string& path);
    // The files this load has read, each once, in the order first read.
    const std::vector<std::string>& FilesRead() const { return filesRead_; }

    struct Texture {
        FileReadResult read;                         // why the file could not be read
        std::shared_ptr<const TextureImage> image;  // null when not decoded
        std::string undecodable;  // read but not decoded: the decoder's reason
        bool tooLarge = false;    // undecodable only for its size
    };
    // The texture file at path (as resolved), through the bitmap decoder or
    // the picture decoder; read and decoded once per session. Without a
    // decoder only its header is read, to tell a file that holds no picture.
    const Texture& TextureAt(const std::string& path, bool bitmap);

    // Passes warning on unless an identical one was given before.
    void Warn(const WarningCallback& warnings, const LoadWarning& warning);

private:
    // The picture header at the start of path.
    FileReadResult ReadHeader(const std::string& path, PictureHeader& header) const;

    const FileSource* files_;
    const TextureDecoder* decoder_;
    FileResolver resolver_;
    std::vector<std::string> filesRead_;
    std::unordered_set<std::string> known_;
    std::unordered_map<std::string, Texture> textures_;
    WarningsTold warned_;
};

}  // namespace tarvelle
