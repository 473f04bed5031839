/*
 * Draws the product picture into a transparent square pixmap of the given side: three shaded faces
 * of a cube with dark outlines, then light lines over them.
 */
#include "app/window/dialogs/product_picture.h"

#include <QPainter>
#include <QPolygonF>

namespace tarvelle {

QPixmap ProductPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Points are given on a 100 by 100 grid and scaled to size, so at 64 the centre (50, 48) lands
    // on (32, 30.72).
    painter.scale(size / 100.0, size / 100.0);
    const QPointF top(50, 8), left(12, 28), right(88, 28), centre(50, 48);
    const QPointF bottom(50, 92), bottomLeft(12, 72), bottomRight(88, 72);
    painter.setPen(QPen(QColor(20, 40, 80), 2.5));
    painter.setBrush(QColor(150, 190, 240));
    painter.drawPolygon(QPolygonF({top, right, centre, left}));
    painter.setBrush(QColor(90, 140, 210));
    painter.drawPolygon(QPolygonF({left, centre, bottom, bottomLeft}));
    painter.setBrush(QColor(50, 95, 170));
    painter.drawPolygon(QPolygonF({centre, right, bottomRight, bottom}));
    // The triangle edges the viewer can draw.
    painter.setPen(QPen(QColor(240, 245, 255), 1.5));
    // Drawn after the faces so that they lie on top; each line joins opposite corners of one face.
    painter.drawLine(left, bottom);
    painter.drawLine(centre, bottomRight);
    painter.drawLine(top, centre);
    return pixmap;
}

}  // namespace tarvelle
