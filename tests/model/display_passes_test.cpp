/*
 * Checks that PassesFor turns DisplaySettings flags and an open-edges flag into the set of passes
 * to draw. InOrder lists those passes in drawing order, which the tests copy into a vector and
 * compare against expected lists. A table of flag cases checks the order, and a second test checks
 * that a default DrawPasses matches the passes for default settings.
 */
#include "model/display_passes.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvelle {
namespace {

// Copies the pass sequence into a vector so that it can be compared and printed.
std::vector<DrawPass> Order(const DrawPasses& passes)
{
    const DrawPasses::Order order = passes.InOrder();
    return {order.begin(), order.end()};
}

TEST(DisplayPasses, FlagsGiveThePassesInDrawingOrder)
{
    using P = DrawPass;
    struct Case {
        const char* what;
        DisplaySettings settings;
        bool openEdges;
        std::vector<DrawPass> order;
    };
    // Face edges are on by default, so this turns on both edge flags; the expected order then has
    // triangle edges only.
    DisplaySettings bothEdges;
    bothEdges.drawTriangleEdges = 1;
    DisplaySettings everything = bothEdges;
    everything.drawNormals = 1;
    everything.drawPoints = 1;
    // Turns off the two passes a new model draws, leaving nothing unless open edges are asked for.
    DisplaySettings bare;
    bare.drawFaces = 0;
    bare.drawFaceEdges = 0;
    const Case cases[] = {
        {"a new model", {}, false, {P::Faces, P::FaceEdges}},
        // The triangle edges include every face outline.
        {"both edge flags", bothEdges, false, {P::Faces, P::TriangleEdges}},
        {"every pass", everything, true, {P::Faces, P::TriangleEdges, P::OpenEdges, P::Normals, P::Points}},
        {"nothing", bare, false, {}},
        {"open edges alone", bare, true, {P::OpenEdges}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Order(PassesFor(c.settings, c.openEdges)), c.order) << c.what;
}

TEST(DisplayPasses, DefaultsAreThoseOfANewModel)
{
    // A default-constructed DrawPasses must match what default settings with no open edges
    // produce.
    const DrawPasses fresh;
    EXPECT_EQ(Order(fresh), Order(PassesFor({}, false)));
    EXPECT_EQ(fresh.vertexColours, PassesFor({}, false).vertexColours);
    // Flat faces unless asked for.
    EXPECT_FALSE(fresh.smoothNormals);
    EXPECT_FALSE(PassesFor({}, false).smoothNormals);
    DisplaySettings smooth;
    smooth.drawSmoothNormals = 1;
    EXPECT_TRUE(PassesFor(smooth, false).smoothNormals);
}

}  // namespace
}  // namespace tarvelle
