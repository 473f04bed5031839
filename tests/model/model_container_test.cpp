/*
 * Tests Colour's byte and fraction conversions, the alpha handling of Material's four colour
 * setters, and how Model holds and names its groups, items and materials. Generated names and ids
 * come from counters kept per model: a second model counts from the start again, and Clear does
 * not reset them. Material lookups are exact. The default material's colours are reset on every
 * request, and NameMaterials and NameItems fill in empty names. RebuildShownItems walks the
 * visible groups, and CollectTriangles and CollectVertices read from the shown items. Clear
 * empties every container but keeps the display flags and bounds.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/model.h"

namespace tarvelle {
namespace {

TEST(Colour, FromBytesAndFractions)
{
    // With three arguments FromBytes gives an opaque colour, with alpha 255.
    const Colour bytes = Colour::FromBytes(10, 20, 30);
    EXPECT_EQ(bytes.r, 10);
    EXPECT_EQ(bytes.g, 20);
    EXPECT_EQ(bytes.b, 30);
    EXPECT_EQ(bytes.a, 255);

    // 0.2f * 255.0 is 51.0000007..., truncated; 2.0 keeps the low byte of 510;
    // a negative fraction truncates toward zero and keeps the low byte.
    const Colour fractions = Colour::FromFractions(0.2f, 2.0f, -0.5f);
    EXPECT_EQ(fractions.r, 51);
    EXPECT_EQ(fractions.g, 254);
    // -0.5f times 255 is -127.5, which truncates to -127, stored as the byte 129.
    EXPECT_EQ(fractions.b, static_cast<std::uint8_t>(-127));
    EXPECT_EQ(fractions.a, 255);
}

TEST(Colour, FractionsNoIntegerHoldsGiveZero)
{
    // A product with 255 that is too large for an integer gives 0 instead of a wrapped byte, and
    // so do infinity and NaN.
    EXPECT_EQ(Colour::FractionByte(1e30f), 0);
    EXPECT_EQ(Colour::FractionByte(-1e30f), 0);
    EXPECT_EQ(Colour::FractionByte(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(Colour::FractionByte(std::numeric_limits<float>::quiet_NaN()), 0);
    // 1.0 is the top of the normal range and maps to 255 exactly.
    EXPECT_EQ(Colour::FractionByte(1.0f), 255);
}

TEST(Material, AlphaRulesOfTheFourSetters)
{
    Material m;
    m.SetAmbient(1.0f, 0.5f, 0.0f, 1);
    m.SetDiffuse(0.0f, 0.0f, 1.0f, 0);
    m.SetSpecular(1.0f, 1.0f, 1.0f, 1);
    m.SetColour(0.5f, 0.5f, 0.5f, 0);
    // Ambient and diffuse take their three arguments in reverse order: (1.0, 0.5, 0.0) gives r 0,
    // g 127 (127.5 truncated) and b 255. The alpha argument 1 becomes 255 here, but for specular
    // it stays the raw byte 1.
    EXPECT_EQ(m.ambient, (Colour{0, 127, 255, 255}));
    EXPECT_EQ(m.diffuse, (Colour{255, 0, 0, 0}));
    EXPECT_EQ(m.specular, (Colour{255, 255, 255, 1}));
    EXPECT_EQ(m.colour, (Colour{127, 127, 127, 0}));
}

TEST(Model, InitialState)
{
    Model model;
    EXPECT_TRUE(model.items.Empty());
    EXPECT_TRUE(model.children.Empty());
    EXPECT_EQ(model.parent, nullptr);
    EXPECT_STREQ(model.name, "");
    EXPECT_EQ(model.visible, 1);
    // The default draw colour is opaque, with r 200, g 100 and b 100.
    EXPECT_EQ(model.display.drawColour, Colour::FromBytes(200, 100, 100));
    EXPECT_EQ(model.display.drawTriangleEdges, 0);
    EXPECT_EQ(model.display.drawFaceEdges, 1);
    EXPECT_EQ(model.display.drawNormals, 0);
    EXPECT_EQ(model.display.drawPoints, 0);
    EXPECT_EQ(model.display.drawFaces, 1);
}

TEST(Model, NamesAreCutTo63Characters)
{
    Model model;
    const std::string longName(100, 'n');
    model.SetName(longName.c_str());
    // A 100-character name keeps its first 63 characters, for the model, a group and a material
    // alike.
    EXPECT_EQ(std::string(model.name), longName.substr(0, 63));
    ModelGroup* group = model.AddGroup(longName.c_str());
    EXPECT_EQ(std::string(group->name), longName.substr(0, 63));
    EXPECT_EQ(group->parent, &model);
    Material* material = model.FindOrCreateMaterial(longName.c_str());
    EXPECT_EQ(std::string(material->name), longName.substr(0, 63));
}

TEST(Model, SurfaceItemsCountAcrossLoads)
{
    Model model;
    GeometryItem* first = model.AddGroup("g")->AddSurfaceItem();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->geometry, nullptr);
    EXPECT_EQ(first->kind, GeometryKind::Surface);
    // A generated item name is "surf" followed by the item's id.
    EXPECT_EQ(std::string(first->name), "surf" + std::to_string(first->id));
    const int firstId = first->id;
    model.Clear();
    GeometryItem* second = model.AddSurfaceItem();
    // The item counter survives Clear, so the first item after a reload gets the next id.
    EXPECT_EQ(second->id, firstId + 1);
    EXPECT_EQ(std::string(second->name), "surf" + std::to_string(firstId + 1));
    // Releasing the geometry also sets the id to -1.
    second->ReleaseGeometry();
    EXPECT_EQ(second->geometry, nullptr);
    EXPECT_EQ(second->id, -1);
}

TEST(Model, MaterialCounterIsNotResetByClear)
{
    Model model;
    Material* first = model.FindOrCreateMaterial("red");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(model.FindOrCreateMaterial("red"), first);
    // A new material starts black and opaque, with no texture.
    EXPECT_EQ(first->colour, Colour::FromBytes(0, 0, 0));
    EXPECT_EQ(first->texture, nullptr);
    const int firstId = first->id;
    model.Clear();
    EXPECT_TRUE(model.materials.Empty());
    // Clear empties the material list but keeps the material id counter.
    EXPECT_EQ(model.FindOrCreateMaterial("red")->id, firstId + 1);
}

// Models loaded one after another or side by side name their items and
// materials alike.
TEST(Model, GeneratedNamesCountPerModel)
{
    Model a;
    Model b;
    // An item in a nested group still counts in model a's counter. Model b starts its own count at
    // surf1, and a's next item is surf2.
    EXPECT_EQ(std::string(a.AddGroup("g")->AddChild("h")->AddSurfaceItem()->name), "surf1");
    EXPECT_EQ(std::string(b.AddSurfaceItem()->name), "surf1");
    EXPECT_EQ(std::string(a.AddSurfaceItem()->name), "surf2");
    // A null name gives "mat" followed by a three-digit count from the model's counter.
    EXPECT_EQ(std::string(a.FindOrCreateMaterial(nullptr)->name), "mat001");
    EXPECT_EQ(std::string(b.FindOrCreateMaterial(nullptr)->name), "mat001");
    EXPECT_EQ(std::string(a.FindOrCreateMaterial(nullptr)->name), "mat002");
}

TEST(Model, FindMaterialIsExactAndCaseSensitive)
{
    Model model;
    Material* found = model.GetDefaultMaterial();
    EXPECT_EQ(model.FindMaterial("DefaultMaterial"), found);
    // There is no case folding and no prefix match: only the exact stored name is found.
    EXPECT_EQ(model.FindMaterial("defaultmaterial"), nullptr);
    EXPECT_EQ(model.FindMaterial("DefaultMateria"), nullptr);
}

TEST(Model, DefaultMaterialColoursAreResetOnEveryCall)
{
    Model model;
    Material* material = model.GetDefaultMaterial();
    material->SetAmbient(1, 1, 1, 0);
    material->SetDiffuse(0, 0, 0, 0);
    material->specular = Colour{1, 2, 3, 4};
    material->colour = Colour{5, 6, 7, 8};
    EXPECT_EQ(model.GetDefaultMaterial(), material);
    // The second request reuses the stored material and adds no second one.
    EXPECT_EQ(model.materials.Count(), 1);
    // 0.2 times 255 truncates to 51 in each channel.
    EXPECT_EQ(material->ambient, (Colour{51, 51, 51, 255}));
    // Red, green and blue reset; the alpha bytes stay as they were.
    EXPECT_EQ(material->diffuse, (Colour{100, 100, 200, 0}));
    EXPECT_EQ(material->specular, (Colour{100, 100, 200, 4}));
    EXPECT_EQ(material->colour, (Colour{100, 100, 200, 8}));
}

TEST(Model, NameMaterialsAndItems)
{
    Model model;
    // The name is emptied through its buffer after creation, so NameMaterials has something to
    // fill.
    model.FindOrCreateMaterial("a")->name[0] = '\0';
    model.FindOrCreateMaterial("kept");
    model.FindOrCreateMaterial("c")->name[0] = '\0';
    model.NameMaterials();
    // Empty names are filled from the material's position in the list, in two digits. Named
    // materials such as "kept" stay as they are.
    EXPECT_STREQ(model.materials.ElementAt(0)->name, "Material00");
    EXPECT_STREQ(model.materials.ElementAt(1)->name, "kept");
    EXPECT_STREQ(model.materials.ElementAt(2)->name, "Material02");
    // The id comes from the creation counter (third created, 3), while the name uses the position
    // 2.
    EXPECT_EQ(model.materials.ElementAt(2)->id, 3);

    GeometryItem* a = model.AddSurfaceItem();
    GeometryItem* b = model.AddGroup("g")->AddSurfaceItem();
    b->name.Set("");
    model.RebuildShownItems();
    // Ids 1 and 2 follow the shown order after RebuildShownItems. b is the only unnamed item and
    // becomes Object001 although its id is 2, so the number in the generated name is not the id.
    model.NameItems();
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    EXPECT_STREQ(b->name, "Object001");
}

TEST(Model, ShownItemsFollowTheVisibleGroups)
{
    Model model;
    model.RebuildShownItems();
    // An empty model shows nothing.
    EXPECT_TRUE(model.shownItems.Empty());

    GeometryItem* own = model.AddSurfaceItem();
    ModelGroup* a = model.AddGroup("a");
    ModelGroup* b = model.AddGroup("b");
    ModelGroup* a1 = a->AddChild("a1");
    GeometryItem* inA = a->AddSurfaceItem();
    GeometryItem* inB = b->AddSurfaceItem();
    GeometryItem* inA1 = a1->AddSurfaceItem();

    // The model's own items, then the items of its visible children, then
    // each child's descendants in the same way.
    model.RebuildShownItems();
    std::vector<GeometryItem*> shown(model.shownItems.begin(), model.shownItems.end());
    EXPECT_EQ(shown, (std::vector<GeometryItem*>{own, inA, inB, inA1}));

    a->visible = 0;
    model.RebuildShownItems();
    shown.assign(model.shownItems.begin(), model.shownItems.end());
    // Hiding group a also drops inA1, because the items of a hidden group's descendants are not
    // shown.
    EXPECT_EQ(shown, (std::vector<GeometryItem*>{own, inB}));

    a->visible = 1;
    model.visible = 0;
    model.RebuildShownItems();
    // An invisible model hides its own items too.
    EXPECT_TRUE(model.shownItems.Empty());
}

TEST(Model, CollectTrianglesAndVertices)
{
    Model model;
    Surface& withTriangle = *model.AddSurfaceItem()->geometry;
    withTriangle.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Surface& pointsOnly = *model.AddSurfaceItem()->geometry;
    pointsOnly.FindOrAddVertex({5, 5, 5});
    model.RebuildShownItems();
    model.CollectTriangles();
    model.CollectVertices();
    ASSERT_EQ(model.allTriangles.Count(), 1);
    EXPECT_EQ(model.allTriangles.ElementAt(0), &withTriangle.triangles[0]);
    // A surface without triangles contributes no vertices.
    ASSERT_EQ(model.allVertices.Count(), 3);
    // allVertices points into the surface's own vertex storage, in vertex order. The points-only
    // surface's vertex at (5, 5, 5) is left out.
    EXPECT_EQ(model.allVertices.ElementAt(2), &withTriangle.vertices[2]);
}

TEST(Model, ClearEmptiesEverythingButSettingsAndBounds)
{
    Model model;
    model.SetName("cube");
    model.treeItem = 7;
    model.visible = 0;
    model.display.drawColour = Colour{1, 2, 3, 4};
    model.display.drawNormals = 1;
    model.bounds.Set({1, 1, 1}, {2, 2, 2});
    model.AddGroup("g")->AddSurfaceItem()->geometry->AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The model is made visible so that the shown, triangle and vertex lists really fill before
    // Clear. It is then hidden again so the test can check that Clear restores visibility.
    model.visible = 1;
    model.RebuildShownItems();
    model.CollectTriangles();
    model.CollectVertices();
    model.visible = 0;
    model.GetDefaultMaterial();

    model.Clear();
    EXPECT_TRUE(model.items.Empty());
    EXPECT_TRUE(model.children.Empty());
    EXPECT_TRUE(model.shownItems.Empty());
    EXPECT_TRUE(model.allTriangles.Empty());
    EXPECT_TRUE(model.allVertices.Empty());
    EXPECT_TRUE(model.materials.Empty());
    EXPECT_STREQ(model.name, "");
    EXPECT_EQ(model.treeItem, 0);
    // visible and drawColour go back to their defaults, while drawNormals and the bounds keep the
    // values set before Clear.
    EXPECT_EQ(model.visible, 1);
    EXPECT_EQ(model.display.drawColour, Colour::FromBytes(200, 100, 100));
    EXPECT_EQ(model.display.drawNormals, 1);
    EXPECT_EQ(model.bounds.max.x, 2.0);
}

}  // namespace
}  // namespace tarvelle
