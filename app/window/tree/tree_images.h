#pragma once
// The object tree's three 16 x 16 images, drawn rather than shipped: a
// hidden group, a visible group (the model root too) and a measurement line.

#include <QIcon>

namespace tarvelle {

enum class TreeImage { HiddenGroup = 0, VisibleGroup = 1, Measurement = 2 };

QIcon TreeIcon(TreeImage image);

}  // namespace tarvelle
