#pragma once
// Text from a model file (group and material names, library and texture
// paths) made safe to print on a terminal: a name must not move the cursor,
// change colours or retitle the window.

#include <string>
#include <string_view>

namespace tarvelle {

// Control characters (C0, DEL and C1, including their UTF-8 forms) and bytes
// that are not valid UTF-8 become "\xNN", one per byte; everything else,
// backslashes included, is kept as it is.
std::string EscapeControls(std::string_view text);

}  // namespace tarvelle
