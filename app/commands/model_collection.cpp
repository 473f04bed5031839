/*
 * Turns the paths given into the run's list of models, in the order given. A path that is not a
 * folder goes in as it is, with its file name as below and its size. A folder is walked depth
 * first: each level keeps only subfolders and names ending in ".obj", sorts them by name, and
 * enters each subfolder at its place in that order. A folder that adds nothing is noted as empty.
 */
#include "app/commands/model_collection.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tarvelle {

namespace {

namespace fs = std::filesystem;

bool IsModelName(const std::string& name)
{
    constexpr std::string_view Suffix = ".obj";
    // There must be at least one character before the suffix, so ".obj" alone is no model; each
    // name character is lowercased before comparing, so "A.OBJ" matches.
    if (name.size() <= Suffix.size())
        return false;
    return std::equal(Suffix.begin(), Suffix.end(), name.end() - static_cast<std::ptrdiff_t>(Suffix.size()),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
}

std::uintmax_t SizeOf(const fs::path& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

std::string Joined(const std::string& folder, const std::string& below)
{
    // Example: ("models", "a.obj") and ("models/", "a.obj") both give "models/a.obj".
    if (folder.empty() || folder.back() == '/')
        return folder + below;
    return folder + "/" + below;
}

// Adds the models below folder/below, sorted by name at every depth.
void Walk(const std::string& folder, const std::string& below, std::vector<CollectedModel>& models)
{
    const std::string here = below.empty() ? folder : Joined(folder, below);
    std::error_code error;
    fs::directory_iterator entries(here, error);
    if (error) {
        // A folder that cannot be listed becomes a model with size 0 and walked false, so its load
        // reports the failure; this also keeps a top folder from counting as empty.
        models.push_back({here, below, 0});
        return;
    }
    struct Entry {
        std::string name;
        bool folder = false;
    };
    std::vector<Entry> found;
    for (const fs::directory_entry& entry : entries) {
        std::error_code kindError;
        // A link to a folder is not entered; a link to a file is a file.
        const bool isFolder = entry.is_directory(kindError) && !entry.is_symlink(kindError);
        std::string name = entry.path().filename().string();
        if (isFolder || IsModelName(name))
            found.push_back({std::move(name), isFolder});
    }
    // Plain byte order: "B.obj" sorts before "a.obj", and a subfolder "b" is walked between
    // "a.obj" and "c.obj".
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (const Entry& entry : found) {
        const std::string path = below.empty() ? entry.name : below + "/" + entry.name;
        if (entry.folder) {
            Walk(folder, path, models);
            continue;
        }
        // A link to a folder named "*.obj" is neither a file nor entered.
        std::error_code kindError;
        const std::string full = Joined(folder, path);
        if (fs::is_directory(full, kindError))
            continue;
        models.push_back({full, path, SizeOf(full), true});
    }
}

}  // namespace

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

ModelCollection CollectModels(const std::vector<std::string>& paths)
{
    ModelCollection collection;
    for (const std::string& path : paths) {
        if (!IsFolder(path)) {
            collection.models.push_back({path, fs::path(path).filename().string(), SizeOf(path)});
            continue;
        }
        const std::size_t before = collection.models.size();
        Walk(path, "", collection.models);
        if (collection.models.size() == before)
            collection.emptyFolders.push_back(path);
    }
    return collection;
}

}  // namespace tarvelle
