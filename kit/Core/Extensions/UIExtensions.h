#pragma once
// Queries over the engine's user interface. Stateless.
// GetLargerSortOrderInScene takes any receiver (the kit calls it as an extension of whatever
// object is at hand) and does not use it.
namespace OrvikGameKit::Extensions {

class UIExtensions {
public:
    UIExtensions() = delete;

    // The largest sorting order among the shown canvases of the loaded scenes, and at least 0.
    template <class T>
    static int GetLargerSortOrderInScene(const T&) {
        return LargestShownSortingOrder();
    }

private:
    static int LargestShownSortingOrder();
};

}  // namespace OrvikGameKit::Extensions
