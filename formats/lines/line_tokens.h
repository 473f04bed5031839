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

// Removes leading and trailing spaces (0x20 only: tabs stay).
std::string_view TrimSpaces(std::string_view line);

// The words of line between spaces, empty words dropped; tabs do not
// separate. Reuses tokens' storage; answers the count.
int SplitAtSpaces(std::string_view line, std::vector<std::string_view>& tokens);

// The index at p: an optional sign, then digits, within 32 bits ("-2147483648"
// to "2147483647", leading zeros allowed). Answers where the digits end, with
// value set, or null when p does not start with an index or it is too large.
// What follows is not looked at. Inline: the block parser calls it for
// every corner of every face.
inline const char* ParseIndex(const char* p, const char* end, int& value)
{
    bool negative = false;
    if (p < end && static_cast<unsigned>(*p) - '0' > 9 && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Nine digits always fit, so the common index needs no check on the way.
    const char* const digits = p;
    const char* const nine = end - p > 9 ? p + 9 : end;
    std::uint64_t magnitude = 0;
    for (; p < nine; ++p) {
        const unsigned digit = static_cast<unsigned>(*p) - '0';
        if (digit > 9)
            break;
        magnitude = magnitude * 10 + digit;
    }
    if (p == digits)
        return nullptr;
    if (p == nine && p < end) {
        // The magnitude of the most negative index is one more than the largest.
        const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
        for (; p < end; ++p) {
            const unsigned digit = static_cast<unsigned>(*p) - '0';
            if (digit > 9)
                break;
            magnitude = magnitude * 10 + digit;
            if (magnitude > limit)
                return nullptr;
        }
    }
    const auto signedValue = static_cast<std::int64_t>(magnitude);
    value = static_cast<int>(negative ? -signedValue : signedValue);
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
