#pragma once
// A typed analytics parameter: a name with a text (String), 64-bit integer (Long) or 64-bit
// floating-point (Double) value. Immutable once made; shared by the lists that carry it.
#include <cstdint>
#include <string>

namespace OrvikGameKit::Analytics {

class AnalyticsParameter {
public:
    virtual ~AnalyticsParameter() = default;
    const std::string& Name() const { return _name; }

    class String;
    class Long;
    class Double;

protected:
    explicit AnalyticsParameter(std::string name) : _name(std::move(name)) {}

private:
    std::string _name;
};

class AnalyticsParameter::String final : public AnalyticsParameter {
public:
    String(std::string name, std::string value) : AnalyticsParameter(std::move(name)), _value(std::move(value)) {}
    const std::string& Value() const { return _value; }

private:
    std::string _value;
};

class AnalyticsParameter::Long final : public AnalyticsParameter {
public:
    Long(std::string name, std::int64_t value) : AnalyticsParameter(std::move(name)), _value(value) {}
    std::int64_t Value() const { return _value; }

private:
    std::int64_t _value;
};

class AnalyticsParameter::Double final : public AnalyticsParameter {
public:
    Double(std::string name, double value) : AnalyticsParameter(std::move(name)), _value(value) {}
    double Value() const { return _value; }

private:
    double _value;
};

}  // namespace OrvikGameKit::Analytics
