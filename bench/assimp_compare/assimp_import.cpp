// Imports an OBJ file with Assimp, triangulating and joining identical
// vertices, and prints what it got: the reference the load benchmark
// compares against.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: assimp_import FILE\n");
        return 2;
    }
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[1], aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
    if (!scene) {
        std::fprintf(stderr, "assimp_import: %s\n", importer.GetErrorString());
        return 1;
    }
    unsigned long faces = 0;
    unsigned long vertices = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        faces += scene->mMeshes[i]->mNumFaces;
        vertices += scene->mMeshes[i]->mNumVertices;
    }
    std::printf("meshes %u triangles %lu vertices %lu\n", scene->mNumMeshes, faces, vertices);
    return 0;
}
