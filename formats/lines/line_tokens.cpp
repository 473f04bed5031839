/*
 * Reads one model-file line in place, without copying. LineContent cuts off a comment and trims
 * blanks. SplitAtBlanks hands out views of the words that remain, and the index and number parsers
 * read those words. ParseIndex's inline path hands ten or more digits to ParseLongIndex.
 * ParseNumber tries ParsePlainNumber first and falls back to TextString's ParseReal when the plain
 * shape does not span the whole text. Every view points into the caller's line, which must outlive
 * it.
 */
#include "formats/lines/line_tokens.h"

#include <cstdint>

#include "core/text/text_string.h"

namespace tarvelle {

namespace {

// Powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

std::string_view LineContent(std::string_view line)
{
    // Most lines hold no "#": one library search finds that.
    for (std::size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1)) {
        // A '#' starts a comment only at the line's start or after a blank, so "a#b" keeps its '#'
        // and the search goes on past it.
        if (hash == 0 || IsBlank(line[hash - 1])) {
            line = line.substr(0, hash);
            break;
        }
    }
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    // The end > begin bound stops the two loops from crossing, so an all-blank line gives an empty
    // view.
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    return line.substr(begin, end - begin);
}

int SplitAtBlanks(std::string_view line, std::vector<std::string_view>& tokens)
{
    int count = 0;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end) {
        while (p < end && IsBlank(*p))
            ++p;
        if (p == end)
            break;
        const char* start = p;
        while (p < end && !IsBlank(*p))
            ++p;
        const std::string_view word(start, static_cast<std::size_t>(p - start));
        // Slots left over from an earlier, longer line are overwritten rather than cleared. The
        // vector never shrinks, so only the first count entries belong to this line.
        if (static_cast<std::size_t>(count) < tokens.size())
            tokens[count] = word;
        else
            tokens.push_back(word);
        ++count;
    }
    return count;
}

const char* ParseLongIndex(const char* p, const char* end, int& value)
{
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // The magnitude of the most negative index is one more than the largest.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    const char* const digits = p;
    std::uint64_t magnitude = 0;
    for (; p < end; ++p) {
        // A character below '0' wraps to a huge unsigned value, so one comparison rejects
        // characters on both sides of the digits.
        const unsigned digit = static_cast<unsigned>(*p) - '0';
        if (digit > 9)
            break;
        magnitude = magnitude * 10 + digit;
        // The check runs after each digit, so the magnitude never exceeds ten times 2^31 plus 9,
        // far below 2^64, and the overflow is seen before any wrap.
        if (magnitude > limit)
            return nullptr;
    }
    if (p == digits)
        return nullptr;
    const auto signedValue = static_cast<std::int64_t>(magnitude);
    // Negating in 64 bits before narrowing keeps -2^31 from overflowing an int.
    value = static_cast<int>(negative ? -signedValue : signedValue);
    return p;
}

const char* ParsePlainNumber(const char* p, const char* end, double& value)
{
    // [sign] digits [. digits] with a mantissa below 2^53 and at most 22
    // decimals. Both the mantissa and the power of ten are exact doubles, so
    // one division rounds exactly as the C conversion does.
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t mantissa = 0;
    bool fits = true;
    const auto takeDigits = [&] {
        const char* const start = p;
        for (; p < end; ++p) {
            const unsigned digit = static_cast<unsigned>(*p) - '0';
            if (digit > 9)
                break;
            // Below 2^49, one more digit gives at most (2^49-1)*10+9, which is under 2^53, so the
            // mantissa stays an exact double.
            if (mantissa >= (std::uint64_t{1} << 49)) {
                fits = false;
                break;
            }
            mantissa = mantissa * 10 + digit;
        }
        return p - start;
    };
    const auto integerDigits = takeDigits();
    std::ptrdiff_t decimals = 0;
    if (fits && p < end && *p == '.') {
        ++p;
        decimals = takeDigits();
    }
    // A lone sign or "." has no digits and goes to the full rules. "5." has zero decimals and is
    // accepted, ending past the '.'.
    if (!fits || integerDigits + decimals == 0 || decimals > 22)
        return nullptr;
    // Worked example: "12.5" gives mantissa 125 with 1 decimal, and 125 / 1e1 = 12.5.
    const double magnitude = static_cast<double>(mantissa) / ExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return p;
}

bool ParseNumber(std::string_view text, double& value)
{
    const char* const end = text.data() + text.size();
    // The plain shape counts only when it spans the whole text; "1e5" stops at 'e' and goes on to
    // ParseReal.
    if (ParsePlainNumber(text.data(), end, value) == end)
        return true;
    bool ok = false;
    value = TextString(text.data(), static_cast<int>(text.size())).ParseReal(ok);
    return ok;
}

}  // namespace tarvelle
