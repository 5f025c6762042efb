/*
 * Collects an event's typed parameters into one JSON object and hands it to ServiceRecord as a
 * single record.
 */
#include "packages/remote_services/Analytics.h"

#include "engine/core/Log.h"
#include "packages/remote_services/ServiceRecord.h"

namespace remote_services {

void Analytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    if (name.empty()) {
        engine::Log::Error("Analytics event without a name was dropped; give every event a name.");
        return;
    }
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        // The visitor stores whichever type the parameter holds as its JSON counterpart. A
        // repeated name overwrites the earlier value but keeps its first position.
        std::visit([&](const auto& value) { values[parameter.Name()] = value; }, parameter.GetValue());
    }
    ServiceRecord::Write(FILE_NAME, {{"name", name}, {"parameters", std::move(values)}});
}

}  // namespace remote_services
