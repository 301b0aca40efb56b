/*
 * Checks that making a LogService in a process without the shell model throws
 * ArgumentNullException naming CurrentModel, instead of giving a half-made service.
 */
#include <gtest/gtest.h>

#include "analytics/Services/LogService.h"
#include "platform/runtime/Exceptions.h"

// This program never makes the shell model.
TEST(LogServiceWithoutShellModel, CannotBeMade) {
  try {
    LumivaPro::Analytics::Services::LogService service;
    FAIL() << "made without a shell model";
  } catch (const Platform::Runtime::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "CurrentModel");
    EXPECT_NE(e.Message().find("Model not initialized"), std::string::npos);
  }
}
