#include "engine/storage/Sprite.h"

#include <fmt/format.h>

#include "engine/storage/AtomicFile.h"

// The PNG decoder only, private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Problems the decoder does not survive well, found by walking the chunks (length, type, data,
// checksum) before it runs: it copies from a null buffer when the first image-data chunk is empty,
// and it reserves memory for a chunk's declared length before reading it, so a chunk that claims
// to run past the end of the file (a kilobyte asking for gigabytes) is refused here. A file broken
// in any other way is left to the decoder, which refuses it cleanly. Null when neither is found.
const char* ChunkProblem(std::string_view bytes) {
    constexpr std::size_t SIGNATURE = 8, HEADER = 8, CHECKSUM = 4;
    std::size_t at = SIGNATURE;
    bool seenImageData = false;
    while (at + HEADER <= bytes.size()) {
        const std::uint32_t length = BigEndian32(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "IDAT" && !seenImageData && length == 0) return "its first image data chunk is empty";
        if (length > bytes.size() - at - HEADER) return "a chunk runs past the end of the file";
        if (type == "IDAT") seenImageData = true;
        if (type == "IEND") return nullptr;
        at += HEADER + length + CHECKSUM;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& file, std::string label) {
    bool missing = false;
    auto bytes = AtomicFile::Read(file, &missing);
    if (!bytes) {
        std::shared_ptr<Sprite> sprite(new Sprite(std::move(label)));
        sprite->Fail(missing ? "file not found" : "file cannot be read");
        return sprite;
    }
    return Decode(*bytes, std::move(label));
}

std::shared_ptr<Sprite> Sprite::Decode(std::string_view bytes, std::string label) {
    std::shared_ptr<Sprite> sprite(new Sprite(std::move(label)));
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (bytes.empty() || !stbi_info_from_memory(data, length, &width, &height, &channels)) {
        sprite->Fail("not a PNG image");
        return sprite;
    }
    if (width > MAX_SIDE || height > MAX_SIDE) {
        sprite->Fail(fmt::format("{}x{} is larger than {}x{}", width, height, MAX_SIDE, MAX_SIDE));
        return sprite;
    }
    if (const char* problem = ChunkProblem(bytes)) {
        sprite->Fail(fmt::format("the PNG cannot be decoded ({})", problem));
        return sprite;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        sprite->Fail(fmt::format("the PNG cannot be decoded ({})", stbi_failure_reason()));
        return sprite;
    }
    sprite->_pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    sprite->_width = width;
    sprite->_height = height;
    return sprite;
}

bool Sprite::ClaimReport() {
    if (_reported) return false;
    _reported = true;
    return true;
}

}  // namespace engine
