/*
 * Asks the engine for its canvases and keeps a running maximum from 0, so no canvases, or orders
 * of -5 and -2, give 0.
 */
#include "kit/Core/Extensions/UIExtensions.h"

#include <vector>

#include "engine/ui/Canvas.h"

namespace OrvikGameKit::Extensions {

int UIExtensions::LargestShownSortingOrder() {
    std::vector<engine::Canvas*> canvases;
    engine::Canvas::FindAll(canvases);
    int largest = 0;
    for (const engine::Canvas* canvas : canvases) {
        if (canvas->SortingOrder() > largest) largest = canvas->SortingOrder();
    }
    return largest;
}

}  // namespace OrvikGameKit::Extensions
