#include "view/edge_fade/edge_strength.h"

#include <algorithm>
#include <cmath>

#include "view/gl/gl_headers.h"

namespace tarvelle {

ScreenScale::ScreenScale(const float modelView[16], double focal, double heightPixels)
    : focal_(focal), heightPixels_(heightPixels)
{
    std::copy(modelView, modelView + 16, modelView_);
}

ScreenScale ScreenScale::FromGL()
{
    ScreenScale screen;
    glGetFloatv(GL_MODELVIEW_MATRIX, screen.modelView_);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    screen.focal_ = projection[5];
    screen.heightPixels_ = viewport[3];
    return screen;
}

double ScreenScale::PixelsPerModelUnitAt(const Vector3D& point) const
{
    // Column-major: the eye position of the point, and the eye length of a
    // model unit (the view scale is uniform).
    const float* m = modelView_;
    const double ex = m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12];
    const double ey = m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13];
    const double ez = m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14];
    const double unit = std::sqrt(double{m[0]} * m[0] + double{m[1]} * m[1] + double{m[2]} * m[2]);
    // The distance from the eye, not the depth: a surface beside the line of
    // sight is no nearer than one on it. At least the near plane's.
    const double distance = std::max(std::sqrt(ex * ex + ey * ey + ez * ez), 0.1);
    return unit * focal_ * heightPixels_ / 2.0 / distance;
}

float EdgeStrength(const EdgeSpread& spread, const ScreenScale& screen)
{
    if (!(spread.spacing > 0.0))
        return 1.0f;
    const double pixels = spread.spacing * screen.PixelsPerModelUnitAt(spread.centre);
    const double strength = (pixels - NoEdgePixels) / (FullStrengthPixels - NoEdgePixels);
    return static_cast<float>(std::clamp(strength, 0.0, 1.0));
}

}  // namespace tarvelle
