#pragma once
// TextureLoader: how the material reader turns a "map_Kd" file into a texture
// name. The caller provides it (the view uploads to its OpenGL context), so
// this layer depends on neither a window system nor GL.

#include <cstdint>

namespace tarvelle {

class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    // An uncompressed 24-bit bitmap file; answers the texture name, 0 when
    // nothing was loaded.
    virtual std::uint32_t LoadBmpTexture(const char* path, int mode) = 0;
    // Any other picture format, through the platform's picture decoder.
    virtual std::uint32_t LoadPictureTexture(const char* path, int mode) = 0;
};

// For callers without a view (the command line, tests): loads nothing.
class NullTextureLoader final : public TextureLoader {
public:
    std::uint32_t LoadBmpTexture(const char*, int) override { return 0; }
    std::uint32_t LoadPictureTexture(const char*, int) override { return 0; }
};

}  // namespace tarvelle
