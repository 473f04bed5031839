#pragma once
// MemoryFileSource: files held in memory, so that a model with its libraries
// and textures loads without the disk (tests, the fuzzer). Paths are taken
// lexically: "a/b/../c" is "a/c". Folders exist wherever an entry lies
// below them, or where one is added.

#include <map>
#include <string>
#include <string_view>

#include "formats/files/file_source.h"

namespace tarvelle {

class MemoryFileSource final : public FileSource {
public:
    enum class Entry {
        File,
        Folder,
        Pipe,        // read only as a model, like a pipe on disk
        Device,      // never read
        Unreadable,  // exists, but reading is not permitted
    };

    void Add(std::string_view path, std::string bytes, Entry type = Entry::File);

    FileReadResult Read(const std::string& path, FileUse use, std::string* bytes) const override;
    FileReadResult OpenLines(const std::string& path, FileUse use, LineReader& lines,
                             std::string& held) const override;
    EntryKind Kind(const std::string& path) const override;
    std::vector<FolderEntry> List(const std::string& folder) const override;

private:
    struct Held {
        Entry type = Entry::File;
        std::string bytes;
    };

    static std::string Normal(std::string_view path);
    bool HoldsBelow(const std::string& folder) const;

    std::map<std::string, Held> entries_;
};

}  // namespace tarvelle
