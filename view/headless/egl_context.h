#pragma once
// EglContext: an OpenGL compatibility-profile context on Mesa's surfaceless
// EGL platform (EGL_MESA_platform_surfaceless): no window and no display
// server, so frames go to framebuffer objects (offscreen_target.h). A thread
// holds one current context of one API at a time: the context is made
// current for its work and released after, so that a window's GLX context
// on the same thread can be made current in between.

#include <string>

namespace tarvelle {

class EglContext {
public:
    enum class Status { Ready, NoSurfacelessPlatform, NoDisplay, NoOpenGl, NoContext, NotCurrent };

    EglContext();
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    Status State() const { return status_; }
    // Current on this thread; false when not Ready or refused.
    bool MakeCurrent();
    // No context current on this thread.
    void Release();
    // What stopped the context, for one line on stderr.
    std::string Problem() const;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    Status status_ = Status::Ready;
    int error_ = 0;
};

}  // namespace tarvelle
