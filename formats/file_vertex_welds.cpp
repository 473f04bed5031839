#include "formats/file_vertex_welds.h"

#include <algorithm>
#include <new>

#include "geom/weld_hint.h"
#include "model/surface.h"

namespace tarvelle {

Vertex* FileVertexWelds::WeldAfresh(Surface& surface, std::size_t fileIndex, const Vector3D& point,
                                    const WeldHint* hint)
{
    if (&surface != surface_)
        Enter(surface);
    Vertex* vertex = nullptr;
    if (hint && hint->lonely && &surface != lonelySurface_) {
        WeldHint searched = *hint;
        searched.lonely = false;
        vertex = surface.FindOrAddVertex(point, &searched);
    } else {
        vertex = surface.FindOrAddVertex(point, hint);
    }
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
        // Remembering only saves time: the weld itself stands, but a lonely
        // weld of the same vertex would now store it twice.
        Taint();
        return vertex;
    }
    epochs_[fileIndex] = epoch_;
    welded_[fileIndex] = vertex;
    return vertex;
}

bool FileVertexWelds::AllowLonely(const Surface& surface, std::size_t fileVertices)
{
    if (&surface != surface_ || !untainted_)
        return false;
    try {
        // Sized now, so that remembering a weld cannot fail later.
        if (epochs_.size() < fileVertices) {
            welded_.resize(fileVertices, nullptr);
            epochs_.resize(fileVertices, 0u);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    lonelySurface_ = &surface;
    return true;
}

void FileVertexWelds::Enter(const Surface& surface)
{
    // A surface left is forgotten: coming back to it, a lonely vertex may
    // already have its copy there.
    lonelySurface_ = nullptr;
    untainted_ = surface.vertices.Empty();
    surface_ = &surface;
    if (++epoch_ == 0) {
        std::fill(epochs_.begin(), epochs_.end(), 0u);
        epoch_ = 1;
    }
}

}  // namespace tarvelle
