#pragma once
// Splitting and parsing the words of one model-file line without copying
// them. Words and numbers read as TextString's Trim, Tokenize and ParseReal
// read them: the common shapes of numbers are parsed here directly (the hot
// path of a large model), everything else goes through TextString. Indices
// have one parser of their own, ParseIndex.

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
// What follows is not looked at.
const char* ParseIndex(const char* p, const char* end, int& value);

// ParseReal: the real-number syntax test, then the C conversion (C locale).
bool ParseNumber(std::string_view text, double& value);

// The common shape of a number at p: [sign] digits [. digits], as ParseNumber
// reads it, with value set; answers where the shape ends, or null when p
// does not start with it or it needs the full rules (long mantissas, many
// decimals). What follows is not looked at.
const char* ParsePlainNumber(const char* p, const char* end, double& value);

}  // namespace tarvelle
