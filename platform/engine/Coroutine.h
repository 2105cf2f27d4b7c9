// The coroutine types the routines use. A standard library that still keeps them under
// std::experimental (the browser build's) gets them from there.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::co
#endif
