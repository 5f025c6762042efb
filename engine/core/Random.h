#pragma once
// The shared random generator. Our own algorithm (xoshiro128**, seeded through splitmix32)
// and our own reduction to a range, so a seed gives the same draws on every platform and
// standard library.
#include <cstdint>
#include <optional>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0x5EED1234u) { Seed(seed); }
    void Seed(std::uint32_t seed);
    // Inline: an effect's emission draws several per particle.
    std::uint32_t NextUInt() {
        const std::uint32_t result = Rotl(_s[1] * 5u, 7) * 9u;
        const std::uint32_t t = _s[1] << 9;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 11);
        return result;
    }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    // Inline too, so a caller's copy of the state stays its own.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        // Rejection sampling: draws below the threshold would bias the low values.
        const std::uint32_t threshold = (0u - span) % span;
        std::uint32_t draw;
        do {
            draw = NextUInt();
        } while (draw < threshold);
        return static_cast<std::int32_t>(static_cast<std::int64_t>(minInclusive) + draw % span);
    }
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * Value01();
    }
    float Value01() {
        // 24 random bits over [0, 1].
        return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1u);
    }

private:
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    std::uint32_t _s[4];
};

// The process-wide shared generator (the engine's Random).
class Random {
public:
    static void InitState(std::uint32_t seed) { Shared().Seed(seed); }
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
        return Shared().Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) { return Shared().Range(minInclusive, maxInclusive); }
    static float Value() { return Shared().Value01(); }
    static RandomGenerator& Shared() {
        static RandomGenerator generator;
        return generator;
    }

    // The seed a reproducible run was started with (--seed, or a recorded input file); unset
    // in an ordinary run. Code that would seed from the clock derives its seed from this
    // instead, so the run's draws follow from the seed alone. Cleared by each new Runtime.
    static std::optional<std::uint32_t> RunSeed() { return _runSeed; }
    static void SetRunSeed(std::optional<std::uint32_t> seed) { _runSeed = seed; }

private:
    static inline std::optional<std::uint32_t> _runSeed;
};

}  // namespace engine
