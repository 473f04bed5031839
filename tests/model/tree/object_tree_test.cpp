/*
 * Builds a model whose three groups hold several, one and no surface items, with items of kind
 * None mixed in. It walks the model into a GroupEntry tree and checks names, group pointers, item
 * order, triangle counts and the moved-from entry.
 */
#include "model/tree/object_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/analysis/post_load.h"
#include "model/model.h"

namespace tarvelle {
namespace {

void AddTriangles(Surface& surface, int count)
{
    for (int i = 0; i < count; ++i)
        surface.AddTriangle({0, 0, double(i)}, {1, 0, double(i)}, {0, 1, double(i)});
}

// Groups of zero, one and several surfaces, with an item that holds none in
// between: the entries keep item order, skip the item, and survive moves.
TEST(ObjectTree, SurfaceEntriesOfEveryCountInItemOrder)
{
    Model model;
    model.SetName("scene");
    ModelGroup* several = model.AddGroup("several surfaces in one group");
    GeometryItem* first = several->AddSurfaceItem();
    AddTriangles(*first->geometry, 1);
    GeometryItem* notASurface = several->AddSurfaceItem();
    // Set after adding, so the item sits in the group but must get no entry.
    notASurface->kind = GeometryKind::None;
    GeometryItem* second = several->AddSurfaceItem();
    AddTriangles(*second->geometry, 2);
    // Given no triangles, the third item still gets an entry, with count 0.
    GeometryItem* third = several->AddSurfaceItem();
    ModelGroup* one = model.AddGroup("one");
    GeometryItem* only = one->AddSurfaceItem();
    AddTriangles(*only->geometry, 3);
    model.AddGroup("none")->AddSurfaceItem()->kind = GeometryKind::None;
    RunPostLoadSteps(model);

    GroupEntry moved = WalkObjectTree(model);
    // Moving the result checks that the entries survive a move and that the source is left empty.
    const GroupEntry tree = std::move(moved);
    EXPECT_STREQ(tree.Name(), "scene");
    EXPECT_TRUE(tree.surfaces.empty());
    // The top entry holds no surfaces of its own, only one child per group.
    ASSERT_EQ(tree.children.size(), 3u);

    const GroupEntry& many = tree.children[0];
    EXPECT_STREQ(many.Name(), "several surfaces in one group");
    EXPECT_EQ(many.group, several);
    ASSERT_EQ(many.surfaces.size(), 3u);
    const GeometryItem* expectedItems[] = {first, second, third};
    const int expectedTriangles[] = {1, 2, 0};
    int position = 0;
    for (const SurfaceEntry& surface : many.surfaces) {
        EXPECT_EQ(surface.item, expectedItems[position]) << position;
        EXPECT_EQ(surface.info.triangleCount, expectedTriangles[position]) << position;
        ++position;
    }
    EXPECT_EQ(position, 3);

    ASSERT_EQ(tree.children[1].surfaces.size(), 1u);
    EXPECT_EQ(tree.children[1].surfaces[0].item, only);
    // The second line of an entry's text gives its triangle count.
    EXPECT_EQ(tree.children[1].surfaces[0].Lines()[1], "No Triangles: 3");
    EXPECT_TRUE(tree.children[2].surfaces.empty());
    EXPECT_EQ(tree.children[2].surfaces.begin(), tree.children[2].surfaces.end());

    // What was moved from is an empty entry.
    EXPECT_TRUE(moved.surfaces.empty());
    EXPECT_TRUE(moved.children.empty());
}

}  // namespace
}  // namespace tarvelle
