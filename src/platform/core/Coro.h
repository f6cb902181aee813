#pragma once
// The one place that names the coroutine library. The web toolchain's standard library
// still ships only <experimental/coroutine>, so every routine goes through these aliases.
#if __has_include(<coroutine>)
#include <coroutine>
namespace cp::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace cp::coro
#else
#include <experimental/coroutine>
namespace cp::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace cp::coro
#endif
