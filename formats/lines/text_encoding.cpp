#include "formats/lines/text_encoding.h"

namespace tarvelle {

namespace {

bool StartsWith(std::string_view text, std::string_view bytes) { return text.substr(0, bytes.size()) == bytes; }

}  // namespace

const char* WideEncodingOf(std::string_view text)
{
    using namespace std::string_view_literals;
    // The UTF-32 marks first: the little-endian one begins with UTF-16's.
    if (StartsWith(text, "\xFF\xFE\0\0"sv) || StartsWith(text, "\0\0\xFE\xFF"sv))
        return "UTF-32";
    if (StartsWith(text, "\xFF\xFE"sv) || StartsWith(text, "\xFE\xFF"sv))
        return "UTF-16";
    // No mark: text of this format opens with a character below 0x80,
    // which the wide encodings pad with NUL bytes.
    if (text.size() >= 4 && text[0] != '\0' && text.substr(1, 3) == "\0\0\0"sv)
        return "UTF-32";
    if (text.size() >= 4 && text.substr(0, 3) == "\0\0\0"sv && text[3] != '\0')
        return "UTF-32";
    if (text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0'))
        return "UTF-16";
    return nullptr;
}

std::string_view SkipByteOrderMark(std::string_view text)
{
    using namespace std::string_view_literals;
    return StartsWith(text, "\xEF\xBB\xBF"sv) ? text.substr(3) : text;
}

}  // namespace tarvelle
