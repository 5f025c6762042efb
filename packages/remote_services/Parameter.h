#pragma once
// One analytics event parameter: a name with a text, integer or floating-point value.
// A plain value, copied freely.
#include <cstdint>
#include <string>
#include <variant>

namespace remote_services {

class Parameter {
public:
    using Value = std::variant<std::string, std::int64_t, double>;

    static Parameter Text(std::string name, std::string value) { return Parameter(std::move(name), std::move(value)); }
    static Parameter Integer(std::string name, std::int64_t value) { return Parameter(std::move(name), value); }
    static Parameter Real(std::string name, double value) { return Parameter(std::move(name), value); }

    const std::string& Name() const { return _name; }
    const Value& GetValue() const { return _value; }

private:
    Parameter(std::string name, Value value) : _name(std::move(name)), _value(std::move(value)) {}
    std::string _name;
    Value _value;
};

}  // namespace remote_services
