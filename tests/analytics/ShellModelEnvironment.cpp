#include <gtest/gtest.h>

#include "shell/AppModel.h"

namespace {

// The log service and the writers read the shell model, which a process makes once.
class ShellModelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows); }
};

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ShellModelEnvironment);

}  // namespace
