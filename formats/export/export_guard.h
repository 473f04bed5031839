#pragma once
// Before an export writes anything: the files it would write must not be
// files the load read (the model, its libraries, its textures), and must
// not be one another. Files are compared as the file system knows them
// (device and inode), so another spelling, a symbolic link or a hard link
// to an input is caught; an output that does not exist yet is compared by
// its absolute path with links in its folders followed.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tarvelle {

// A file as the guard compares it.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;  // for a file that does not exist yet

    bool operator==(const FileIdentity& other) const
    {
        if (exists != other.exists)
            return false;
        return exists ? device == other.device && inode == other.inode : path == other.path;
    }
};

// The identity of the file path names, links followed.
FileIdentity IdentityOf(const std::string& path);

enum class ExportConflictKind { None, OverwritesInput, OutputsCoincide };

struct ExportConflict {
    ExportConflictKind kind = ExportConflictKind::None;
    std::string output;  // the output at fault
    std::string other;   // the input it would overwrite, or the output it coincides with

    // "OUTPUT: refusing to write over OTHER, which the model was read from"
    // or "OUTPUT: is the same file as OTHER, which this export also writes";
    // empty when there is no conflict.
    std::string Text() const;
};

// The files an export to path writes: the file, and for an OBJ export its
// material library unless that would be the file itself.
std::vector<std::string> ExportOutputs(const std::string& path, bool obj);

// inputs: every file the load read. With allowInputs, writing over an input
// is allowed; outputs that coincide never are (one would destroy the other).
ExportConflict FindExportConflict(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs,
                                  bool allowInputs);

}  // namespace tarvelle
