/*
 * The immediate-mode form of the frame walk: ImmediateSource hands DrawFaces, SendLines and
 * SendNormals to WalkFrame and WalkSurface, which set the shared GL state around each call.
 * DrawFaces groups consecutive triangles into glBegin and glEnd runs that break only when the
 * material, texturing or vertex colouring changes, and it sets FaceState at each break. DrawModel
 * and DrawSurface build a source over the texture names and pass it to the walk. DrawPoints,
 * DrawSphere and DrawNormalLine draw the vertex spheres and single lines.
 */
#include "view/drawing/mesh_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "model/materials/material.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "model/surface/vertex_normals.h"
#include "view/drawing/draw_data.h"
#include "view/drawing/face_state.h"
#include "view/drawing/frame_walk.h"
#include "view/edge_fade/edge_strength.h"
#include "view/gl/gl_headers.h"
#include "view/textures/texture_names.h"

namespace tarvelle {

namespace {

void SendVertex(const Vector3D& p) { glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)); }

void DrawFaces(const Surface& surface, Colour colour, const TextureNames& textures, const DrawPasses& passes)
{
    // Fill mode is set first, so the faces draw filled whatever polygon mode was left.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    FaceState state;
    // stateMaterial, stateTextured and stateColoured record what the open run was begun with; open
    // says whether a glBegin is pending.
    const Material* stateMaterial = nullptr;
    bool stateTextured = false;
    bool stateColoured = false;
    bool open = false;
    // Vertex colours are used only when the passes ask for them and the surface has them, and for
    // each triangle only when its corners carry colours.
    const bool withColours = passes.vertexColours && surface.HasVertexColours();
    const std::vector<VertexNormal> normals =
        passes.smoothNormals ? VertexNormals(surface) : std::vector<VertexNormal>{};
    const std::vector<VertexNormal>* smooth = passes.smoothNormals ? &normals : nullptr;
    for (const Triangle& triangle : surface.triangles) {
        // A triangle without distinct corners sends no vertex at all.
        if (!triangle.HasDistinctCorners())
            continue;
        const Material* material = triangle.material;
        const GLuint name = textures.NameOf(material);
        // Texturing needs a material with a texture and texture coordinates on the triangle;
        // otherwise texture 0 is passed, which turns texturing off for the run.
        const bool textured = material && material->texture && triangle.texCoords;
        const bool coloured = withColours && surface.HasCornerColours(triangle);
        // GL does not allow a texture bind or enable between glBegin and glEnd, so any change ends
        // the open run first: materials A, A, B, A make three runs.
        if (!open || material != stateMaterial || textured != stateTextured || coloured != stateColoured) {
            if (open)
                glEnd();
            state.Set(material, colour, textured ? name : 0);
            stateMaterial = material;
            stateTextured = textured;
            stateColoured = coloured;
            glBegin(GL_TRIANGLES);
            open = true;
        }
        Vector3D n = triangle.Normal();
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A zero-length normal is left as it is, not divided.
        if (length > 0.0)
            n = {n.x / length, n.y / length, n.z / length};
        if (!smooth)
            glNormal3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
        for (int k = 0; k < 3; ++k) {
            if (textured) {
                const TexCoord* uv = triangle.texCoords->corner[k];
                glTexCoord2f(static_cast<float>(uv->x), static_cast<float>(uv->y));
            }
            if (coloured) {
                const std::array<std::uint8_t, 4> c = CornerColourBytes(surface.ColourOf(*triangle.corner[k]));
                glColor4ub(c[0], c[1], c[2], c[3]);
            }
            if (smooth) {
                // The corner's smoothed normal, with the triangle's flat normal n passed along.
                const Vector3D c = CornerNormal(smooth, *triangle.corner[k], n);
                glNormal3f(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z));
            }
            SendVertex(*triangle.corner[k]);
        }
    }
    if (open)
        glEnd();
    // The last run may have enabled texturing; turning it off keeps the passes after the faces
    // untextured.
    glDisable(GL_TEXTURE_2D);
}

void SendLines(const Surface& surface, DrawPass pass)
{
    glBegin(GL_LINES);
    if (pass == DrawPass::OpenEdges) {
        // OpenEdgePairs gives two vertex numbers for each line.
        for (const std::uint32_t number : OpenEdgePairs(surface))
            SendVertex(surface.vertices[number]);
    } else {
        (pass == DrawPass::TriangleEdges ? surface.triangleEdges : surface.FaceEdges())
            .ForEach([](const Vertex& first, const Vertex& second) {
                SendVertex(first);
                SendVertex(second);
            });
    }
    glEnd();
}

void SendNormals(const Surface& surface, float length)
{
    // One line per triangle, degenerate ones included (as zero-length lines).
    glBegin(GL_LINES);
    const std::vector<float> lines = NormalLines(surface, length);
    // lines holds x, y, z triples, two points for each normal, so each step of 3 sends one point.
    for (std::size_t i = 0; i < lines.size(); i += 3)
        glVertex3f(lines[i], lines[i + 1], lines[i + 2]);
    glEnd();
}

class ImmediateSource : public PassSource {
public:
    explicit ImmediateSource(const TextureNames& textures) : textures_(textures) {}
    void Faces(const Surface& surface, Colour colour, const DrawPasses& passes) override
    {
        DrawFaces(surface, colour, textures_, passes);
    }
    void Lines(const Surface& surface, DrawPass pass) override { SendLines(surface, pass); }
    void Normals(const Surface& surface, float length) override { SendNormals(surface, length); }

private:
    // A reference: the TextureNames must outlive the source, which DrawModel and DrawSurface keep
    // local.
    const TextureNames& textures_;
};

}  // namespace

void DrawPoints(const Surface& surface, float radius, std::size_t first, std::size_t end)
{
    // end is clamped to the vertex count, so the default SIZE_MAX means every vertex; if first is
    // at or past end, nothing is drawn.
    end = std::min(end, surface.vertices.Size());
    for (std::size_t i = first; i < end; ++i)
        DrawSphere(surface.vertices[i], radius, 8, Colour::FromBytes(50, 150, 50));
}

int DrawModel(const Model& model, const TextureNames& textures, const ViewDrawOptions& options)
{
    ImmediateSource source(textures);
    return WalkFrame(model, options, source);
}

void DrawSurface(const Surface& surface, Colour colour, const DisplaySettings* settings, const TextureNames& textures,
                 const ViewDrawOptions& options)
{
    ImmediateSource source(textures);
    // A null settings pointer uses a default DisplaySettings; unlike WalkFrame, culling depends on
    // options alone, and the screen is read on each call.
    WalkSurface(surface, colour, PassesFor(settings ? *settings : DisplaySettings{}, options.openEdges), options,
                ScreenScale::FromGL(), BackFaceCulling::FromGL(options.cullBackFaces), source);
}

void DrawNormalLine(const Vector3D& start, const Vector3D& direction, Colour colour)
{
    glLineWidth(2.0f);
    glColor3ub(colour.r, colour.g, colour.b);
    glBegin(GL_LINES);
    SendVertex(start);
    // The line ends at start plus direction, so the direction's length is the line's length.
    SendVertex({start.x + direction.x, start.y + direction.y, start.z + direction.z});
    glEnd();
}

void DrawSphere(const Vector3D& centre, float radius, int segments, Colour colour)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    glColor3ub(colour.r, colour.g, colour.b);
    // Both angles step by pi / segments over 0 to pi: b past pi / 2 turns cos b negative and so
    // covers the other half of the circle around the y axis, and ySign mirrors y for the two
    // halves. With 8 segments that is 8 x 8 x 2 = 128 quads.
    const float step = static_cast<float>(3.14159265358979 / segments);
    const auto corner = [&](float a, float b, float ySign) {
        glVertex3f(static_cast<float>(centre.x) + radius * std::cos(b) * std::cos(a),
                   static_cast<float>(centre.y) + ySign * radius * std::sin(b),
                   static_cast<float>(centre.z) + radius * std::cos(b) * std::sin(a));
    };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < segments; ++j) {
            const float a1 = static_cast<float>(i) * step;
            const float a2 = static_cast<float>(i + 1) * step;
            const float b1 = static_cast<float>(j) * step;
            const float b2 = static_cast<float>(j + 1) * step;
            for (const float ySign : {1.0f, -1.0f}) {
                corner(a1, b1, ySign);
                corner(a2, b1, ySign);
                corner(a2, b2, ySign);
                corner(a1, b2, ySign);
            }
        }
    }
    glEnd();
}

}  // namespace tarvelle
