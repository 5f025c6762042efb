/*
 * Appends a record to its file, then may echo it to the log; the result tells only of the append.
 */
#include "packages/remote_services/ServiceRecord.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/JsonLinesFile.h"
#include "packages/remote_services/RemoteApp.h"

namespace remote_services {

bool ServiceRecord::Write(std::string_view fileName, const nlohmann::ordered_json& fields) {
    const bool written = engine::JsonLinesFile::Append(fileName, fields);
    // Lower is more talkative: DEBUG (1) passes, INFO (2) does not.
    if (written && RemoteApp::GetLogLevel() <= LogLevel::DEBUG) {
        engine::Log::Info(fmt::format("Remote services: {} <- {}", fileName, fields.dump()));
    }
    return written;
}

}  // namespace remote_services
