#include "model/analysis/measures.h"

#include "model/analysis/run_both.h"
#include "model/surface/surface.h"
#include "model/topology/closedness.h"

namespace tarvelle {

double SignedVolume(const Surface& surface)
{
    if (surface.triangles.Size() <= 3)
        return 0.0;
    double sum = 0.0;
    for (const Triangle& triangle : surface.triangles) {
        const Vertex& c0 = *triangle.corner[0];
        const Vertex& c1 = *triangle.corner[1];
        const Vertex& c2 = *triangle.corner[2];
        // x component of (c1 - c0) x (c2 - c0)
        const double nx = (c2.z - c0.z) * (c1.y - c0.y) - (c2.y - c0.y) * (c1.z - c0.z);
        sum = sum + nx * (c0.x + c1.x + c2.x);
    }
    return sum * 0.16666666666666666;
}

double SurfaceArea(const Surface& surface)
{
    double sum = 0.0;
    for (const Triangle& triangle : surface.triangles)
        sum = sum + triangle.Area();
    return sum;
}

ShapeMeasures MeasureShape(const Surface& surface, bool parallel)
{
    // The volume is taken whether or not it will be shown, so that it can
    // run beside the test.
    ShapeMeasures shape;
    std::int32_t code = 0;
    double volume = 0.0;
    RunBoth(
        parallel, [&] { shape.closed = TestClosed(surface, code); },
        [&] {
            volume = SignedVolume(surface);
            shape.area = SurfaceArea(surface);
        });
    shape.volume = shape.closed ? volume : -1.0;
    return shape;
}

}  // namespace tarvelle
