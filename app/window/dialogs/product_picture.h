#pragma once
// The product's picture, drawn rather than shipped: a shaded cube in a wire
// frame, for the window's picture box, the About box and the window icon.

#include <QPixmap>

namespace tarvelle {

QPixmap ProductPicture(int size);

}  // namespace tarvelle
