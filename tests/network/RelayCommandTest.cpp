/*
 * Checks a command object that wraps an action and an optional test of whether it may run. It
 * covers asking, executing, refusal of a null action and the change event's sender.
 */
#include "network/forms/RelayCommand.h"

#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"

using LumivaPro::Network::RelayCommand;
using Platform::Runtime::Value;

TEST(RelayCommandTest, CanExecuteAsksTheTestOrAnswersTrueWithoutOne) {
  int runs = 0;
  bool allowed = false;
  auto tested = std::make_shared<RelayCommand>([&] { ++runs; }, [&] { return allowed; });
  auto untested = std::make_shared<RelayCommand>([&] { runs += 10; });
  // The parameter's type and value make no difference to either answer.
  for (const Value& parameter : {Value(), Value(42), Value(std::string("x"))}) {
    EXPECT_FALSE(tested->CanExecute(parameter));
    EXPECT_TRUE(untested->CanExecute(parameter));
  }
  allowed = true;
  EXPECT_TRUE(tested->CanExecute(Value()));
  tested->Execute(Value(7));
  untested->Execute(Value());
  // One run of the tested command adds 1 and one of the untested adds 10, so 11 shows each ran
  // once.
  EXPECT_EQ(runs, 11);
}

TEST(RelayCommandTest, AMissingActionIsRefusedByName) {
  try {
    RelayCommand command(nullptr, [] { return true; });
    FAIL();
  } catch (const Platform::Runtime::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "execute");
  }
}

TEST(RelayCommandTest, RaisingTheChangeNamesTheCommandAsSender) {
  auto command = std::make_shared<RelayCommand>([] {});
  // Raised before a handler exists, which must do no harm and must not be replayed to the one
  // added later.
  command->RaiseCanExecuteChanged();
  std::shared_ptr<Platform::Runtime::Object> sender;
  int raised = 0;
  command->CanExecuteChanged().add([&](const std::shared_ptr<Platform::Runtime::Object>& from, const Platform::Runtime::EventArgs&) {
    sender = from;
    ++raised;
  });
  command->RaiseCanExecuteChanged();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(sender, command);
}
