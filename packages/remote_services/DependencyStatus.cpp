/*
 * Turns dependency statuses into names and back through one table, scanned from the top in both
 * directions, so a name printed here parses to the same status again.
 */
#include "packages/remote_services/DependencyStatus.h"

#include <array>
#include <cctype>
#include <utility>

namespace remote_services {
namespace {

// An enumerator without a row here prints as "Unknown" and cannot be parsed.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> NAMES = {{
    {DependencyStatus::AVAILABLE, "Available"},
    {DependencyStatus::UNAVAILABLE_DISABLED, "UnavailableDisabled"},
    {DependencyStatus::UNAVAILABLE_INVALID, "UnavailableInvalid"},
    {DependencyStatus::UNAVAILABLE_MISSING, "UnavailableMissing"},
    {DependencyStatus::UNAVAILABLE_PERMISSION, "UnavailablePermission"},
    {DependencyStatus::UNAVAILABLE_UPDATEREQUIRED, "UnavailableUpdaterequired"},
    {DependencyStatus::UNAVAILABLE_UPDATING, "UnavailableUpdating"},
    {DependencyStatus::UNAVAILABLE_OTHER, "UnavailableOther"},
}};

bool SameLetters(std::string_view a, std::string_view b) {
    // Whole names only: "Unavailable" alone matches nothing.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters where char is signed: std::tolower is undefined for negative values
        // other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& [value, name] : NAMES) {
        if (value == status) return name;
    }
    return "Unknown";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const auto& [value, text] : NAMES) {
        if (SameLetters(text, name)) return value;
    }
    return std::nullopt;
}

// Written out apart from NAMES, so a new status has to be added in both places to show up in
// messages.
std::string_view DependencyStatusNames() {
    return "Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailablePermission, "
           "UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther";
}

}  // namespace remote_services
