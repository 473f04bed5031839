/*
 * Checks that HasWglExtension finds a name in a space-separated extension string only as a whole
 * entry, and that ChooseMultisampleCount picks 4, 2 or no samples from the extensions present and
 * a second number, with made-up strings and with the current GL context's own string.
 */
#include <gtest/gtest.h>

#include <string>

#include "view/gl/extension_search.h"
#include "view/gl/gl_headers.h"
#include "view_fixture.h"

namespace tarvelle {
namespace {

TEST(HasWglExtension, OnlyWholeEntriesCount)
{
    struct Case {
        const char* extensions;
        bool found;
    };
    // A match counts only when a space or an end of the string bounds it on both sides; matching a
    // prefix or a suffix of a longer entry is not enough.
    const Case cases[] = {
        {"WGL_ARB_multisample", true},
        {"WGL_ARB_pbuffer WGL_ARB_multisample", true},
        {"WGL_ARB_multisample WGL_ARB_pbuffer", true},
        {"A WGL_ARB_multisample B", true},
        {"WGL_ARB_multisample_extra", false},
        {"XWGL_ARB_multisample", false},
        {"WGL_ARB_multisample_extra XWGL_ARB_multisample", false},
        // A longer name first, the real one later: the search goes on.
        {"WGL_ARB_multisampleX WGL_ARB_multisample", true},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasWglExtension(c.extensions, "WGL_ARB_multisample"), c.found) << c.extensions;
}

TEST(ChooseMultisampleCount, FourThenTwoThenNone)
{
    const char* both = "GL_ARB_multisample GL_EXT_framebuffer_multisample";
    // With both entries present, 8 and 4 give 4, 3 gives 2 and 1 gives 0.
    EXPECT_EQ(ChooseMultisampleCount(both, 8), 4);
    EXPECT_EQ(ChooseMultisampleCount(both, 4), 4);
    EXPECT_EQ(ChooseMultisampleCount(both, 3), 2);
    EXPECT_EQ(ChooseMultisampleCount(both, 1), 0);
    // Without the framebuffer entry, or when the first name appears only inside a longer word, no
    // samples are chosen.
    EXPECT_EQ(ChooseMultisampleCount("GL_ARB_multisample", 8), 0);
    EXPECT_EQ(ChooseMultisampleCount("GL_ARB_multisamplex GL_EXT_framebuffer_multisample", 8), 0);
}

TEST(HasWglExtension, ThisMachinesExtensionString)
{
    const auto view = MakeCurrentView();
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(text, nullptr);
    const std::string extensions(text);
    // Take the first entry and check it, and its truncations, against the
    // real string.
    const std::string first = extensions.substr(0, extensions.find(' '));
    ASSERT_GT(first.size(), 3u);
    EXPECT_TRUE(HasWglExtension(extensions, first));
    // Cutting the last or the first character off the entry must not match.
    EXPECT_FALSE(HasWglExtension(extensions, first.substr(0, first.size() - 1)));
    EXPECT_FALSE(HasWglExtension(extensions, first.substr(1)));
    EXPECT_FALSE(HasWglExtension(extensions, "GL_TARVELLE_no_such_extension"));
}

}  // namespace
}  // namespace tarvelle
