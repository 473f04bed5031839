/*
 * Draws the flaws an inspection found on the shown surfaces in each kind's colour, and tallies the
 * found and drawn counts the same way. ForEachShown visits the visible items that have both a
 * surface and recorded flaw places. DrawFlaws keeps one count for each kind across all surfaces,
 * so a kind stops at MaxDrawnFlaws however many surfaces hold it. It records the lighting state,
 * sets a flat state, draws the triangle kinds and then the rest, and may draw one highlighted flaw
 * on top with depth testing off. EndFlawState then restores lighting only if it was on.
 */
#include "view/flaws/flaw_drawing.h"

#include <algorithm>

#include "model/geometry_item.h"
#include "model/model.h"
#include "model/surface/surface.h"
#include "view/gl/gl_headers.h"

namespace tarvelle {

namespace {

void SendVertex(const Vector3D& p)
{
    glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// The flaws [first, end) of a kind, inside the glBegin its kind needs.
void SendFlaws(const Surface& surface, const FlawPlaces& places, FlawKind kind, std::size_t first, std::size_t end)
{
    // Triangle kinds hold triangle numbers, NonManifoldVertices holds vertex numbers, and every
    // other kind holds pairs of vertex numbers.
    const std::vector<std::uint32_t>& list = FlawList(places, kind);
    if (IsTriangleKind(kind)) {
        glBegin(GL_TRIANGLES);
        for (std::size_t i = first; i < end; ++i) {
            for (const Vertex* corner : surface.triangles[list[i]].corner)
                SendVertex(*corner);
        }
    } else if (kind == FlawKind::NonManifoldVertices) {
        glBegin(GL_POINTS);
        for (std::size_t i = first; i < end; ++i)
            SendVertex(surface.vertices[list[i]]);
    } else {
        glBegin(GL_LINES);
        // Two entries per flaw, so flaws [first, end) are entries [2 * first, 2 * end).
        for (std::size_t i = 2 * first; i < 2 * end; ++i)
            SendVertex(surface.vertices[list[i]]);
    }
    glEnd();
}

// Flat colour, no texture; triangles in front of the faces they cover (the
// faces are drawn pushed back by the polygon offset).
void BeginFlawState(float size)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(size);
    // 8-pixel points at size 3, 14 at size 6.
    glPointSize(2.0f * size + 2.0f);
}

void EndFlawState(bool lit)
{
    // Sets fixed values (offset on, width 2, point size 1), not the ones that were in force
    // before.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glLineWidth(2.0f);
    glPointSize(1.0f);
    if (lit)
        glEnable(GL_LIGHTING);
}

// The brighter form of a kind's colour a highlighted flaw is drawn in.
Colour Brighter(Colour colour)
{
    // Halfway to white: 100 becomes 100 + 155 / 2 = 177.
    const auto up = [](std::uint8_t c) { return static_cast<std::uint8_t>(c + (255 - c) / 2); };
    return Colour::FromBytes(up(colour.r), up(colour.g), up(colour.b));
}

template <typename Visit>
void ForEachShown(const Model& model, const ModelInspection& inspection, Visit visit)
{
    for (const GeometryItem* item : model.VisibleItems()) {
        const SurfaceInspection* found = InspectionOf(&inspection, item);
        const Surface* surface = item->SurfaceOrNull();
        if (found && found->places && surface)
            visit(*item, *surface, *found->places);
    }
}

}  // namespace

FlawTally TallyShownFlaws(const Model& model, const ModelInspection& inspection)
{
    FlawTally tally;
    ForEachShown(model, inspection, [&](const GeometryItem&, const Surface&, const FlawPlaces& places) {
        for (const FlawKind kind : AllFlawKinds) {
            const auto k = static_cast<std::size_t>(kind);
            const std::size_t count = FlawCount(places, kind);
            tally.found[k] += count;
            // Each kind's drawn count takes only the room left under MaxDrawnFlaws, in the same
            // visiting order DrawFlaws uses, so the tally matches what is drawn.
            tally.drawn[k] += std::min(count, MaxDrawnFlaws - tally.drawn[k]);
        }
    });
    return tally;
}

void DrawFlaws(const Model& model, const ModelInspection& inspection, const FlawRef* highlight)
{
    // Read before BeginFlawState turns lighting off, so EndFlawState can turn it back on.
    const bool lit = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    BeginFlawState(3.0f);
    // Triangles first: the edges and vertices of a flawed triangle show on it.
    std::array<std::size_t, FlawKindCount> drawn{};
    for (const bool triangles : {true, false}) {
        ForEachShown(model, inspection, [&](const GeometryItem&, const Surface& surface, const FlawPlaces& places) {
            for (const FlawKind kind : AllFlawKinds) {
                if (IsTriangleKind(kind) != triangles)
                    continue;
                std::size_t& done = drawn[static_cast<std::size_t>(kind)];
                // done carries each kind's count across surfaces, so later surfaces get only the
                // room left.
                const std::size_t count = std::min(FlawCount(places, kind), MaxDrawnFlaws - done);
                if (count == 0)
                    continue;
                const Colour colour = FlawColour(kind);
                glColor3ub(colour.r, colour.g, colour.b);
                SendFlaws(surface, places, kind, 0, count);
                done += count;
            }
        });
    }
    if (highlight) {
        const auto one = [&](const GeometryItem& item, const Surface& surface, const FlawPlaces& places) {
            // Only the highlighted item, and only an index within its kind's count; an index past
            // the drawn limit still draws.
            if (&item != highlight->item || highlight->index >= FlawCount(places, highlight->kind))
                return;
            // Over everything, so that a flaw behind a face still shows.
            BeginFlawState(6.0f);
            glDisable(GL_DEPTH_TEST);
            const Colour colour = Brighter(FlawColour(highlight->kind));
            glColor3ub(colour.r, colour.g, colour.b);
            SendFlaws(surface, places, highlight->kind, highlight->index, highlight->index + 1);
            if (IsTriangleKind(highlight->kind)) {
                // A highlighted triangle is drawn again as a white outline over its fill.
                glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
                glColor3ub(255, 255, 255);
                SendFlaws(surface, places, highlight->kind, highlight->index, highlight->index + 1);
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            }
            glEnable(GL_DEPTH_TEST);
        };
        ForEachShown(model, inspection, one);
    }
    EndFlawState(lit);
}

}  // namespace tarvelle
