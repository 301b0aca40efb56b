#pragma once

#include <cstddef>
#include <memory>

#include "platform/ui/layout/Grid.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/GlobalSlots.h"

namespace Lumiva::Testing {

// A headless window whose content is the shell's root presenter over `host`, the process's shell
// model made for the test, and a log service that keeps what it is given. Every global slot is
// put back after the test.
class ShellHostTest : public UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The crash reports written so far, once the writes have settled.
  std::size_t Crashes();

  RestoreGlobalSlots slots;
  std::shared_ptr<FakeLogService> log;
  std::shared_ptr<Platform::UI::Grid> host;
};

}  // namespace Lumiva::Testing
