#pragma once
// Splitting and parsing the words of one model-file line without copying
// them. The results are those of TextString's Trim, Tokenize, ParseInteger
// and ParseReal: the common shapes of numbers are parsed here directly (the
// hot path of a large model), everything else goes through TextString.

#include <string_view>
#include <vector>

namespace tarvelle {

// Removes leading and trailing spaces (0x20 only: tabs stay).
std::string_view TrimSpaces(std::string_view line);

// The words of line between spaces, empty words dropped; tabs do not
// separate. Reuses tokens' storage; answers the count.
int SplitAtSpaces(std::string_view line, std::vector<std::string_view>& tokens);

// Splits a face corner at "/" keeping empty parts, except that an empty part
// after the last "/" is not counted ("7/" is one part, "7//" two). Answers
// the number of parts; only the first three are stored.
int SplitCorner(std::string_view corner, std::string_view (&parts)[3]);

// ParseInteger: optional sign, then digits only, within 32 bits.
bool ParseIndex(std::string_view text, int& value);

// ParseReal: the real-number syntax test, then the C conversion (C locale).
bool ParseNumber(std::string_view text, double& value);

// The common shape of a number at p: [sign] digits [. digits], as ParseNumber
// reads it, with value set; answers where the shape ends, or null when p
// does not start with it or it needs the full rules (long mantissas, many
// decimals). What follows is not looked at.
const char* ParsePlainNumber(const char* p, const char* end, double& value);

}  // namespace tarvelle
