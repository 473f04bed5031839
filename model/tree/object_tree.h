#pragma once
// ObjectTree: the model's groups and the measurements of their surfaces, in
// the order the object tree shows them: under each group first the seven
// lines of each of its geometry items in list order, then its child groups,
// each with its own entries. The command line prints it and the window fills
// its tree from it; every entry refers to its group or item, so a click on a
// tree node finds what it stands for.

#include <array>
#include <cstddef>
#include <string>

#include "core/containers/small_vector.h"
#include "model/tree/surface_info.h"

namespace tarvelle {

class Model;
class ModelGroup;
struct GeometryItem;
struct ModelAnalysis;

struct SurfaceEntry {
    const GeometryItem* item = nullptr;
    SurfaceInfo info;

    // The seven lines of info, made when asked for: a model of a million
    // groups would otherwise hold seven million strings.
    std::array<std::string, 7> Lines() const { return SurfaceInfoLines(info); }
};

// The surface entries of one group, in item order: a group of one surface,
// by far the most common, keeps its entry in place.
using SurfaceEntries = SmallVector<SurfaceEntry, 1>;

struct GroupEntry;

// The entries of a group's child groups, in order. Most groups have none,
// and an empty list here costs one pointer.
using GroupEntries = SmallVector<GroupEntry, 0>;

struct GroupEntry {
    ModelGroup* group = nullptr;  // the Model itself for the root
    SurfaceEntries surfaces;  // items that hold a surface
    GroupEntries children;

    // The group's name, read from the group rather than copied: a model of
    // a million groups would otherwise hold every name twice.
    const char* Name() const;
};

// Measurements are taken now: the window takes them after the load and
// before the model is centred. analysis: what the post-load analysis
// measured, when nothing has changed the model since. scale: the one the
// model was loaded at, whose measures are given back in the file's units.
// The entries refer into model, which must outlive them.
GroupEntry WalkObjectTree(Model& model, const ModelAnalysis* analysis = nullptr, double scale = 1.0);

}  // namespace tarvelle
