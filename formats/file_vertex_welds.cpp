#include "formats/file_vertex_welds.h"

#include <algorithm>
#include <new>

#include "model/surface.h"

namespace tarvelle {

Vertex* FileVertexWelds::WeldAfresh(Surface& surface, std::size_t fileIndex, const Vector3D& point,
                                    const WeldHint* hint)
{
    if (&surface != surface_) {
        surface_ = &surface;
        if (++epoch_ == 0) {
            std::fill(epochs_.begin(), epochs_.end(), 0u);
            epoch_ = 1;
        }
    }
    Vertex* vertex = surface.FindOrAddVertex(point, hint);
    if (!vertex || !Remembers(point))
        return vertex;
    try {
        if (fileIndex >= epochs_.size()) {
            const std::size_t size = std::max(fileIndex + 1, epochs_.size() * 2);
            // welded_ first: epochs_ alone says how far the entries reach.
            welded_.resize(size, nullptr);
            epochs_.resize(size, 0u);
        }
    } catch (const std::bad_alloc&) {
        // Remembering only saves time: the weld itself stands.
        return vertex;
    }
    epochs_[fileIndex] = epoch_;
    welded_[fileIndex] = vertex;
    return vertex;
}

}  // namespace tarvelle
