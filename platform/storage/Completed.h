#pragma once

#include <type_traits>
#include <utility>

#include "platform/threading/Task.h"

namespace Platform::Storage::detail {

// Runs `work` now and gives its outcome as a completed task: storage operations answer at once, and
// a failure reaches the caller through the task, as it would from a later completion.
template <class F>
auto Completed(F&& work) {
  using T = std::invoke_result_t<F&>;
  Threading::TaskCompletionSource<T> source;
  Threading::detail::CompleteFrom(source, work);
  return source.GetTask();
}

}  // namespace Platform::Storage::detail
