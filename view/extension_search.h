#pragma once
// Whole-word search of an OpenGL extension string: a name counts only when it
// is a whole blank-separated entry, not the start or end of a longer one.

#include <string_view>

namespace tarvelle {

bool HasWglExtension(std::string_view extensions, std::string_view name);

}  // namespace tarvelle
