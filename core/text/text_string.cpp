/*
 * Holds text as a length plus a heap buffer one byte larger than its capacity, grown only through
 * AppendBytes, on which the constructors, Assign and Append rest. Every step that changes the
 * length writes a zero after the text, so the buffer also reads as a C string. Allocation failures
 * never throw: the string keeps its old text, except in Format, which leaves it empty. Lengths are
 * int and capped so that the text plus its terminator stays within INT_MAX. Numbers are written
 * and read by the C conventions, whatever the process locale.
 */
#include "core/text/text_string.h"

#include "core/text/c_locale.h"

#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

namespace tarvelle {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A null text counts as empty, and a text longer than INT_MAX is cut to INT_MAX, so callers copy
// no more than that.
int TextLength(const char* text)
{
    if (!text)
        return 0;
    const std::size_t length = std::strlen(text);
    return length > INT_MAX ? INT_MAX : static_cast<int>(length);
}

}  // namespace

TextString::TextString(const char* text) { AppendBytes(text, TextLength(text)); }

TextString::TextString(const char* text, int length) { AppendBytes(text, text ? length : 0); }

TextString::TextString(const TextString& other) { AppendBytes(other.Data(), other.length_); }

// The source is left with no buffer and zero length and capacity, a valid empty string.
TextString::TextString(TextString&& other) noexcept
    : buffer_(std::move(other.buffer_)),
      capacity_(std::exchange(other.capacity_, 0)),
      length_(std::exchange(other.length_, 0))
{
}

TextString& TextString::operator=(const TextString& other)
{
    if (this != &other)
        Assign(other.Data(), other.length_);
    return *this;
}

TextString& TextString::operator=(TextString&& other) noexcept
{
    if (this != &other) {
        buffer_ = std::move(other.buffer_);
        capacity_ = std::exchange(other.capacity_, 0);
        length_ = std::exchange(other.length_, 0);
    }
    return *this;
}

TextString& TextString::operator=(const char* text)
{
    Assign(text, TextLength(text));
    return *this;
}

// The text is copied in place when it fits. memmove is used because the text may lie inside this
// string's own buffer, as in Assign(Data() + 2, 3).
void TextString::Assign(const char* text, int length)
{
    if (!text || length < 0)
        length = 0;
    if (length <= capacity_) {
        if (length > 0)
            std::memmove(buffer_.get(), text, static_cast<std::size_t>(length));
        SetLength(length);
        return;
    }
    // The old buffer is too small to hold text, so nothing of it is kept.
    length_ = 0;
    AppendBytes(text, length);
}

void TextString::Append(const char* text) { AppendBytes(text, TextLength(text)); }

void TextString::Append(char c) { AppendBytes(&c, 1); }

void TextString::Empty()
{
    buffer_.reset();
    capacity_ = 0;
    length_ = 0;
}

// Grows geometrically; an allocation failure leaves the string as it was.
void TextString::AppendBytes(const char* text, int length)
{
    // Null text, lengths of zero or less, and lengths that would push the total past INT_MAX - 1
    // are dropped silently. This keeps the total plus its terminator within INT_MAX.
    if (!text || length <= 0 || length > INT_MAX - 1 - length_)
        return;
    const int needed = length_ + length;
    if (needed > capacity_) {
        // Doubling is capped at INT_MAX - 1 so that the +1 for the terminator cannot overflow. For
        // example, a first append of 3 bytes gets 15, and appending 20 bytes to 10 held in 15
        // needs 30, which doubling gives exactly.
        int capacity = capacity_ > (INT_MAX - 1) / 2 ? INT_MAX - 1 : capacity_ * 2;
        if (capacity < needed)
            capacity = needed;
        if (capacity < 15)
            capacity = 15;
        std::unique_ptr<char[]> grown(new (std::nothrow) char[static_cast<std::size_t>(capacity) + 1]);
        if (!grown)
            return;
        if (length_ > 0)
            std::memcpy(grown.get(), buffer_.get(), static_cast<std::size_t>(length_));
        std::memcpy(grown.get() + length_, text, static_cast<std::size_t>(length));
        buffer_ = std::move(grown);
        capacity_ = capacity;
    } else {
        // In both branches the text is read before any old buffer is released, so appending a
        // string to itself works.
        std::memmove(buffer_.get() + length_, text, static_cast<std::size_t>(length));
    }
    SetLength(needed);
}

// The terminator is written only once a buffer exists; every caller keeps length within capacity_.
void TextString::SetLength(int length)
{
    length_ = length;
    if (buffer_)
        buffer_[static_cast<std::size_t>(length)] = '\0';
}

// Indexes out of range are ignored. Writing a zero cuts the string at index.
void TextString::SetAt(int index, char c)
{
    if (index < 0 || index >= length_)
        return;
    buffer_[static_cast<std::size_t>(index)] = c;
    if (c == '\0')
        length_ = index;
}

int TextString::LastIndexOf(char c) const
{
    const char* text = Data();
    for (int i = length_ - 1; i >= 0; --i) {
        if (text[i] == c)
            return i;
    }
    return -1;
}

// A negative n counts as zero, and an n at or past the length copies the whole string:
// "abcd".Right(2) is "cd".
TextString TextString::Right(int n) const
{
    if (n < 0)
        n = 0;
    if (n >= length_)
        return *this;
    return TextString(Data() + (length_ - n), n);
}

// The arguments are formatted twice, first to measure and then into the fresh buffer, so capacity_
// becomes exactly the formatted size. An empty result, a negative size or a failed allocation
// leaves the string empty.
TextString& TextString::Format(const char* format, ...)
{
    if (!format) {
        SetLength(0);
        return *this;
    }
    // "." is used as the decimal mark whatever the thread's locale, and the previous locale
    // returns when cLocale goes out of scope.
    const ScopedCLocale cLocale;
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A fresh buffer of the formatted size: an argument may point into the
    // old one, which must stay intact until the text is written.
    std::unique_ptr<char[]> formatted;
    if (size > 0)
        formatted.reset(new (std::nothrow) char[static_cast<std::size_t>(size) + 1]);
    if (formatted) {
        std::vsnprintf(formatted.get(), static_cast<std::size_t>(size) + 1, format, again);
        buffer_ = std::move(formatted);
        capacity_ = size;
        length_ = size;
    } else {
        SetLength(0);
    }
    va_end(again);
    return *this;
}

// An empty or null prefix matches only an empty string: "ab" does not start with "".
bool TextString::StartsWith(const char* prefix) const
{
    const int prefixLength = TextLength(prefix);
    if (prefixLength == 0)
        return length_ == 0;
    return length_ >= prefixLength && std::memcmp(Data(), prefix, static_cast<std::size_t>(prefixLength)) == 0;
}

// Only the first bytes are compared, so "abc" matches "axe". A null text never matches.
bool TextString::FirstCharIs(const char* text) const { return text && Data()[0] == text[0]; }

// Only spaces are stripped, not tabs. A string of nothing but spaces becomes empty.
void TextString::Trim()
{
    const char* text = Data();
    int begin = 0;
    while (begin < length_ && text[begin] == ' ')
        ++begin;
    int end = length_;
    while (end > begin && text[end - 1] == ' ')
        --end;
    if (begin == 0 && end == length_)
        return;
    if (begin > 0)
        std::memmove(buffer_.get(), text + begin, static_cast<std::size_t>(end - begin));
    SetLength(end - begin);
}

// Entries already in tokens are assigned over before new ones are added, and the return value is
// how many were filled. Entries past that count keep their older text.
int TextString::Tokenize(std::vector<TextString>& tokens, char delimiter, bool keepEmpty) const
{
    // Splitting a string into the very vector that holds it would overwrite
    // the text while it is read.
    if (!tokens.empty() && this >= tokens.data() && this < tokens.data() + tokens.size()) {
        const TextString copy(*this);
        return copy.Tokenize(tokens, delimiter, keepEmpty);
    }
    std::size_t count = 0;
    const auto store = [&](const char* begin, const char* end) {
        if (count == tokens.size())
            tokens.emplace_back();
        tokens[count++].Assign(begin, static_cast<int>(end - begin));
    };
    // Tokens are short: a plain loop beats a library search per token.
    const char* const end = Data() + length_;
    const char* start = Data();
    // With ',' on "a,,b,", keepEmpty gives "a", "", "b" and otherwise "a", "b". A trailing
    // delimiter never yields an empty token, but a leading one does under keepEmpty.
    for (const char* at = start; at < end; ++at) {
        if (*at != delimiter)
            continue;
        if (keepEmpty || at > start)
            store(start, at);
        start = at + 1;
    }
    if (end > start)
        store(start, end);
    return static_cast<int>(count);
}

// Only which characters appear and how often is checked, not their order: at most one "." or ",",
// one e or E, and one "-" and one "+" past the first character. So "-1.5e+3" passes, while "1.2.3"
// and "1e5e" fail.
bool TextString::IsRealText() const
{
    const char* text = Data();
    int marks = 0;
    int exponents = 0;
    int minuses = 0;
    int pluses = 0;
    for (int i = 0; i < length_; ++i) {
        const char c = text[i];
        if (IsDigit(c))
            continue;
        if (c == '.' || c == ',')
            ++marks;
        else if (c == 'e' || c == 'E')
            ++exponents;
        else if (c == '-')
            minuses += i > 0 ? 1 : 0;
        else if (c == '+')
            pluses += i > 0 ? 1 : 0;
        else
            return false;
        if (marks > 1 || exponents > 1 || minuses > 1 || pluses > 1)
            return false;
    }
    return true;
}

// ok comes from the character check alone. The value is the longest number at the start of the
// text.
double TextString::ParseReal(bool& ok) const
{
    ok = false;
    if (length_ == 0 || !IsRealText())
        return 0.0;
    ok = true;
    // Both conversions round correctly and stop at the same place; the fast
    // one declines signs it does not take ("+1", "--1") and values out of
    // range, which the C conversion then handles.
    const char* text = Data();
    double value = 0.0;
    const std::from_chars_result fast = std::from_chars(text, text + length_, value);
    if (fast.ec == std::errc())
        return value;
    // strtod_l with the C locale reads "." as the mark whatever the process locale. Where it
    // stopped is not used.
    return strtod_l(text, nullptr, CLocale());
}

// Lengths and then bytes are compared, so bytes after an embedded zero still count.
bool TextString::operator==(const TextString& other) const
{
    return length_ == other.length_ && std::memcmp(Data(), other.Data(), static_cast<std::size_t>(length_)) == 0;
}

// A null text is never equal, not even to an empty string.
bool TextString::operator==(const char* text) const
{
    return text && TextLength(text) == length_ &&
           std::memcmp(Data(), text, static_cast<std::size_t>(length_)) == 0;
}

// Bytes are compared as signed char, so a byte of 0x80 or more sorts below the terminator: "a\xC3"
// comes before "a". A null text counts as empty, and the result is only -1, 0 or 1.
int CompareText(const char* a, const char* b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (;; ++a, ++b) {
        const auto x = static_cast<signed char>(*a);
        const auto y = static_cast<signed char>(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

}  // namespace tarvelle
