#pragma once
// The one GL header, chosen by the host: on desktop epoxy loads the GLES 3.0 entry points from
// the driver; in the browser WebGL 2 is GLES 3.0 and its header is the toolchain's own.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
