#include "model/geometry_item.h"

#include <cstdio>
#include <new>

namespace tarvelle {

void GeometryItem::ReleaseGeometry()
{
    geometry.reset();
    id = -1;
}

std::unique_ptr<GeometryItem> GeometryItem::CreateSurfaceItem()
{
    try {
        auto item = std::make_unique<GeometryItem>();
        item->geometry = std::make_unique<Surface>();
        item->id = NextGeometryItemId();
        item->kind = GeometryKind::Surface;
        std::snprintf(item->name, sizeof item->name, "surf%d", static_cast<int>(item->id));
        return item;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::int32_t NextGeometryItemId()
{
    static std::int32_t next = 1;
    return next++;
}

}  // namespace tarvelle
