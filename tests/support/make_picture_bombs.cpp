// Writes the picture bombs to a folder, each with a model textured by it,
// for the benchmark and the fuzzer's seeds; the files are never stored.
//   make_picture_bombs FOLDER            the bombs and their models
//   make_picture_bombs --seeds FOLDER    small pictures and each bomb's head
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "picture_bombs.h"

namespace {

struct Bomb {
    const char* name;
    std::string (*make)();
};

const std::vector<Bomb> Bombs = {
    {"png_30000_square.png", [] { return picture_bombs::BlackPng(30000, 30000); }},
    {"png_17000_square.png", [] { return picture_bombs::BlackPng(17000, 17000); }},
    {"jpeg_30000_square.jpg", [] { return picture_bombs::GreyJpeg(30000, 30000); }},
    {"png_16385_strip.png", [] { return picture_bombs::BlackPng(16385, 1); }},
};

bool Write(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        std::fprintf(stderr, "make_picture_bombs: %s: cannot write\n", path.c_str());
    return static_cast<bool>(out);
}

// A square facing the camera, its corners at the picture's corners.
std::string TexturedSquare(const std::string& stem)
{
    return "mtllib " + stem + ".mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
           "usemtl picture\nf 1/1 2/2 3/3 4/4\n";
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool seeds = args.size() == 2 && args[0] == "--seeds";
    if (args.size() != (seeds ? 2u : 1u)) {
        std::fprintf(stderr, "usage: make_picture_bombs [--seeds] FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(args.back()) + "/";
    bool ok = true;
    if (seeds) {
        // The fuzzer's inputs stay small: the head of a bomb declares its size.
        constexpr std::size_t Head = 4096;
        for (const Bomb& bomb : Bombs)
            ok = Write(folder + "head_" + bomb.name, bomb.make().substr(0, Head)) && ok;
        ok = Write(folder + "small.png", picture_bombs::BlackPng(5, 3)) && ok;
        ok = Write(folder + "small.jpg", picture_bombs::GreyJpeg(17, 9)) && ok;
        ok = Write(folder + "small.bmp", picture_bombs::PlainBmp(5, 3, 10, 20, 30)) && ok;
        return ok ? 0 : 1;
    }
    for (const Bomb& bomb : Bombs) {
        const std::string name = bomb.name;
        const std::string stem = "model_" + name.substr(0, name.find('.'));
        ok = Write(folder + name, bomb.make()) && ok;
        ok = Write(folder + stem + ".mtl", "newmtl picture\nKd 1 1 1\nmap_Kd " + name + "\n") && ok;
        ok = Write(folder + stem + ".obj", TexturedSquare(stem)) && ok;
    }
    return ok ? 0 : 1;
}
