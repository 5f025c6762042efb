/*
 * Writes 16-bit samples straight to a file behind a 44-byte WAV header. Open puts down a header
 * with a data size of zero, each Append adds samples after it and counts their frames, and Close
 * goes back to the start and rewrites the header with the size that count gives. A failed Append
 * is remembered: later ones are refused and Close reports it.
 */
#include "engine/audio/WavWriter.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::size_t HEADER_BYTES = 44;

// Lowest byte first, as WAV wants: 48000 is 0xBB80 and becomes 80 BB 00 00.
void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

bool WavWriter::Open(const std::string& path, int channels, int sampleRate, std::string& error) {
    Close();
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = std::strerror(errno);
        return false;
    }
    _channels = channels;
    _sampleRate = sampleRate;
    _frames = 0;
    _failed = false;
    if (!WriteHeader(0)) {
        error = "the header cannot be written";
        std::fclose(_file);
        _file = nullptr;
        return false;
    }
    return true;
}

bool WavWriter::WriteHeader(std::uint32_t dataBytes) {
    std::array<unsigned char, HEADER_BYTES> h{};
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(_channels * 2);
    std::memcpy(h.data(), "RIFF", 4);
    // Counts what follows the first 8 bytes: 44 - 8 = 36 of header, plus the data.
    Put32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put32(h.data() + 16, 16);
    Put16(h.data() + 20, 1);  // plain PCM
    Put16(h.data() + 22, static_cast<std::uint16_t>(_channels));
    Put32(h.data() + 24, static_cast<std::uint32_t>(_sampleRate));
    Put32(h.data() + 28, static_cast<std::uint32_t>(_sampleRate) * blockAlign);
    Put16(h.data() + 32, blockAlign);
    Put16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    Put32(h.data() + 40, dataBytes);
    return std::fwrite(h.data(), 1, h.size(), _file) == h.size();
}

bool WavWriter::Append(const std::int16_t* samples, std::size_t frames) {
    if (!_file || _failed) return false;
    const std::size_t count = frames * static_cast<std::size_t>(_channels);
    // The file stores little-endian samples, which is how this machine holds them.
    static_assert(std::endian::native == std::endian::little);
    if (std::fwrite(samples, sizeof(std::int16_t), count, _file) != count) {
        _failed = true;
        return false;
    }
    _frames += frames;
    return true;
}

bool WavWriter::Close() {
    if (!_file) return true;
    bool ok = !_failed;
    // A WAV counts its bytes in 32 bits; a longer recording keeps the largest size it can say.
    const std::uint64_t bytes = _frames * static_cast<std::uint64_t>(_channels) * 2;
    // The header adds 36 to the data size, so the limit leaves room for the sum in 32 bits. At
    // 48000 stereo frames a second it is reached after about 6.2 hours.
    const std::uint64_t limit = std::numeric_limits<std::uint32_t>::max() - 36;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(bytes > limit ? limit : bytes);
    // The old ok is tested last, here and below, so the header is still rewritten and the file
    // still closed after a failed Append.
    ok = std::fseek(_file, 0, SEEK_SET) == 0 && WriteHeader(dataBytes) && ok;
    ok = std::fclose(_file) == 0 && ok;
    _file = nullptr;
    return ok;
}

}  // namespace engine
