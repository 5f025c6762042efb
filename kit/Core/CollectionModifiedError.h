#pragma once
// The failure of a walk whose list was changed by one of its own callbacks (a subject's replay
// or completion walk, a list extension). Thrown as soon as the changing callback returns, so a
// walk never reads a list that moved under it.
#include "engine/core/Errors.h"

namespace OrvikGameKit::Core {

class CollectionModifiedError : public engine::InvalidOperationError {
public:
    static constexpr const char* MESSAGE =
        "Collection was modified during the walk: a callback must not change the list it is called from.";

    CollectionModifiedError() : engine::InvalidOperationError(MESSAGE) {}
};

}  // namespace OrvikGameKit::Core
