#include "formats/line_tokens.h"

#include <cstdint>

#include "core/text_string.h"

namespace tarvelle {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

std::string_view TrimSpaces(std::string_view line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && line[begin] == ' ')
        ++begin;
    while (end > begin && line[end - 1] == ' ')
        --end;
    return line.substr(begin, end - begin);
}

int SplitAtSpaces(std::string_view line, std::vector<std::string_view>& tokens)
{
    int count = 0;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end) {
        while (p < end && *p == ' ')
            ++p;
        if (p == end)
            break;
        const char* start = p;
        while (p < end && *p != ' ')
            ++p;
        const std::string_view word(start, static_cast<std::size_t>(p - start));
        if (static_cast<std::size_t>(count) < tokens.size())
            tokens[count] = word;
        else
            tokens.push_back(word);
        ++count;
    }
    return count;
}

int SplitCorner(std::string_view corner, std::string_view (&parts)[3])
{
    int count = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= corner.size(); ++i) {
        const bool atSlash = i < corner.size() && corner[i] == '/';
        if (!atSlash && i < corner.size())
            continue;
        // A part ends at every slash; the part after the last slash counts
        // only when it is not empty.
        if (atSlash || i > start) {
            if (count < 3)
                parts[count] = corner.substr(start, i - start);
            ++count;
        }
        start = i + 1;
    }
    return count;
}

bool ParseIndex(std::string_view text, int& value)
{
    // Up to nine plain digits always fit; anything else takes the full rules.
    if (!text.empty() && text.size() <= 9) {
        int v = 0;
        bool plain = true;
        for (char c : text) {
            if (!IsDigit(c)) {
                plain = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (plain) {
            value = v;
            return true;
        }
    }
    bool ok = false;
    value = TextString(text.data(), static_cast<int>(text.size())).ParseInteger(ok);
    return ok;
}

bool ParseNumber(std::string_view text, double& value)
{
    // Fast path: [sign] digits [. digits] with a mantissa below 2^53 and at
    // most 22 decimals. Both the mantissa and the power of ten are exact
    // doubles, so one division rounds exactly as the C conversion does.
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t mantissa = 0;
    int decimals = 0;
    bool fast = true;
    // Digits, then at most one point and more digits, to the end.
    const auto takeDigits = [&](int& counted) {
        for (; i < n; ++i) {
            const unsigned digit = static_cast<unsigned>(text[i]) - '0';
            if (digit > 9)
                return;
            if (mantissa >= (std::uint64_t{1} << 49)) {
                fast = false;
                return;
            }
            mantissa = mantissa * 10 + digit;
            ++counted;
        }
    };
    int integerDigits = 0;
    takeDigits(integerDigits);
    if (fast && i < n && text[i] == '.') {
        ++i;
        takeDigits(decimals);
    }
    if (fast && i == n && integerDigits + decimals > 0 && decimals <= 22) {
        const double magnitude = static_cast<double>(mantissa) / ExactPowersOfTen[decimals];
        value = negative ? -magnitude : magnitude;
        return true;
    }
    bool ok = false;
    value = TextString(text.data(), static_cast<int>(text.size())).ParseReal(ok);
    return ok;
}

}  // namespace tarvelle
