#include "core/text/path_parts.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace tarvelle {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

PathParts SplitPath(const char* path)
{
    PathParts parts;
    const int length = path ? static_cast<int>(std::min<std::size_t>(std::strlen(path), INT_MAX)) : 0;
    int extension = length;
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

}  // namespace tarvelle
