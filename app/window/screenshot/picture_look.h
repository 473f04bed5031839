#pragma once
// PictureLook: how the screenshot draws a model, and what it sets in the
// model and the frame for that. The defaults give the window's picture
// after a load.

#include <array>
#include <optional>

#include "view/headless/headless_view.h"

namespace tarvelle {

class Model;
struct DisplaySettings;

enum class EdgeChoice { Face, Triangle, Both, None };
enum class ViewSide { Front, Back, Left, Right, Top, Bottom, Iso };

struct PictureLook {
    EdgeChoice edges = EdgeChoice::Face;
    bool lightsOn = true;
    bool vertexColours = true;
    bool smoothShading = false;
    bool normals = false;
    bool openEdges = false;
    ViewSide side = ViewSide::Front;
    // Red, green, blue from 0 to 1; none: the light blue of the window
    // after a load.
    std::optional<std::array<float, 3>> background;
};

// Triangle edges are drawn from the sets only the full analysis builds.
bool NeedsTriangleEdges(const PictureLook& look);
// Face outlines are recorded while reading only when drawn.
bool NeedsFaceEdges(const PictureLook& look);
// The edge, normal, vertex colour and shading flags.
void SetFlags(const PictureLook& look, DisplaySettings& flags);
// The camera (framed as after a load, or fixed, then turned to the side
// asked for), the background, the lights and the open edges.
FrameLook FrameLookOf(const PictureLook& look, bool fit, const Model& model);

}  // namespace tarvelle
