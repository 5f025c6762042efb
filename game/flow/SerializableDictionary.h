#pragma once
// A dictionary that passes through the field serialiser as two parallel lists, keys and
// values, in the dictionary's enumeration order, which is the order the keys were added in
// (a table written 3 then 1 stores keys [3, 1]). Lists of different lengths are reported in
// one line and the pairs that line up are kept. Lookups walk the entries: these are small
// tables of settings, not indexes.
#include <cstdint>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

namespace jetline {

template <class TKey, class TValue>
class SerializableDictionary : public nlohmann::ordered_map<TKey, TValue> {
public:
    static constexpr const char* LENGTH_MISMATCH = "Tried to deserialize a SerializableDictionary with {} keys and {} values";

    void OnBeforeSerialize() {
        _keys.clear();
        _values.clear();
        for (const auto& [key, value] : *this) {
            _keys.push_back(key);
            _values.push_back(value);
        }
    }

    void OnAfterDeserialize() {
        this->clear();
        if (_keys.size() != _values.size()) {
            engine::Log::Error(fmt::format(LENGTH_MISMATCH, _keys.size(), _values.size()));
        }
        for (std::size_t i = 0; i < _keys.size() && i < _values.size(); ++i) this->emplace(_keys[i], TValue(_values[i]));
    }

    // Writers see the lists filled from the map; readers rebuild the map from them.
    void VisitFields(engine::FieldVisitor& v) {
        OnBeforeSerialize();
        v.Field("_keys", _keys);
        v.Field("_values", _values);
        OnAfterDeserialize();
    }

    const std::vector<TKey>& Keys() const { return _keys; }
    const std::vector<TValue>& Values() const { return _values; }

private:
    std::vector<TKey> _keys;
    std::vector<TValue> _values;
};

}  // namespace jetline
