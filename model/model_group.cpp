/*
 * Each group owns its items and child groups through its lists. Destruction releases every item's
 * geometry before deleting the item, and deleting a child clears its own contents in turn.
 * AddSurfaceItem takes its id from the root group's counter.
 */
#include "model/model_group.h"

#include <memory>
#include <new>

namespace tarvelle {

ModelGroup::~ModelGroup() { DestroyContents(); }

void ModelGroup::DestroyContents()
{
    for (GeometryItem* item : items) {
        item->ReleaseGeometry();
        delete item;
    }
    items.RemoveAll();
    for (ModelGroup* child : children)
        delete child;
    children.RemoveAll();
}

GeometryItem* ModelGroup::AddSurfaceItem()
{
    // Walking up to the root makes item ids unique across the whole tree.
    ModelGroup* root = this;
    while (root->parent)
        root = root->parent;
    std::unique_ptr<GeometryItem> item = GeometryItem::CreateSurfaceItem(root->nextItemId_);
    if (!item || !items.AddTail(item.get()))
        return nullptr;
    // The counter advances only after the item is listed, so a failed add uses up no id.
    ++root->nextItemId_;
    return item.release();
}

ModelGroup* ModelGroup::AddChild(const char* childName)
{
    std::unique_ptr<ModelGroup> child;
    try {
        child = std::make_unique<ModelGroup>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    child->parent = this;
    // On failure the unique_ptr frees the child; on success the children list owns it.
    if (!child->SetName(childName) || !children.AddTail(child.get()))
        return nullptr;
    return child.release();
}

}  // namespace tarvelle
