#pragma once
// DiskFileSource: the files of the real file system.

#include "formats/files/file_source.h"

namespace tarvelle {

class DiskFileSource final : public FileSource {
public:
    // Opens without blocking and checks the type of what was opened before
    // reading from it: a library or texture that names a FIFO must not wait
    // for a writer, and a device such as /dev/zero must not be read without
    // end. Only a FIFO given where pipes are allowed is waited for.
    FileReadResult Read(const std::string& path, FileUse use, std::string* bytes) const override;
    // Reads only the head of a regular file.
    FileReadResult ReadHead(const std::string& path, FileUse use, std::size_t limit, std::string& bytes) const override;
    FileReadResult OpenLines(const std::string& path, FileUse use, LineReader& lines,
                             std::string& held) const override;
    EntryKind Kind(const std::string& path) const override;
    std::vector<FolderEntry> List(const std::string& folder) const override;

private:
    FileReadResult ReadPipe(const std::string& path, std::string& bytes) const;
};

}  // namespace tarvelle
