#pragma once
// The mixer's device and context: the machine's sound output, or a loopback device whose
// mix the program pulls itself (frame by frame, for recording). Owned by the audio system;
// its context is the current one while it lives, and only one is open at a time.
//
// Before the first device opens, the sound library is told which backends to try and to stay
// quiet: a machine without sound must cost one info line of ours, not a page of driver
// complaints. Settings the user gave in the environment are kept.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioDevice {
public:
    // The default output; nullptr with the reason in `problem` when there is none.
    static std::unique_ptr<AudioDevice> OpenOutput(std::string& problem);
    // A device that mixes only when asked, 16-bit stereo at `sampleRate`, exactly as told:
    // no dither and no limiter delay, so a sound started between two renders begins on the
    // first sample of the next one.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate, std::string& problem);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsLoopback() const { return _render != nullptr; }
    // Mixes the next `frames` stereo frames into `out` (2 x frames values). Loopback only.
    void Render(std::int16_t* out, int frames);

    // The config file handed to the sound library (dither off); relative to the assets root.
    static constexpr const char* CONFIG_FILE = "audio/alsoft.conf";

private:
    // The sound library's handles, kept opaque so its headers stay in the source file.
    // The render call, stored as a plain function pointer and cast back to its type to call it.
    using RenderFunction = void (*)();
    AudioDevice(void* device, void* context, RenderFunction render)
        : _device(device), _context(context), _render(render) {}
    static void PrepareLibrary();

    void* _device;
    void* _context;
    RenderFunction _render;
};

}  // namespace engine
