#pragma once
// How much the services SDK tells about itself in the engine's log. At DEBUG and below it
// writes one info line for every record it appends.
namespace remote_services {

enum class LogLevel { VERBOSE = 0, DEBUG = 1, INFO = 2, WARNING = 3, ERROR = 4, ASSERT = 5 };

}  // namespace remote_services
