#pragma once
// FileWelder: the one writer of surfaces' vertices while a file is read. It
// holds the file's vertices with their weld hints and remembers, for each
// file vertex, the vertex of the current surface it was welded to: welding
// the same point again gives the same answer (the first vertex within
// tolerance in insertion order, and no vertex moves or goes while a file is
// read), so a point that many faces share is searched for once per surface.
//
// It also owns the lonely-weld shortcut. Once a surface has LonelyWeldsFrom
// vertices, the file's vertices with no other file vertex within tolerance
// (FindLonelyPoints) are lonely: such a vertex can weld only to its own
// copy, so while every point in the surface came through this memory, it is
// appended without a search. That holds for the surface welded into last, if
// it had no vertices when the welds into it began, until a weld into another
// surface, a point that is no file vertex (AddPoint), or a new file vertex.
// A load with the shortcut off is equal bit for bit (tested).
//
// A vertex a weld adds takes the colour of the file vertex that made it;
// welds to a vertex already there leave its colour as it was.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geom/vector3d.h"
#include "geom/weld/weld_hint.h"
#include "model/surface/vertex_colour.h"

namespace tarvelle {

class Surface;
struct Vertex;

class FileWelder {
public:
    // A surface this large tries the shortcut once: files list their
    // vertices first, and a model of many small surfaces gains nothing.
    // Measured with `tarvelle --info` on the tori of bench/tinyobj_compare/run
    // (median of paired runs on a busy 2-core machine): 4M triangles 2.08 s
    // without, 1.67 s with; 1M triangles 0.38 s without, 0.34 s with. Loads
    // that record face outlines gain as much: `tarvelle --screenshot` of the
    // 4M torus in bench/f3d_compare/run, 4.60 s without, 3.98 s with.
    static constexpr std::size_t LonelyWeldsFrom = 16384;

    // lonelyWelds false: every new weld searches.
    explicit FileWelder(bool lonelyWelds = true) : lonelyWelds_(lonelyWelds) {}
    FileWelder(const FileWelder&) = delete;
    FileWelder& operator=(const FileWelder&) = delete;

    // A "v" line's point with its WeldHint, and its colour when the line
    // gives one; may throw std::bad_alloc.
    void AddFileVertex(const Vector3D& point, const WeldHint& hint, const VertexColour* colour = nullptr)
    {
        if (colour || !colours_.empty())
            AddColour(colour);
        vertices_.push_back(point);
        hints_.push_back(hint);
        // It may lie within tolerance of a vertex that was lonely.
        lonelySurface_ = nullptr;
    }
    std::span<const Vector3D> FileVertices() const { return vertices_; }
    // The colour of file vertex fileIndex, or null when its line gave none.
    const VertexColour* ColourOf(std::size_t fileIndex) const
    {
        return fileIndex < hasColour_.size() && hasColour_[fileIndex] ? &colours_[fileIndex] : nullptr;
    }

    // The vertex of surface that file vertex fileIndex (0-based) welds to;
    // null when memory runs out.
    Vertex* Weld(Surface& surface, std::size_t fileIndex)
    {
        if (Vertex* vertex = Remembered(surface, fileIndex))
            return vertex;
        return WeldAfresh(surface, fileIndex);
    }
    // What surface.FindVertex answers for file vertex fileIndex (the vertex
    // it welds to, or null when a weld would add one), without the scan
    // FindVertex falls back on while lonely vertices wait to be filed: the
    // remembered weld, else nothing for a lonely vertex (only its own copy
    // could be within tolerance, and it has none yet), else a search.
    const Vertex* Find(Surface& surface, std::size_t fileIndex);
    // The vertex of surface for a point that is no file vertex (the centre
    // of a fan), coloured when it is new and a colour is given; null when
    // memory runs out.
    Vertex* AddPoint(Surface& surface, const Vector3D& point, const VertexColour* colour = nullptr);

    // Whether a weld of point is remembered: one with a coordinate that is
    // not finite welds to nothing, so each weld of it adds a vertex.
    static bool Remembers(const Vector3D& point)
    {
        return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
    }

    // Gives the file's lists back: the analysis after the reading has their
    // memory.
    void Release();

private:
    // The weld of file vertex fileIndex into surface when it is remembered,
    // else null.
    Vertex* Remembered(const Surface& surface, std::size_t fileIndex) const
    {
        return &surface == surface_ && fileIndex < epochs_.size() && epochs_[fileIndex] == epoch_ ? welded_[fileIndex]
                                                                                                 : nullptr;
    }
    // Whether file vertex fileIndex is lonely while surface takes lonely welds.
    bool LonelyIn(const Surface& surface, std::size_t fileIndex) const
    {
        return &surface == lonelySurface_ && fileIndex < lonely_.size() && lonely_[fileIndex];
    }
    Vertex* WeldAfresh(Surface& surface, std::size_t fileIndex);
    // Keeps colours beside the vertices from the first coloured one on.
    void AddColour(const VertexColour* colour);
    // Forgets every weld: they belong to the surface left.
    void Enter(const Surface& surface);
    void TryLonelyWelds(const Surface& surface);
    void Taint();

    bool lonelyWelds_;
    bool lonelyTried_ = false;
    std::vector<Vector3D> vertices_;
    std::vector<WeldHint> hints_;  // beside vertices_
    // Beside vertices_ once one has a colour; empty before.
    std::vector<VertexColour> colours_;
    std::vector<bool> hasColour_;
    std::vector<std::uint8_t> lonely_;  // per file vertex read when the shortcut began

    const Surface* surface_ = nullptr;
    const Surface* lonelySurface_ = nullptr;  // where lonely vertices are appended unsearched
    bool untainted_ = false;  // the current surface was entered empty and holds only remembered welds
    // Entries of an older epoch belong to another surface: changing surface
    // forgets everything without touching the lists.
    std::uint32_t epoch_ = 0;
    std::vector<std::uint32_t> epochs_;  // per file vertex
    std::vector<Vertex*> welded_;        // per file vertex: its vertex in that surface
};

}  // namespace tarvelle
