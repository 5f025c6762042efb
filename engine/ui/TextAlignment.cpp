#include "engine/ui/TextAlignment.h"

#include <array>
#include <cctype>

namespace engine {
namespace {
constexpr std::array<const char*, 9> NAMES = {"UPPER_LEFT",  "UPPER_CENTER",  "UPPER_RIGHT",
                                              "MIDDLE_LEFT", "MIDDLE_CENTER", "MIDDLE_RIGHT",
                                              "LOWER_LEFT",  "LOWER_CENTER",  "LOWER_RIGHT"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}
}  // namespace

const char* TextAlignmentName(TextAlignment alignment) { return NAMES[static_cast<std::size_t>(alignment)]; }

std::optional<TextAlignment> TextAlignmentFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (SameIgnoringCase(name, NAMES[i])) return static_cast<TextAlignment>(i);
    }
    return std::nullopt;
}

float HorizontalShare(TextAlignment alignment) { return 0.5f * static_cast<float>(static_cast<int>(alignment) % 3); }

float VerticalShare(TextAlignment alignment) { return 1.0f - 0.5f * static_cast<float>(static_cast<int>(alignment) / 3); }

}  // namespace engine
