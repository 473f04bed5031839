/*
 * Finds an extension name as a whole blank-separated entry of an OpenGL extension string, and
 * picks a multisample count from that string.
 */
#include "view/gl/extension_search.h"

namespace tarvelle {

bool HasWglExtension(std::string_view extensions, std::string_view name)
{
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
        // Resuming one past the hit finds later entries, e.g. "ab" in "abc ab": the hit at 0 ends
        // at 'c', and the next hit at 4 is whole.
        from = hit + 1;
    }
}

int ChooseMultisampleCount(std::string_view extensions, int maxSamples)
{
    // The widget draws into a framebuffer object, so multisampling needs both
    // the capability and multisampled framebuffers.
    if (!HasWglExtension(extensions, "GL_ARB_multisample") ||
        !HasWglExtension(extensions, "GL_EXT_framebuffer_multisample"))
        return 0;
    // Tried largest first: a limit of 8 gives 4, 3 gives 2, 1 gives 0.
    for (const int samples : {4, 2}) {
        if (maxSamples >= samples)
            return samples;
    }
    return 0;
}

}  // namespace tarvelle
