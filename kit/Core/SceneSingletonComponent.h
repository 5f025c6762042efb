#pragma once
// A singleton that lives and dies with its scene: the winner stays in its scene and goes with
// it, after which the next scene's copy wins. Otherwise as SingletonComponent.
#include "kit/Core/SingletonBase.h"

namespace OrvikGameKit::Core {

template <class T>
class SceneSingletonComponent : public SingletonBase<T, false> {};

}  // namespace OrvikGameKit::Core
