#pragma once
// Looks a key up in a dictionary as an option. Stateless; the dictionary is only read.
// Mapping to C++: a dictionary is any associative container with find() and mapped_type
// (std::map, std::unordered_map); the result is a copy of the stored value.
#include "kit/Core/Option.h"

namespace OrvikGameKit::Core {

class OptionDictionaryExtensions {
public:
    OptionDictionaryExtensions() = delete;

    // A Some of the stored value when the key is there (also an absent reference), else None.
    template <class Dictionary, class Key>
    static Option<typename Dictionary::mapped_type> TryGetValue(const Dictionary& dictionary, const Key& key) {
        using Value = typename Dictionary::mapped_type;
        const auto found = dictionary.find(key);
        if (found == dictionary.end()) return None<Value>();
        return Some<Value>(found->second);
    }
};

}  // namespace OrvikGameKit::Core
