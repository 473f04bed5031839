/*
 * Looks for the name as a whole space-separated entry of an extension list.
 */
#include "view/extension_search.h"

namespace tarvelle {

bool HasWglExtension(std::string_view extensions, std::string_view name)
{
    // An empty name would match at every position.
    if (name.empty())
        return false;
    std::size_t from = 0;
    while (true) {
        const std::size_t hit = extensions.find(name, from);
        if (hit == std::string_view::npos)
            return false;
        const std::size_t end = hit + name.size();
        const bool startsWord = hit == 0 || extensions[hit - 1] == ' ';
        const bool endsWord = end == extensions.size() || extensions[end] == ' ';
        if (startsWord && endsWord)
            return true;
        // The search resumes one past the rejected hit: "GL_EXT_a" in "GL_EXT_ab GL_EXT_a" is
        // rejected at 0 and found at 10.
        from = hit + 1;
    }
}

}  // namespace tarvelle
