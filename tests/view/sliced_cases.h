#pragma once
// Scenes that a frame drawn in slices must draw exactly as a frame drawn at
// once: the state each pass sets and the one it leaves for the next.

#include <functional>
#include <string>
#include <vector>

#include "tests/view/edit_camera.h"
#include "tests/view/view_fixture.h"

namespace tarvelle {

struct SlicedCase {
    const char* name;
    std::string sample;
    std::function<void(ViewScene&)> setUp;
};

// Materials and face edges; a texture, unlit, under an overlay; every line
// pass and the points.
inline std::vector<SlicedCase> PassStateCases()
{
    return {
        {"materials and face edges", "groups_and_materials.obj",
         [](ViewScene& s) { EditCamera(*s.view, [](Camera& c) { c.distance = -12.0f; }); }},
        {"texture, unlit, overlay", "textured_cube.obj",
         [](ViewScene& s) {
             EditCamera(*s.view, [](Camera& c) { c.distance = -2.5f; });
             s.view->SetLightsOn(false);
             s.view->SetOverlayCallback([] {});
         }},
        {"every line pass and the points", "polygons.obj",
         [](ViewScene& s) {
             s.view->AddRotation(30.0f, 40.0f, 0.0f);
             s.view->SetDrawOpenEdges(true);
             s.model.display.drawTriangleEdges = s.model.display.drawNormals = s.model.display.drawPoints = 1;
         }},
    };
}

}  // namespace tarvelle
