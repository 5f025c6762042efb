#pragma once
// Streams 16-bit PCM frames into a WAV file: the header goes first with the sizes left open,
// frames are appended as they come, and Close writes the final sizes. Owned by whoever
// records (the audio capture); closing twice, or never opening, is harmless.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False, with the reason in `error`, when the file cannot be made.
    bool Open(const std::string& path, int channels, int sampleRate, std::string& error);
    // Interleaved samples, frames x channels of them. False once a write has failed.
    bool Append(const std::int16_t* samples, std::size_t frames);
    // Writes the sizes into the header and closes; false when the file could not be finished.
    bool Close();
    bool IsOpen() const { return _file != nullptr; }
    std::uint64_t FramesWritten() const { return _frames; }

private:
    bool WriteHeader(std::uint32_t dataBytes);

    std::FILE* _file = nullptr;
    int _channels = 0;
    int _sampleRate = 0;
    std::uint64_t _frames = 0;
    bool _failed = false;
};

}  // namespace engine
