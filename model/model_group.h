#pragma once
// ModelGroup: a node of the model's group tree. A group owns its geometry
// items and its child groups (the lists hold the only pointers to them and
// free them with the group).

#include <cstdint>

#include "core/containers/indexed_list.h"
#include "model/geometry_item.h"
#include "model/name_text.h"

namespace tarvelle {

class ModelGroup {
public:
    ModelGroup() = default;
    ModelGroup(const ModelGroup&) = delete;
    ModelGroup& operator=(const ModelGroup&) = delete;
    ~ModelGroup();

    // Geometry of this group in creation order; owned.
    IndexedList<GeometryItem*> items;
    // The group that lists this one as a child; null for the model.
    ModelGroup* parent = nullptr;
    // Child groups in creation order; owned.
    IndexedList<ModelGroup*> children;
    ModelName name;
    // Handle of the group's node in the object tree; 0 until the tree is filled.
    std::int32_t treeItem = 0;
    // 1 when the group's geometry is shown.
    std::int32_t visible = 1;

    // Name cut to 63 characters; false, with the name empty, when memory
    // runs out.
    bool SetName(const char* text) { return name.Set(text); }

    // Appends a new geometry item holding an empty surface (the next item id
    // of the tree's root, name "surf<id>"); null when it cannot be allocated.
    GeometryItem* AddSurfaceItem();

    // Appends a new visible child group with the name cut to 63 characters;
    // null when it cannot be allocated.
    ModelGroup* AddChild(const char* childName);

protected:
    // Frees every item (and its geometry) and every child group below.
    void DestroyContents();

private:
    // Item ids count per tree, in the root, so that the generated names of a
    // model never depend on the loads before it or beside it.
    std::int32_t nextItemId_ = 1;
};

}  // namespace tarvelle
