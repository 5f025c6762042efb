/*
 * Opens an OpenAL device with its context and makes that context current, either on the default
 * output or on a loopback device that mixes on request. Both ways first set the library's
 * environment variables, which has to happen before its first call. A failed step undoes the
 * earlier ones, fills in the reason and returns nullptr, so an AudioDevice object always holds
 * both handles. Browser builds have stubs in place of the loopback half.
 */
#include "engine/audio/AudioDevice.h"

#include <cstdlib>
#include <filesystem>

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include "engine/storage/Resources.h"

namespace engine {
namespace {

// A playback device node of a sound card (ALSA names them pcmC<card>D<device>p).
bool HasSoundCard() {
    std::error_code ec;
    // With the error code, a missing /dev/snd gives an empty walk instead of an exception, and the
    // answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        // "pcmC0D0p" matches; "pcmC0D0c", a capture node, fails on its last letter. The prefix
        // test comes first, so back() is not called on an empty name.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

}  // namespace

void AudioDevice::PrepareLibrary() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // The library reads these once, on its first call. Overwrite 0: the user's choice wins.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The sound server first (PulseAudio, or PipeWire speaking its protocol); plain ALSA only
    // where a card exists, since ALSA prints its failed lookups straight to standard error.
    ::setenv("ALSOFT_DRIVERS", HasSoundCard() ? "pulse,alsa" : "pulse", 0);
    const std::filesystem::path config = std::filesystem::path(Resources::Root()) / CONFIG_FILE;
    std::error_code ec;
    // Set only when the file exists; otherwise the library keeps to its own search for settings.
    if (std::filesystem::is_regular_file(config, ec)) ::setenv("ALSOFT_CONF", config.c_str(), 0);
}

std::unique_ptr<AudioDevice> AudioDevice::OpenOutput(std::string& problem) {
    PrepareLibrary();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        problem = "no audio device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context may exist and still have failed to become current, so it is destroyed here,
        // before its device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        problem = "the audio device refused a mixing context";
        return nullptr;
    }
    // The null render call marks this as a real output: IsLoopback() is false and Render does
    // nothing.
    return std::unique_ptr<AudioDevice>(new AudioDevice(device, context, nullptr));
}

AudioDevice::~AudioDevice() {
    // The order matters: a context should not be current when it is destroyed, and alcCloseDevice
    // refuses a device that still has contexts.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

#ifdef __EMSCRIPTEN__
// The page's OpenAL is Web Audio, which mixes only to the page: nothing to record from.
std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int, std::string& problem) {
    problem = "the browser's audio cannot be recorded";
    return nullptr;
}

void AudioDevice::Render(std::int16_t*, int) {}
#else
std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate, std::string& problem) {
    PrepareLibrary();
    // Asked with a null device because none is open yet; the extension belongs to the library, not
    // to a device.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        problem = "the sound library cannot mix without a device (no loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        problem = "the sound library lacks its loopback calls";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        problem = "the sound library refused a loopback device";
        return nullptr;
    }
    // Key and value pairs, ended by the single 0. The rate and format are fixed here, so Render
    // needs only a frame count.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        problem = "the loopback device refused 16-bit stereo output";
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(
        new AudioDevice(device, context, reinterpret_cast<RenderFunction>(render)));
}

void AudioDevice::Render(std::int16_t* out, int frames) {
    // An output device has no render call, and a count of zero or less leaves `out` untouched. For
    // 480 frames, 960 values are written.
    if (_render && frames > 0) {
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_render)(static_cast<ALCdevice*>(_device), out, frames);
    }
}
#endif

}  // namespace engine
