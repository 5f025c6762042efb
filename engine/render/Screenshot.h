#pragma once
// Writes what the bound framebuffer holds to a PNG file: the window backend calls it on a
// requested frame, after drawing and before the frame is shown. Stateless.
#include <string>

namespace engine {

class Screenshot {
public:
    // False with one line in `error` when the pixels cannot be read or the file written.
    static bool WritePng(const std::string& path, int width, int height, std::string& error);
};

}  // namespace engine
