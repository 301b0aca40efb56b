/*
 * Brings the shell up in a headless window before each test and takes it down afterwards. The log
 * goes in before the model is made and launched, and pending work runs out before the test body
 * starts.
 */
#include "tests/workspace/views/ShellHostTest.h"

#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"
#include "tests/network/NetworkTesting.h"

namespace Lumiva::Testing {

void ShellHostTest::SetUp() {
  UiTest::SetUp();
  log = FakeLogService::Install();
  InitAppModel();
  host = std::make_shared<Platform::UI::Grid>();
  ::AppModel::AppModel::CurrentModel()->Launch(host);
  dispatcher->RunUntilIdle();
}

void ShellHostTest::TearDown() {
  host.reset();
  LumivaPro::ServiceLocator::DisposeCurrent();
  UiTest::TearDown();
}

std::size_t ShellHostTest::Crashes() {
  dispatcher->RunUntilIdle();
  std::size_t count = 0;
  // A record counts only if it begins with the prefix: "crash: x" adds one, "a crash: x" adds
  // none.
  for (const auto& record : log->records) count += record.rfind("crash:", 0) == 0;
  return count;
}

}  // namespace Lumiva::Testing
