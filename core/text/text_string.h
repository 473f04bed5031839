#pragma once
// TextString: the growable byte string used for lines, tokens, paths and
// formatted text. Besides ordinary string handling it carries the text rules
// the file formats rest on: the tokenizer, the number syntax tests and
// parsers, trimming and the path parts. Text is single-byte; characters
// compare as signed bytes.

#include <memory>
#include <vector>

namespace tarvelle {

class TextString {
public:
    TextString() = default;
    TextString(const char* text);
    TextString(const char* text, int length);
    TextString(const TextString& other);
    TextString(TextString&& other) noexcept;
    TextString& operator=(const TextString& other);
    TextString& operator=(TextString&& other) noexcept;
    TextString& operator=(const char* text);
    ~TextString() = default;

    // Replaces the content with length bytes of text, keeping the buffer
    // when it is large enough (tokens are reassigned on every line).
    void Assign(const char* text, int length);
    void Append(const char* text);
    void Append(char c);
    // Frees the buffer; the string is empty again.
    void Empty();

    int Length() const { return length_; }
    // Always terminated; a string without buffer answers a shared empty text.
    const char* Data() const { return buffer_ ? buffer_.get() : ""; }

    // Sets one character of the text; ignored outside 0 to Length()-1. A
    // terminator ends the text there, so Length() stays the text's length.
    void SetAt(int index, char c);
    // Last position of c, or -1.
    int LastIndexOf(char c) const;
    // The last n characters (all when n >= Length(); n < 0 counts as 0).
    TextString Right(int n) const;
    // printf into this string, numbers always in the C locale.
    TextString& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // True when the text begins with prefix; an empty prefix matches only
    // an empty text.
    bool StartsWith(const char* prefix) const;
    // True when the first byte of the text equals the first byte of text
    // (both terminators when this string is empty).
    bool FirstCharIs(const char* text) const;
    // Removes leading, then trailing, space characters; tabs stay.
    void Trim();

    // Splits the text at delimiter into tokens[0..count) and returns count.
    // Between two delimiters an empty token is stored only when keepEmpty is
    // set; an empty last token never is. The vector grows when needed;
    // existing elements are reassigned in place so their buffers are reused,
    // and elements past count keep what they held.
    int Tokenize(std::vector<TextString>& tokens, char delimiter, bool keepEmpty) const;

    // Only digits, ".", ",", "e", "E", "-" and "+", with at most one decimal
    // mark, one exponent letter, and one "-" and one "+" after the first
    // position.
    bool IsRealText() const;
    // The C conversion of the text (its longest usable prefix, in the C
    // locale) when IsRealText holds; otherwise ok is false and the value 0.
    double ParseReal(bool& ok) const;

    bool operator==(const TextString& other) const;
    bool operator==(const char* text) const;

private:
    void AppendBytes(const char* text, int length);
    void SetLength(int length);

    std::unique_ptr<char[]> buffer_;
    int capacity_ = 0;  // bytes usable before the terminator
    int length_ = 0;
};

// -1, 0 or 1 by the first differing byte as a signed character; the
// terminator of the shorter text takes part as the byte 0.
int CompareText(const char* a, const char* b);

}  // namespace tarvelle
