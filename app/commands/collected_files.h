#pragma once
// CollectedFiles: the files a model of a collection is read through. A model
// the user named may be a pipe, read to its end; one found by walking a
// folder must be a regular file, so that a pipe, a device or a socket named
// "*.obj" fails at once ("Is a pipe, not a regular file") instead of holding
// the run for ever. Libraries and textures are regular files only anyway.

#include "app/commands/model_collection.h"
#include "formats/files/file_source.h"

namespace tarvelle {

class CollectedFiles final : public FileSource {
public:
    CollectedFiles(const FileSource& files, const CollectedModel& model) : files_(files), walked_(model.walked) {}

    FileReadResult Read(const std::string& path, FileUse use, std::string* bytes) const override
    {
        return files_.Read(path, UseOf(use), bytes);
    }
    FileReadResult ReadHead(const std::string& path, FileUse use, std::size_t limit, std::string& bytes) const override
    {
        return files_.ReadHead(path, UseOf(use), limit, bytes);
    }
    FileReadResult OpenLines(const std::string& path, FileUse use, LineReader& lines,
                             std::string& held) const override
    {
        return files_.OpenLines(path, UseOf(use), lines, held);
    }
    EntryKind Kind(const std::string& path) const override { return files_.Kind(path); }
    std::vector<FolderEntry> List(const std::string& folder) const override { return files_.List(folder); }

private:
    FileUse UseOf(FileUse use) const { return walked_ ? FileUse::RegularOnly : use; }

    const FileSource& files_;
    const bool walked_;
};

}  // namespace tarvelle
