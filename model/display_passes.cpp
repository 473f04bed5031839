#include "model/display_passes.h"

namespace tarvelle {

DrawPasses PassesFor(const DisplaySettings& settings, bool openEdges)
{
    DrawPasses passes;
    passes.faces = settings.drawFaces != 0;
    passes.triangleEdges = settings.drawTriangleEdges != 0;
    // The triangle edges include every face outline, so they alone are drawn
    // when both are asked for.
    passes.faceEdges = settings.drawFaceEdges != 0 && !passes.triangleEdges;
    passes.openEdges = openEdges;
    passes.normals = settings.drawNormals != 0;
    passes.points = settings.drawPoints != 0;
    passes.vertexColours = settings.drawVertexColours != 0;
    passes.smoothNormals = settings.drawSmoothNormals != 0;
    return passes;
}

DrawPasses DrawPasses::Light() const
{
    return {.faces = faces, .faceEdges = false, .triangleEdges = false, .openEdges = openEdges, .normals = false,
            .points = false, .vertexColours = vertexColours, .smoothNormals = smoothNormals};
}

DrawPasses::Order DrawPasses::InOrder() const
{
    // Lines over the faces they outline, the red open edges over the grey
    // ones, the vertex spheres last.
    Order order;
    for (const auto& [asked, pass] : {std::pair{faces, DrawPass::Faces}, std::pair{faceEdges, DrawPass::FaceEdges},
                                      std::pair{triangleEdges, DrawPass::TriangleEdges},
                                      std::pair{openEdges, DrawPass::OpenEdges}, std::pair{normals, DrawPass::Normals},
                                      std::pair{points, DrawPass::Points}})
        if (asked)
            order.passes[order.count++] = pass;
    return order;
}

}  // namespace tarvelle
