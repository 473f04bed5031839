#pragma once
// Opening the files that a model names (material libraries, textures).
// Models made on Windows write "\" between folders and do not care about
// letter case; here both must match the disk exactly, so names are mended
// before they are opened.

#include <string>
#include <string_view>
#include <unordered_map>

#include "formats/files/file_source.h"

namespace tarvelle {

// Resolves the names one load meets. Answers and folder listings are kept
// for the resolver's lifetime, so a file that names the same or many
// missing files costs one look at each folder, not one per line.
class FileResolver {
public:
    // Looks through files, which must outlive the resolver.
    explicit FileResolver(const FileSource& files) : files_(&files) {}

    // folder followed by name, with every "\" of name read as "/". Each part
    // of the result that does not exist on disk is replaced by the entry of
    // its folder whose name matches it case-insensitively (the first in
    // byte order when several do; for the last part, only entries that are
    // not folders). When nothing matches, the joined path is returned as it
    // stands, and opening it fails later. A name that matches no folder
    // entry is an existing file only when it is not a folder: a folder
    // cannot be opened as a file.
    std::string Resolve(std::string_view folder, std::string_view name);

private:
    struct Listing {
        // Lower-case name -> the matching entry first in byte order, among
        // all entries and among those that are not folders.
        std::unordered_map<std::string, std::string> anyEntry;
        std::unordered_map<std::string, std::string> fileEntry;
    };

    std::string ResolveOnDisk(const std::string& folder, const std::string& mended);
    const Listing& ListingOf(const std::string& folder);

    bool IsFileEntry(const std::string& path) const { return files_->Kind(path) == EntryKind::Other; }

    const FileSource* files_;
    std::unordered_map<std::string, std::string> resolved_;
    std::unordered_map<std::string, Listing> listings_;
};

}  // namespace tarvelle
