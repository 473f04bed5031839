#pragma once
// Model files are single-byte text. Files saved as UTF-16 or UTF-32 would
// read as lines of NUL-cut words, an empty model: they are recognised and
// refused instead. A UTF-8 byte order mark is only an editor's signature.

#include <string_view>

namespace tarvelle {

// The name of the wide encoding text is in ("UTF-16", "UTF-32"), by its byte
// order mark or, without one, by the NUL bytes around its first character;
// null for single-byte text.
const char* WideEncodingOf(std::string_view text);

// text without a UTF-8 byte order mark at its start.
std::string_view SkipByteOrderMark(std::string_view text);

}  // namespace tarvelle
