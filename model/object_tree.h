#pragma once
// ObjectTree: the model's groups and the measurements of their surfaces, in
// the order the object tree shows them: under each group first the seven
// lines of each of its geometry items in list order, then its child groups,
// each with its own entries. The command line prints it and the window fills
// its tree from it; every entry refers to its group or item, so a click on a
// tree node finds what it stands for.

#include <array>
#include <string>
#include <vector>

#include "model/surface_info.h"

namespace tarvelle {

class Model;
class ModelGroup;
struct GeometryItem;

struct SurfaceEntry {
    const GeometryItem* item = nullptr;
    SurfaceInfo info;

    // The seven lines of info, made when asked for: a model of a million
    // groups would otherwise hold seven million strings.
    std::array<std::string, 7> Lines() const { return SurfaceInfoLines(info); }
};

struct GroupEntry {
    ModelGroup* group = nullptr;  // the Model itself for the root
    std::string name;
    std::vector<SurfaceEntry> surfaces;  // items that hold a surface
    std::vector<GroupEntry> children;
};

// Measurements are taken now: the window takes them after the load and
// before the model is centred. The entries refer into model, which must
// outlive them.
GroupEntry WalkObjectTree(Model& model);

}  // namespace tarvelle
