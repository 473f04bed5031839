// Loads an OBJ file with tinyobjloader, triangulating, and prints what it
// got: the bare-parser reference the load benchmark compares against.
#include <tiny_obj_loader.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tinyobj_load FILE\n");
        return 2;
    }
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warnings;
    std::string errors;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, argv[1], nullptr, true)) {
        std::fprintf(stderr, "tinyobj_load: %s\n", errors.c_str());
        return 1;
    }
    std::size_t triangles = 0;
    for (const tinyobj::shape_t& shape : shapes)
        triangles += shape.mesh.num_face_vertices.size();
    std::printf("shapes %zu triangles %zu vertices %zu\n", shapes.size(), triangles, attrib.vertices.size() / 3);
    return 0;
}
