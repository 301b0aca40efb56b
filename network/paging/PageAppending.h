#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Network::PageAppending {

// The dispatcher of the thread that owns a paged list: the calling thread's, else the main one.
// A list appended from nowhere would change under its view, so neither is an invalid operation.
inline std::shared_ptr<Platform::Threading::Dispatcher> ListDispatcher() {
  auto dispatcher = Platform::Threading::Dispatcher::ForCurrentThread();
  if (!dispatcher) dispatcher = Platform::Threading::Dispatcher::Main();
  if (!dispatcher) throw Platform::Runtime::InvalidOperationException("No dispatcher to add the page on.");
  return dispatcher;
}

// Runs `load` with the list's dispatcher, chosen on the calling thread; with none, the load fails
// at once, before it has changed or sent anything.
template <class Result, class Load>
Platform::Threading::Task<Result> OnListDispatcher(Load&& load) {
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  try {
    dispatcher = ListDispatcher();
  } catch (...) {
    return Platform::Threading::TaskFactory::FromException<Result>(std::current_exception());
  }
  return std::forward<Load>(load)(std::move(dispatcher));
}

// Adds `page` to `list` one item at a time, in page order, on `dispatcher`; then runs `after`
// there too, so that a busy indicator ends on the thread that shows it.
template <class List, class T>
Platform::Threading::Task<void> AppendAsync(const std::shared_ptr<Platform::Threading::Dispatcher>& dispatcher,
                                            std::shared_ptr<List> list, std::vector<T> page,
                                            std::function<void()> after = {}) {
  return dispatcher->RunAsync(Platform::Threading::DispatcherPriority::Normal,
                              [list = std::move(list), page = std::move(page), after = std::move(after)] {
                                for (const auto& item : page) list->Add(item);
                                if (after) after();
                              });
}

}  // namespace LumivaPro::Network::PageAppending
