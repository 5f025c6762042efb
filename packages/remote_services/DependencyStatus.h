#pragma once
// The answer of the dependency check: 0 means everything the services need is there; the
// others say what is not. Names are spelled as the services SDK spells them.
#include <optional>
#include <string_view>

namespace remote_services {

enum class DependencyStatus {
    AVAILABLE = 0,
    UNAVAILABLE_DISABLED = 1,
    UNAVAILABLE_INVALID = 2,
    UNAVAILABLE_MISSING = 3,
    UNAVAILABLE_PERMISSION = 4,
    UNAVAILABLE_UPDATEREQUIRED = 5,
    UNAVAILABLE_UPDATING = 6,
    UNAVAILABLE_OTHER = 7,
};

// "Available", "UnavailableMissing", ...; "Unknown" for a value outside the list.
std::string_view DependencyStatusName(DependencyStatus status);
// The status of a name, letter case ignored; nullopt for anything else.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);
// Every name, comma separated, for messages.
std::string_view DependencyStatusNames();

}  // namespace remote_services
