/*
 * Exercises TextString: one shared empty buffer for fresh strings, deep copies, and appending or
 * assigning from its own text. It also covers the editing and search helpers, the free
 * CompareText, Tokenize and ParseReal. Tokenize fills a caller's vector and returns the count,
 * reusing slots from earlier calls, so entries past the count may be stale. ParseReal reports a
 * syntax check through its flag, and its value must match strtod bit for bit. CommaLocale switches
 * the whole process to a decimal-comma locale for one test and restores it on destruction.
 */
#include "core/text/text_string.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tarvelle {
namespace {

// Converts only the first count tokens, because Tokenize leaves older tokens beyond its count in
// the vector; count must not exceed tokens.size().
std::vector<std::string> Strings(const std::vector<TextString>& tokens, int count)
{
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.emplace_back(tokens[static_cast<std::size_t>(i)].Data());
    return result;
}

// Switches the process to a locale with a decimal comma for one test.
class CommaLocale {
public:
    CommaLocale()
    {
        // The name is copied into a string because the pointer setlocale returns may be
        // overwritten by the next setlocale call.
        const std::string old = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name)) {
                // A locale can be installed yet still use a period, so the loop goes on to the
                // next name unless the decimal point really is a comma.
                active_ = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
                if (active_)
                    break;
            }
        }
        // When no candidate has a comma, the starting locale is put back at once, and Active stays
        // false so the test skips.
        if (!active_)
            std::setlocale(LC_ALL, old.c_str());
        old_ = old;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, old_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string old_;
    bool active_ = false;
};

// Fresh strings point at the same empty text. Appending and then calling Empty brings Data back to
// that shared text instead of a private buffer.
TEST(TextString, FreshStringsShareTheEmptyText)
{
    TextString a;
    TextString b;
    EXPECT_STREQ(a.Data(), "");
    EXPECT_EQ(a.Data(), b.Data());
    EXPECT_EQ(a.Length(), 0);
    a.Append("x");
    a.Empty();
    EXPECT_EQ(a.Data(), b.Data());
    EXPECT_EQ(a.Length(), 0);
}

// The pointer-and-count constructor copies only the first count characters ("hello world", 5 gives
// "hello"), and a moved-from string reads as length 0. The thousand single-character appends check
// that growth keeps the terminator, so strlen equals Length.
TEST(TextString, CopiesAreDeepAndAppendGrows)
{
    TextString a("abc");
    TextString b = a;
    b.Append('d');
    b.Append("ef");
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b, "abcdef");
    EXPECT_EQ(b.Length(), 6);

    TextString range("hello world", 5);
    EXPECT_EQ(range, "hello");
    a = range;
    EXPECT_EQ(a, TextString("hello"));
    a = "other";
    EXPECT_EQ(a, "other");
    TextString moved = std::move(a);
    EXPECT_EQ(moved, "other");
    EXPECT_EQ(a.Length(), 0);

    TextString longText;
    for (int i = 0; i < 1000; ++i)
        longText.Append(static_cast<char>('a' + i % 26));
    EXPECT_EQ(longText.Length(), 1000);
    EXPECT_EQ(std::strlen(longText.Data()), 1000u);
    EXPECT_EQ(longText.Data()[999], 'a' + 999 % 26);
}

// The source of Append lies inside the buffer being grown, yet the result must be the doubled
// text. Assign from offset 10 with count 5 of the doubled text then gives "abcde".
TEST(TextString, AppendingItsOwnText)
{
    TextString s("abcdefghij");
    s.Append(s.Data());
    EXPECT_EQ(s, "abcdefghijabcdefghij");
    s.Assign(s.Data() + 10, 5);
    EXPECT_EQ(s, "abcde");
}

TEST(TextString, EqualityIsExact)
{
    EXPECT_EQ(TextString("Mat"), "Mat");
    EXPECT_FALSE(TextString("Mat") == "mat");
    EXPECT_FALSE(TextString("Mat") == "Mat ");
    EXPECT_FALSE(TextString("Mat") == TextString("Ma"));
    EXPECT_EQ(TextString(), "");
}

// SetAt ignores indexes outside 0 to Length-1 (-1 and 6 for six characters). Writing '\0' at 3
// cuts "Xbcdef" to "Xbc" and brings Length down to 3.
TEST(TextString, SetAtChangesOnlyCharactersOfTheText)
{
    TextString s("abcdef");
    s.SetAt(0, 'X');
    s.SetAt(-1, 'Y');
    s.SetAt(6, 'Z');
    EXPECT_EQ(s, "Xbcdef");
    s.SetAt(3, '\0');
    EXPECT_EQ(s, "Xbc");
    EXPECT_EQ(s.Length(), 3);
    TextString empty;
    empty.SetAt(0, 'a');
    EXPECT_EQ(empty, "");
}

// LastIndexOf gives -1 when the character is absent or the text is empty. Right clamps its count:
// above the length it returns the whole text, and at 0 or below it returns the empty text.
TEST(TextString, LastIndexOfAndRight)
{
    EXPECT_EQ(TextString("a.b.c").LastIndexOf('.'), 3);
    EXPECT_EQ(TextString("abc").LastIndexOf('.'), -1);
    EXPECT_EQ(TextString().LastIndexOf('a'), -1);
    EXPECT_EQ(TextString("model.obj").Right(3), "obj");
    EXPECT_EQ(TextString("obj").Right(9), "obj");
    EXPECT_EQ(TextString("obj").Right(3), "obj");
    EXPECT_EQ(TextString("obj").Right(0), "");
    EXPECT_EQ(TextString("obj").Right(-2), "");
}

// Format discards the old text and grows as needed, as for the 5000-character result. An argument
// may point into the string's own text: "cube" formatted as "%s.%s" still reads the old "cube" and
// gives "cube.mtl".
TEST(TextString, FormatReplacesTheText)
{
    TextString s("old text that is long");
    s.Format("mat%03d", 7);
    EXPECT_EQ(s, "mat007");
    s.Format("surf%d", 12);
    EXPECT_EQ(s, "surf12");
    s.Format("%s", std::string(5000, 'q').c_str());
    EXPECT_EQ(s.Length(), 5000);
    s.Format("%s", "");
    EXPECT_EQ(s, "");
    // An argument may be the string's own text.
    TextString name("cube");
    name.Format("%s.%s", name.Data(), "mtl");
    EXPECT_EQ(name, "cube.mtl");
}

// With the process in a comma locale, Format still prints a period and ParseReal still reads one.
// "1,5" stops at the comma and gives 1.0, with ok true.
TEST(TextString, NumbersUseTheCLocaleWhateverTheProcessLocale)
{
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    TextString s;
    s.Format("%0.4f", 1.5);
    EXPECT_EQ(s, "1.5000");
    bool ok = false;
    EXPECT_EQ(TextString("1.25").ParseReal(ok), 1.25);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TextString("-3.5e2").ParseReal(ok), -350.0);
    // The decimal comma still reads as the end of the number.
    EXPECT_EQ(TextString("1,5").ParseReal(ok), 1.0);
    EXPECT_TRUE(ok);
}

// CompareText returns -1, 0 or 1 and compares bytes as signed chars, so "\x80" (-128) sorts below
// "a".
TEST(TextString, CompareTextBySignedBytes)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"abc", "abc", 0},   {"abc", "abcd", -1}, {"abcd", "abc", 1},  {"abd", "abc", 1}, {"ABC", "abc", -1},
        {"", "", 0},         {"", "a", -1},       {"\x80", "a", -1},   {"a", "\x80", 1},
        // The terminator counts as the byte 0, which is above a negative byte.
        {"ab", "ab\xe9", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareText(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

// StartsWith needs the whole prefix, and an empty prefix matches only the empty text ("abc" with
// "" is false). FirstCharIs compares just the first character of each, so "#" matches "#x", and
// two empty texts match on their terminators.
TEST(TextString, PrefixAndFirstCharacterTests)
{
    struct Case {
        const char* text;
        const char* prefix;
        bool expected;
    };
    const Case cases[] = {
        {"vn 1 2 3", "vn", true}, {"v 1 2 3", "vn", false}, {"v", "vn", false},
        {"vn", "vn", true},       {"", "", true},            {"abc", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextString(c.text).StartsWith(c.prefix), c.expected) << c.text << " / " << c.prefix;

    EXPECT_TRUE(TextString("# comment").FirstCharIs("#"));
    EXPECT_TRUE(TextString("#").FirstCharIs("#x"));
    EXPECT_FALSE(TextString(" #").FirstCharIs("#"));
    EXPECT_FALSE(TextString("").FirstCharIs("#"));
    EXPECT_TRUE(TextString("").FirstCharIs(""));
}

// Only ' ' is removed, at both ends. Tabs stay wherever they are, and Length follows the trimmed
// text.
TEST(TextString, TrimRemovesOnlySpaces)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"  v 1 2  ", "v 1 2"}, {"\tv 1", "\tv 1"}, {" x\t ", "x\t"}, {"     ", ""}, {"", ""}, {"a", "a"},
    };
    for (const Case& c : cases) {
        TextString s(c.text);
        s.Trim();
        EXPECT_EQ(s, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(s.Length(), static_cast<int>(std::strlen(c.expected)));
    }
}

// With keepEmpty, adjacent delimiters give an empty token, but a single trailing delimiter adds
// none: "1/" gives {"1"}, "/" gives {""} and "//" gives {"", ""}. Without it, runs of delimiters
// collapse and the ends are dropped. Only the given delimiter splits, so "v\t1" stays one token.
TEST(TextString, TokenizeCases)
{
    struct Case {
        const char* text;
        char delimiter;
        bool keepEmpty;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"  v  1 2  ", ' ', false, {"v", "1", "2"}},
        {"1//2", '/', true, {"1", "", "2"}},
        {"/", '/', true, {""}},
        {"1/", '/', true, {"1"}},
        {"1/2/3", '/', true, {"1", "2", "3"}},
        {"//", '/', true, {"", ""}},
        {"a  b", ' ', true, {"a", "", "b"}},
        {"", ' ', true, {}},
        {"   ", ' ', false, {}},
        {"v\t1 2", ' ', false, {"v\t1", "2"}},
    };
    for (const Case& c : cases) {
        std::vector<TextString> tokens;
        const int count = TextString(c.text).Tokenize(tokens, c.delimiter, c.keepEmpty);
        EXPECT_EQ(Strings(tokens, count), c.expected) << '"' << c.text << '"';
    }
}

// The second call returns 2 and writes only slots 0 and 1, so slots 2 and 3 still hold "4/5/6" and
// "7/8/9". "0.5" fits in the buffer that held "1/2/3", so that buffer is reused.
TEST(TextString, TokenizeReusesTheArray)
{
    std::vector<TextString> tokens;
    EXPECT_EQ(TextString("f 1/2/3 4/5/6 7/8/9").Tokenize(tokens, ' ', false), 4);
    const char* secondBuffer = tokens[1].Data();
    EXPECT_EQ(TextString("v 0.5").Tokenize(tokens, ' ', false), 2);
    EXPECT_EQ(Strings(tokens, 4), (std::vector<std::string>{"v", "0.5", "4/5/6", "7/8/9"}));
    // The second token's buffer was large enough and is reused.
    EXPECT_EQ(tokens[1].Data(), secondBuffer);
}

// A vector that starts with two entries must grow to 5001.
TEST(TextString, TokenizeGrowsForAnyNumberOfTokens)
{
    TextString line("f");
    for (int i = 1; i <= 5000; ++i) {
        line.Append(' ');
        line.Append(std::to_string(i).c_str());
    }
    std::vector<TextString> tokens(2);
    ASSERT_EQ(line.Tokenize(tokens, ' ', false), 5001);
    EXPECT_EQ(tokens[0], "f");
    EXPECT_EQ(tokens[1], "1");
    EXPECT_EQ(tokens[5000], "5000");
}

// The text being split lives in tokens[0], which the first token then overwrites; the split must
// still give 1, 22 and 333.
TEST(TextString, TokenizeIntoTheArrayThatHoldsTheText)
{
    std::vector<TextString> tokens;
    tokens.emplace_back("1/22/333");
    EXPECT_EQ(tokens[0].Tokenize(tokens, '/', true), 3);
    EXPECT_EQ(Strings(tokens, 3), (std::vector<std::string>{"1", "22", "333"}));
}

// ok comes from a syntax check, while the value is whatever the C conversion reads. Texts that
// pass the check but read as no number, such as "e" and "--5", give 0.0 with ok true. Repeated
// points or exponents, leading space, hex and "nan" fail the check and give 0.0.
TEST(TextString, RealSyntaxAndValue)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"-1.5e-3", true, -0.0015},
        {"+2.5", true, 2.5},
        {".5", true, 0.5},
        {"3", true, 3.0},
        {"1E3", true, 1000.0},
        {"1,5", true, 1.0},    // the C conversion stops at the comma
        {"e", true, 0.0},      // nothing convertible
        {"--5", true, 0.0},    // one "-" at the start is not counted
        {"1-", true, 1.0},
        {"-1-2", true, -1.0},
        {"1e", true, 1.0},
        {"1.2.3", false, 0.0},
        {"1.2,3", false, 0.0},
        {"1e2e3", false, 0.0},
        {"1e2E3", false, 0.0},
        {"1-2-3", false, 0.0},
        {"+1+2+3", false, 0.0},
        {"", false, 0.0},
        {" 1", false, 0.0},
        {"abc", false, 0.0},
        {"0x1A", false, 0.0},
        {"nan", false, 0.0},
    };
    for (const Case& c : cases) {
        const TextString s(c.text);
        // ok is preset to the opposite of the expected flag, so each row proves that ParseReal
        // writes it.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(s.ParseReal(ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    bool ok = false;
    // An exponent too large for a double overflows to infinity and is still reported ok.
    EXPECT_TRUE(std::isinf(TextString("1e999").ParseReal(ok)));
    EXPECT_TRUE(ok);
}

TEST(TextString, ParseRealEqualsTheCConversion)
{
    // Random texts of the real-number alphabet and printed doubles, each
    // compared bit for bit with strtod in the C locale.
    std::mt19937 random(99);
    const char alphabet[] = "0123456789.,eE-+";
    std::vector<std::string> texts;
    for (int i = 0; i < 30000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 14);
        for (int k = 0; k < length; ++k)
            text += alphabet[random() % (sizeof(alphabet) - 1)];
        texts.push_back(text);
    }
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 3000; ++i) {
        // Scaling by 10 to powers from -320 to 319 reaches subnormal values as well as values near
        // the double's largest.
        const double value = mantissa(random) * std::pow(10.0, static_cast<int>(random() % 640) - 320);
        char printed[64];
        for (const char* format : {"%.17g", "%.6f", "%e", "%.3E"}) {
            std::snprintf(printed, sizeof printed, format, value);
            texts.push_back(printed);
        }
    }
    for (const char* text : {"1e-400", "4.9e-324", "2.2250738585072011e-308", "1.7976931348623159e308", "-0", "0e0"})
        texts.push_back(text);
    int compared = 0;
    for (const std::string& text : texts) {
        const TextString s(text.c_str());
        // Only texts the syntax check accepts are compared; the rest are skipped.
        if (!s.IsRealText())
            continue;
        bool ok = false;
        const double parsed = s.ParseReal(ok);
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_TRUE(ok) << text;
        // memcmp rather than == so that -0.0 and 0.0 count as different.
        ASSERT_EQ(std::memcmp(&parsed, &expected, sizeof parsed), 0) << text << ": " << parsed << " vs " << expected;
        ++compared;
    }
    // The floor makes sure the syntax filter lets most texts through, so the comparison is not
    // vacuous.
    EXPECT_GT(compared, 10000);
}

}  // namespace
}  // namespace tarvelle
