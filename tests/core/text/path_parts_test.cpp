/*
 * Checks the path helpers against tables of inputs and expected results. SplitPath cuts a path
 * into folder, base name and extension, and FolderOf keeps everything up to the last separator;
 * both take either a slash or a backslash as a separator. The system path helpers part only at a
 * forward slash. RelativePath names a file as seen from a folder. Each row is checked on its own,
 * so a failing row prints its own path.
 */
#include "core/text/path_parts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvelle {
namespace {

// The extension starts at the last dot after the last separator, so "name.tar.gz" gives base
// "name.tar" and extension ".gz", and the dot in "dir.d/" is ignored. A name that starts with a
// dot is all extension, and its base is empty.
TEST(PathParts, SplitPathCases)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* baseName;
        const char* extension;
    };
    const Case cases[] = {
        // No drive letters here: "c:" is part of the folder.
        {"c:\\data\\models\\cube.obj", "c:\\data\\models\\", "cube", ".obj"},
        {"/home/user/models/cube.obj", "/home/user/models/", "cube", ".obj"},
        {"/home/user/model", "/home/user/", "model", ""},
        // A colon is an ordinary character of a Linux file name.
        {"/tmp/scan:2024.obj", "/tmp/", "scan:2024", ".obj"},
        {"/tmp/a:b/c:d", "/tmp/a:b/", "c:d", ""},
        {"mixed\\sep/name.tar.gz", "mixed\\sep/", "name.tar", ".gz"},
        {"dir.d/file", "dir.d/", "file", ""},
        {"cube.obj", "", "cube", ".obj"},
        {"name.", "", "name", "."},
        {"/models/.hidden", "/models/", "", ".hidden"},
        {"folder/", "folder/", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.baseName, c.baseName) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
    // A null path is accepted and yields an empty base name rather than failing.
    const PathParts none = SplitPath(nullptr);
    EXPECT_EQ(none.baseName, "");
}

TEST(PathParts, FolderOfEndsAfterEitherSeparator)
{
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"c:\\models\\cube.mtl", "c:\\models\\"},
        {"/home/user/cube.mtl", "/home/user/"},
        {"models\\sub/cube.mtl", "models\\sub/"},
        {"models/sub\\cube.mtl", "models/sub\\"},
        {"cube.mtl", ""},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

// Where a file is written only "/" parts folders: "a\\b" is one name.
TEST(PathParts, SystemPathsPartOnlyAtSlash)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // With no slash the folder is "." ("out.obj"), while a root file keeps "/" as its folder. A
    // trailing slash leaves an empty name, and a backslash stays inside the name.
    const Case cases[] = {
        {"/tmp/out.obj", "/tmp", "out.obj"}, {"out.obj", ".", "out.obj"}, {"/out.obj", "/", "out.obj"},
        {"a\\b.obj", ".", "a\\b.obj"},     {"dir/", "dir", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemFolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(SystemNameOf(c.path), c.name) << c.path;
    }
}

// How a library in folder names a texture: relative to the folder, the
// current directory standing in for relative paths.
TEST(PathParts, RelativePathFromAFolder)
{
    // A relative file is taken as lying under the current directory, so the absolute
    // "here/maps/wood.png" seen from folder "maps" becomes "wood.png".
    const std::string here = std::filesystem::current_path().generic_string();
    const struct {
        std::string file;
        const char* folder;
        std::string relative;
    } cases[] = {
        {"/m/maps/wood.png", "/m", "maps/wood.png"},
        {"/m/maps/wood.png", "/m/", "maps/wood.png"},
        {"/m/maps/wood.png", "/out/copies", "../../m/maps/wood.png"},
        {"/m/./maps/../wood grain.png", "/m/x/..", "wood grain.png"},
        {"maps/wood.png", ".", "maps/wood.png"},
        {"maps/wood.png", "", "maps/wood.png"},
        {"maps/wood.png", "out", "../maps/wood.png"},
        {here + "/maps/wood.png", "maps", "wood.png"},
        {"/m/-wood.png", "/m", "./-wood.png"},
    };
    // Both sides are normalised first: "/m/./maps/../wood grain.png" from "/m/x/.." gives "wood
    // grain.png". An empty folder acts like ".", and a result starting with "-" gets a "./"
    // prefix.
    for (const auto& c : cases)
        EXPECT_EQ(RelativePath(c.file, c.folder), c.relative) << c.file << " from " << c.folder;
}

}  // namespace
}  // namespace tarvelle
