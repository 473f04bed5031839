#pragma once
// ReplayFileSource: gives every load through it the same model, also when
// the model is a pipe. A pipe can be read only once, so a load that follows
// the first (at another scale, or to check refused triangles) would find it
// empty or wait for a writer that never comes; the first read of a pipe is
// kept and replayed instead. Regular files, libraries and textures pass
// straight through to the wrapped source.

#include <map>
#include <mutex>
#include <string>

#include "formats/files/file_source.h"

namespace tarvelle {

class ReplayFileSource final : public FileSource {
public:
    explicit ReplayFileSource(const FileSource& files) : files_(files) {}

    FileReadResult Read(const std::string& path, FileUse use, std::string* bytes) const override;
    FileReadResult ReadHead(const std::string& path, FileUse use, std::size_t limit, std::string& bytes) const override
    {
        return use == FileUse::RegularOnly ? files_.ReadHead(path, use, limit, bytes)
                                           : FileSource::ReadHead(path, use, limit, bytes);
    }
    FileReadResult OpenLines(const std::string& path, FileUse use, LineReader& lines,
                             std::string& held) const override;
    EntryKind Kind(const std::string& path) const override { return files_.Kind(path); }
    std::vector<FolderEntry> List(const std::string& folder) const override { return files_.List(folder); }

private:
    // The kept bytes of the pipe at path, read now if it was not yet; null
    // with the reason when the path cannot be read at all.
    const std::string* Pipe(const std::string& path, FileReadResult& result) const;

    const FileSource& files_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::string> pipes_;  // nodes stay put: readers point into them
};

}  // namespace tarvelle
