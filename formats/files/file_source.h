#pragma once
// FileSource: how a load reaches the files it reads (the model, its material
// libraries, their textures) and the folders it looks through to mend names.
// The disk source is the real one; a memory source lets a whole model load
// without touching the disk.
// Implementations keep no state that changes while reading, so one source
// may serve loads on several threads.

#include <cstddef>
#include <string>
#include <vector>

namespace tarvelle {

class LineReader;

// What a path names, as far as resolving names cares.
enum class EntryKind {
    Missing,
    Folder,
    Other,  // a file, or anything else that is not a folder
};

struct FolderEntry {
    std::string name;
    bool folder = false;
};

// Which files a read accepts.
enum class FileUse {
    // Libraries and textures: regular files only, so that a name reaching a
    // device or a pipe can neither block the load nor read without end.
    RegularOnly,
    // The model the user named: a pipe is read to its end too.
    RegularOrPipe,
};

// Why a read failed; empty reason = success.
struct FileReadResult {
    std::string reason;  // the system's words: "No such file or directory", ...

    bool Ok() const { return reason.empty(); }
};

// The system's words for an error number ("No such file or directory").
std::string SystemErrorText(int error);

// Files that are neither regular files nor folders.
enum class NotRegularFile { Pipe, Socket, Device, Other };
// Why such a file is not read, in the style of the system's words.
std::string NotRegularFileText(NotRegularFile kind);

class FileSource {
public:
    virtual ~FileSource() = default;
    // Reads the whole file at path into bytes; when bytes is null the file
    // is only opened and checked.
    virtual FileReadResult Read(const std::string& path, FileUse use, std::string* bytes) const = 0;
    // Reads at most limit bytes from the start of path (all of a shorter
    // file), for a header. This one reads the whole file and cuts it.
    virtual FileReadResult ReadHead(const std::string& path, FileUse use, std::size_t limit, std::string& bytes) const;
    // Opens path for reading line by line. A regular file is read as the
    // lines are; what can be read only once (a pipe) is first read whole
    // into held, which must outlive the reading.
    virtual FileReadResult OpenLines(const std::string& path, FileUse use, LineReader& lines,
                                     std::string& held) const = 0;
    virtual EntryKind Kind(const std::string& path) const = 0;
    // The entries of a folder ("" is the working folder); empty when it
    // cannot be listed.
    virtual std::vector<FolderEntry> List(const std::string& folder) const = 0;
};

}  // namespace tarvelle
