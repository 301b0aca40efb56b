#pragma once

#include <cassert>

#include "platform/threading/Dispatcher.h"

namespace LumivaPro::Editor {

// The engine is single-threaded on the user-interface thread: the document's classes check at
// entry that they run there.
inline void AssertUiThread() {
  [[maybe_unused]] const auto dispatcher = Platform::Threading::Dispatcher::ForCurrentThread();
  assert(dispatcher && dispatcher->HasThreadAccess() && "engine work off the user-interface thread");
}

}  // namespace LumivaPro::Editor
