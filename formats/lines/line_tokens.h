#pragma once
// Splitting and parsing the words of one model-file line without copying
// them. Words and numbers read as TextString's Trim, Tokenize and ParseReal
// read them: the common shapes of numbers are parsed here directly (the hot
// path of a large model), everything else goes through TextString. Indices
// have one parser of their own, ParseIndex.

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvelle {

// Blanks separate words: space, tab, carriage return, vertical tab and form
// feed (a line feed never reaches a line).
inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// What a line says: the line up to its first word that begins with "#",
// without blanks at either end.
std::string_view LineContent(std::string_view line);

// The words of line between blanks, empty words dropped. Reuses tokens'
// storage; answers the count.
int SplitAtBlanks(std::string_view line, std::vector<std::string_view>& tokens);

// An index of ten digits or more, or of leading zeros, at p: ParseIndex's
// slow part.
const char* ParseLongIndex(const char* p, const char* end, int& value);

// The index at p: an optional sign, then digits, within 32 bits ("-2147483648"
// to "2147483647", leading zeros allowed). Answers where the digits end, with
// value set, or null when p does not start with an index or it is too large.
// What follows is not looked at. Inline, for the common index of up to nine
// digits: the block parser calls it for every corner of every face.
inline const char* ParseIndex(const char* p, const char* end, int& value)
{
    const char* const start = p;
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    const char* const digits = p;
    const char* const nine = end - p > 9 ? p + 9 : end;
    std::uint32_t magnitude = 0;
    for (; p < nine; ++p) {
        const unsigned digit = static_cast<unsigned>(*p) - '0';
        if (digit > 9)
            break;
        magnitude = magnitude * 10 + digit;
    }
    if (p == digits)
        return nullptr;
    if (p == nine && p < end && static_cast<unsigned>(*p) - '0' <= 9)
        return ParseLongIndex(start, end, value);
    // Nine digits always fit.
    value = *start == '-' ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    return p;
}

// ParseReal: the real-number syntax test, then the C conversion (C locale).
bool ParseNumber(std::string_view text, double& value);

// The common shape of a number at p: [sign] digits [. digits], as ParseNumber
// reads it, with value set; answers where the shape ends, or null when p
// does not start with it or it needs the full rules (long mantissas, many
// decimals). What follows is not looked at.
const char* ParsePlainNumber(const char* p, const char* end, double& value);

}  // namespace tarvelle
