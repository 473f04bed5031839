#include "model/analysis/measures.h"

#include "model/edges/run_both.h"
#include "model/surface/surface.h"
#include "model/topology/closedness.h"

namespace tarvelle {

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
