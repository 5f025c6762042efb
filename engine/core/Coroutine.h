#pragma once
// The coroutine support library under one name. libc++ builds that still keep it under
// <experimental/coroutine> (the browser toolchain's) get the standard names through this
// header, so the engine writes std::coroutine_handle everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
