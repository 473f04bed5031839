#include "model/geometry_item.h"

#include <atomic>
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
        char name[NameCapacity];
        std::snprintf(name, sizeof name, "surf%d", static_cast<int>(item->id));
        item->name.Set(name);
        return item;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::int32_t NextGeometryItemId()
{
    // Loads may run on worker threads: two at once must not draw one number.
    static std::atomic<std::int32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace tarvelle
