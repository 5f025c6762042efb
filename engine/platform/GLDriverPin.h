#pragma once
// Mesa's GL driver (swrast_dri.so, or libgallium in newer releases) is loaded with dlopen when
// a context is made and unloaded when the last one goes. It keeps a few small blocks of its
// own until then; once it is gone nothing points at them any more, and LeakSanitizer reports
// them at exit from a module it can no longer even name. In sanitizer builds the window
// backend therefore keeps the driver loaded (KeepLoaded, after it made its context) and the
// program carries a suppression for the driver's modules, so a leak report only ever speaks
// of our own code. In other builds KeepLoaded does nothing.
namespace engine {

class GLDriverPin {
public:
    GLDriverPin() = delete;
    static void KeepLoaded();
};

}  // namespace engine
