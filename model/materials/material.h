#pragma once
// Material: the colours a material library gives a group of faces, and the
// texture loaded for it.

#include <cstdint>
#include <memory>
#include <string>

#include "model/materials/colour.h"
#include "model/materials/texture_image.h"
#include "model/name_text.h"

namespace tarvelle {

struct Material {
    Colour colour;
    Colour ambient;
    Colour diffuse;
    Colour specular;
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
    char name[NameCapacity] = {};
    std::int32_t id = 0;
    // The "map_Kd" file as resolved on disk; empty when none was named.
    std::string texturePath;
    // Its decoded pixels; null when there is no texture (none named, the file
    // could not be read or decoded, or no decoder was given).
    std::shared_ptr<const TextureImage> texture;

    // Ambient and diffuse take as alpha the negation of the fourth argument
    // (1 gives 255, 0 gives 0); specular and colour store it as it is.
    void SetAmbient(float red, float green, float blue, std::uint8_t fourth);
    void SetDiffuse(float red, float green, float blue, std::uint8_t fourth);
    void SetSpecular(float red, float green, float blue, std::uint8_t fourth);
    void SetColour(float red, float green, float blue, std::uint8_t fourth);
};

}  // namespace tarvelle
