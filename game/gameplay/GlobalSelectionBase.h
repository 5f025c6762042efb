#pragma once
// Marks a component type whose objects the level tooling treats as one selectable unit (a
// track tile is picked and moved whole, not by its floor or kerbs). It carries no data and no
// behaviour: a type opts in by deriving from it, which only a class can do, and tools ask
// through HasGlobalSelection<T> at compile time or IsGlobalSelection(component) on a loaded
// scene. The game itself never looks at it.
#include <type_traits>

namespace jetline {

class GlobalSelectionBase {
protected:
    // Only as a base: nobody makes or deletes a bare marker.
    GlobalSelectionBase() = default;
    ~GlobalSelectionBase() = default;
};

template <class T>
inline constexpr bool HasGlobalSelection = std::is_base_of_v<GlobalSelectionBase, T>;

template <class C>
bool IsGlobalSelection(const C& component) {
    return dynamic_cast<const GlobalSelectionBase*>(&component) != nullptr;
}

}  // namespace jetline
