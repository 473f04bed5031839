/*
 * Setters that turn red, green and blue fractions into a Colour and attach an alpha byte. Ambient
 * and diffuse store the negated fourth argument; specular and colour store it unchanged.
 */
#include "model/materials/material.h"


namespace tarvelle {

namespace {

Colour WithAlpha(Colour colour, std::uint8_t alpha)
{
    colour.a = alpha;
    return colour;
}

// The subtraction wraps, and the cast keeps the low byte, so 2 gives 254.
std::uint8_t Negated(std::uint8_t value) { return static_cast<std::uint8_t>(0u - value); }

}  // namespace

void Material::SetAmbient(float red, float green, float blue, std::uint8_t fourth)
{
    ambient = WithAlpha(Colour::FromFractions(red, green, blue), Negated(fourth));
}

void Material::SetDiffuse(float red, float green, float blue, std::uint8_t fourth)
{
    diffuse = WithAlpha(Colour::FromFractions(red, green, blue), Negated(fourth));
}

void Material::SetSpecular(float red, float green, float blue, std::uint8_t fourth)
{
    specular = WithAlpha(Colour::FromFractions(red, green, blue), fourth);
}

void Material::SetColour(float red, float green, float blue, std::uint8_t fourth)
{
    colour = WithAlpha(Colour::FromFractions(red, green, blue), fourth);
}

}  // namespace tarvelle
