#include "formats/obj/file_welder.h"

#include <algorithm>
#include <new>

#include "geom/weld/lonely_points.h"
#include "model/surface/surface.h"

namespace tarvelle {

Vertex* FileWelder::WeldAfresh(Surface& surface, std::size_t fileIndex)
{
    if (&surface != surface_)
        Enter(surface);
    if (!lonelyTried_ && lonelyWelds_ && surface.vertices.Size() >= LonelyWeldsFrom)
        TryLonelyWelds(surface);
    const Vector3D& point = vertices_[fileIndex];
    const std::size_t before = surface.vertices.Size();
    Vertex* const vertex = LonelyIn(surface, fileIndex) ? surface.AppendUnsearched(point)
                                                        : surface.FindOrAddVertex(point, &hints_[fileIndex]);
    if (vertex && surface.vertices.Size() != before) {
        if (const VertexColour* colour = ColourOf(fileIndex))
            surface.SetVertexColour(*vertex, *colour);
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

const Vertex* FileWelder::Find(Surface& surface, std::size_t fileIndex)
{
    if (const Vertex* vertex = Remembered(surface, fileIndex))
        return vertex;
    if (LonelyIn(surface, fileIndex))
        return nullptr;
    return surface.FindFiledVertex(vertices_[fileIndex]);
}

Vertex* FileWelder::AddPoint(Surface& surface, const Vector3D& point, const VertexColour* colour)
{
    if (&surface != surface_)
        Enter(surface);
    // A lonely vertex may lie within tolerance of it.
    Taint();
    const std::size_t before = surface.vertices.Size();
    Vertex* const vertex = surface.FindOrAddVertex(point);
    if (vertex && colour && surface.vertices.Size() != before)
        surface.SetVertexColour(*vertex, *colour);
    return vertex;
}

void FileWelder::AddColour(const VertexColour* colour)
{
    colours_.resize(vertices_.size());
    hasColour_.resize(vertices_.size(), false);
    colours_.push_back(colour ? *colour : VertexColour{});
    hasColour_.push_back(colour != nullptr);
}

void FileWelder::Taint()
{
    lonelySurface_ = nullptr;
    untainted_ = false;
}

void FileWelder::TryLonelyWelds(const Surface& surface)
{
    lonelyTried_ = true;
    if (&surface != surface_ || !untainted_)
        return;
    try {
        lonely_ = FindLonelyPoints(vertices_);
        // Sized now, so that remembering a weld cannot fail later.
        if (epochs_.size() < vertices_.size()) {
            welded_.resize(vertices_.size(), nullptr);
            epochs_.resize(vertices_.size(), 0u);
        }
    } catch (const std::bad_alloc&) {
        // Only a saving: the welds search as before.
        std::vector<std::uint8_t>().swap(lonely_);
        return;
    }
    lonelySurface_ = &surface;
}

void FileWelder::Enter(const Surface& surface)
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

void FileWelder::Release()
{
    // Swapping gives the memory back, where clearing would keep it.
    std::vector<Vector3D>().swap(vertices_);
    std::vector<WeldHint>().swap(hints_);
    std::vector<VertexColour>().swap(colours_);
    std::vector<bool>().swap(hasColour_);
    std::vector<std::uint8_t>().swap(lonely_);
    std::vector<std::uint32_t>().swap(epochs_);
    std::vector<Vertex*>().swap(welded_);
    surface_ = nullptr;
    lonelySurface_ = nullptr;
}

}  // namespace tarvelle
