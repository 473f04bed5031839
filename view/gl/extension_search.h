#pragma once
// Whole-word search of an OpenGL extension string: a name counts only when it
// is a whole blank-separated entry, not the start or end of a longer one.
// And the multisample choice made from that string.

#include <string_view>

namespace tarvelle {

bool HasWglExtension(std::string_view extensions, std::string_view name);

// The samples a view asks for: 4 when the driver offers multisampled
// framebuffers with at least 4, else 2 when it offers 2, else 0 (none).
int ChooseMultisampleCount(std::string_view extensions, int maxSamples);

}  // namespace tarvelle
