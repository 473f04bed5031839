/*
 * Tests CollectModels, which turns the paths given to the program into a list of CollectedModel
 * entries (path, below, bytes) plus a list of the folders that held no model. Folders are walked
 * to every depth and give only files ending in .obj, in any case. Paths that are given directly
 * keep their order and stay in the list, even when they are missing, duplicated or have another
 * extension. BelowOf picks out the below fields so that the walk order can be compared in one
 * line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/model_collection.h"
#include "tests/temp_folder_test.h"

namespace tarvelle {
namespace {

namespace fs = std::filesystem;
using ModelCollectionTest = testing::TempFolderTest;

// For a walked folder, below is the path relative to that folder. For a file given directly, it is
// the file name.
std::vector<std::string> BelowOf(const ModelCollection& collection)
{
    std::vector<std::string> below;
    for (const CollectedModel& model : collection.models)
        below.push_back(model.below);
    return below;
}

TEST_F(ModelCollectionTest, FolderGivesItsModelsAtEveryDepthSortedByPath)
{
    fs::create_directories(folder_ / "set" / "b" / "deep");
    fs::create_directories(folder_ / "set" / "a");
    Write("set/z.obj", "v 0 0 0\n");
    Write("set/b/deep/m.obj", "");
    Write("set/b/C.OBJ", "");
    Write("set/a.obj", "");
    Write("set/a/x.obj", "");
    Write("set/notes.txt", "");
    Write("set/a/x.obj.bak", "");
    Write("set/.obj", "");
    fs::create_directories(folder_ / "set" / "folder.obj");
    Write("set/folder.obj/inner.obj", "");

    const ModelCollection collection = CollectModels({PathOf("set")});
    // "a/x.obj" comes before "a.obj" although '.' sorts before '/' as a character, so the order is
    // by path parts: "a" before "a.obj". "C.OBJ" counts as a model, while ".obj", "x.obj.bak" and
    // notes.txt do not. The folder named folder.obj is walked, not taken as a model.
    EXPECT_EQ(BelowOf(collection), (std::vector<std::string>{"a/x.obj", "a.obj", "b/C.OBJ", "b/deep/m.obj",
                                                             "folder.obj/inner.obj", "z.obj"}));
    EXPECT_TRUE(collection.emptyFolders.empty());
    ASSERT_EQ(collection.models.size(), 6u);
    EXPECT_EQ(collection.models[0].path, PathOf("set") + "/a/x.obj");
    // The last model is z.obj, whose "v 0 0 0\n" is 8 bytes.
    EXPECT_EQ(collection.models[5].bytes, 8u);
    // A trailing slash gives the same paths.
    EXPECT_EQ(CollectModels({PathOf("set") + "/"}).models[0].path, PathOf("set") + "/a/x.obj");
}

TEST_F(ModelCollectionTest, PathsGivenKeepTheirOrderAndMissingOnesStay)
{
    fs::create_directories(folder_ / "empty");
    fs::create_directories(folder_ / "one");
    Write("one/m.obj", "");
    const std::string file = Write("named.txt", "v 1 2 3\n");
    const ModelCollection collection =
        CollectModels({file, PathOf("one"), PathOf("missing.obj"), PathOf("empty"), file});
    ASSERT_EQ(collection.models.size(), 4u);
    EXPECT_EQ(collection.models[0].path, file);
    EXPECT_EQ(collection.models[0].below, "named.txt");
    EXPECT_EQ(collection.models[0].bytes, 8u);
    EXPECT_EQ(collection.models[1].below, "m.obj");
    EXPECT_EQ(collection.models[2].path, PathOf("missing.obj"));
    EXPECT_EQ(collection.models[2].bytes, 0u);
    EXPECT_EQ(collection.models[3].path, file);
    EXPECT_EQ(collection.emptyFolders, std::vector<std::string>{PathOf("empty")});
}

TEST_F(ModelCollectionTest, LinksToFilesAreFollowedLinksToFoldersAreNot)
{
    fs::create_directories(folder_ / "set" / "sub");
    Write("elsewhere.obj", "");
    Write("set/sub/m.obj", "");
    // Both links point back up at set. Following either would loop, and loop.obj would pass as a
    // model by its name. Only the link to a file is listed.
    fs::create_directory_symlink(folder_ / "set", folder_ / "set" / "sub" / "loop");
    fs::create_directory_symlink(folder_ / "set", folder_ / "set" / "loop.obj");
    fs::create_symlink(folder_ / "elsewhere.obj", folder_ / "set" / "linked.obj");
    EXPECT_EQ(BelowOf(CollectModels({PathOf("set")})), (std::vector<std::string>{"linked.obj", "sub/m.obj"}));
}

}  // namespace
}  // namespace tarvelle
