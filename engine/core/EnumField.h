#pragma once
// A component's enumeration field, written by name through the field visitor. An unknown name
// costs one error line naming the component, its object and the names to write, and the field
// takes `fallback`; nothing else of the file is refused for it.
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

template <class E, std::size_t N>
void EnumField(FieldVisitor& v, const Component& owner, std::string_view field, E& value, const EnumNames<E, N>& names,
               E fallback) {
    std::string text(names.Name(value));
    v.Field(field, text);
    if (auto parsed = names.FromName(text)) {
        value = *parsed;
        return;
    }
    Log::Error(fmt::format("{} on '{}': unknown {} '{}'; use {}. Using {}.", owner.TypeName(),
                           owner.GetGameObject().Name(), field, text, names.List(), names.Name(fallback)));
    value = fallback;
}

}  // namespace engine
