#pragma once
// Names held in records are 64-byte terminated fields: longer text is cut to
// 63 characters so that the field always stays terminated. Groups and
// geometry items, of which a model may have millions, hold theirs as a
// ModelName, cut the same way.

#include <cstddef>
#include <cstring>

#include "core/text/short_name.h"

namespace tarvelle {

inline constexpr std::size_t NameCapacity = 64;

using ModelName = ShortName<NameCapacity - 1>;

// Copies text into the field, cut to NameCapacity - 1 characters; null text
// leaves an empty name.
inline void SetNameText(char (&field)[NameCapacity], const char* text)
{
    std::size_t length = 0;
    if (text) {
        while (length < NameCapacity - 1 && text[length] != '\0')
            ++length;
        std::memcpy(field, text, length);
    }
    field[length] = '\0';
}

}  // namespace tarvelle
