/*
 * Keeps its entries in an ordered map keyed by normalized path and answers reads, kinds and
 * listings from it the way a disk would. Every public method passes its path through Normal first,
 * so "a/./b/" and "a/b" name one entry. Folders need no entry of their own: HoldsBelow and List
 * find them by a prefix scan, which the map's byte order turns into a lower_bound followed by a
 * forward walk.
 */
#include "formats/files/memory_file_source.h"

#include <cerrno>
#include <filesystem>

#include "core/text/line_reader.h"

namespace tarvelle {

std::string MemoryFileSource::Normal(std::string_view path)
{
    // "./a//b/../c/" becomes "a/c/" here and "a/c" below. "." becomes "", which stands for the
    // working folder.
    std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
    if (normal == ".")
        normal.clear();
    // The size check keeps the root "/" itself.
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

void MemoryFileSource::Add(std::string_view path, std::string bytes, Entry type)
{
    entries_[Normal(path)] = Held{type, std::move(bytes)};
}

bool MemoryFileSource::HoldsBelow(const std::string& folder) const
{
    if (folder.empty())
        return true;
    // The slash stops "ab/x" from counting as below "a".
    const std::string prefix = folder == "/" ? folder : folder + "/";
    // Any key starting with the prefix sorts at or after it, so only the first such key needs
    // checking.
    const auto below = entries_.lower_bound(prefix);
    return below != entries_.end() && below->first.starts_with(prefix);
}

FileReadResult MemoryFileSource::Read(const std::string& path, FileUse use, std::string* bytes) const
{
    const std::string normal = Normal(path);
    const auto found = entries_.find(normal);
    if (found == entries_.end())
        return FileReadResult{SystemErrorText(HoldsBelow(normal) ? EISDIR : ENOENT)};
    const Held& held = found->second;
    switch (held.type) {
    case Entry::Folder:
        return FileReadResult{SystemErrorText(EISDIR)};
    case Entry::Unreadable:
        return FileReadResult{SystemErrorText(EACCES)};
    case Entry::Device:
        return FileReadResult{NotRegularFileText(NotRegularFile::Device)};
    case Entry::Pipe:
        if (use != FileUse::RegularOrPipe)
            return FileReadResult{NotRegularFileText(NotRegularFile::Pipe)};
        break;
    case Entry::File:
        break;
    }
    // With null bytes the entry is only checked, which OpenLines uses.
    if (bytes)
        *bytes = held.bytes;
    return {};
}

FileReadResult MemoryFileSource::OpenLines(const std::string& path, FileUse use, LineReader& lines,
                                           std::string&) const
{
    const FileReadResult read = Read(path, use, nullptr);
    if (read.Ok()) {
        // Read succeeded, so the entry is there. The reader points into the stored bytes rather
        // than held, so it depends on that entry not being replaced while lines are read.
        const std::string& bytes = entries_.find(Normal(path))->second.bytes;
        lines.OpenMemory(bytes.data(), bytes.size());
    }
    return read;
}

EntryKind MemoryFileSource::Kind(const std::string& path) const
{
    const std::string normal = Normal(path);
    const auto found = entries_.find(normal);
    if (found != entries_.end())
        return found->second.type == Entry::Folder ? EntryKind::Folder : EntryKind::Other;
    return HoldsBelow(normal) ? EntryKind::Folder : EntryKind::Missing;
}

std::vector<FolderEntry> MemoryFileSource::List(const std::string& folder) const
{
    const std::string normal = Normal(folder);
    // An empty or root folder is its own prefix; any other folder gets a slash, so listing "a"
    // scans keys starting with "a/".
    const std::string prefix = normal.empty() || normal == "/" ? normal : normal + "/";
    std::vector<FolderEntry> entries;
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it) {
        const std::string rest = it->first.substr(prefix.size());
        const std::size_t slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        // A key equal to the prefix, such as the entry "" when listing the working folder, has no
        // name below it.
        if (name.empty())
            continue;
        // A name with more path after it is a folder even when only its descendants were added.
        const bool isFolder = slash != std::string::npos || it->second.type == Entry::Folder;
        // Consecutive keys with the same first part, such as "a/b" directly followed by "a/b/c",
        // merge into one entry that is a folder if either says so.
        if (!entries.empty() && entries.back().name == name) {
            entries.back().folder = entries.back().folder || isFolder;
            continue;
        }
        entries.push_back(FolderEntry{name, isFolder});
    }
    return entries;
}

}  // namespace tarvelle
