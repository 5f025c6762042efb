#include "engine/storage/FlatJsonWriter.h"

#include <charconv>

namespace engine {

FlatJsonWriter::FlatJsonWriter(std::string& out) : _out(out) {
    _out.clear();
    _out += '{';
}

bool FlatJsonWriter::Finish() {
    _out += '}';
    return _flat;
}

bool FlatJsonWriter::Key(std::string_view name) {
    if (!_flat) return false;
    // Only printable ASCII without quote or backslash is written as it stands; anything else
    // is left to the general writer, which escapes it (or refuses it) its own way.
    for (char c : name) {
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return _flat = false;
    }
    // A document keeps one member per name, so a repeated name is not written twice here.
    for (std::size_t i = 0; i < _count; ++i) {
        if (std::string_view(_out).substr(_names[i].at, _names[i].size) == name) return _flat = false;
    }
    if (_count == MAX_FIELDS) return _flat = false;
    if (_count > 0) _out += ',';
    _out += '"';
    _names[_count++] = {_out.size(), name.size()};
    _out.append(name);
    _out += "\":";
    return true;
}

void FlatJsonWriter::Field(std::string_view name, bool& value) {
    if (Key(name)) _out += value ? "true" : "false";
}

void FlatJsonWriter::Field(std::string_view name, std::int32_t& value) {
    if (!Key(name)) return;
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    _out.append(digits, result.ptr);
}

}  // namespace engine
