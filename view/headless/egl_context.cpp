/*
 * Opens the surfaceless EGL display, binds desktop OpenGL and makes a 2.1 compatibility context
 * with no surface. At the first step that fails it records a Status and the EGL error code. The
 * constructor tries the context once and then releases it, so no context is left current after
 * construction. Later work brackets itself with MakeCurrent and Release, and Problem turns the
 * recorded status and code into one line.
 */
#include "view/headless/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string_view>

#include "view/gl/extension_search.h"

namespace tarvelle {

EglContext::EglContext()
{
    // Client extensions are asked of no display.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!client || !HasWglExtension(client, "EGL_MESA_platform_surfaceless")) {
        status_ = Status::NoSurfacelessPlatform;
        return;
    }
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        status_ = Status::NoDisplay;
        error_ = eglGetError();
        return;
    }
    // Kept before the later steps run, so the destructor terminates the display even when one of
    // them fails.
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        status_ = Status::NoOpenGl;
        error_ = eglGetError();
        return;
    }
    // The window's view asks for 2.1 compatibility; the drawing is fixed
    // function throughout.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    // No config is passed, since the context is only ever made current with no surface.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        status_ = Status::NoContext;
        error_ = eglGetError();
        return;
    }
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        status_ = Status::NotCurrent;
        error_ = eglGetError();
    }
    // Released whether or not the try worked, so this thread is left with no EGL context current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool EglContext::MakeCurrent()
{
    return status_ == Status::Ready && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

void EglContext::Release()
{
    if (display_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

EglContext::~EglContext()
{
    // The context is destroyed before the display it was made on is terminated.
    if (context_)
        eglDestroyContext(display_, context_);
    if (display_)
        eglTerminate(display_);
}

std::string EglContext::Problem() const
{
    std::string_view what;
    switch (status_) {
    case Status::Ready:
        return {};
    case Status::NoSurfacelessPlatform:
        return "EGL offers no surfaceless platform (Mesa's libegl-mesa0 provides one)";
    case Status::NoDisplay:
        what = "EGL's surfaceless display cannot be opened";
        break;
    case Status::NoOpenGl:
        what = "EGL offers no desktop OpenGL";
        break;
    case Status::NoContext:
        what = "EGL cannot make an OpenGL 2.1 compatibility context";
        break;
    case Status::NotCurrent:
        what = "EGL cannot make its context current without a surface";
        break;
    }
    // The code is printed as at least four zero-padded hex digits: an error_ of 255 gives " (error
    // 0x00ff)".
    char code[32];
    std::snprintf(code, sizeof code, " (error 0x%04x)", static_cast<unsigned>(error_));
    return std::string(what) + code;
}

}  // namespace tarvelle
