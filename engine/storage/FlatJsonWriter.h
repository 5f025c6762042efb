#pragma once
// Writes a flat record (whole numbers and flags under plain names) as compact JSON into a
// buffer the caller keeps, {"Level":4,"Coins":250}: the same text as the record's JSON document
// printed compactly, without building the document. Once the buffer has room nothing is
// allocated, so a record saved in play costs no heap. Any other field (text, decimals,
// vectors, references, lists, nested records), a name that would need escaping, a repeated
// name or more than MAX_FIELDS fields leave the record not flat: Finish() says so and the
// caller writes it the general way.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"

namespace engine {

class FlatJsonWriter final : public FieldVisitor {
public:
    static constexpr std::size_t MAX_FIELDS = 16;

    // Clears `out` (its room is kept) and starts the record.
    explicit FlatJsonWriter(std::string& out);

    // Closes the record; false when it was not flat (then `out` holds nothing usable).
    bool Finish();

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, std::int32_t& value) override;
    void Field(std::string_view, float&) override { _flat = false; }
    void Field(std::string_view, std::string&) override { _flat = false; }
    void Field(std::string_view, glm::vec2&) override { _flat = false; }
    void Field(std::string_view, glm::vec3&) override { _flat = false; }
    void Field(std::string_view, glm::vec4&) override { _flat = false; }
    void Field(std::string_view, glm::quat&) override { _flat = false; }
    void Field(std::string_view, ObjectRefBase&) override { _flat = false; }
    void Field(std::string_view, AssetRefBase&) override { _flat = false; }
    bool BeginList(std::string_view, std::size_t&) override { return _flat = false; }
    void EndList() override {}
    bool BeginRecord(std::string_view) override { return _flat = false; }
    void EndRecord() override {}
    using FieldVisitor::Field;

private:
    // Writes `"name":` after a separator; false (and not flat) when the name cannot be written plainly.
    bool Key(std::string_view name);

    struct Span {
        std::size_t at = 0;
        std::size_t size = 0;
    };
    std::string& _out;
    std::array<Span, MAX_FIELDS> _names{};  // where each name written so far sits in `_out`
    std::size_t _count = 0;
    bool _flat = true;
};

}  // namespace engine
