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
    std::uint32_t NextUInt();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value01();

private:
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
    static RandomGenerator& Shared();

    // The seed a reproducible run was started with (--seed, or a recorded input file); unset
    // in an ordinary run. Code that would seed from the clock derives its seed from this
    // instead, so the run's draws follow from the seed alone. Cleared by each new Runtime.
    static std::optional<std::uint32_t> RunSeed() { return _runSeed; }
    static void SetRunSeed(std::optional<std::uint32_t> seed) { _runSeed = seed; }

private:
    static inline std::optional<std::uint32_t> _runSeed;
};

}  // namespace engine
