/*
 * Turns WAV bytes or ready-made samples into clips that hold interleaved 16-bit samples. Load
 * reads a file and hands its bytes to Decode, which walks the chunks, has ReadFormat vet the
 * format, and copies samples only once every check has passed. FromSamples applies its own checks
 * to samples already in memory. Each of the three returns a clip even on failure: its samples stay
 * empty and Fail records the reason, so callers test the clip's state, not the pointer.
 */
#include "engine/storage/AudioClip.h"


#include <fmt/format.h>

#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Little-endian, with no bounds check: the caller must know that four bytes exist at `at`. The
// bytes 44 AC 00 00 (hex) give 44100. The top byte is widened before its shift because 0x80 or
// more shifted by 24 does not fit a signed int.
std::uint32_t Read32(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Read16(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// The fmt chunk's fields, or the reason it is not one we play.
std::string ReadFormat(std::string_view chunk, Format& f) {
    // The fields read below end at byte 15, so 16 bytes cover them all; the sub-format further on
    // has its own length test.
    if (chunk.size() < 16) return "its fmt chunk is too short";
    f.tag = Read16(chunk, 0);
    f.channels = Read16(chunk, 2);
    f.rate = static_cast<int>(Read32(chunk, 4));
    f.bits = Read16(chunk, 14);
    // An extensible header carries the real format in the first two bytes of its sub-format.
    if (f.tag == FORMAT_EXTENSIBLE && chunk.size() >= 26) f.tag = Read16(chunk, 24);
    // An extensible header too short to hold a sub-format still has its 0xFFFE tag here and is
    // refused as well.
    if (f.tag != FORMAT_PCM) return fmt::format("its samples are not plain PCM (format {})", f.tag);
    if (f.bits != 16) return fmt::format("it has {}-bit samples; only 16-bit ones are played", f.bits);
    if (f.channels != 1 && f.channels != 2) return fmt::format("it has {} channels; only mono and stereo are played", f.channels);
    // A stored rate too large for int has turned negative by now and fails the lower bound.
    // Passing this test also guarantees a nonzero divisor for the length check in Decode.
    if (f.rate < AudioClip::MIN_RATE || f.rate > AudioClip::MAX_RATE) {
        return fmt::format("its rate of {} Hz is outside {} to {} Hz", f.rate, AudioClip::MIN_RATE, AudioClip::MAX_RATE);
    }
    return {};
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file, std::string label) {
    bool missing = false;
    auto bytes = AtomicFile::Read(file, &missing);
    if (!bytes) {
        // The constructor is private, so std::make_shared could not call it.
        std::shared_ptr<AudioClip> clip(new AudioClip(std::move(label)));
        clip->Fail(missing ? "file not found" : "file cannot be read");
        return clip;
    }
    return Decode(*bytes, std::move(label));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view bytes, std::string label) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(label)));
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        clip->Fail("not a WAV file");
        return clip;
    }
    Format format;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    // Chunks follow one another, each padded to an even length; unknown ones are skipped.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps `body` within the bytes, so the subtraction cannot wrap,
        // whereas `body + size` could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            clip->Fail(fmt::format("its {} chunk runs past the end of the file", id));
            return clip;
        }
        const std::string_view chunk = bytes.substr(body, size);
        if (id == "fmt ") {
            if (std::string problem = ReadFormat(chunk, format); !problem.empty()) {
                clip->Fail(std::move(problem));
                return clip;
            }
            haveFormat = true;
        } else if (id == "data") {
            // Only a view is kept, since the fmt chunk may come later; if there are several data
            // chunks, the last one counts.
            data = chunk;
            haveData = true;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 26. If the final pad byte
        // is absent, `at` lands one past the end and the loop simply stops.
        at = body + size + (size & 1u);
    }
    if (!haveFormat) {
        clip->Fail("it has no fmt chunk");
        return clip;
    }
    if (!haveData) {
        clip->Fail("it has no data chunk");
        return clip;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(format.channels) * 2;
    // Division drops an incomplete last frame: 10 bytes of stereo, at 4 bytes a frame, give 2
    // frames.
    const std::size_t frames = data.size() / frameBytes;
    if (frames == 0) {
        clip->Fail("it holds no samples");
        return clip;
    }
    if (static_cast<double>(frames) / format.rate > MAX_SECONDS) {
        clip->Fail(fmt::format("it is longer than {} seconds", MAX_SECONDS));
        return clip;
    }
    clip->_samples.resize(frames * static_cast<std::size_t>(format.channels));
    for (std::size_t i = 0; i < clip->_samples.size(); ++i) {
        // The cast restores the sign: 0xFFFF becomes -1.
        clip->_samples[i] = static_cast<std::int16_t>(Read16(data, i * 2));
    }
    clip->_channels = format.channels;
    clip->_sampleRate = format.rate;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int channels, int sampleRate,
                                                  std::string label) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(label)));
    if (channels != 1 && channels != 2) {
        clip->Fail("only mono and stereo are played");
    } else if (sampleRate < MIN_RATE || sampleRate > MAX_RATE) {
        clip->Fail("its rate is out of range");
    } else if (samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0) {
        // Unlike Decode, a partial frame is refused here, not trimmed: 5 stereo samples fail. The
        // channel test above has already ruled out a zero divisor.
        clip->Fail("it holds no whole frames");
    } else {
        clip->_samples = std::move(samples);
        clip->_channels = channels;
        clip->_sampleRate = sampleRate;
    }
    return clip;
}

// Callable on a const clip because the flag is mutable.
bool AudioClip::ClaimReport() const {
    if (_reported) return false;
    _reported = true;
    return true;
}

}  // namespace engine
