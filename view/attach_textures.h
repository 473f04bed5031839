#pragma once
// Decoding the texture file each material names, for readers that record
// the path but are not given a decoder themselves.

#include "formats/texture_decoder.h"

namespace tarvelle {

class Model;
class TextureErrors;

// Every material with a path and no pixels gets its file decoded: ".bmp" or
// ".BMP" as a bitmap, anything else as a picture. Files that cannot be read
// or decoded are listed in `errors` and leave the material untextured.
void AttachTextures(Model& model, const TextureDecoder& decoder, TextureErrors& errors);

}  // namespace tarvelle
