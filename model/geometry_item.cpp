/*
 * Makes and releases the surface an item owns: a new item gets an empty surface, its id, the
 * surface kind and a generated name.
 */
#include "model/geometry_item.h"

#include <cstdio>
#include <new>

namespace tarvelle {

void GeometryItem::ReleaseGeometry()
{
    geometry.reset();
    id = -1;
}

std::unique_ptr<GeometryItem> GeometryItem::CreateSurfaceItem(std::int32_t id)
{
    // A failed allocation of the item or its surface yields null, and the unique_ptr frees any
    // part already built.
    try {
        auto item = std::make_unique<GeometryItem>();
        item->geometry = std::make_unique<Surface>();
        item->id = id;
        item->kind = GeometryKind::Surface;
        char name[NameCapacity];
        std::snprintf(name, sizeof name, "surf%d", static_cast<int>(item->id));
        item->name.Set(name);
        return item;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace tarvelle
