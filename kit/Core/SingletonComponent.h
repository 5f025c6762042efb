#pragma once
// Makes a component type a singleton kept across scene loads: the first copy created wins,
// becomes Instance, has its object carried over scene loads and runs SingletonAwake once;
// every later copy is removed with its whole object at its creation.
// Instance keeps the winner readable (held strongly) even after the engine destroyed it, so
// destruction callbacks in the same teardown still reach it; a destroyed winner counts as
// absent for the duplicate check and AwaitInstance.
#include "kit/Core/SingletonBase.h"

namespace OrvikGameKit::Core {

template <class T>
class SingletonComponent : public SingletonBase<T, true> {};

}  // namespace OrvikGameKit::Core
