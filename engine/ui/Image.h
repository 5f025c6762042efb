#pragma once
// A flat-coloured rectangle filling its element's rect: panels, backgrounds, touch areas.
// A component on the element's object, owned by it. Catches the pointer unless told not to.
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    JETLINE_COMPONENT("Image")
public:
    Image() : Graphic(true) {}
};

}  // namespace engine
