/*
 * Turns a folder plus a name into a path that matches the disk. It first tries the name as given,
 * then walks its parts, replacing each missing part with a case-insensitive match from its
 * folder's listing. Resolve caches every answer by folder and name, and ListingOf caches each
 * folder's listing, so each distinct name is resolved and each folder listed at most once per
 * resolver.
 */
#include "formats/files/file_path.h"

#include <algorithm>


namespace tarvelle {

namespace {

// Folds only A to Z. Bytes outside ASCII, such as UTF-8 sequences, pass through unchanged, so
// accented capitals never match their small forms.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// When two entries fold to the same key, the smaller name in byte order wins, whatever order the
// listing came in: "Tex.png" beats "tex.png" because 'T' sorts before 't'.
void KeepFirstInByteOrder(std::unordered_map<std::string, std::string>& map, const std::string& key,
                          const std::string& name)
{
    auto [it, inserted] = map.try_emplace(key, name);
    if (!inserted && name < it->second)
        it->second = name;
}

}  // namespace

std::string FileResolver::Resolve(std::string_view folder, std::string_view name)
{
    std::string mended(name);
    std::replace(mended.begin(), mended.end(), '\\', '/');
    std::string key(folder);
    // The NUL keeps folder "ab" with name "c" apart from folder "a" with name "bc"; joined
    // plainly, both would be "abc".
    key += '\0';
    key += mended;
    const auto known = resolved_.find(key);
    if (known != resolved_.end())
        return known->second;
    std::string result = ResolveOnDisk(std::string(folder), mended);
    // Failed resolutions are cached too, so a missing name repeated on many lines is walked once.
    resolved_.emplace(std::move(key), result);
    return result;
}

std::string FileResolver::ResolveOnDisk(const std::string& folder, const std::string& mended)
{
    const std::string joined = folder + mended;
    // An empty join, or an exact hit on a file, skips the walk entirely.
    if (joined.empty() || IsFileEntry(joined))
        return joined;

    // Walk the parts after the folder, keeping what exists and mending the
    // case of what does not.
    std::string resolved = folder;
    bool unchanged = true;  // resolved is still a prefix of joined
    std::size_t start = 0;
    while (true) {
        std::size_t end = mended.find('/', start);
        const bool last = end == std::string::npos;
        if (last)
            end = mended.size();
        const std::string part = mended.substr(start, end - start);
        std::string exact = resolved + part;
        // When nothing was mended, the last part is joined, known missing.
        const bool found = last ? !unchanged && IsFileEntry(exact) : files_->Kind(exact) != EntryKind::Missing;
        // Empty parts (from "a//b"), "." and ".." are kept as written and never matched against a
        // listing.
        if (part.empty() || part == "." || part == ".." || found) {
            resolved = std::move(exact);
        } else {
            unchanged = false;
            // The listing is of the folder mended so far. Under "m/" with only "m/tex/wood.png" on
            // disk, "TEX/Wood.PNG" finds "TEX" missing and takes "tex" from anyEntry, then takes
            // "wood.png" from fileEntry of "m/tex/".
            const Listing& listing = ListingOf(resolved);
            const auto& entries = last ? listing.fileEntry : listing.anyEntry;
            const auto match = entries.find(LowerAscii(part));
            // One unmatched part abandons the whole name, and the unmended join goes back.
            if (match == entries.end())
                return joined;
            resolved += match->second;
        }
        if (last)
            return resolved;
        resolved += '/';
        start = end + 1;
    }
}

// Keyed by the folder string exactly as built, trailing slash included. A folder that cannot be
// listed caches an empty listing, so later parts below it miss without asking again.
const FileResolver::Listing& FileResolver::ListingOf(const std::string& folder)
{
    const auto known = listings_.find(folder);
    if (known != listings_.end())
        return known->second;
    Listing listing;
    for (const FolderEntry& entry : files_->List(folder)) {
        const std::string key = LowerAscii(entry.name);
        KeepFirstInByteOrder(listing.anyEntry, key, entry.name);
        if (!entry.folder)
            KeepFirstInByteOrder(listing.fileEntry, key, entry.name);
    }
    // The returned reference stays valid across later inserts, because unordered_map does not move
    // its elements when it rehashes.
    return listings_.emplace(folder, std::move(listing)).first->second;
}

}  // namespace tarvelle
