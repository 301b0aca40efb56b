/*
 * Awaits the given work and keeps any exception it throws, so that ShowError is called after the
 * catch block has ended.
 */
#include "pages/Views/Chooser/ViewClicks.h"

#include <exception>

#include "editor/workspace/MessageHelper.h"

namespace LumivaPro::Views {

Platform::Threading::FireAndForget RunViewClick(Platform::Threading::Task<void> work) {
  std::exception_ptr failure;
  try {
    co_await work;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) LumivaPro::Editor::MessageHelper::ShowError(failure);
}

}  // namespace LumivaPro::Views
