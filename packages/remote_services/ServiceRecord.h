#pragma once
// Appends one record of the services SDK to its file and, when the SDK's log level asks for
// it, says so in the log. Shared by the analytics and crash-report writers.
#include <string_view>

#include <nlohmann/json.hpp>

namespace remote_services {

class ServiceRecord {
public:
    static bool Write(std::string_view fileName, const nlohmann::ordered_json& fields);
};

}  // namespace remote_services
