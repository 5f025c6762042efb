#pragma once
// A burst: `count` particles at once, `time` seconds into each cycle of a ParticleSystem.
// Plain record, a serialised field of its system.
#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace engine {

struct ParticleBurst {
    float time = 0.0f;
    std::int32_t count = 10;

    void VisitFields(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("count", count);
    }
};

}  // namespace engine
