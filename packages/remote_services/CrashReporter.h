#pragma once
// Crash reporting of the services SDK: while installed it is the engine's crash hook, so every
// exception the engine catches at a callback boundary is appended to "crashes.jsonl" in the
// data directory as {"time", "where", "type", "message"}. The engine has already written its
// own error line by then; the report adds nothing to the log.
namespace remote_services {

class CrashReporter {
public:
    static constexpr const char* FILE_NAME = "crashes.jsonl";

    static void Install();
    static void Uninstall();
    static bool IsInstalled();
};

}  // namespace remote_services
