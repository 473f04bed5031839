/*
 * Sets the fixed-function GL state that the face and line passes draw with, and points the vertex
 * and normal arrays at corners in a bound buffer. CornerLayout keeps corners either interleaved as
 * DrawCorner records or split into a block of positions followed by a block of short normals.
 * Bytes, Fill and Point must make the same choice for the same corners. DrawFaceRuns sets each
 * run's colour and texture through FaceState, which remembers the last bound texture so it can
 * skip rebinding. Each Begin line helper returns whether lighting was on, and the matching End
 * call needs that value to restore it.
 */
#include "view/drawing/face_state.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/materials/material.h"
#include "view/drawing/draw_data.h"
#include "view/gl/gl_headers.h"
#include "view/textures/texture_names.h"

namespace tarvelle {

void BeginSurface(bool texturedSurface)
{
    glHint(GL_POINT_SMOOTH_HINT, GL_DONT_CARE);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_DONT_CARE);
    glEnable(GL_POLYGON_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_NORMALIZE);
    if (texturedSurface)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    // Colour material is off while emission and specular are cleared, so glMaterialfv sets them.
    // It is turned back on after glColorMaterial selects ambient and diffuse, so each glColor in
    // FaceState::Set sets both.
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void PushFacesBack(bool on)
{
    if (on)
        glEnable(GL_POLYGON_OFFSET_FILL);
    else
        glDisable(GL_POLYGON_OFFSET_FILL);
}

void FaceState::Set(const Material* material, Colour fallback, std::uint32_t texture)
{
    // A null material takes the fallback colour.
    const Colour c = material ? material->colour : fallback;
    // Opaque: alpha only matters to blending, which faces do not use.
    glColor4ub(c.r, c.g, c.b, 255);
    // Texture name 0 means untextured: texturing is turned off, but bound_ still keeps the last
    // name.
    if (texture == 0) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    // bound_ holds the last name bound through this state, so consecutive runs with one texture
    // bind it once.
    if (texture != bound_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        bound_ = texture;
    }
    // The texel times the lit (or flat) face colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void PointAtCorners(std::size_t at)
{
    // at is the byte offset of the first corner in the bound buffer. Both arrays use a stride of
    // one DrawCorner, 20 bytes, and the normal lies after the three floats.
    glVertexPointer(3, GL_FLOAT, sizeof(DrawCorner), reinterpret_cast<const void*>(at));
    glNormalPointer(GL_SHORT, sizeof(DrawCorner), reinterpret_cast<const void*>(at + offsetof(DrawCorner, nx)));
}

std::size_t CornerLayout::Bytes(std::size_t count) const
{
    // A split corner takes 18 bytes instead of 20; for example, 1000 corners take 18000 bytes
    // split and 20000 interleaved.
    return count * (split_ ? 3 * (sizeof(float) + sizeof(std::int16_t)) : sizeof(DrawCorner));
}

void CornerLayout::Fill(const std::vector<DrawCorner>& corners, const BufferPlace& place) const
{
    const auto at = static_cast<GLintptr>(place.at);
    if (!split_) {
        const auto size = static_cast<GLsizeiptr>(corners.size() * sizeof(DrawCorner));
        // A shared buffer already has storage and takes the corners at place.at; otherwise they
        // become its whole storage.
        if (place.shared)
            glBufferSubData(GL_ARRAY_BUFFER, at, size, corners.data());
        else
            glBufferData(GL_ARRAY_BUFFER, size, corners.data(), GL_STATIC_DRAW);
        return;
    }
    // The normals follow all the positions. For example, at 0 with 1000 corners, they start at
    // byte 12000.
    const std::size_t normalsAt = place.at + corners.size() * 3 * sizeof(float);
    if (!place.shared)
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Bytes(corners.size())), nullptr, GL_STATIC_DRAW);
    // Sent a slice at a time: two arrays of the whole would add a piece's
    // size to the peak.
    constexpr std::size_t slice = std::size_t{1} << 16;
    std::vector<float> positions;
    std::vector<std::int16_t> normals;
    // Each slice of 65536 corners writes its positions and its normals at the same corner index in
    // their two blocks. The scratch vectors are reused, so they never hold more than one slice.
    for (std::size_t first = 0; first < corners.size(); first += slice) {
        const std::size_t end = std::min(corners.size(), first + slice);
        positions.clear();
        normals.clear();
        for (std::size_t c = first; c < end; ++c) {
            const DrawCorner& corner = corners[c];
            positions.insert(positions.end(), {corner.x, corner.y, corner.z});
            normals.insert(normals.end(), {corner.nx, corner.ny, corner.nz});
        }
        glBufferSubData(GL_ARRAY_BUFFER, at + static_cast<GLintptr>(first * 3 * sizeof(float)),
                        static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data());
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(normalsAt + first * 3 * sizeof(std::int16_t)),
                        static_cast<GLsizeiptr>(normals.size() * sizeof(std::int16_t)), normals.data());
    }
}

void CornerLayout::Point(std::size_t count, std::size_t at) const
{
    if (!split_) {
        PointAtCorners(at);
        return;
    }
    // With stride 0 the arrays are packed tight: positions at at, normals at at + count × 12
    // bytes, matching what Fill wrote for the same count.
    glVertexPointer(3, GL_FLOAT, 0, reinterpret_cast<const void*>(at));
    glNormalPointer(GL_SHORT, 0, reinterpret_cast<const void*>(at + count * 3 * sizeof(float)));
}

void DrawFaceRuns(const std::vector<FaceRun>& runs, FaceState& state, Colour fallback, const TextureNames& textures,
                  bool vertexColours)
{
    for (const FaceRun& run : runs) {
        state.Set(run.material, fallback, run.textured ? textures.NameOf(run.material) : 0);
        // The colour array is on only for runs where every corner is coloured. It is disabled
        // after each draw, so the next run starts without it.
        if (run.coloured && vertexColours)
            glEnableClientState(GL_COLOR_ARRAY);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        glDisableClientState(GL_COLOR_ARRAY);
    }
}

bool BeginTranslucentLines()
{
    // Lighting is turned off for the lines. The caller gets whether it was on, to pass to
    // EndTranslucentLines.
    const bool lit = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glColor4ub(80, 80, 80, 140);
    glLineWidth(2.0f);
    return lit;
}

void FadeTranslucentLines(float strength)
{
    if (strength >= 1.0f)
        return;
    // The blend adds the line's colour times itself and keeps the pixel
    // times one less the line's alpha: a grey scaled by the root of the
    // strength and an alpha scaled by it move each pixel that share of the
    // way from its own colour to the full line's.
    const float grey = 80.0f / 255.0f * std::sqrt(strength);
    // For example, strength 0.25 gives grey 80/255 × 0.5 ≈ 0.157 and alpha 140/255 × 0.25 ≈ 0.137.
    // At 1 or above, the colour from BeginTranslucentLines stands.
    glColor4f(grey, grey, grey, 140.0f / 255.0f * strength);
}

bool BeginNormalLines()
{
    const bool lit = BeginTranslucentLines();
    // Same blend and smoothing as the translucent lines, but in blue. Lighting comes back through
    // EndTranslucentLines.
    glLineWidth(2.0f);
    glColor3ub(100, 100, 255);
    return lit;
}

void EndTranslucentLines(bool lit)
{
    glDisable(GL_BLEND);
    if (lit)
        glEnable(GL_LIGHTING);
}

bool BeginOpenEdgeLines()
{
    const bool lit = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Opaque and without blending, unlike the translucent lines.
    glColor4ub(255, 0, 0, 255);
    glLineWidth(3.0f);
    return lit;
}

void EndOpenEdgeLines(bool lit)
{
    // Restores the width of 2 that the translucent line passes also set.
    glLineWidth(2.0f);
    if (lit)
        glEnable(GL_LIGHTING);
}

}  // namespace tarvelle
