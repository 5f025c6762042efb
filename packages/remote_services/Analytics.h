#pragma once
// Analytics events of the services SDK: each event is appended to "analytics.jsonl" in the
// data directory as {"time", "name", "parameters": {name: value, ...}} in the order given.
// An event without a name is refused with one error line. Main thread only.
#include <string_view>
#include <vector>

#include "packages/remote_services/Parameter.h"

namespace remote_services {

class Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
};

}  // namespace remote_services
