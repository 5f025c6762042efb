#pragma once
// The kit's analytics logger: hand it an event and return at once; it waits until the remote
// services are up (FirebaseKit) and only then sends the event. Events logged before the kit's
// FirebaseKit exists wait for it too, so start-up order alone never loses one; after a failed
// start-up they wait for the rest of the run and are never sent. Static members only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "kit/Firebase/AnalyticsParameter.h"
#include "packages/remote_services/Parameter.h"

namespace OrvikGameKit::Analytics {

class AnalyticsKit {
public:
    // An empty entry (nullptr) is allowed and skipped.
    using ParameterList = std::vector<std::shared_ptr<const AnalyticsParameter>>;

    static constexpr const char* EVENT_LOG_PREFIX = "Firebase Analytics - Event: ";
    static constexpr const char* PARAMETERS_LOG_SEPARATOR = ", Parameters: ";
    // The debug line names the list's type, not its contents.
    static constexpr const char* PARAMETER_LIST_TEXT =
        "std::vector<std::shared_ptr<const OrvikGameKit::Analytics::AnalyticsParameter>>";

    // Writes the debug line before each event is sent.
    static inline bool DebugLogEnabled = false;

    static void LogEvent(std::string name);
    static void LogEvent(std::string name, ParameterList parameters);

    // The services' parameters for a list: empty entries and unknown kinds are skipped,
    // the rest keep their order.
    static std::vector<remote_services::Parameter> ToServiceParameters(const ParameterList& parameters);

private:
    static engine::Task<> LogEventAsync(std::string name);
    static engine::Task<> LogEventAsync(std::string name, ParameterList parameters);
};

}  // namespace OrvikGameKit::Analytics
