#include "app/report/terminal_text.h"

#include <gtest/gtest.h>

namespace tarvelle {
namespace {

TEST(TerminalText, EscapesControlsAndBadBytesKeepsPrintableText)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain name", "plain name"},
        {"C:\\models\\a.obj", "C:\\models\\a.obj"},  // backslashes are kept
        {"tab\there", "tab\\x09here"},
        {"\x1b[2J", "\\x1b[2J"},
        {"del\x7f", "del\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
        {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},               // U+009B starts a command on some terminals
        {"raw \x9b" "1m", "raw \\x9b1m"},                // a stray continuation byte
        {"cut \xe2\x82", "cut \\xe2\\x82"},             // a sequence cut short
        {"long \xc0\xaf", "long \\xc0\\xaf"},           // an overlong form
        {std::string("nul\0x", 5), "nul\\x00x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeControls(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace tarvelle
