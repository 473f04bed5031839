#include "app/window/tree/tree_images.h"

#include <QPainter>
#include <QPixmap>

namespace tarvelle {

namespace {

QPixmap Draw(TreeImage image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case TreeImage::HiddenGroup:
        // An empty outline: the group is there, its geometry is not drawn.
        painter.setPen(QPen(QColor(120, 120, 120), 1.5, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
        break;
    case TreeImage::VisibleGroup:
        painter.setPen(QPen(QColor(30, 70, 140), 1.0));
        painter.setBrush(QColor(90, 150, 230));
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
        painter.setPen(QPen(QColor(230, 240, 255), 1.0));
        painter.drawLine(QPointF(4.5, 5.5), QPointF(11.5, 5.5));
        break;
    case TreeImage::Measurement:
        // A ruler: what the line shows was measured.
        painter.setPen(QPen(QColor(110, 80, 20), 1.0));
        painter.setBrush(QColor(240, 200, 90));
        painter.drawRect(QRectF(1.5, 5.5, 13, 5));
        for (int x = 4; x <= 12; x += 3)
            painter.drawLine(QPointF(x + 0.5, 5.5), QPointF(x + 0.5, 7.5));
        break;
    }
    return pixmap;
}

}  // namespace

QIcon TreeIcon(TreeImage image)
{
    // A selected row shows the image as it is: tinted with the selection
    // colour, a hidden group would read like a shown one.
    const QPixmap pixmap = Draw(image);
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected, QIcon::Active})
        icon.addPixmap(pixmap, mode);
    return icon;
}

}  // namespace tarvelle
