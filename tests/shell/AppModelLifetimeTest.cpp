// Runs in a program of its own: no shell model may exist before it.

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/ChildProcess.h"

#include "platform/runtime/Exceptions.h"
#include "shell/AppModel.h"

using Platform::Runtime::PlatformKind;
using Shell = AppModel::AppModel;

TEST(AppModelLifetimeTest, InitMakesTheOneModelOfTheProcess) {
  // A repeated or shuffled run has touched the state already: each run gets a fresh process.
  if (Lumiva::Testing::RanInChildWithin(std::chrono::seconds(60))) return;

  try {
    Shell::CurrentModel();
    ADD_FAILURE() << "a model before Init";
  } catch (const Platform::Runtime::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "CurrentModel");
    EXPECT_EQ(error.Message(), "Model not initialized (Parameter 'CurrentModel')");
  }

  auto app = std::make_shared<Platform::Runtime::Object>();
  Shell::Init(app, PlatformKind::Windows);
  auto model = Shell::CurrentModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->App(), app);
  EXPECT_FALSE(model->IsPhone());

  try {
    Shell::Init(std::make_shared<Platform::Runtime::Object>(), PlatformKind::WindowsPhone);
    ADD_FAILURE() << "a second model";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_EQ(error.Message(), "Model already loaded");
  }
  EXPECT_EQ(Shell::CurrentModel(), model);
  EXPECT_EQ(Shell::CurrentModel()->App(), app);
}
