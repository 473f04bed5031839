#pragma once
// GeometryItem: the entry by which a group holds one piece of geometry. Kind
// 1 (a surface) is the only kind that is created; every analysis step does
// nothing for another kind.

#include <cstdint>
#include <memory>

#include "model/name_text.h"
#include "model/surface/surface.h"

namespace tarvelle {

enum class GeometryKind : std::int32_t { None = 0, Surface = 1 };

struct GeometryItem {
    std::unique_ptr<Surface> geometry;
    std::int32_t id = -1;
    GeometryKind kind = GeometryKind::None;
    // Only ever generated ("surf%d", "Object%03d" of a 32-bit number): short.
    ModelName name;

    Surface* SurfaceOrNull() const { return kind == GeometryKind::Surface ? geometry.get() : nullptr; }

    // Destroys the surface; the item keeps no geometry and id -1.
    void ReleaseGeometry();

    // A new item holding a new empty surface, with the id and the name
    // "surf<id>"; null when memory runs out.
    static std::unique_ptr<GeometryItem> CreateSurfaceItem(std::int32_t id);
};

}  // namespace tarvelle
