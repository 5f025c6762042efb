/*
 * Runs each logged event as its own task: both LogEvent overloads start a LogEventAsync and drop
 * the task it returns. That task first waits for the services, then writes the optional debug
 * line, and sends last. Parameters stay in the kit's own types until the send, when
 * ToServiceParameters converts them.
 */
#include "kit/Firebase/AnalyticsKit.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "kit/Firebase/FirebaseKit.h"
#include "packages/remote_services/Analytics.h"

namespace OrvikGameKit::Analytics {
namespace {

// Waits in two stages, first for a FirebaseKit to exist and then for that kit to become ready.
engine::Task<> WhenServicesAreUp() {
    auto waiting = Firebase::FirebaseKit::AwaitInstance();
    // Without a running engine the wait would never end; say so instead of waiting for ever.
    if (!waiting.IsCompleted() && !engine::Dispatcher::Current()) {
        throw engine::InvalidOperationError("Analytics events need a FirebaseKit in a running engine.");
    }
    auto* kit = co_await waiting;
    co_await kit->WaitInitialization();
}

}  // namespace

void AnalyticsKit::LogEvent(std::string name) { LogEventAsync(std::move(name)); }

void AnalyticsKit::LogEvent(std::string name, ParameterList parameters) {
    LogEventAsync(std::move(name), std::move(parameters));
}

// The name is taken by value because the coroutine may suspend long after the caller's string has
// gone.
engine::Task<> AnalyticsKit::LogEventAsync(std::string name) {
    co_await WhenServicesAreUp();
    if (DebugLogEnabled) engine::Log::Info(EVENT_LOG_PREFIX + name);
    remote_services::Analytics::LogEvent(name);
}

engine::Task<> AnalyticsKit::LogEventAsync(std::string name, ParameterList parameters) {
    co_await WhenServicesAreUp();
    // The flag is read after the wait, so switching it on also affects events still waiting.
    if (DebugLogEnabled) {
        engine::Log::Info(std::string(EVENT_LOG_PREFIX) + name + PARAMETERS_LOG_SEPARATOR + PARAMETER_LIST_TEXT);
    }
    remote_services::Analytics::LogEvent(name, ToServiceParameters(parameters));
}

// The kinds are final siblings, so at most one cast succeeds and their order does not matter. A
// list of String "x", nullptr and Long 5 gives two entries, Text then Integer.
std::vector<remote_services::Parameter> AnalyticsKit::ToServiceParameters(const ParameterList& parameters) {
    std::vector<remote_services::Parameter> out;
    out.reserve(parameters.size());
    for (const auto& parameter : parameters) {
        if (!parameter) continue;
        if (auto* text = dynamic_cast<const AnalyticsParameter::String*>(parameter.get())) {
            out.push_back(remote_services::Parameter::Text(text->Name(), text->Value()));
        } else if (auto* real = dynamic_cast<const AnalyticsParameter::Double*>(parameter.get())) {
            out.push_back(remote_services::Parameter::Real(real->Name(), real->Value()));
        } else if (auto* integer = dynamic_cast<const AnalyticsParameter::Long*>(parameter.get())) {
            out.push_back(remote_services::Parameter::Integer(integer->Name(), integer->Value()));
        }
    }
    return out;
}

}  // namespace OrvikGameKit::Analytics
