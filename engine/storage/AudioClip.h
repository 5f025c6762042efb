#pragma once
// A sound decoded from a WAV file (assets/sounds/<Name>.wav): 16-bit PCM samples, mono or
// stereo, interleaved. Loaded by name through Resources and kept by its cache for the run;
// components reference it as "sounds/<Name>". Decoding is all it does: the mixer's buffer is
// made by the audio system when the clip is first played or preloaded, so clips load in
// tools and tests without any audio device.
//
// A file that is missing or cannot be decoded still gives a clip, one without samples that
// says why: playing it plays nothing, and the problem is reported once per file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    // `file` is the path to read; `label` names it in messages ("sounds/Coin.wav").
    static std::shared_ptr<AudioClip> Load(const std::string& file, std::string label);
    // Decodes WAV bytes held in memory.
    static std::shared_ptr<AudioClip> Decode(std::string_view bytes, std::string label);
    // A clip made from samples in code (tests, generated sounds).
    static std::shared_ptr<AudioClip> FromSamples(std::vector<std::int16_t> samples, int channels, int sampleRate,
                                                  std::string label);

    const char* TypeName() const override { return "AudioClip"; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    // Interleaved: Frames() x Channels() values.
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    std::size_t Frames() const { return _channels > 0 ? _samples.size() / static_cast<std::size_t>(_channels) : 0; }
    double Seconds() const { return _sampleRate > 0 ? static_cast<double>(Frames()) / _sampleRate : 0.0; }
    bool IsUsable() const { return !_samples.empty(); }
    // Why it has no samples ("file not found", "not a WAV file", ...); empty when usable.
    const std::string& Problem() const { return _problem; }
    const std::string& Label() const { return _label; }
    // True for the first caller only: that one reports the problem, so a broken file costs one
    // line however often it is played.
    bool ClaimReport() const;

    // Longer sounds are refused: game sounds are short loops and effects, and a huge file is
    // a mistake that would sit in memory for the whole run.
    static constexpr double MAX_SECONDS = 300.0;
    static constexpr int MIN_RATE = 8000;
    static constexpr int MAX_RATE = 192000;

private:
    explicit AudioClip(std::string label) : _label(std::move(label)) {}
    void Fail(std::string problem) { _problem = std::move(problem); }

    std::string _label;
    std::string _problem;
    std::vector<std::int16_t> _samples;
    int _channels = 0;
    int _sampleRate = 0;
    mutable bool _reported = false;
};

}  // namespace engine
