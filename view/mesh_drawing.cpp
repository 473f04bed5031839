/*
 * Draws a model's surfaces with fixed-function OpenGL in immediate mode. DrawModel rebuilds the
 * list of shown items and passes each surface to DrawSurface, which sets smoothing, texturing and
 * colour-material state, then draws faces, edges, normals and points as the display settings ask.
 * DrawFaces sends triangles in long glBegin/glEnd runs through TriangleRun, closing a run before
 * any texture bind or light and material change, and ColourState drops repeated colour calls.
 * Edges and normals share BeginTranslucentLines and EndTranslucentLines, which put lighting back
 * as it was.
 */
#include "view/mesh_drawing.h"

#include <cmath>

#include "model/material.h"
#include "model/model.h"
#include "model/surface.h"
#include "view/gl_headers.h"
#include "view/texture_names.h"

namespace tarvelle {

namespace {

void SendVertex(const Vector3D& p) { glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)); }

// Runs of triangles share one glBegin/glEnd; any state call between them
// closes the run first, which GL requires and which draws the same pixels.
class TriangleRun {
public:
    // Closing on destruction means a scope left early never leaves a glBegin unmatched.
    ~TriangleRun() { Close(); }
    // Calling Open on an open run does nothing, so each triangle may call it.
    void Open()
    {
        if (!open_)
            glBegin(GL_TRIANGLES);
        open_ = true;
    }
    void Close()
    {
        if (open_)
            glEnd();
        open_ = false;
    }

private:
    bool open_ = false;
};

// The current colour, set only when it differs from the last one sent.
class ColourState {
public:
    void Set(Colour c)
    {
        // The first call always sends a colour, since known_ starts false and last_ means nothing
        // until then.
        if (known_ && c == last_)
            return;
        glColor4ub(c.r, c.g, c.b, c.a);
        last_ = c;
        known_ = true;
    }

private:
    Colour last_;
    bool known_ = false;
};

void SetLightColours(const Colour& diffuse, const Colour& specular, GLint diffuseAlpha, GLint specularAlpha)
{
    // The integer form maps the largest integer to 1.0, so these byte values
    // make very dim lights; the faces take their look from the emission.
    const GLint d[4] = {diffuse.r, diffuse.g, diffuse.b, diffuseAlpha};
    const GLint s[4] = {specular.r, specular.g, specular.b, specularAlpha};
    // Lights 1 and 2 always get the same diffuse and specular values.
    glLightiv(GL_LIGHT1, GL_DIFFUSE, d);
    glLightiv(GL_LIGHT2, GL_DIFFUSE, d);
    glLightiv(GL_LIGHT1, GL_SPECULAR, s);
    glLightiv(GL_LIGHT2, GL_SPECULAR, s);
}

void DrawFaces(const Surface& surface, Colour colour, const TextureNames& textures)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    TriangleRun run;
    ColourState current;
    GLuint lastBound = 0;
    // The light and material state the previous triangle left: the same
    // material on the same path sets the same values again, so it is skipped.
    const Material* stateMaterial = nullptr;
    bool stateTextured = false;
    // Colour calls between glBegin and glEnd are allowed in GL, so only texture binds and light or
    // material changes close the run.
    for (const Triangle& triangle : surface.triangles) {
        const Material* material = triangle.material;
        current.Set(material ? material->colour : colour);
        // The colour is sent before a triangle with repeated corners is skipped, so ColourState
        // still tracks its material.
        if (!triangle.HasDistinctCorners())
            continue;
        const GLuint name = textures.NameOf(material);
        // Zero is GL's name for no texture, so a material without one, or a triangle without
        // texture coordinates, takes the untextured path.
        const bool textured = name != 0 && triangle.texCoords;
        // A triangle without a material leaves the light and material state as the last material
        // set it.
        if (material && (material != stateMaterial || textured != stateTextured)) {
            run.Close();
            // Textured faces keep full alpha on both lights; untextured ones have this replaced by
            // the material's own alphas on the next line.
            SetLightColours(material->diffuse, material->specular, 255, 255);
            if (!textured) {
                SetLightColours(material->diffuse, material->specular, material->diffuse.a, material->specular.a);
                // The scale is 1/255 and turns bytes into GL's 0 to 1 range: 255 becomes 1.0 and
                // 128 about 0.502.
                const float scale = 0.003921569f;
                const GLfloat d[4] = {material->diffuse.r * scale, material->diffuse.g * scale,
                                      material->diffuse.b * scale, material->diffuse.a * scale};
                glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
                glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, d);
            }
            stateMaterial = material;
            stateTextured = textured;
        }
        // Every textured name is non-zero, so the first textured triangle always binds, because
        // lastBound starts at 0.
        if (textured) {
            if (name != lastBound) {
                run.Close();
                glBindTexture(GL_TEXTURE_2D, name);
                lastBound = name;
            }
            run.Open();
            // Each texture coordinate must come before its vertex, because glVertex takes the
            // current attributes.
            for (int k = 0; k < 3; ++k) {
                const TexCoord* uv = triangle.texCoords->corner[k];
                glTexCoord2f(static_cast<float>(uv->x), static_cast<float>(uv->y));
                SendVertex(*triangle.corner[k]);
            }
            continue;
        }
        run.Open();
        // Only untextured triangles send their flat normal; textured ones are lit with whatever
        // normal was last sent.
        const Vector3D n = triangle.Normal();
        glNormal3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
        for (int k = 0; k < 3; ++k)
            SendVertex(*triangle.corner[k]);
    }
    run.Close();
    // This undoes the glEnable that DrawSurface makes when some material is textured.
    glDisable(GL_TEXTURE_2D);
}

// Lighting off, blending on, smooth lines; answers whether lighting was on.
bool BeginTranslucentLines()
{
    const bool lit = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // With the colour below, the source adds about 31% grey and the destination keeps about 45% (1
    // - 140/255).
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glColor4ub(80, 80, 80, 140);
    glLineWidth(2.0f);
    return lit;
}

void EndTranslucentLines(bool lit)
{
    glDisable(GL_BLEND);
    if (lit)
        glEnable(GL_LIGHTING);
}

void DrawEdges(const Surface& surface, bool triangleEdges)
{
    const bool lit = BeginTranslucentLines();
    glBegin(GL_LINES);
    // The triangle edges include every face outline, so they alone are drawn
    // when both are asked for.
    const auto& edges = triangleEdges ? surface.triangleEdges : surface.FaceEdges();
    for (const auto& node : edges) {
        SendVertex(*node.key.first);
        SendVertex(*node.key.second);
    }
    glEnd();
    EndTranslucentLines(lit);
}

void DrawNormals(const Surface& surface)
{
    const bool lit = BeginTranslucentLines();
    const Colour blue = Colour::FromBytes(100, 100, 255);
    // One line per triangle, degenerate ones included (as zero-length lines);
    // the width and colour of DrawNormalLine are set once for all.
    glLineWidth(2.0f);
    glColor3ub(blue.r, blue.g, blue.b);
    glBegin(GL_LINES);
    for (const Triangle& triangle : surface.triangles) {
        const Vertex& a = *triangle.corner[0];
        const Vertex& b = *triangle.corner[1];
        const Vertex& c = *triangle.corner[2];
        // The start is the centroid; corners with x = 0, 3 and 6 give x = 3.
        const double third = 0.3333333333333333;
        const Vector3D start{(a.x + b.x + c.x) * third, (a.y + b.y + c.y) * third, (a.z + b.z + c.z) * third};
        const Vector3D direction = triangle.Normal(true);
        SendVertex(start);
        SendVertex({start.x + direction.x, start.y + direction.y, start.z + direction.z});
    }
    glEnd();
    EndTranslucentLines(lit);
}

}  // namespace

int DrawModel(Model& model, const TextureNames& textures)
{
    model.RebuildShownItems();
    int shown = 0;
    for (const GeometryItem* item : model.shownItems) {
        // Items without a surface are counted too, so the result is the number of shown items, not
        // of drawn surfaces.
        ++shown;
        if (const Surface* surface = item->SurfaceOrNull())
            DrawSurface(*surface, model.display.drawColour, &model.display, textures);
    }
    return shown;
}

void DrawSurface(const Surface& surface, Colour colour, const DisplaySettings* settings, const TextureNames& textures)
{
    // An empty surface returns before any GL state is touched.
    if (surface.TriangleCount() == 0)
        return;
    // A null settings pointer draws with default DisplaySettings.
    const DisplaySettings flags = settings ? *settings : DisplaySettings{};

    glHint(GL_POINT_SMOOTH_HINT, GL_DONT_CARE);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_DONT_CARE);
    glEnable(GL_POLYGON_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glColor4ub(colour.r, colour.g, colour.b, 255);
    if (surface.HasTexturedMaterial())
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    // With colour material on emission, each colour ColourState sends becomes the face's emission,
    // which is where faces get their look given the dim lights.
    glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
    glEnable(GL_COLOR_MATERIAL);

    if (flags.drawFaces)
        DrawFaces(surface, colour, textures);
    if (flags.drawTriangleEdges || flags.drawFaceEdges)
        DrawEdges(surface, flags.drawTriangleEdges != 0);
    if (flags.drawNormals)
        DrawNormals(surface);
    if (flags.drawPoints) {
        for (const Vertex& vertex : surface.vertices)
            DrawSphere(vertex, 0.05f, 8, Colour::FromBytes(50, 150, 50));
    }
}

void DrawNormalLine(const Vector3D& start, const Vector3D& direction, Colour colour)
{
    glLineWidth(2.0f);
    glColor3ub(colour.r, colour.g, colour.b);
    glBegin(GL_LINES);
    SendVertex(start);
    SendVertex({start.x + direction.x, start.y + direction.y, start.z + direction.z});
    glEnd();
}

void DrawSphere(const Vector3D& centre, float radius, int segments, Colour colour)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    glColor3ub(colour.r, colour.g, colour.b);
    // Both angles run from 0 to pi; once b passes pi/2, cos(b) turns negative and reaches the far
    // side in x and z, and ySign mirrors each quad into the lower half, so segments² quads are
    // drawn twice.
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
