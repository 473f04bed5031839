/*
 * Splits model paths at either kind of slash, takes this system's paths apart at "/" alone, and
 * names one file relative to a folder by comparing normalised absolute paths as text. SplitPath
 * finds the extension first, scanning back from the end, and then the start of the base name, so a
 * dot inside a folder name never marks an extension. FolderOf reuses SplitPath on a copy, which a
 * zero byte cuts short.
 */
#include "core/text/path_parts.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tarvelle {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

PathParts SplitPath(const char* path)
{
    PathParts parts;
    const int length = path ? static_cast<int>(std::min<std::size_t>(std::strlen(path), INT_MAX)) : 0;
    int extension = length;
    // The scan stops at the first separator met, so only the last component can hold an extension:
    // "dir/x.tar.gz" gives base "x.tar" and ".gz", "a.b/c" gives none, and "/.hidden" gives an
    // empty base and ".hidden".
    for (int i = length - 1; i >= 0 && !IsSeparator(path[i]); --i) {
        if (path[i] == '.') {
            extension = i;
            break;
        }
    }
    int base = extension;
    while (base > 0 && !IsSeparator(path[base - 1]))
        --base;
    parts.folder.Assign(path, base);
    parts.baseName.Assign(path + base, extension - base);
    parts.extension.Assign(path + extension, length - extension);
    return parts;
}

std::string FolderOf(std::string_view path)
{
    return SplitPath(std::string(path).c_str()).folder.Data();
}

std::string SystemFolderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string SystemNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string RelativePath(std::string_view file, std::string_view folder)
{
    namespace fs = std::filesystem;
    std::error_code failed;
    // Both paths are made absolute before normalising, so "a/../b" and "./b" meet at the same text
    // before lexically_relative compares them.
    const fs::path from = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), failed).lexically_normal();
    const fs::path to = fs::absolute(fs::path(file), failed).lexically_normal();
    if (failed)
        return std::string(file);
    const std::string relative = to.lexically_relative(from).generic_string();
    // An empty result means no relative form exists, so the file's full absolute path is returned
    // instead.
    if (relative.empty())
        return to.generic_string();
    // For example "-x.png" comes back as "./-x.png".
    return relative.starts_with("-") ? "./" + relative : relative;
}

}  // namespace tarvelle
