/*
 * Builds two display-list fonts from one Qt font family. Outline glyphs come from Qt painter paths
 * that GLU tessellates into filled primitives, with per-code metrics in em units. Bitmap glyphs
 * are drawn into 1-bit images and replayed by glBitmap. The tessellator callbacks issue GL calls
 * directly, so they land in whichever list glNewList is compiling.
 */
#include "view/gl_fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <deque>
#include <vector>

#include "view/gl/gl_headers.h"

#ifndef CALLBACK
#define CALLBACK
#endif

namespace tarvelle {

namespace {

// "Arial" as the Part of the world that has it; fontconfig substitutes the
// installed sans font elsewhere.
QFont ViewFont(int pixelHeight, int weight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelHeight);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

using PointStore = std::deque<std::array<GLdouble, 3>>;

// Vertices the tessellator creates where outlines cross; the store outlives
// the glyph's primitives.
void CALLBACK CombineVertex(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* store)
{
    // store is the deque given to gluTessBeginPolygon, and push_back on a deque leaves earlier
    // elements where they are, so pointers already handed to the tessellator stay valid.
    auto& points = *static_cast<PointStore*>(store);
    points.push_back({coords[0], coords[1], coords[2]});
    *out = points.back().data();
}

void CALLBACK BeginPrimitive(GLenum type) { glBegin(type); }
void CALLBACK EndPrimitive() { glEnd(); }
void CALLBACK VertexOf(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }

void TessellateGlyph(GLUtesselator* tess, const QPainterPath& path, double unit)
{
    // Every vertex pointer given to gluTessVertex points in here, and the tessellator may use them
    // until gluTessEndPolygon, so the store lives for the whole glyph.
    PointStore points;
    // Outline fonts fill by the non-zero rule.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    gluTessBeginPolygon(tess, &points);
    for (const QPolygonF& contour : path.toSubpathPolygons()) {
        gluTessBeginContour(tess);
        for (const QPointF& p : contour) {
            // Qt's y grows downward, hence the negation; dividing by unit makes an em 1, e.g. (32,
            // -48) with unit 64 gives (0.5, 0.75, 0).
            points.push_back({p.x() / unit, -p.y() / unit, 0.0});
            gluTessVertex(tess, points.back().data(), points.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

}  // namespace

std::uint32_t BuildOutlineFont(std::array<GlyphMetrics, 256>& metrics)
{
    const GLuint base = glGenLists(256);
    // glGenLists returns 0 when it cannot reserve the range.
    if (base == 0)
        return NoFontLists;
    const QFont font = ViewFont(64, 300);
    const QFontMetricsF fm(font);
    const double unit = font.pixelSize();
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(CALLBACK*)()>(&BeginPrimitive));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(CALLBACK*)()>(&EndPrimitive));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void(CALLBACK*)()>(&VertexOf));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(CALLBACK*)()>(&CombineVertex));
    // Reset first, so cellIncY and entries the loop never writes stay 0.
    metrics = {};
    for (int code = 0; code < 255; ++code) {
        const QChar ch = QChar::fromLatin1(static_cast<char>(code));
        QPainterPath path;
        // Codes below 32 keep an empty path: zero metrics and a list holding only a zero move.
        if (code >= 32)
            path.addText(0.0, 0.0, font, QString(ch));
        const QRectF box = path.boundingRect();
        GlyphMetrics& m = metrics[static_cast<std::size_t>(code)];
        m.blackBoxX = static_cast<float>(box.width() / unit);
        m.blackBoxY = static_cast<float>(box.height() / unit);
        m.originX = static_cast<float>(box.left() / unit);
        // Negating top gives the height above the baseline, positive upward.
        m.originY = static_cast<float>(-box.top() / unit);
        m.cellIncX = code >= 32 ? static_cast<float>(fm.horizontalAdvance(ch) / unit) : 0.0f;
        glNewList(base + static_cast<GLuint>(code), GL_COMPILE);
        if (!path.isEmpty())
            TessellateGlyph(tess, path, unit);
        // Each list ends by moving one advance, so glCallLists on a string places its glyphs side
        // by side.
        glTranslatef(m.cellIncX, m.cellIncY, 0.0f);
        glEndList();
    }
    gluDeleteTess(tess);
    return base;
}

std::uint32_t BuildBitmapFont()
{
    // Code c is list base + c - 32.
    const GLuint base = glGenLists(100);
    if (base == 0)
        return NoFontLists;
    const QFont font = ViewFont(12, 400);
    const QFontMetrics fm(font);
    const int cellHeight = fm.height();
    // Matches the 4-byte row padding built below.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int code = 32; code < 128; ++code) {
        const QChar ch = QChar::fromLatin1(static_cast<char>(code));
        const int advance = fm.horizontalAdvance(ch);
        // Width is kept at least 1 so the image is never empty.
        const int width = advance > 0 ? advance : 1;
        QImage glyph(width, cellHeight, QImage::Format_Mono);
        glyph.fill(0);
        {
            QPainter painter(&glyph);
            painter.setPen(Qt::color1);
            painter.setFont(font);
            // Drawing at y = ascent puts the baseline ascent pixels below the top row.
            painter.drawText(0, fm.ascent(), QString(ch));
        }
        // glBitmap takes the bottom row first, 32-bit aligned rows.
        std::vector<GLubyte> rows;
        // Width rounded up to whole 32-bit words, e.g. 7 pixels give 4 bytes and 40 give 8; a mono
        // scanline is padded the same, so each copy stays inside it.
        const int rowBytes = (width + 31) / 32 * 4;
        rows.reserve(static_cast<std::size_t>(rowBytes * cellHeight));
        for (int y = cellHeight - 1; y >= 0; --y) {
            const uchar* line = glyph.constScanLine(y);
            rows.insert(rows.end(), line, line + rowBytes);
        }
        glNewList(base + static_cast<GLuint>(code - 32), GL_COMPILE);
        // A y origin of descent puts the baseline at the raster position, and the x move of
        // advance sets up the next glyph.
        glBitmap(width, cellHeight, 0.0f, static_cast<float>(fm.descent()), static_cast<float>(advance), 0.0f,
                 rows.data());
        glEndList();
    }
    return base;
}

}  // namespace tarvelle
