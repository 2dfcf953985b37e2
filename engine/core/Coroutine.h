#pragma once
// The coroutine library under the names the engine uses (std::coroutine_handle, std::suspend_always…).
// Emscripten's libc++ 13 has only the Coroutines TS header: its names are brought into std, where
// clang then also finds the coroutine traits.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
