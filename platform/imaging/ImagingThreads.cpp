/*
 * Spreads numbered tasks over the calling thread and short-lived helpers. Workers draw indices
 * from one shared counter, so a slow task does not hold up the rest.
 */
#include "platform/imaging/ImagingThreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace Platform::Imaging {
namespace {
std::atomic<unsigned> chosen{0};
}  // namespace

unsigned ImagingThreads::Count() {
  const unsigned count = chosen.load(std::memory_order_relaxed);
  // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
  return count ? count : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

void ImagingThreads::Count(unsigned threads) { chosen.store(threads, std::memory_order_relaxed); }

void ImagingThreads::Run(std::size_t tasks, const std::function<void(std::size_t)>& task) {
  const std::size_t threads = std::min<std::size_t>(Count(), tasks);
  if (threads <= 1) {
    for (std::size_t i = 0; i < tasks; ++i) task(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> errors(threads);
  auto work = [&](std::size_t worker) {
    try {
      for (std::size_t i; (i = next.fetch_add(1)) < tasks;) task(i);
    } catch (...) {
      errors[worker] = std::current_exception();
      // Moves the counter to the end, so the other workers stop after their current task.
      next.store(tasks);
    }
  };
  {
    // Leaving this scope joins the helpers, so errors is complete before it is read below.
    std::vector<std::jthread> helpers;
    for (std::size_t worker = 1; worker < threads; ++worker) helpers.emplace_back(work, worker);
    work(0);
  }
  for (const auto& error : errors)
    if (error) std::rethrow_exception(error);
}

}  // namespace Platform::Imaging
