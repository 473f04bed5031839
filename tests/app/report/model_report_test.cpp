/*
 * Builds Model trees by hand, runs the post-load steps, walks them into an object tree and checks
 * the text that ModelReport makes of it. The report starts with the model's name. Each surface
 * item gets seven indented lines, and items come before child groups, two spaces deeper per level.
 * AddTetrahedron gives a closed surface whose volume and area are known exactly.
 */
#include "app/report/model_report.h"
#include "model/tree/object_tree.h"

#include <gtest/gtest.h>

#include "model/analysis/post_load.h"
#include "model/model.h"

namespace tarvelle {
namespace {

// A closed tetrahedron with outward triangles: volume 1/6, area 3/2 + sqrt(3)/2.
void AddTetrahedron(Surface& surface)
{
    // Three right triangles of area 0.5 each and one equilateral triangle of side sqrt(2), with
    // area sqrt(3)/2 ≈ 0.8660, give 2.3660.
    const Vector3D o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    surface.AddTriangle(o, y, x);
    surface.AddTriangle(o, x, z);
    surface.AddTriangle(o, z, y);
    surface.AddTriangle(x, y, z);
}

TEST(ModelReport, ItemsBeforeChildGroupsRecursivelyTwoSpacesPerDepth)
{
    Model model;
    model.SetName("scene");
    AddTetrahedron(*model.AddSurfaceItem()->geometry);
    ModelGroup* outer = model.AddGroup("outer");
    // An item without triangles is reported as not closed, with N/A for volume and area.
    outer->AddSurfaceItem();  // an item without triangles
    // Groups read from files are one level deep; the tree prints any depth.
    ModelGroup* inner = outer->AddChild("inner");
    // One open triangle: an area of 0.5000, but N/A for volume because it is not closed.
    inner->AddSurfaceItem()->geometry->AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The unnamed group prints as its indentation alone, which is the final "  \n".
    model.AddGroup("");  // a "g" line without a name
    RunPostLoadSteps(model);

    EXPECT_EQ(ModelReport(WalkObjectTree(model)), "scene\n"
                                  "  Type: surface3d\n"
                                  "  No Triangles: 4\n"
                                  "  No Points: 4\n"
                                  "  No Edges: 6\n"
                                  "  Closed: Yes\n"
                                  "  Volume: 0.1667\n"
                                  "  Surface Area: 2.3660\n"
                                  "  outer\n"
                                  "    Type: surface3d\n"
                                  "    No Triangles: 0\n"
                                  "    No Points: 0\n"
                                  "    No Edges: 0\n"
                                  "    Closed: No\n"
                                  "    Volume: N/A\n"
                                  "    Surface Area: N/A\n"
                                  "    inner\n"
                                  "      Type: surface3d\n"
                                  "      No Triangles: 1\n"
                                  "      No Points: 3\n"
                                  "      No Edges: 3\n"
                                  "      Closed: No\n"
                                  "      Volume: N/A\n"
                                  "      Surface Area: 0.5000\n"
                                  "  \n");
}

TEST(ModelReport, EmptyModelIsItsNameAlone)
{
    Model model;
    model.SetName("nothing");
    // With nothing added, only the name line is printed.
    EXPECT_EQ(ModelReport(WalkObjectTree(model)), "nothing\n");
}

}  // namespace
}  // namespace tarvelle
