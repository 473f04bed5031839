#pragma once
// EditCamera: changes some numbers of a view's camera and keeps the rest.

#include "view/gl_view.h"

namespace tarvelle {

template <class Edit>
void EditCamera(GLView& view, Edit&& edit)
{
    Camera camera = view.ViewCamera();
    edit(camera);
    view.SetCamera(camera);
}

}  // namespace tarvelle
