/*
 * Checks the line reader's copy-free token helpers against TextString and against fixed tables.
 * ParseNumber must agree with TextString::ParseReal bit for bit, over hand-picked edge cases plus
 * random texts. ParseIndex is checked for how many bytes it takes, the value it reads and the
 * 32-bit range. SplitAtBlanks must match TextString::Tokenize once every byte IsBlank accepts is
 * turned into a space. LineContent is checked against hand-written results.
 */
#include "formats/lines/line_tokens.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/text_string.h"

namespace tarvelle {
namespace {

// The readers' copy-free parsing of numbers must answer exactly what
// TextString does.
std::vector<std::string> SampleTexts()
{
    // Hand-picked cases cover signs, leading zeros, both sides of the 32-bit limits, overflowing
    // and underflowing exponents, malformed forms and the empty text.
    std::vector<std::string> texts = {"0", "-0", "+0", "1", "-12", "+7", "007", "2147483647", "2147483648",
                                      "-2147483648", "-2147483649", "99999999999", "1.5", "1,5", ".5", "5.", "-.",
                                      ".", "-", "+", "e", "1e5", "1E-5", "--5", "+-5", "-1.5e-3", "1e999", "-1e999",
                                      "1e-999", "0.1000000000000000055511151231257827", "123456789012345678901234",
                                      "4503599627370497", "0.30000000000000004", "1.7976931348623157e308", "1..2",
                                      "1ee2", "12a", "", "3.14159265358979323846", "-0.000000000000000000000001"};
    // A fixed seed gives the same texts on every run, so the text printed with a failure can be
    // reproduced.
    std::mt19937 random(2024);
    const char alphabet[] = "0123456789.,eE+-";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k)
            text += alphabet[random() % (sizeof alphabet - 1)];
        texts.push_back(text);
    }
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i) {
        char text[64];
        const char* formats[] = {"%.17g", "%.6f", "%.4f", "%.15g", "%.20f"};
        // The five formats are cycled by i % 5; the longest, %.20f of a value near -1e6, needs
        // about 29 bytes and fits in 64.
        std::snprintf(text, sizeof text, formats[i % 5], any(random));
        texts.push_back(text);
    }
    return texts;
}

TEST(ReaderTokens, NumbersParseExactlyAsTextStringDoes)
{
    for (const std::string& text : SampleTexts()) {
        const TextString reference(text.c_str());
        bool ok = false;
        const double expected = reference.ParseReal(ok);
        double value = -1;
        // The success flags must agree for every text; values are compared only when both
        // succeeded.
        ASSERT_EQ(ParseNumber(text, value), ok) << text;
        if (ok) {
            // Bits are compared rather than values, so a result of +0 where TextString gives -0
            // still fails.
            ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
        }
    }
}

// An index is a sign and digits within 32 bits; the parse stops at the
// first byte that is no digit and answers where.
TEST(ReaderTokens, IndicesUpToTheirLimits)
{
    const struct {
        const char* text;
        int digits;  // bytes taken; 0: no index
        int value;
    } cases[] = {
        {"0", 1, 0},
        {"-0", 2, 0},
        {"+7", 2, 7},
        {"007/", 3, 7},
        {"00000000000000000000042", 23, 42},
        {"2147483647", 10, 2147483647},
        {"-2147483648", 11, -2147483647 - 1},
        {"2147483648", 0, 0},
        {"-2147483649", 0, 0},
        {"4294967297", 0, 0},
        {"99999999999999999999", 0, 0},
        {"12a", 2, 12},
        {"1.5", 1, 1},
        {"+", 0, 0},
        {"-", 0, 0},
        {"", 0, 0},
        {" 1", 0, 0},
        {"--1", 0, 0},
        {"+-1", 0, 0},
    };
    for (const auto& c : cases) {
        const std::string_view text = c.text;
        int value = -99;
        const char* end = ParseIndex(text.data(), text.data() + text.size(), value);
        if (c.digits == 0) {
            EXPECT_EQ(end, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(end, nullptr) << c.text;
        EXPECT_EQ(end - text.data(), c.digits) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ReaderTokens, WordsMatchTheTokenizerWithEveryBlankASpace)
{
    const char* lines[] = {"", " ", "v", "  v  1   2 3  ", "f 1/2/3 4//5 6/ /7 // 8/9/10/11", "a\tb c", "/", "//",
                           "1//", "1/2/", "/1", "a/b/c/d/", "\t\v\f\r", "\tg\tname\r"};
    std::vector<std::string_view> words;
    std::vector<TextString> tokens;
    for (const char* line : lines) {
        std::string spaced = line;
        for (char& c : spaced)
            c = IsBlank(c) ? ' ' : c;
        const int count = SplitAtBlanks(line, words);
        // The count must match as well as each word, so empty words and trailing blanks are held
        // to the same rule.
        ASSERT_EQ(count, TextString(spaced.c_str()).Tokenize(tokens, ' ', false)) << line;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(words[i], std::string_view(tokens[i].Data())) << line;
    }
    // '\t' to '\r' is the blank range; the bytes just outside it, the null byte and '\x85' must
    // not count as blanks.
    EXPECT_FALSE(IsBlank('\t' - 1) || IsBlank('\r' + 1) || IsBlank('\0') || IsBlank('\x85'));
}

TEST(ReaderTokens, ContentEndsAtAWordThatBeginsWithAHash)
{
    const struct {
        const char* line;
        const char* content;
    } cases[] = {
        {"  \ta b\t\r  ", "a b"},
        {"# all of it", ""},
        {"\t#", ""},
        {"v 1 2 3 # corner", "v 1 2 3"},
        {"v 1 2 3\t#4", "v 1 2 3"},
        {"usemtl a#b # c", "usemtl a#b"},
        {"a#b#c", "a#b#c"},
    };
    // A '#' inside a word, as in a#b, does not cut the line; only a word that begins with one
    // does.
    for (const auto& c : cases)
        EXPECT_EQ(LineContent(c.line), c.content) << c.line;
}

}  // namespace
}  // namespace tarvelle
