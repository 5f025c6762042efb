#pragma once
// A 1x1 opaque white texture: what flat-coloured quads sample, so one shader draws both them
// and textured ones. The caller owns the returned name and deletes it with its GL context.
#include "engine/platform/GL.h"

namespace engine {

GLuint MakeWhiteTexture();

}  // namespace engine
