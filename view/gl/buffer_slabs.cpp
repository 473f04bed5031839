/*
 * Hands out places in GL buffers. Small arrays share slab buffers of SlabBytes, each placed at the
 * next 16-byte boundary. Arrays above LargestShared, or every array when sharing is off, get a
 * buffer of their own. A slab's space is reused only after every place in it is freed, when its
 * fill mark drops back to zero. Each call uses the current context's functions, so a context must
 * be current.
 */
#include "view/gl/buffer_slabs.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "view/gl/gl_headers.h"

namespace tarvelle {

namespace {

QOpenGLFunctions& Gl() { return *QOpenGLContext::currentContext()->functions(); }

// Every array starts on a boundary any of its types may be read from.
constexpr std::size_t Alignment = 16;

}  // namespace

BufferPlace BufferSlabs::Place(std::uint32_t target, std::size_t bytes)
{
    BufferPlace place;
    // The new buffer is left bound with no storage; the caller sizes and fills it, at offset 0.
    if (!enabled_ || bytes > LargestShared) {
        GLuint name = 0;
        Gl().glGenBuffers(1, &name);
        Gl().glBindBuffer(target, name);
        place.buffer = name;
        return place;
    }
    Slab* room = nullptr;
    for (Slab& slab : slabs_) {
        // First fit: the earliest slab with room.
        if (slab.used + bytes <= SlabBytes) {
            room = &slab;
            break;
        }
    }
    if (!room) {
        GLuint name = 0;
        Gl().glGenBuffers(1, &name);
        Gl().glBindBuffer(target, name);
        // Pages never written are never resident.
        Gl().glBufferData(target, static_cast<qopengl_GLsizeiptr>(SlabBytes), nullptr, GL_STATIC_DRAW);
        room = &slabs_.emplace_back(Slab{.buffer = name});
    }
    Gl().glBindBuffer(target, room->buffer);
    place.buffer = room->buffer;
    place.at = static_cast<std::uint32_t>(room->used);
    place.shared = true;
    // Rounds the fill mark up: used 0 with 20 bytes gives 32, where the next array starts.
    room->used = (room->used + bytes + Alignment - 1) / Alignment * Alignment;
    ++room->live;
    return place;
}

void BufferSlabs::Free(BufferPlace& place)
{
    if (place.buffer == 0)
        return;
    if (!place.shared) {
        const GLuint name = place.buffer;
        Gl().glDeleteBuffers(1, &name);
    } else {
        for (Slab& slab : slabs_) {
            if (slab.buffer != place.buffer)
                continue;
            // Places may be freed in any order; only the live count decides when the slab empties.
            if (--slab.live == 0)
                slab.used = 0;
            break;
        }
    }
    place = {};
}

// Deletes only the slabs; buffers of their own are deleted through Free.
void BufferSlabs::Release()
{
    for (const Slab& slab : slabs_) {
        const GLuint name = slab.buffer;
        Gl().glDeleteBuffers(1, &name);
    }
    slabs_.clear();
}

}  // namespace tarvelle
