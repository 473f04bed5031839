#pragma once
// The parts of a path as a model and its libraries write it: "/" and "\"
// both end a folder, since models made on Windows write "\". This system
// has no drive letters: a ":" is an ordinary character of a name.

#include <string>
#include <string_view>

#include "core/text/text_string.h"

namespace tarvelle {

struct PathParts {
    TextString folder;     // with its trailing "/" or "\"; empty when the path names none
    TextString baseName;   // the last component up to its last "."
    TextString extension;  // from that "." on; empty when the component has none
};

PathParts SplitPath(const char* path);

// The folder of a path, as SplitPath gives it (up to a zero byte).
std::string FolderOf(std::string_view path);

// A path of this system, where only "/" ends a folder (a file is written or
// a program started there): its folder without the trailing "/" ("." when it
// names none, "/" for the root), and the name after the last "/".
std::string SystemFolderOf(std::string_view path);
std::string SystemNameOf(std::string_view path);

// A file of this system as a file in folder names it: relative to folder
// when both are taken from the current directory ("../maps/wood.png"),
// worked out on the paths' text alone; a name that would read as an option
// ("-x.png") starts with "./".
std::string RelativePath(std::string_view file, std::string_view folder);

}  // namespace tarvelle
