#include "app/report/terminal_text.h"

#include <cstdint>

namespace tarvelle {

namespace {

// The length of the valid UTF-8 sequence of a printable character at the
// start of text, or 0 (a control character, a stray or overlong byte).
std::size_t PrintableLength(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u)
            return 0;
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    // C1 controls: some terminals take U+009B as the start of a command.
    if (code >= 0x80 && code <= 0x9f)
        return 0;
    return length;
}

}  // namespace

std::string EscapeControls(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = PrintableLength(text);
        if (length > 0) {
            escaped.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(text.front());
        escaped += "\\x";
        escaped.push_back(Hex[byte >> 4]);
        escaped.push_back(Hex[byte & 0x0f]);
        text.remove_prefix(1);
    }
    return escaped;
}

}  // namespace tarvelle
