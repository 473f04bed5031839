#pragma once
// The models of a run given files and folders: a file stands for itself, a
// folder for every "*.obj" file below it, at any depth. The order is fixed
// (the paths given, each folder's models sorted by path), so that a run over
// a collection says the same in the same order every time.

#include <cstdint>
#include <string>
#include <vector>

namespace tarvelle {

struct CollectedModel {
    std::string path;   // as it is opened: the folder given joined with below
    std::string below;  // the path below the folder given; the file's name for a file given
    std::uintmax_t bytes = 0;  // the file's size; 0 when it cannot be told
    // Found by walking a folder rather than named: read only if it is a
    // regular file (see CollectedFiles).
    bool walked = false;
};

struct ModelCollection {
    std::vector<CollectedModel> models;
    // Each folder given that holds no model, so that an empty run can say why.
    std::vector<std::string> emptyFolders;
};

// A path that is no folder (a file, a pipe, a missing path) is kept as it is:
// its load tells what is wrong with it. Below a folder, the names ending in
// ".obj" in any case are taken; links to files are followed, links to folders
// are not (they could lead into a loop). A folder that cannot be listed is
// kept as a model of its own, whose load then fails.
ModelCollection CollectModels(const std::vector<std::string>& paths);

// True when path names a folder (following links).
bool IsFolder(const std::string& path);

}  // namespace tarvelle
