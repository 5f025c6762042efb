/*
 * Reads the bound framebuffer back as RGBA bytes, flips the rows in place, makes every pixel
 * opaque and has stb encode the buffer as a PNG. The file is touched only after the pixels were
 * read without a GL error, and each failure returns early with its own message.
 */
#include "engine/render/Screenshot.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/GL.h"
#include <fmt/format.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool Screenshot::WritePng(const std::string& path, int width, int height, std::string& error) {
    // Checked before the casts below, where a negative size would turn into a huge unsigned one.
    if (width <= 0 || height <= 0) {
        error = fmt::format("Screenshot {} not written: the frame is empty ({}x{}).", path, width, height);
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height));
    // No padding between rows, so each takes exactly `stride` bytes, as the flip and the PNG
    // writer assume. The setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (GLenum status = glGetError(); status != GL_NO_ERROR) {
        error = fmt::format("Screenshot {} not written: reading the frame failed (GL error 0x{:x}).", path, status);
        return false;
    }
    // GL's rows run bottom to top, PNG's top to bottom.
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in: at height 5, row 0 with 4 and 1 with 3, while the middle row
    // 2 stays put.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    // The window's alpha is whatever blending left behind; a screenshot is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), static_cast<int>(stride))) {
        error = fmt::format("Screenshot {} not written: the file could not be created; check that its folder exists "
                            "and is writable.",
                            path);
        return false;
    }
    return true;
}

}  // namespace engine
