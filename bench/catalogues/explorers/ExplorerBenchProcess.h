#pragma once

#include <memory>

#include "bench/support/BenchFolders.h"
#include "platform/threading/Dispatcher.h"

namespace Lumiva::Bench {

// The explorer benchmarks' process: fresh application folders and this thread's dispatcher,
// made once.
inline std::shared_ptr<Platform::Threading::Dispatcher> ExplorerBenchDispatcher() {
  struct Process {
    Process() : dispatcher(new std::shared_ptr(Platform::Threading::Dispatcher::CreateForCurrentThread())) {}
    BenchFolders folders;
    // Never destroyed: among the statics at exit it would find this thread's own state gone.
    std::shared_ptr<Platform::Threading::Dispatcher>* dispatcher;
  };
  static Process process;
  return *process.dispatcher;
}

}  // namespace Lumiva::Bench
